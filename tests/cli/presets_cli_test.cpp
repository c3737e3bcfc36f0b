// reelbo-report with machine presets: bPreset/szPreset, --presets, --list-presets, --ini.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/run_cli.h"
#include "platform/cp932.h"
#include "platform/file_io.h"
#include "presets/memory_selector.h"
#include "presets/presets.h"
#include "report/generate.h"
#include "support/golden.h"
#include "support/iconv_cp932.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// The command line and its messages are UTF-8; reports are converted by iconv.
std::string U(std::string_view cp932) { return testsupport::IconvCp932ToUtf8(cp932); }

std::string Slurp(const fs::path& p) {
  std::string s;
  platform::ReadFileBytes(p, s);
  return s;
}

class PresetsCli : public ::testing::Test {
 protected:
  using Result = testsupport::CliResult;
  Result Run(const std::vector<std::string>& args) { return testsupport::RunCli(args); }

  fs::path Write(const char* name, const std::string& bytes) {
    fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }

  const testsupport::ScratchDir scratch_{"reelbo-cli-presets"};
  const fs::path dir_ = scratch_.path();
};

fs::path SamplePresets() { return fs::path(REELBO_REPORT_EXE).parent_path() / "preset.dat"; }

// The report the library makes for an entry of the sample, as the dialog would show it.
std::string LibraryReport(const char* entry, const settings::Settings& s) {
  std::string bytes;
  EXPECT_TRUE(platform::ReadFileBytes(SamplePresets(), bytes));
  presets::MemorySelector sel;
  presets::PresetMachine* machines = nullptr;
  EXPECT_EQ(presets::ParsePresets(bytes, sel, entry, machines), nullptr);
  report::PresetSelection selection{sel.ItemData(sel.Selected()), entry};
  report::Generation made = report::GenerateReport(s, selection);
  std::string out = made.text ? std::string(made.text.get()) : std::string();
  presets::FreeMachines(machines);
  for (int i = 0; i < sel.Count(); ++i) delete sel.ItemData(i);
  return out;
}

TEST_F(PresetsCli, PresetEntryGivesItsReportWithTheJudgeSubRoles) {
  Result r = Run({"bSlogai=1", "bPreset=1", "szPreset=サンプル機A設定6", "-o", (dir_ / "r.txt").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string report = Slurp(dir_ / "r.txt");
  const std::string head = testsupport::CrLfLines({
      sj<"[サンプル機A設定6判別]">,
      sj<"●判別P">,
      sj<"BIG終了後P回消化した時点でOUT枚の払い出しがあれば次のプレイが判別P">,
      sj<"●判別子役出現率">,
      sj<"45%以上なら合格">,
      sj<"40%以下なら不合格">,
      sj<"※最低110回の試行を行う事">,
      sj<"●判別子役">,
      sj<"ベルとリプレイ">,
      sj<"●判別表">,
      " P  : OUT",
      " 15 :  19",
  });
  EXPECT_SAME_TEXT(report.substr(0, head.size()), head);
  settings::Settings s;
  s.bSlogai = 1;
  s.bPreset = 1;
  EXPECT_SAME_TEXT(report, LibraryReport(sj<"サンプル機A設定6">, s));

  // The same on standard output, in UTF-8 and as Shift-JIS.
  Result utf8 = Run({"bSlogai=1", "bPreset=1", "szPreset=サンプル機A設定6"});
  EXPECT_EQ(utf8.exitCode, 0);
  EXPECT_EQ(utf8.out, U(report));
  Result sjis = Run({"bSlogai=1", "bPreset=1", "szPreset=サンプル機A設定6", "--sjis"});
  EXPECT_EQ(sjis.out, report);
}

TEST_F(PresetsCli, ListsTheEntriesInSelectorOrder) {
  Result r = Run({"--list-presets"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "サンプル機A設定2\nサンプル機A設定3\nサンプル機A設定4\nサンプル機A設定5\nサンプル機A設定6\n"
                   "サンプル機B設定3\nサンプル機B設定5\nサンプル機C設定4\nサンプル機C設定6\n"
                   "サンプル機D設定2\nサンプル機D設定3\nサンプル機D設定5\nサンプル機D設定6\n");
  fs::path own = Write("own.dat", "b,256,1,2,2,2,2,2\r\nA,256,1,1,3,3,3,3\r\n");
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--list-presets", "--presets", own.string()},
                                                std::vector<std::string>{"--presets=" + own.string(), "--list-presets"}}) {
    r = Run(args);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "A設定3\nb設定2\n");
  }
  r = Run({"--list-presets", "--presets", Write("empty.dat", "; nothing\r\n").string()});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
}

