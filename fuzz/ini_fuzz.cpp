// Fuzz target: the INI layer. The input is a section name, a key and a value, one a
// line, then the file. The key is set in the file, as Shift-JIS and as UTF-8 text; then
// the value set must read back, and every other line, section, key and comment must stay
// as it was. The line model below is this target's own, written from the INI rules.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "ini_fuzz: %s %.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool IsTrail(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Equal without regard to the case of ASCII letters (every byte folded: when in doubt,
// two names count as the same, which only makes the checks below ask less).
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
    if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
    if (x != y) return false;
  }
  return true;
}

// A name the program could use: printable ASCII other than spaces and "=[];", and in
// Shift-JIS whole two-byte characters (whose trail byte may be ']' or '\'), in UTF-8
// any byte above 0x7F.
bool UsableName(std::string_view s, bool sjis) {
  if (s.empty()) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (!sjis && c >= 0x80) continue;
    if (sjis && IsLead(c)) {
      if (i + 1 >= s.size() || !IsTrail(static_cast<unsigned char>(s[i + 1]))) return false;
      ++i;
    } else if (c <= 0x20 || c >= 0x7F || c == '=' || c == '[' || c == ']' || c == ';') {
      return false;
    }
  }
  return true;
}

// The lines of a file without their line ends (LF, CR LF, or a lone CR, the very last
// one of the file included: completing that line's end must not change its text); an
// empty last piece after the last line end is no line.
std::vector<std::string_view> Lines(std::string_view file) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < file.size()) {
    size_t end = start;
    while (end < file.size() && file[end] != '\r' && file[end] != '\n') ++end;
    lines.push_back(file.substr(start, end - start));
    if (end < file.size() && file[end] == '\r' && end + 1 < file.size() && file[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

// The name of a section line "[name]" (the first ']' that is no trail byte closes it).
bool SectionName(std::string_view line, std::string_view& name, bool sjis) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return false;
  for (size_t i = 1; i < line.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == ']') {
      name = Trim(line.substr(1, i - 1));
      return true;
    }
    if (sjis && IsLead(c) && i + 1 < line.size()) ++i;
  }
  return false;
}

// The key of a key line "key=value".
bool KeyName(std::string_view line, std::string_view& key) {
  std::string_view t = Trim(line);
  if (t.empty() || t.front() == ';' || t.front() == '[') return false;
  size_t eq = t.find('=');
  if (eq == std::string_view::npos) return false;
  key = Trim(t.substr(0, eq));
  return true;
}

struct Pair {
  std::string_view section, key;
};

// Every (section, key) of the file's key lines that stand in a section.
std::vector<Pair> Keys(const std::vector<std::string_view>& lines, bool sjis) {
  std::vector<Pair> pairs;
  bool inSection = false;
  std::string_view section, key;
  for (std::string_view line : lines) {
    if (SectionName(line, section, sjis)) {
      inSection = true;
    } else if (inSection && KeyName(line, key)) {
      pairs.push_back({section, key});
    }
  }
  return pairs;
}

void Check(const std::string& before, std::string_view section, std::string_view key, std::string_view value,
           platform::IniEncoding encoding) {
  const bool sjis = encoding == platform::IniEncoding::kShiftJis;
  if (!UsableName(section, sjis) || !UsableName(key, sjis)) return;
  std::string after = before;
  platform::IniSetKey(after, section, key, value, encoding);

  // The value set reads back: cut at its first CR, LF or NUL, without the spaces and tabs
  // around it.
  std::string_view expected = value.substr(0, value.find_first_of(std::string_view("\r\n\0", 3)));
  expected = Trim(expected);
  std::string_view read;
  if (!platform::IniFindValue(after, section, key, read, encoding)) Fail("the key set is not found");
  if (read != expected) Fail("the key set reads back as", read);

  // Every other key reads as it did.
  const std::vector<std::string_view> oldLines = Lines(before), newLines = Lines(after);
  for (const Pair& p : Keys(oldLines, sjis)) {
    if (SameName(p.section, section) && SameName(p.key, key)) continue;
    std::string_view was, is;
    bool hadIt = platform::IniFindValue(before, p.section, p.key, was, encoding);
    bool hasIt = platform::IniFindValue(after, p.section, p.key, is, encoding);
    if (hadIt != hasIt || was != is) Fail("another key changed:", p.key);
  }

  // The new file is the old one with at most one key line replaced and a few lines
  // inserted at one place: the key line, its section's line, empty lines.
  if (after == before) return;
  size_t prefix = 0, suffix = 0;
  while (prefix < oldLines.size() && prefix < newLines.size() && oldLines[prefix] == newLines[prefix]) ++prefix;
  while (suffix < oldLines.size() - prefix && suffix < newLines.size() - prefix &&
         oldLines[oldLines.size() - 1 - suffix] == newLines[newLines.size() - 1 - suffix]) {
    ++suffix;
  }
  const size_t oldMiddle = oldLines.size() - prefix - suffix;
  std::string_view name;
  if (oldMiddle > 1) Fail("more than one line of the file changed");
  if (oldMiddle == 1 && !(KeyName(oldLines[prefix], name) && SameName(name, key))) {
    Fail("a line that is not the key's changed:", oldLines[prefix]);
  }
  int keyLines = 0, sectionLines = 0;
  for (size_t i = prefix; i < newLines.size() - suffix; ++i) {
    std::string_view line = newLines[i];
    if (Trim(line).empty()) continue;
    if (SectionName(line, name, sjis) && SameName(name, section)) {
      ++sectionLines;
    } else if (KeyName(line, name) && SameName(name, key)) {
      ++keyLines;
    } else {
      Fail("a line that is neither the key's nor its section's was added:", line);
    }
  }
  if (keyLines != 1 || sectionLines > 1) Fail("not exactly one key line was written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string_view field[3];
  for (std::string_view& f : field) {
    size_t nl = input.find('\n');
    if (nl == std::string_view::npos) return 0;
    f = input.substr(0, nl);
    input.remove_prefix(nl + 1);
  }
  const std::string before(input);
  Check(before, field[0], field[1], field[2], platform::IniEncoding::kShiftJis);
  Check(before, field[0], field[1], field[2], platform::IniEncoding::kUtf8);
  return 0;
}
