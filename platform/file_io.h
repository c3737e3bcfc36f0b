// Whole-file reading and safe replacement of a file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Reads the whole file into out. False when it cannot be opened or read.
bool ReadFileBytes(const std::filesystem::path& path, std::string& out);

// Writes bytes to a new file beside path and renames it over path in one step, so a
// failed write (full disk, read-only folder) leaves an existing file as it was.
// False on any failure; the temporary file is then removed.
bool WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes);

// Test seam: when set, every write through WriteFileReplacing stores at most this
// many bytes and then fails, as a full disk would. Negative: no limit.
extern long long gWriteLimitForTests;

}  // namespace platform
