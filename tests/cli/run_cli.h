// Runs the built reelbo-report with arguments and captures what it does.
#pragma once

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

}  // namespace testsupport
