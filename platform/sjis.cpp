#include "platform/sjis.h"

#include <cstdint>
#include <cstring>

namespace platform {

size_t SjisCutLength(const char* text, size_t n, size_t limit) {
  std::string_view t(text, n);
  size_t i = 0;
  while (i < n) {
    size_t width = SjisCharWidth(t, i);
    if (i + width > limit) break;
    i += width;
  }
  return i;
}

size_t SjisCharPrev(std::string_view text, size_t pos) {
  if (pos > text.size()) pos = text.size();
  size_t prev = 0;
  for (size_t i = 0; i < pos; i += SjisCharWidth(text, i)) prev = i;
  return prev;
}

bool IsSjisTrimChar(std::string_view text, size_t i) {
  unsigned char c = static_cast<unsigned char>(text[i]);
  if (c == 0x81) return i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x40;
  return c == ' ' || c == '\f' || c == '\n' || c == '\r' || c == '\t' || c == '\v';
}

std::string_view SjisTrim(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size() && IsSjisTrimChar(text, begin)) begin += SjisCharWidth(text, begin);
  // The end is found walking forward: the end of the last character outside the set.
  size_t end = begin;
  for (size_t i = begin; i < text.size();) {
    size_t width = SjisCharWidth(text, i);
    if (!IsSjisTrimChar(text, i)) end = i + width;
    i += width;
  }
  return text.substr(begin, end - begin);
}

namespace {
unsigned Fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
}  // namespace

int SjisCompareNoCase(std::string_view a, std::string_view b) {
  // The common start of the two, passed over by whole characters: its characters are the
  // same bytes in both (sorted lists compare long common starts).
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  size_t i = 0;
  // Eight equal bytes at a time while they are all ASCII (no lead byte among them).
  for (uint64_t wa, wb; i + 8 <= n; i += 8) {
    std::memcpy(&wa, a.data() + i, 8);
    std::memcpy(&wb, b.data() + i, 8);
    if (wa != wb || (wa & 0x8080808080808080ull) != 0) break;
  }
  while (i < n && a[i] == b[i]) {
    if (!IsSjisLeadByte(static_cast<unsigned char>(a[i]))) {
      ++i;
    } else if (i + 1 < n && a[i + 1] == b[i + 1]) {
      i += 2;
    } else {
      break;  // the characters differ in their second byte, or one ends in a lone lead byte
    }
  }
  size_t j = i;
  while (i < a.size() && j < b.size()) {
    size_t wa = SjisCharWidth(a, i), wb = SjisCharWidth(b, j);
    unsigned ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
    if (wa == 1) ca = Fold(static_cast<unsigned char>(a[i]));
    if (wb == 1) cb = Fold(static_cast<unsigned char>(b[j]));
    if (ca != cb) return ca < cb ? -1 : 1;
    if (wa == 2 && wb == 2) {
      unsigned ta = static_cast<unsigned char>(a[i + 1]), tb = static_cast<unsigned char>(b[j + 1]);
      if (ta != tb) return ta < tb ? -1 : 1;
    } else if (wa != wb) {
      // Same first byte, but one is a lone lead byte at the end: the shorter sorts first.
      return wa < wb ? -1 : 1;
    }
    i += wa;
    j += wb;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

}  // namespace platform
