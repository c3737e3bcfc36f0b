// Fuzz target: settings INI text to a report, the way the command line goes: the text is
// read into the settings record, held as the dialog's controls hold it, and the report
// is generated (with the machine of a small preset list when the settings choose a
// preset). Checked besides the sanitizers: the record written back into the text reads
// back the same, and a generation gives either a report of whole CR LF lines or a
// message.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "presets/memory_selector.h"
#include "presets/presets.h"
#include "report/generate.h"
#include "settings/settings.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "report_fuzz: %s\n", what);
  std::abort();
}

// Machines for bPreset=1 (Shift-JIS): "A" with a sub-role, "B" a no-reset machine with a
// sub-role given per setting. szPreset names an entry, e.g. "A設定6".
constexpr std::string_view kPresets =
    "A,256,97,98,99,100,101,102\r\n"
    "\x83\x78\x83\x8b,1,4.0,3.2\r\n"  // ベル
    "BNR,240,80,80,83,83,86,86\r\n"
    "\x83\x60\x83\x46\x83\x8a\x81\x5b,1,8.0,8.0,7.8,7.6,7.4,7.2,6.0,5.9,5.8,5.6,5.4,5.2\r\n";  // チェリー

struct Machines {
  presets::MemorySelector selector;
  presets::PresetMachine* head = nullptr;
  Machines() {
    if (presets::ParsePresets(kPresets, selector, "", head) != nullptr) Fail("the preset list does not read");
  }
  ~Machines() {
    presets::FreeMachines(head);
    for (int i = 0; i < selector.Count(); ++i) delete selector.ItemData(i);
  }
};

// The record as it reads back once written: the numbers as they were, szPreset up to a
// CR inside it (an INI value is cut there, so that it cannot break its line) without
// the spaces and tabs before that.
bool SameRecord(const settings::Settings& written, const settings::Settings& read) {
  for (const settings::Key& k : settings::kKeys) {
    if (k.number != nullptr && written.*(k.number) != read.*(k.number)) return false;
  }
  std::string_view text(written.szPreset);
  text = text.substr(0, text.find('\r'));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text == read.szPreset;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Machines machines;  // made once: the entries only are looked up
  std::string text(reinterpret_cast<const char*>(data), size);

  settings::Settings s;
  settings::ReadSettingsText(text, s);
  if (std::memchr(s.szPreset, '\0', sizeof s.szPreset) == nullptr) Fail("szPreset without its end");
  settings::WriteSettingsText(text, s);
  settings::Settings again;
  settings::ReadSettingsText(text, again);
  if (!SameRecord(s, again)) Fail("the settings written back read differently");

  settings::HoldAsDialog(s);
  report::PresetSelection selection;
  std::string selected;
  if (s.bPreset) {
    for (int i = 0; i < machines.selector.Count(); ++i) {
      if (machines.selector.ItemText(i) == s.szPreset) {
        selected = machines.selector.ItemText(i);
        selection.choice = machines.selector.ItemData(i);
        selection.text = selected.c_str();
      }
    }
  }
  report::Generation made = report::GenerateReport(s, selection);
  if (made.text) {
    std::string_view report(made.text.get());
    if (made.code != 0 || made.message != nullptr) Fail("a report with an error");
    if (report.size() < 2 || report.substr(report.size() - 2) != "\r\n") Fail("a report that does not end in CR LF");
    // No Shift-JIS byte is LF, so every LF of the report ends a line.
    for (size_t at = report.find('\n'); at != std::string_view::npos; at = report.find('\n', at + 1)) {
      if (at == 0 || report[at - 1] != '\r') Fail("a line end without its CR");
    }
  } else if (made.message == nullptr || made.code < -4 || made.code > 0) {
    Fail("no report and no message");
  }
  return 0;
}
