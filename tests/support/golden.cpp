/*
 * Checks texts byte for byte and explains a mismatch as a line diff, and supplies test data to
 * compare against. Both public comparisons go through Compare, which splits the texts only when
 * they differ and converts lines to UTF-8 only for display. Table rows are parsed from bytes that
 * ReadTestData loads under DataDir.
 */
#include "support/golden.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "platform/file_io.h"
#include "platform/text.h"

namespace testsupport {

namespace {

// The views point into text, which must outlive them. Each keeps its "\n", so a missing final
// newline counts as a difference.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // An unterminated last line ends at the last byte: in "a\nb" the second line starts at 2, end
    // becomes 2, and "b" is taken.
    if (end == std::string_view::npos) end = text.size() - 1;
    lines.push_back(text.substr(start, end - start + 1));
    start = end + 1;
  }
  return lines;
}

std::string Show(std::string_view line, bool cp932) {
  std::string utf8 = cp932 ? platform::Cp932ToUtf8(line) : std::string(line);
  std::string out;
  for (char c : utf8) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

::testing::AssertionResult Compare(std::string_view actual, std::string_view expected, bool cp932) {
  if (actual == expected) return ::testing::AssertionSuccess();
  std::vector<std::string_view> a = SplitLines(actual), e = SplitLines(expected);
  // Longest common subsequence of lines, for a compact diff.
  const size_t n = a.size(), m = e.size();
  std::vector<std::vector<int>> lcs(n + 1, std::vector<int>(m + 1, 0));
  // Filled from the end, since each cell needs the row below and the cell to its right; the extra
  // zero row and column stand for exhausted texts.
  for (size_t i = n; i-- > 0;)
    for (size_t j = m; j-- > 0;)
      lcs[i][j] = a[i] == e[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
  std::ostringstream diff;
  diff << "texts differ (" << actual.size() << " bytes actual, " << expected.size()
       << " expected); '-' expected, '+' actual:\n";
  size_t i = 0, j = 0;
  int shown = 0;
  while ((i < n || j < m) && shown < 200) {
    if (i < n && j < m && a[i] == e[j]) {
      diff << "  " << Show(a[i], cp932) << "\n";
      ++i, ++j;
    } else if (j < m && (i == n || lcs[i][j + 1] >= lcs[i + 1][j])) {
      // Ties take the expected line first, so a changed line shows as "-" and then "+".
      diff << "- " << Show(e[j++], cp932) << "\n";
    } else {
      diff << "+ " << Show(a[i++], cp932) << "\n";
    }
    ++shown;
  }
  return ::testing::AssertionFailure() << diff.str();
}

}  // namespace

::testing::AssertionResult SameText(std::string_view actual, std::string_view expected) {
  return Compare(actual, expected, true);
}

::testing::AssertionResult SameUtf8Text(std::string_view actual, std::string_view expected) {
  return Compare(actual, expected, false);
}

std::string DataDir() {
  const char* root = std::getenv("REELBO_TEST_DATA");
  return root != nullptr ? root : REELBO_TEST_DATA_DIR;
}

std::string ReadTestData(const std::string& relative) {
  std::filesystem::path path = std::filesystem::path(DataDir()) / relative;
  std::string bytes;
  // A failed read marks the test as failed but does not stop it.
  EXPECT_TRUE(platform::ReadFileBytes(path, bytes)) << "cannot read " << path.string();
  return bytes;
}

std::vector<std::vector<std::string>> ReadTableRows(const std::string& relative) {
  std::istringstream text(ReadTestData(relative));
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(text, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::vector<std::string> row;
    for (std::string field; fields >> field;) row.push_back(field);
    // Drops lines holding only whitespace, such as the lone CR of an empty CR LF line.
    if (!row.empty()) rows.push_back(std::move(row));
  }
  return rows;
}

std::string CrLfLines(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

}  // namespace testsupport
