#include "platform/sjis.h"

namespace platform {

size_t SjisCutLength(const char* text, size_t n, size_t limit) {
  size_t i = 0;
  while (i < n) {
    size_t width = IsSjisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < n ? 2 : 1;
    if (i + width > limit) break;
    i += width;
  }
  return i;
}

}  // namespace platform
