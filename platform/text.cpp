#include "platform/text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <iconv.h>

#include <string_view>
#endif

namespace platform {

#ifdef _WIN32

namespace {
std::wstring Widen(std::string_view in, UINT codePage, DWORD flags, bool& ok) {
  ok = true;
  if (in.empty()) return {};
  int n = MultiByteToWideChar(codePage, flags, in.data(), static_cast<int>(in.size()), nullptr, 0);
  if (n <= 0) {
    ok = false;
    return {};
  }
  std::wstring w(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(codePage, flags, in.data(), static_cast<int>(in.size()), w.data(), n);
  return w;
}

std::string Narrow(const std::wstring& w, UINT codePage, bool& ok) {
  if (w.empty()) return {};
  BOOL lossy = FALSE;
  BOOL* lossyOut = codePage == CP_UTF8 ? nullptr : &lossy;
  int n = WideCharToMultiByte(codePage, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, lossyOut);
  std::string s(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(codePage, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, lossyOut);
  if (lossy) ok = false;
  return s;
}
}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
  bool ok;
  std::wstring w = Widen(cp932, 932, 0, ok);
  return Narrow(w, CP_UTF8, ok);
}

bool Utf8ToCp932(std::string_view utf8, std::string& out) {
  bool ok;
  std::wstring w = Widen(utf8, CP_UTF8, MB_ERR_INVALID_CHARS, ok);
  if (!ok) {
    out.clear();
    return false;
  }
  out = Narrow(w, 932, ok);
  return ok;
}

#else

namespace {
// Converts with iconv; an unconvertible byte is replaced (or dropped) and reported.
bool Convert(const char* to, const char* from, std::string_view in, std::string& out,
             const char* replacement) {
  out.clear();
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // A C library without CP932 (musl, under Emscripten) still has plain Shift-JIS,
    // which covers every character the program's own texts use.
    auto plain = [](const char* name) { return std::string_view(name) == "CP932" ? "SHIFT_JIS" : name; };
    cd = iconv_open(plain(to), plain(from));
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  }
  bool ok = true;
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char buffer[1024];
  while (srcLeft > 0) {
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      ok = false;
      out += replacement;
      ++src;  // skip the offending byte and go on
      --srcLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return ok;
}
}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
  std::string out;
  Convert("UTF-8", "CP932", cp932, out, "?");
  return out;
}

bool Utf8ToCp932(std::string_view utf8, std::string& out) {
  return Convert("CP932", "UTF-8", utf8, out, "");
}

#endif

}  // namespace platform
