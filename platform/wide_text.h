// Conversions between the program's Shift-JIS texts and the UTF-16 of the Win32 wide
// functions, for the Windows side of the program (implemented in wide_text_win32.cpp
// only). Always code page 932, never the system's ANSI code page, so Japanese shows
// correctly on a Windows set to any language.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Shift-JIS bytes to UTF-16; an invalid byte becomes U+30FB as Windows' table has it.
std::wstring WidenCp932(std::string_view text);

// UTF-16 to Shift-JIS; a character code page 932 lacks becomes "?".
std::string NarrowCp932(std::wstring_view text);

}  // namespace platform
