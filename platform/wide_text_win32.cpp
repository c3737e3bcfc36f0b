/*
 * Each conversion calls the Win32 function twice: first without a buffer to learn the length, then
 * to fill a string of exactly that size. The length is passed explicitly, so no terminator is
 * counted.
 */
#include "platform/wide_text.h"

#include <windows.h>

#include <climits>

namespace platform {

namespace {
constexpr UINT kShiftJis = 932;
}  // namespace

std::wstring WidenCp932(std::string_view text) {
  // The API takes an int length and rejects 0, so both cases return an empty string early.
  if (text.empty() || text.size() > INT_MAX) return {};
  const int size = static_cast<int>(text.size());
  int n = MultiByteToWideChar(kShiftJis, 0, text.data(), size, nullptr, 0);
  if (n <= 0) return {};
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(kShiftJis, 0, text.data(), size, out.data(), n);
  return out;
}

std::string NarrowCp932(std::wstring_view text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int size = static_cast<int>(text.size());
  int n = WideCharToMultiByte(kShiftJis, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(kShiftJis, 0, text.data(), size, out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace platform
