/*
 * Converts text between code sets through one iconv descriptor, replacing what cannot be converted
 * and going on. A failed open shows up as false from Convert.
 */
#include "support/iconv_cp932.h"

#include <iconv.h>

#include <cerrno>

namespace testsupport {

namespace {
const auto kFailed = reinterpret_cast<iconv_t>(-1);
}  // namespace

Iconv::Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}

Iconv::~Iconv() {
  if (cd_ != kFailed) iconv_close(cd_);
}

bool Iconv::Convert(std::string_view in, std::string_view replacement, std::string& out) {
  out.clear();
  if (cd_ == kFailed) return false;
  // Returns the descriptor to its initial state, as an earlier text may have left it elsewhere.
  iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  bool ok = true;
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char buffer[1024];
  while (srcLeft > 0) {
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    // E2BIG only means the buffer is full, so the loop continues. Other errors, a truncated last
    // character included, skip one byte.
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      ok = false;
      out += replacement;
      ++src;
      --srcLeft;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return ok;
}

std::string IconvCp932ToUtf8(std::string_view cp932) {
  std::string out;
  Iconv("UTF-8", "CP932").Convert(cp932, "?", out);
  return out;
}

}  // namespace testsupport
