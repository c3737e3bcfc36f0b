// The operations each platform implements in its own file (*_posix.cpp, *_win32.cpp).
// Only platform/ includes this header; the rest of the program uses the portable
// functions built on it (file_io.h, program_path.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"

namespace platform::native {

// A file open for writing: a HANDLE on Windows, a descriptor elsewhere.
using File = FileHandle;

// fopen for binary reading, with the path as the platform spells it.
std::FILE* OpenForReading(const std::filesystem::path& path);

using platform::CreateResult;

// Creates path for writing, only when nothing exists under that name (O_EXCL,
// CREATE_NEW), so no other process can be writing the same file.
CreateResult CreateNew(const std::filesystem::path& path, File& file);

// What a write to path meets: a regular file, nothing yet, or a name that cannot be
// looked at (the write will say why) are replaced through a temporary file; any other
// file (a FIFO, a device) is written in place; a folder is refused.
using platform::TargetKind;
TargetKind KindOf(const std::filesystem::path& path);

// Opens an existing file for writing in place, neither creating nor truncating it.
bool OpenExisting(const std::filesystem::path& path, File& file);

// Writes every byte; false on any failure.
bool WriteAll(File file, const char* data, size_t size);

// Gives file the permissions of the existing file model (POSIX mode bits); nothing when
// model does not exist, and nothing on Windows, where a new file takes its folder's.
void CopyPermissions(const std::filesystem::path& model, File file);

// Flushes the file's data to the disk (fsync; FlushFileBuffers on Windows).
bool FlushToDisk(File file);

bool Close(File file);

// Renames from over to in one step, replacing an existing to.
bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to);

void Remove(const std::filesystem::path& path);

// The file a chain of symbolic links starting at path ends at (path itself when it is
// no link, or a link's target that does not exist yet); empty when the chain loops.
std::filesystem::path FollowLinks(const std::filesystem::path& path);

unsigned long ProcessId();

// The names of the regular files in folder, in UTF-8; none when it cannot be listed.
std::vector<std::string> RegularFileNames(const std::filesystem::path& folder);

// Whether the system says no process of this id runs (a process of another user, or an
// answer the platform cannot give, counts as running). Keeps errno.
bool ProcessGone(unsigned long id);

// Holds back, on this thread, the signals that end a program from outside and can be
// caught (interrupt, terminate, hang-up, quit, a broken pipe, a file too large), so that
// files written together are all in place or all removed before one ends it. Returns
// which of them were held back already, for AllowInterrupts; nothing on Windows and the
// web.
unsigned DeferInterrupts();

// Lets the signals DeferInterrupts held back through again (those held back before it
// stay so); one that came meanwhile acts now. Keeps errno.
void AllowInterrupts(unsigned before);

// The path of the running program's file, or empty when it cannot be found.
std::filesystem::path ModuleFilePath();

}  // namespace platform::native
