/*
 * The setter and the reader share one thread-local path; while it is empty, each call asks the
 * native layer again.
 */
#include "platform/program_path.h"

#include "platform/native.h"

namespace platform {

namespace {
std::filesystem::path& Override() {
  thread_local std::filesystem::path path;
  return path;
}
}  // namespace

void OverrideProgramFilePath(const std::filesystem::path& path) { Override() = path; }

std::filesystem::path ProgramFilePath() {
  if (!Override().empty()) return Override();
  return native::ModuleFilePath();
}

}  // namespace platform
