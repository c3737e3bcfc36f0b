#include "platform/utf8.h"

#include <cstdint>

#include "platform/cp932.h"

namespace platform {

bool IsValidUtf8(std::string_view text) {
  uint32_t cp = 0;
  for (size_t i = 0; i < text.size();) {
    if (!cp932::NextCodePoint(text, i, cp)) return false;
  }
  return true;
}

size_t Utf8CutLength(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text.size();
  size_t n = limit;
  // Back over continuation bytes to the start of the character the cut falls in.
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

}  // namespace platform
