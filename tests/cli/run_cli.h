// Runs the built reelbo-report with arguments and captures what it does.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

struct CliResult {
  int exitCode = -1;
  std::string out;  // standard output, raw bytes
  std::string err;  // standard error, raw bytes
};

// Runs the program named by REELBO_REPORT_EXE with args; no shell is involved.
CliResult RunCli(const std::vector<std::string>& args);

// The same with standard output opened for writing on stdoutPath ("/dev/full", a file),
// or closed when stdoutPath is null; out is then empty.
CliResult RunCliWithStdout(const std::vector<std::string>& args, const char* stdoutPath);

// Whether r is a usage error as the program writes one: exit 2, nothing on standard
// output, and on standard error one line "reelbo-report: PROBLEM" and the hint
// "Try 'reelbo-report --help'.". With problem given, PROBLEM must contain it.
::testing::AssertionResult IsUsageError(const CliResult& r, const std::string& problem = "");

}  // namespace testsupport
