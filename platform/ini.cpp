#include "platform/ini.h"

#include <vector>

#include "platform/sjis.h"
#include "platform/utf8.h"

namespace platform {

namespace {

// One line of the file: [begin, contentEnd) is its text, [contentEnd, end) its line end.
struct Line {
  size_t begin;
  size_t contentEnd;
  size_t end;
};

// A line ends in LF, CR LF or a lone CR (as files of old Macintosh programs end their
// lines). CR and LF are never trail bytes.
std::vector<Line> SplitLines(std::string_view file) {
  std::vector<Line> lines;
  size_t begin = 0;
  while (begin < file.size()) {
    const size_t stop = file.find_first_of("\r\n", begin);
    if (stop == std::string_view::npos) {
      lines.push_back({begin, file.size(), file.size()});
      break;
    }
    const bool crLf = file[stop] == '\r' && stop + 1 < file.size() && file[stop + 1] == '\n';
    const size_t end = stop + (crLf ? 2 : 1);
    lines.push_back({begin, stop, end});
    begin = end;
  }
  return lines;
}

// Spaces and tabs are single-byte characters that no trail byte can be.
std::string_view TrimBlanks(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

size_t CharWidth(std::string_view text, size_t i, IniEncoding encoding) {
  return encoding == IniEncoding::kShiftJis ? SjisCharWidth(text, i) : 1;
}

unsigned char FoldAscii(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

bool SameName(std::string_view a, std::string_view b, IniEncoding encoding) {
  if (encoding == IniEncoding::kShiftJis) return SjisCompareNoCase(a, b) == 0;
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

// The name of a section header line, or false when the line is none.
bool SectionName(std::string_view text, std::string_view& name, IniEncoding encoding) {
  text = TrimBlanks(text);
  if (text.empty() || text[0] != '[') return false;
  for (size_t i = 1; i < text.size(); i += CharWidth(text, i, encoding)) {
    if (text[i] == ']') {
      name = TrimBlanks(text.substr(1, i - 1));
      return true;
    }
  }
  return false;
}

// The key and value of a key line, or false for a comment, a header or a line
// without "=". '=' (0x3D) is never a trail byte, so a plain search is safe.
bool KeyValue(std::string_view text, std::string_view& key, std::string_view& value) {
  std::string_view t = TrimBlanks(text);
  if (t.empty() || t[0] == ';' || t[0] == '[') return false;
  size_t eq = t.find('=');
  if (eq == std::string_view::npos) return false;
  key = TrimBlanks(t.substr(0, eq));
  value = TrimBlanks(t.substr(eq + 1));
  return true;
}

// Where a section sits: the line index of its header and one past its last line.
struct SectionSpan {
  size_t header;
  size_t endLine;
};

bool FindSection(std::string_view file, const std::vector<Line>& lines, std::string_view section,
                 SectionSpan& span, IniEncoding encoding) {
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view name;
    std::string_view text = file.substr(lines[i].begin, lines[i].contentEnd - lines[i].begin);
    if (!SectionName(text, name, encoding) || !SameName(name, section, encoding)) continue;
    size_t j = i + 1;
    for (; j < lines.size(); ++j) {
      std::string_view other;
      if (SectionName(file.substr(lines[j].begin, lines[j].contentEnd - lines[j].begin), other, encoding)) break;
    }
    span = {i, j};
    return true;
  }
  return false;
}

// The file's line end: that of its first line, CR LF when it has none yet.
std::string_view LineEnding(std::string_view file) {
  const size_t stop = file.find_first_of("\r\n");
  if (stop == std::string_view::npos) return "\r\n";
  if (file[stop] == '\n') return "\n";
  return stop + 1 < file.size() && file[stop + 1] == '\n' ? "\r\n" : "\r";
}

// What completes the end of the file's last line before another is added: nothing when
// it has its end; LF after a lone CR that ends a file of CR LF lines (its line end is
// then whole); else the file's line end.
std::string_view LineCompletion(std::string_view file, std::string_view eol) {
  if (file.empty() || file.back() == '\n') return {};
  if (file.back() == '\r') return eol == "\r" ? std::string_view() : std::string_view("\n");
  return eol;
}

}  // namespace

bool IniHasSection(std::string_view file, std::string_view section, IniEncoding encoding) {
  SectionSpan span;
  return FindSection(file, SplitLines(file), section, span, encoding);
}

bool IniFindValue(std::string_view file, std::string_view section, std::string_view key,
                  std::string_view& value, IniEncoding encoding) {
  std::vector<Line> lines = SplitLines(file);
  SectionSpan span;
  if (!FindSection(file, lines, section, span, encoding)) return false;
  for (size_t i = span.header + 1; i < span.endLine; ++i) {
    std::string_view k, v;
    if (KeyValue(file.substr(lines[i].begin, lines[i].contentEnd - lines[i].begin), k, v) &&
        SameName(k, key, encoding)) {
      value = v;
      return true;
    }
  }
  return false;
}

int32_t IniReadNumber(std::string_view file, std::string_view section, std::string_view key,
                      int32_t fallback, IniEncoding encoding) {
  std::string_view v;
  if (!IniFindValue(file, section, key, v, encoding)) return fallback;
  size_t i = 0;
  bool negative = false;
  if (i < v.size() && (v[i] == '+' || v[i] == '-')) negative = v[i++] == '-';
  if (i >= v.size() || v[i] < '0' || v[i] > '9') return fallback;
  int64_t n = 0;
  for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
    n = n * 10 + (v[i] - '0');
    if (n > int64_t{INT32_MAX} + 1) n = int64_t{INT32_MAX} + 1;  // held; more digits change nothing
  }
  if (negative) n = -n;
  if (n > INT32_MAX) n = INT32_MAX;
  return static_cast<int32_t>(n);
}

std::string IniReadText(std::string_view file, std::string_view section, std::string_view key,
                        std::string_view fallback, size_t size, IniEncoding encoding) {
  std::string_view v;
  if (!IniFindValue(file, section, key, v, encoding)) v = fallback;
  if (size == 0) return {};
  const size_t n = encoding == IniEncoding::kShiftJis ? SjisCutLength(v.data(), v.size(), size - 1)
                                                     : Utf8CutLength(v, size - 1);
  return std::string(v.substr(0, n));
}

void IniSetKey(std::string& file, std::string_view section, std::string_view key,
               std::string_view value, IniEncoding encoding) {
  size_t stop = value.find_first_of(std::string_view("\r\n\0", 3));
  if (stop != std::string_view::npos) value = value.substr(0, stop);
  const std::string eol(LineEnding(file));
  std::string keyLine(key);
  keyLine += '=';
  keyLine += value;

  std::vector<Line> lines = SplitLines(file);
  SectionSpan span;
  if (!FindSection(file, lines, section, span, encoding)) {
    file += LineCompletion(file, eol);
    file += '[';
    file += section;
    file += ']';
    file += eol;
    file += keyLine;
    file += eol;
    return;
  }
  size_t lastFilled = span.header;
  for (size_t i = span.header + 1; i < span.endLine; ++i) {
    std::string_view text(file.data() + lines[i].begin, lines[i].contentEnd - lines[i].begin);
    std::string_view k, v;
    if (KeyValue(text, k, v) && SameName(k, key, encoding)) {
      file.replace(lines[i].begin, lines[i].contentEnd - lines[i].begin, keyLine);
      return;
    }
    if (!TrimBlanks(text).empty()) lastFilled = i;
  }
  // After the section's last non-empty line. The last line of the file keeps the end it
  // had: none, or a lone CR completed to the file's CR LF.
  const Line& after = lines[lastFilled];
  const std::string_view lineEnd(file.data() + after.contentEnd, after.end - after.contentEnd);
  const bool last = after.end == file.size();
  if (last && (lineEnd.empty() || (lineEnd == "\r" && eol != "\r"))) {
    file.insert(after.end, std::string(LineCompletion(file, eol)) + keyLine);
  } else {
    // A lone CR before a line that begins with its LF would join the two into one CR LF.
    const bool joins = eol == "\r" && file[after.end] == '\n';
    file.insert(after.end, keyLine + (joins ? std::string("\r\n") : eol));
  }
}

}  // namespace platform
