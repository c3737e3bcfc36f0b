// iconv's CP932, the reference the program's own tables are checked against (POSIX only).
#pragma once

#include <string>
#include <string_view>

namespace testsupport {

// An iconv conversion from one code set to another (always "CP932", never "SHIFT_JIS",
// whose 0x8160 and 0x817C are other characters), opened once for many texts.
class Iconv {
 public:
  Iconv(const char* to, const char* from);
  ~Iconv();
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // Converts in; a byte that starts no convertible character is replaced by replacement
  // and the conversion goes on after it. False when any byte was replaced or the
  // conversion could not be opened.
  bool Convert(std::string_view in, std::string_view replacement, std::string& out);

 private:
  void* cd_;
};

// CP932 to UTF-8 by iconv, "?" for a byte that starts no character.
std::string IconvCp932ToUtf8(std::string_view cp932);

}  // namespace testsupport
