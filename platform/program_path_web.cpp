// The web page's program path: it has no program file, only a fixed place in its
// in-memory file system, where the page puts the INI file and preset.dat from the
// browser's storage.
#include "platform/native.h"

namespace platform::native {

std::filesystem::path ModuleFilePath() { return "/reelbo/reelbo.exe"; }

}  // namespace platform::native