TEST_F(PresetsCli, AnEntryThatDoesNotExistIsAUsageError) {
  Result r = Run({"bSlogai=1", "bPreset=1", "szPreset=サンプル機Z設定2"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("no preset entry is named サンプル機Z設定2"), std::string::npos) << r.err;
  // No text at all names no entry either: the first entry is not taken silently.
  r = Run({"bSlogai=1", "bPreset=1"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "");
}

TEST_F(PresetsCli, PresetFileErrorsPrintTheirTextAndExit1) {
  const std::string damaged =
      "reelbo-report: プリセットデータのファイルが破損しています。\n"
      "再インストールしても同様のエラーが出る場合は配布元に連絡して下さい。\n"
      "（データを独自に編集した場合は内容を確認して下さい。）\n";
  fs::path bad = Write("bad.dat", "X,256,97,98\r\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"bSlogai=1", "bPreset=1", "szPreset=X", "--presets", bad.string()},
        std::vector<std::string>{"--list-presets", "--presets", bad.string()}}) {
    Result r = Run(args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, damaged);
  }
  // A missing file is named as the command line named it.
  const std::string none = (dir_ / "none.dat").string();
  Result missing = Run({"--list-presets", "--presets", none});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "reelbo-report: プリセットデータのファイル\"" + none + "\"が見付かりません。\n"
                         "再インストールしても同様のエラーが出る場合は配布元に連絡して下さい。\n"
                         "（データを独自に編集した場合はファイル名を確認して下さい。）\n");
  // Manual input never reads the preset file.
  Result manual = Run({"bSlogai=1", "--presets", bad.string()});
  EXPECT_EQ(manual.exitCode, 0) << manual.err;
}

TEST_F(PresetsCli, IniFileFirstThenArguments) {
  fs::path ini = Write("reelbo.ini",
                       sj<"[リール坊]\r\nbSlogai=0\r\nbPreset=1\r\nszPreset=サンプル機A設定6\r\nuMax=20\r\n">);
  Result fromIni = Run({"--ini", ini.string(), "bSlogai=1"});
  ASSERT_EQ(fromIni.exitCode, 0) << fromIni.err;
  settings::Settings s;
  s.bSlogai = 1;
  s.bPreset = 1;
  s.uMax = 20;
  EXPECT_EQ(fromIni.out, U(LibraryReport(sj<"サンプル機A設定6">, s)));
  // bPreset=0 on top of the file: manual input, the preset text is not looked at.
  Result manual = Run({"bPreset=0", "--ini", ini.string(), "bSlogai=1"});
  EXPECT_EQ(manual.exitCode, 0);
  EXPECT_EQ(manual.out.rfind("[加算値256／", 0), 0u) << manual.out;
  // A file that cannot be read is a failure of the work, as for every file.
  Result missing = Run({"--ini", (dir_ / "none.ini").string(), "bSlogai=1"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "reelbo-report: cannot read the INI file " + (dir_ / "none.ini").string() +
                             ": No such file or directory\n");
}

TEST_F(PresetsCli, ZeroDenominatorGivesNoCriterionButTheSubRoleList) {
  fs::path p = Write("zero.dat", "Z,256,97,98,99,100,101,102\r\nY,1,0,4\r\n");
  Result r = Run({"bSlogai=1", "bPreset=1", "szPreset=Z設定6", "--presets", p.string(), "--sjis"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.find(sj<"●判別子役出現率">), std::string::npos);
  EXPECT_NE(r.out.find(sj<"●判別子役\r\nY\r\n">), std::string::npos);
}

// ～ and － are 0x8160 and 0x817C in code page 932 (U+FF5E, U+FF0D), where the plain
// Shift-JIS table has U+301C and U+2212: names in, entries out and the report header
// go through CP932 both ways. The expected UTF-8 is written out byte by byte.
TEST_F(PresetsCli, WaveDashAndMinusSignAreCodePage932) {
  const fs::path dat = Write("signs.dat", "A\x81\x7C" "B\x81\x60,256,97,97,97,97,97,98\r\n");
  const std::string entry = "A\xEF\xBC\x8D" "B\xEF\xBD\x9E" "\xE8\xA8\xAD\xE5\xAE\x9A" "6";  // A－B～設定6
  Result r = Run({"--list-presets", "--presets", dat.string()});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, entry + "\n");
  r = Run({"bSlogai=1", "uMax=1", "bPreset=1", "szPreset=" + entry, "--presets", dat.string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find("\r\n")), "[" + entry + "\xE5\x88\xA4\xE5\x88\xA5]");  // [A－B～設定6判別]
}

// 纊 has two codes (NEC-selected 0xED40, IBM 0xFA5C); either spelling in the file is
// chosen by the text --list-presets prints for it.
TEST_F(PresetsCli, AnEntryWithATwoCodeCharacterIsChosenByItsListedText) {
  const std::string entry = "S\xE7\xBA\x8A" "\xE8\xA8\xAD\xE5\xAE\x9A" "2";  // S纊設定2
  for (const char* code : {"\xED\x40", "\xFA\x5C"}) {
    const fs::path dat = Write("two.dat", std::string("S") + code + ",256,97,98,99,100,101,102\r\n");
    Result r = Run({"--list-presets", "--presets", dat.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.out.substr(0, r.out.find('\n')), entry);
    r = Run({"bSlogai=1", "uMax=1", "bPreset=1", "szPreset=" + entry, "--presets", dat.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find("\r\n")), "[" + entry + "\xE5\x88\xA4\xE5\x88\xA5]");
  }
}

}  // namespace
