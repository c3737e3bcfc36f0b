#include "platform/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "platform/cp932.h"
#include "platform/cp932_decode_table.h"
#include "platform/sjis.h"

namespace platform {

namespace {

// The code point of a CP932 code (below 0x100 for one byte), or -1 when the code is no
// character. A binary search for the run of codes that holds it; ASCII is itself.
int32_t Decode(uint32_t code) {
  if (code < 0x80) return static_cast<int32_t>(code);
  const cp932::DecodeRun* run = std::upper_bound(
      std::begin(cp932::kDecodeRuns), std::end(cp932::kDecodeRuns), code,
      [](uint32_t c, const cp932::DecodeRun& r) { return c < r.first; });
  if (run == std::begin(cp932::kDecodeRuns)) return -1;
  --run;
  const uint32_t offset = code - run->first;
  if (offset >= run->count) return -1;
  return cp932::kDecodePoints[run->at + offset];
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
  for (const cp932::DecodeRun& run : cp932::kDecodeRuns) {
    for (uint32_t i = 0; i < run.count; ++i) {
      if (cp932::kDecodePoints[run.at + i] != cp) continue;
      const int32_t code = static_cast<int32_t>(run.first + i);
      const bool nec = code >= 0xED40 && code <= 0xEEFC;
      // The runs are sorted by code: the first outside NEC's selection wins.
      if (best < 0 || (bestNec && !nec)) best = code, bestNec = nec;
      if (!nec) return best;
    }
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
  AppendCp932AsUtf8(cp932, out);
  return out;
}

void AppendCp932AsUtf8(std::string_view cp932, std::string& out) {
  const char* const data = cp932.data();
  const size_t size = cp932.size();
  for (size_t i = 0; i < size;) {
    // A run of ASCII, found eight bytes at a time, is UTF-8 already. (A trail byte in
    // the ASCII range is never met here: a pair is taken whole below.)
    size_t run = i;
    for (uint64_t word; run + 8 <= size; run += 8) {
      std::memcpy(&word, data + run, 8);
      if ((word & 0x8080808080808080ull) != 0) break;
    }
    while (run < size && static_cast<unsigned char>(data[run]) < 0x80) ++run;
    out.append(data + i, run - i);
    i = run;
    if (i == size) break;
    unsigned char b = static_cast<unsigned char>(data[i]);
    // A lead byte whose pair is no character stands for itself, and the next byte is read anew.
    if (IsSjisLeadByte(b) && i + 1 < size) {
      int32_t cp = Decode(static_cast<uint32_t>(b) << 8 | static_cast<unsigned char>(data[i + 1]));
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
}

bool Cp932SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;  // the two codes of a character are both two bytes
  for (size_t i = 0; i < a.size();) {
    const size_t width = SjisCharWidth(a, i);
    if (SjisCharWidth(b, i) != width) return false;
    if (a.substr(i, width) != b.substr(i, width)) {
      if (width != 2) return false;
      auto code = [i](std::string_view t) {
        return static_cast<uint32_t>(static_cast<unsigned char>(t[i])) << 8 | static_cast<unsigned char>(t[i + 1]);
      };
      const int32_t cp = Decode(code(a));
      if (cp < 0 || cp != Decode(code(b))) return false;
    }
    i += width;
  }
  return true;
}

bool Utf8ToCp932(std::string_view utf8, std::string& out) {
  out.clear();
  return cp932::EncodeUtf8With(utf8, EncodeAtRunTime, [&](char c) { out += c; });
}

}  // namespace platform
