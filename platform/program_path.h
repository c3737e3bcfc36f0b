// The path of the running program's own file.
#pragma once

#include <filesystem>

namespace platform {

// The full path of the program file (Linux: /proc/self/exe; Windows: the module path,
// read as UTF-16 so that folders with any name work; the web page: /reelbo/reelbo.exe in
// its in-memory file system), or the calling thread's override when one is set.
std::filesystem::path ProgramFilePath();

// Test seam: makes ProgramFilePath on the calling thread return path; an empty path
// removes the override. Each thread has its own, so tests running side by side can each
// give the program a folder of their own.
void OverrideProgramFilePath(const std::filesystem::path& path);

}  // namespace platform
