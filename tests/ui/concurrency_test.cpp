// Two dialogs at once, each on its own thread with its own program folder, INI file and
// preset.dat: neither may see or release the other's presets. Under ThreadSanitizer any
// state the two share is reported as a race.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "memory_host.h"
#include "platform/cp932.h"
#include "platform/text.h"
#include "platform/program_path.h"
#include "support/golden.h"
#include "ui/control_ids.h"

namespace {

namespace fs = std::filesystem;

struct Machine {
  const char* file;      // preset.dat
  const char* entry;     // the selector entry picked
  const char* name;      // the machine's name
  int32_t addValue;
};

const Machine kMachines[2] = {
    {sj<"赤マシン,256,97,98,99,100,101,102\r\nベル,1,4,3.2\r\n">, sj<"赤マシン設定6">, sj<"赤マシン">, 256},
    {sj<"青マシン,250,95,96,97,98,99,100\r\nベル,1,4,3.2\r\n">, sj<"青マシン設定4">, sj<"青マシン">, 250},
};

// What one run of the dialog showed; empty texts when it went wrong before them.
struct DialogRun {
  std::string failure;  // what went wrong, or empty
  std::string report;
};

// Starts a dialog in dir (preset.dat already there), picks the preset input and an
// entry, checks that the entry's machine is this folder's, and closes the dialog.
DialogRun RunDialog(const fs::path& dir, const Machine& m) {
  platform::OverrideProgramFilePath(dir / "reelbo.exe");
  DialogRun run;
  testui::MemoryHost host;
  host.Start();
  if (host.ended()) {
    run.failure = "the dialog ended at start";
    return run;
  }
  host.Click(IDC_PRESET);
  if (!host.PickPreset(m.entry)) run.failure = "no entry " + platform::Cp932ToUtf8(m.entry);
  const presets::PresetSelector& list = host.selector();
  const presets::PresetChoice* choice = list.Selected() >= 0 ? list.ItemData(list.Selected()) : nullptr;
  if (list.Count() != 5 || choice == nullptr || std::string(choice->machine->name) != m.name ||
      choice->machine->addValue != m.addValue) {
    run.failure = "the selector shows another folder's presets";
  }
  run.report = host.Text(IDC_REPORT);
  host.PressEscape();
  if (list.Count() != 0 || host.record().presets.machines != nullptr) run.failure = "presets left after closing";
  platform::OverrideProgramFilePath({});
  return run;
}

TEST(TwoDialogs, LoadAndReleaseTheirPresetsAtTheSameTime) {
  fs::path dirs[2];
  const std::string stamp = std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  for (int i = 0; i < 2; ++i) {
    dirs[i] = fs::temp_directory_path() / ("reelbo_ui_two_dialogs_" + stamp + "_" + std::to_string(i));
    fs::remove_all(dirs[i]);
    fs::create_directories(dirs[i]);
    std::ofstream(dirs[i] / "preset.dat", std::ios::binary) << kMachines[i].file;
  }
  // Each dialog alone first: the reports the concurrent runs must repeat.
  std::string expected[2];
  for (int i = 0; i < 2; ++i) {
    DialogRun alone = RunDialog(dirs[i], kMachines[i]);
    ASSERT_EQ(alone.failure, "") << i;
    ASSERT_NE(alone.report.find(kMachines[i].entry), std::string::npos) << platform::Cp932ToUtf8(alone.report);
    expected[i] = alone.report;
  }
  ASSERT_NE(expected[0], expected[1]);

  constexpr int kRounds = 20;
  DialogRun last[2];
  std::string failures[2];
  auto work = [&](int i) {
    for (int round = 0; round < kRounds && failures[i].empty(); ++round) {
      last[i] = RunDialog(dirs[i], kMachines[i]);
      if (!last[i].failure.empty()) {
        failures[i] = last[i].failure;
      } else if (last[i].report != expected[i]) {
        failures[i] = "another report in round " + std::to_string(round);
      }
    }
  };
  std::thread first(work, 0), second(work, 1);
  first.join();
  second.join();
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(failures[i], "") << "dialog " << i;
    if (!failures[i].empty() && !last[i].report.empty()) {
      EXPECT_SAME_TEXT(last[i].report, expected[i]);
    }
    std::error_code ec;
    fs::remove_all(dirs[i], ec);
  }
}

}  // namespace
