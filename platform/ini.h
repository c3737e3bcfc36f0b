// Windows-style INI text, worked on in memory, in Shift-JIS or UTF-8 bytes.
//
// A section begins at a line "[name]"; a key line is "key=value". Leading and
// trailing spaces and tabs around names and values are ignored; a line that begins
// with ";" is a comment. Section and key names compare without regard to the case of
// ASCII letters; a two-byte character is never split, so a trail byte such as 0x5D
// (']') or 0x5C never ends a name. The first matching section and the first matching
// key in it count. Lines end in LF, CR LF or a lone CR (old Macintosh files), a lone CR
// at the very end of the file included. In UTF-8 text every byte of a character other
// than ASCII is above 0x7F, so names are compared and scanned byte by byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum class IniEncoding { kShiftJis, kUtf8 };

// True when the file has a section of that name.
bool IniHasSection(std::string_view file, std::string_view section, IniEncoding encoding = IniEncoding::kShiftJis);

// The value of key in section, or false when the file has no such key.
bool IniFindValue(std::string_view file, std::string_view section, std::string_view key,
                  std::string_view& value, IniEncoding encoding = IniEncoding::kShiftJis);

// The value as a signed decimal number: an optional sign, then the leading decimal
// digits; anything after them is ignored ("12px" reads 12). A value without any
// leading digit (empty, "abc", "-") reads as fallback, as does a missing key. A number
// beyond the 32-bit range is held at INT32_MIN or INT32_MAX.
int32_t IniReadNumber(std::string_view file, std::string_view section, std::string_view key,
                      int32_t fallback, IniEncoding encoding = IniEncoding::kShiftJis);

// The value as text of at most size - 1 bytes (cut at a whole character), or fallback
// (cut the same way) when the key is missing. size 0 gives an empty text.
std::string IniReadText(std::string_view file, std::string_view section, std::string_view key,
                        std::string_view fallback, size_t size, IniEncoding encoding = IniEncoding::kShiftJis);

// Sets key in section to value, keeping everything else of the file as it is. An
// existing key line is replaced in place; a missing key is added after the last
// non-empty line of its section; a missing section is appended at the end. New line
// ends follow the file's own, the end of its first line (CR LF when it has none yet); a
// file without a final line end keeps it so, and a lone CR ending a file of CR LF lines
// is completed to CR LF. A value is cut at its first
// CR, LF or NUL, so it can never break into further lines.
void IniSetKey(std::string& file, std::string_view section, std::string_view key,
               std::string_view value, IniEncoding encoding = IniEncoding::kShiftJis);

}  // namespace platform
