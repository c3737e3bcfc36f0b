#include "platform/text.h"

#include <iterator>

#include "platform/cp932.h"
#include "platform/cp932_decode_table.h"
#include "platform/sjis.h"

namespace platform {

namespace {

// The code point of a CP932 code (below 0x100 for one byte), or -1 when the code is no
// character. A binary search over the sorted table; ASCII is itself.
int32_t Decode(uint32_t code) {
  if (code < 0x80) return static_cast<int32_t>(code);
  const uint32_t* begin = std::begin(cp932::kDecode);
  const uint32_t* end = std::end(cp932::kDecode);
  while (begin < end) {
    const uint32_t* mid = begin + (end - begin) / 2;
    uint32_t key = *mid >> 16;
    if (key == code) return static_cast<int32_t>(*mid & 0xFFFF);
    if (key < code) begin = mid + 1;
    else end = mid;
  }
  return -1;
}

// The CP932 code of a code point, or -1 when CP932 lacks it: what cp932::Encode gives,
// read from the decoder's table backwards (the least code that decodes to the code
// point, passing over NEC's selection of IBM extensions 0xED40..0xEEFC when IBM's own
// rows have it, as iconv does) and the few pairs only the encoder has. A linear search:
// the program converts only short texts this way (a preset name, a box's text), and
// the encoder's own table stays out of the program.
int32_t EncodeAtRunTime(uint32_t cp) {
  if (cp < 0x80) return static_cast<int32_t>(cp);
  if (cp > 0xFFFF) return -1;
  for (uint32_t pair : cp932::kEncodeOnly) {
    if (pair >> 16 == cp) return static_cast<int32_t>(pair & 0xFFFF);
  }
  int32_t best = -1;
  bool bestNec = true;
  for (uint32_t entry : cp932::kDecode) {
    if ((entry & 0xFFFF) != cp) continue;
    const int32_t code = static_cast<int32_t>(entry >> 16);
    const bool nec = code >= 0xED40 && code <= 0xEEFC;
    // The table is sorted by code: the first outside NEC's selection wins.
    if (best < 0 || (bestNec && !nec)) best = code, bestNec = nec;
    if (!nec) break;
  }
  return best;
}

void AppendUtf8(uint32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
  std::string out;
  out.reserve(cp932.size() * 3 / 2);
  for (size_t i = 0; i < cp932.size();) {
    unsigned char b = static_cast<unsigned char>(cp932[i]);
    // A lead byte whose pair is no character stands for itself, and the next byte is read anew.
    if (IsSjisLeadByte(b) && i + 1 < cp932.size()) {
      int32_t cp = Decode(static_cast<uint32_t>(b) << 8 | static_cast<unsigned char>(cp932[i + 1]));
      if (cp >= 0) {
        AppendUtf8(static_cast<uint32_t>(cp), out);
        i += 2;
        continue;
      }
    }
    int32_t cp = Decode(b);
    if (cp >= 0) AppendUtf8(static_cast<uint32_t>(cp), out);
    else out += '?';
    ++i;
  }
  return out;
}

bool Utf8ToCp932(std::string_view utf8, std::string& out) {
  out.clear();
  return cp932::EncodeUtf8With(utf8, EncodeAtRunTime, [&](char c) { out += c; });
}

}  // namespace platform
