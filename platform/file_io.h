// Whole-file reading and safe replacement of a file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Reads the whole file into out. False when it cannot be opened or read.
bool ReadFileBytes(const std::filesystem::path& path, std::string& out);

// Writes bytes to a new file beside path and renames it over path in one step, so a
// failed write (full disk, read-only folder) leaves an existing file as it was. The new
// file gets a name no other process can be using (the process id and a random part,
// created exclusively), so two programs saving the same file never write into one
// temporary file. Its data is flushed to the disk before the rename. When path is a
// symbolic link, the file it points to is replaced, in its own folder, and the link
// stays. False on any failure (errno tells which); the temporary file is then removed.
bool WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes);

// Switches standard output to binary on Windows, so CR LF is written unchanged there;
// nothing elsewhere.
void SetStdoutBinary();

// Test seam: when set, every write through WriteFileReplacing on this thread stores at
// most this many bytes and then fails, as a full disk would. Negative: no limit. Each
// thread has its own, so tests running side by side do not see each other's.
extern thread_local long long gWriteLimitForTests;

// Flushes an open file's data to the disk: FlushFileBuffers on its handle on Windows,
// fsync on its descriptor elsewhere (file is that handle or descriptor).
bool FlushFileToDisk(intptr_t file);

// Test seam: when set, WriteFileReplacing on this thread calls it instead of
// FlushFileToDisk for its temporary file, after the last byte is written and before the
// rename; its result counts as the flush's. Each thread has its own.
extern thread_local bool (*gFlushForTests)(intptr_t file);

}  // namespace platform
