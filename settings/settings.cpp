#include "settings/settings.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/cp932.h"
#include "platform/file_io.h"
#include "platform/ini.h"
#include "platform/program_path.h"
#include "platform/sjis.h"
#include "platform/text.h"
#include "platform/utf8.h"
#include "reelbo_version.h"

namespace settings {

namespace {

constexpr const char* kSection = sj<"リール坊">;
constexpr std::string_view kSectionUtf8 = "リール坊";  // plain literals are UTF-8
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// How a file came in: its encoding and whether it opened with a byte-order mark. A file
// saved as UTF-8 (as Notepad does) is read as UTF-8 and saved back so.
struct FileForm {
  platform::IniEncoding encoding = platform::IniEncoding::kShiftJis;
  bool bom = false;
  std::string_view section = kSection;
};

constexpr FileForm kUtf8Form{platform::IniEncoding::kUtf8, false, kSectionUtf8};

// UTF-8 when the file opens with a byte-order mark, or holds our section in UTF-8 and
// not in Shift-JIS; a file without our section in either is UTF-8 when it has text
// beyond ASCII that is valid UTF-8 (Shift-JIS text almost never is). Else Shift-JIS.
FileForm FormOf(std::string_view file) {
  if (file.substr(0, kBom.size()) == kBom) return {platform::IniEncoding::kUtf8, true, kSectionUtf8};
  if (platform::IniHasSection(file, kSection)) return {};
  if (platform::IniHasSection(file, kSectionUtf8, platform::IniEncoding::kUtf8)) return kUtf8Form;
  const bool beyondAscii =
      std::any_of(file.begin(), file.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  if (beyondAscii && platform::IsValidUtf8(file)) return kUtf8Form;
  return {};
}

// A UTF-16 file (Notepad's "Unicode") opens with its byte-order mark: FF FE for
// little-endian, FE FF for big-endian. Its text is read and edited as UTF-8 and written
// back in its own byte order, the mark kept.
enum class Utf16 { kNone, kLittleEndian, kBigEndian };
constexpr size_t kUtf16MarkSize = 2;

Utf16 Utf16Of(std::string_view file) {
  if (file.substr(0, kUtf16MarkSize) == "\xFF\xFE") return Utf16::kLittleEndian;
  if (file.substr(0, kUtf16MarkSize) == "\xFE\xFF") return Utf16::kBigEndian;
  return Utf16::kNone;
}

// An INI text with nothing of old but its form: its byte-order mark (UTF-8 or UTF-16),
// or for UTF-8 without one, our section's name in UTF-8; empty for Shift-JIS.
std::string FreshFileLike(std::string_view old) {
  if (Utf16Of(old) != Utf16::kNone) return std::string(old.substr(0, kUtf16MarkSize));
  const FileForm form = FormOf(old);
  if (form.bom) return std::string(kBom);
  std::string fresh;
  if (form.encoding == platform::IniEncoding::kUtf8) {
    fresh += '[';
    fresh += kSectionUtf8;
    fresh += "]\r\n";
  }
  return fresh;
}

}  // namespace

std::filesystem::path SettingsFilePath() {
  std::filesystem::path path = platform::ProgramFilePath();
  if (path.empty()) return path;
  path.replace_extension(".ini");
  return path;
}

void LoadSettings(Settings& s) { LoadSettingsFile(SettingsFilePath(), s); }

bool SaveSettings(const Settings& s) { return SaveSettingsFile(SettingsFilePath(), s); }

bool ReadSettingsFile(platform::Files& files, const std::filesystem::path& path, std::string& bytes) {
  return platform::ReadFileBytes(files, path, bytes, kMaxSettingsFileBytes);
}

void LoadSettingsFile(platform::Files& files, const std::filesystem::path& path, Settings& s) {
  std::string file;
  if (path.empty() || !ReadSettingsFile(files, path, file)) file.clear();
  ReadSettingsText(file, s);
}

bool ReadSettingsText(std::string_view file, Settings& s) {
  std::string utf8;
  FileForm form;
  bool wellFormed = true;
  if (const Utf16 utf16 = Utf16Of(file); utf16 != Utf16::kNone) {
    // One that is no well-formed UTF-16 reads as an empty file.
    if (!platform::Utf16ToUtf8(file.substr(kUtf16MarkSize), utf16 == Utf16::kBigEndian, utf8)) {
      utf8.clear();
      wellFormed = false;
    }
    file = utf8;
    form = kUtf8Form;
  } else {
    form = FormOf(file);
    if (form.bom) file.remove_prefix(kBom.size());
  }
  const Settings defaults;
  for (const Key& k : kKeys) {
    if (k.number != nullptr) {
      s.*k.number = platform::IniReadNumber(file, form.section, k.name, defaults.*k.number, form.encoding);
      continue;
    }
    std::string preset = platform::IniReadText(file, form.section, k.name, "", std::string::npos, form.encoding);
    if (form.encoding == platform::IniEncoding::kUtf8) {
      std::string converted;
      platform::Utf8ToCp932(preset, converted);  // a character CP932 lacks is left out
      preset = converted;
    }
    preset.resize(platform::SjisCutLength(preset.data(), preset.size(), kPresetTextSize - 1));
    std::memset(s.szPreset, 0, sizeof s.szPreset);
    std::memcpy(s.szPreset, preset.data(), preset.size());
  }
  return wellFormed;
}

bool WriteSettingsText(std::string& file, const Settings& s) {
  const Utf16 utf16 = Utf16Of(file);
  std::string body;
  FileForm form = kUtf8Form;
  if (utf16 != Utf16::kNone) {
    if (!platform::Utf16ToUtf8(std::string_view(file).substr(kUtf16MarkSize), utf16 == Utf16::kBigEndian, body)) {
      return false;
    }
  } else {
    form = FormOf(file);
    body = form.bom ? file.substr(kBom.size()) : file;
  }
  auto set = [&](std::string_view key, std::string_view value) {
    platform::IniSetKey(body, form.section, key, value, form.encoding);
  };
  set("Version", REELBO_VERSION_TEXT);
  for (const Key& k : kKeys) {
    if (k.number != nullptr) {
      set(k.name, std::to_string(s.*k.number));
      continue;
    }
    std::string preset(s.szPreset, strnlen(s.szPreset, kPresetTextSize - 1));
    if (form.encoding == platform::IniEncoding::kUtf8) preset = platform::Cp932ToUtf8(preset);
    set(k.name, preset);
  }
  if (utf16 != Utf16::kNone) {
    std::string wide;
    if (!platform::Utf8ToUtf16(body, utf16 == Utf16::kBigEndian, wide)) return false;
    file.replace(kUtf16MarkSize, std::string::npos, wide);
    return true;
  }
  file = form.bom ? std::string(kBom) + body : body;
  return true;
}

const Key* FindKey(std::string_view name) {
  for (const Key& k : kKeys) {
    if (name == k.name) return &k;
  }
  return nullptr;
}

void HoldAsDialog(Settings& s) {
  for (const Key& k : kKeys) {
    if (k.number != nullptr) s.*k.number = HeldValue(s.*k.number, k.held, k.range);
  }
}

bool SaveSettingsFile(platform::Files& files, const std::filesystem::path& path, const Settings& s) {
  if (path.empty()) return false;
  std::string old;
  if (!ReadSettingsFile(files, path, old)) {
    // A file that is there but cannot be read is not ours to overwrite: its contents
    // (other sections, comments) would be lost. Only a file that is not there is made.
    if (errno != ENOENT) return false;
    old.clear();
  }
  std::string file = old;
  if (!WriteSettingsText(file, s)) return false;
  if (file == old) return true;  // nothing changed: the file already holds it
  if (file.size() > kMaxSettingsFileBytes) {
    // The file has grown past what the reader takes, which would lose every setting at
    // the next start: our section alone is written then, in the file's own form, and
    // the other text of the file is dropped.
    file = FreshFileLike(old);
    if (!WriteSettingsText(file, s)) return false;
  }
  return platform::WriteFileReplacing(files, path, file);
}

}  // namespace settings
