// The Slomaga report as a whole: settings in, computed and rendered, bytes out.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp932.h"
#include "report/generate.h"
#include "support/golden.h"

namespace {

using testsupport::CrLfLines;

// Runs the whole path from settings to report bytes and copies the text out while the Generation
// still holds it. Without a selection the manual values uAdd, uHigh and uLow apply. A nonzero code
// fails the test without stopping it, and a missing text becomes an empty string, so the caller's
// comparison fails instead of reading null.
std::string Generate(const settings::Settings& s, const report::PresetSelection& selection = {}) {
  report::Generation made = report::GenerateReport(s, selection);
  EXPECT_EQ(made.code, 0);
  return made.text ? std::string(made.text.get()) : std::string();
}

// The header repeats the three default values, so only tests that leave uAdd, uHigh and uLow alone
// can use it.
const std::string kHeader = CrLfLines({sj<"[加算値256／高設定減算値100／低設定減算値97での高設定判別]">});

// The sections of the default inputs (add value 256, target 100, compared 97, judge CR 30).
std::string DropSection(std::string_view title) {
  // The empty first string is the blank line above the section. With judge CR 30, 32 coins go in,
  // the first bet takes 3 and 29 stay on display. Play 1 is step 3, so the first hand-coin step
  // covers only the rest of a six-play cycle: four plays with 2 coins and one with 1 make 9, while
  // a full cycle takes 5 × 2 + 1 = 11.
  return CrLfLines({"", title, sj<"●手順">, sj<" 1.BIG終了後にCRを落とす">, sj<" 2.コインを32枚投入（CRは29）">,
                    sj<" 3.そのまま1P消化">, sj<" 4.9枚手持ち">, sj<" 5.11枚手持ち">, sj<"※以後は5を繰り返す">, sj<"●判別P">,
                    sj<"24P目以降でCR表示が30の時">, sj<"※3枚掛け完了時のCR表示">});
}
// Both headings share one body; the longer one appears only when the keep variant is printed as
// well.
const std::string kDropOnly = DropSection(sj<"[BIG終了後設定判別手順]">);
const std::string kDrop = DropSection(sj<"[BIG終了後設定判別手順（クレジットを落とす場合）]">);
// The credit is not dropped here, so 11 plays on the BET button come first. The 13 coins then last
// seven plays (6 × 2 + 1), up to play 18, and the next cycle of six ends on judge play 24.
const std::string kKeep = CrLfLines({"", sj<"[BIG終了後設定判別手順（クレジットを落とさない場合）]">, sj<"●手順">,
                                     sj<" 1.BIG終了後にBETボタンで11P消化">, sj<" 2.13枚手持ち">, sj<" 3.11枚手持ち">,
                                     sj<"※以後は3を繰り返す">, sj<"●判別P">, sj<"24P目以降でCR表示が30の時">,
                                     sj<"※3枚掛け完了時のCR表示">});
// The paces can be checked by hand. A cycle is 6 plays of 3 coins, 11 from the hand and 7 from the
// credit. For 100, 3 × 100 × 6 = 1800 is 8 more than 7 × 256 = 1792, and 6 × 256 / 8 = 192.0 plays
// per CR up. For 97 the sum is 1746, 46 less, which gives 33.4 down.
const std::string kSS = CrLfLines({"", sj<"[SS設定判別手順]">, sj<"●手順">, sj<" 1.リミットCRを探す">, sj<" 2.11枚手持ち">,
                                   sj<"※以後は2を繰り返し、リミットCR移行ペースを観察する">, sj<"●リミットCR移行ペース">,
                                   sj<"192.0Pで1CR上がれば合格">, sj<"33.4Pで1CR下がれば不合格">,
                                   sj<"※リミットCRが増加傾向なら合格">});
// These are the drop variant's coin steps without the BIG step, so each number is one lower and
// the repeat points at 4.
const std::string kMorning = CrLfLines({"", sj<"[朝一設定変更判別手順]">, sj<"●手順">, sj<" 1.コインを32枚投入（CRは29）">,
                                        sj<" 2.そのまま1P消化">, sj<" 3.9枚手持ち">, sj<" 4.11枚手持ち">, sj<"※以後は4を繰り返す">,
                                        sj<"●リミットCR">, sj<"30付近なら設定変更の可能性大">,
                                        sj<"※クロスカウンターを仕込んでおくと効果的">});

TEST(SlomagaReport, DefaultSettingsGiveTheDropProcedureOnly) {
  settings::Settings s;  // dropOnly is on by default
  EXPECT_SAME_TEXT(Generate(s), kHeader + kDropOnly);
}

TEST(SlomagaReport, WithoutDropOnlyBothVariantsFollow) {
  settings::Settings s;
  s.bResetOO = 0;
  EXPECT_SAME_TEXT(Generate(s), kHeader + kDrop + kKeep);
}

TEST(SlomagaReport, SectionOrderFollowsTheFlags) {
  settings::Settings s;
  s.bResetOO = 0;
  s.bResetSS = 1;
  s.bMorning = 1;
  EXPECT_SAME_TEXT(Generate(s), kHeader + kDrop + kKeep + kSS + kMorning);

  // No reset: the SS procedure alone, whatever dropOnly and resetSS say; the morning
  // procedure still follows and never has a judge play or a listing.
  s.bNoReset = 1;
  // Stays set for both no-reset reports below, so either would show a stray listing if the SS or
  // morning procedure printed one.
  s.nTestPlay = 5;
  EXPECT_SAME_TEXT(Generate(s), kHeader + kSS + kMorning);
  s.bMorning = 0;
  s.bResetOO = 1;
  s.bResetSS = 0;
  EXPECT_SAME_TEXT(Generate(s), kHeader + kSS);
}

TEST(SlomagaReport, CreditRangeListsTheOtherDisplays) {
  settings::Settings s;
  // The window is 27 to 33 without 30, whose play already stands in the judge line. Above 30 the
  // plays lie 192 apart (193, 385, 577), the pace at which the SS procedure sees the target gain
  // one CR.
  s.uRange = 3;
  EXPECT_SAME_TEXT(Generate(s), kHeader + kDropOnly +
                                    CrLfLines({sj<"それ以外のCR表示の場合">, "27 :  126P", "28 :   90P", "29 :   60P",
                                               "31 :  193P", "32 :  385P", "33 :  577P"}));
}

TEST(SlomagaReport, CreditRangeSkipsDisplaysWithoutAJudgePlay) {
  // Add value 150: the drop table has no play above display 30, the keep table none
  // above 31.
  settings::Settings s;
  // With 150 a cycle is a single play, and 3 × 100 equals 2 × 150, so the target's limit CR stays
  // level. The drop variant, which starts from 29, therefore never gets a play for 31 and above,
  // while the keep variant comes down from a higher credit and still has one for 31.
  s.uAdd = 150;
  s.uRange = 5;
  s.bResetOO = 0;
  EXPECT_SAME_TEXT(
      Generate(s),
      CrLfLines({sj<"[加算値150／高設定減算値100／低設定減算値97での高設定判別]">, "",
                 sj<"[BIG終了後設定判別手順（クレジットを落とす場合）]">, sj<"●手順">, sj<" 1.BIG終了後にCRを落とす">,
                 sj<" 2.コインを32枚投入（CRは29）">, sj<" 3.そのまま1P消化">, " 4.1MED2BET", " 5.1MED2BET",
                 sj<"※以後は5を繰り返す">, sj<"●判別P">, sj<"17P目以降でCR表示が30の時">, sj<"※3枚掛け完了時のCR表示">,
                 sj<"それ以外のCR表示の場合">, "25 :  100P", "26 :   84P", "27 :   67P", "28 :   50P", "29 :   34P", "",
                 sj<"[BIG終了後設定判別手順（クレジットを落とさない場合）]">, sj<"●手順">,
                 sj<" 1.BIG終了後にBETボタンで18P消化">, " 2.1MED2BET", sj<"※以後は2を繰り返す">, sj<"●判別P">,
                 sj<"34P目以降でCR表示が30の時">, sj<"※3枚掛け完了時のCR表示">, sj<"それ以外のCR表示の場合">, "25 :  117P",
                 "26 :  100P", "27 :   84P", "28 :   67P", "29 :   50P", "31 :   18P"}));

  // A window whose only play is J's own: no heading at all.
  s.uCR = 50;
  s.uRange = 0;
  s.bResetOO = 1;
  EXPECT_EQ(Generate(s).find(sj<"それ以外">), std::string::npos);
}

TEST(SlomagaReport, FullCreditNeedsNoBetButtonStep) {
  // Judge CR 50: the keep variant starts on the cycle, so its steps begin at 1; the
  // window of other displays ends at 50.
  settings::Settings s;
  s.uCR = 50;
  // The window 40 to 60 is cut at 50, and 50 is the judge CR itself, so ten lines remain. Both
  // variants share them because their plays agree here.
  s.uRange = 10;
  s.bResetOO = 0;
  const std::string others =
      CrLfLines({sj<"それ以外のCR表示の場合">, "40 :  360P", "41 :  324P", "42 :  294P", "43 :  258P", "44 :  228P",
                 "45 :  192P", "46 :  162P", "47 :  126P", "48 :   90P", "49 :   60P"});
  EXPECT_SAME_TEXT(Generate(s),
                   kHeader +
                       CrLfLines({"", sj<"[BIG終了後設定判別手順（クレジットを落とす場合）]">, sj<"●手順">,
                                  sj<" 1.BIG終了後にCRを落とす">, sj<" 2.コインを52枚投入（CRは49）">, sj<" 3.そのまま1P消化">,
                                  sj<" 4.9枚手持ち">, sj<" 5.11枚手持ち">, sj<"※以後は5を繰り返す">, sj<"●判別P">,
                                  sj<"24P目以降でCR表示が50の時">, sj<"※3枚掛け完了時のCR表示">}) +
                       others +
                       CrLfLines({"", sj<"[BIG終了後設定判別手順（クレジットを落とさない場合）]">, sj<"●手順">,
                                  sj<" 1.11枚手持ち">, sj<"※以後は1を繰り返す">, sj<"●判別P">, sj<"24P目以降でCR表示が50の時">,
                                  sj<"※3枚掛け完了時のCR表示">}) +
                       others);
}

// The listing of the default inputs' drop procedure: from play 1 for a positive count;
// for a negative one centred on judge play 24, where an even length has one play more
// after the judge play than before it (first is 24 less (m - 1) / 2 rounded down).
TEST(SlomagaReport, TestPlayListingOfTheDropProcedure) {
  // Plays 21 to 28 of the listing around the judge play.
  const char* const around[] = {
      sj<" 21P 2MED1BET 判別CR=30">, " 22P 2MED1BET", " 23P 2MED1BET",
      sj<" 24P 1MED2BET 判別CR=30     ←CR=30の連続開始点">, sj<" 25P 2MED1BET 判別CR=30">,
      sj<" 26P 2MED1BET 判別CR=30">, sj<" 27P 2MED1BET 判別CR=30">, sj<" 28P 2MED1BET 判別CR=30">,
  };
  struct Case {
    int testPlays;
    const char* heading;
    std::vector<std::string> lines;
  };
  // Picks lines by play number: around starts at play 21, so first - 21 is the first index and
  // last - 20 is one past the last. For -7 the listing starts at 24 - 6 / 2 = 21, and plays(21,
  // 27) copies indexes 0 to 6. A case outside plays 21 to 28 needs more lines in the array.
  auto plays = [&](int first, int last) { return std::vector<std::string>(around + first - 21, around + last - 20); };
  // Play 21 shows display 30 too, but 22 and 23 do not, so the unbroken run and its arrow begin at
  // 24.
  const Case cases[] = {
      {5, sj<"●テストプレイ（5プレイ分）">,
       {"  1P 2MED1BET", "  2P 2MED1BET", "  3P 2MED1BET", "  4P 2MED1BET", "  5P 2MED1BET"}},
      {-7, sj<"●テストプレイ（判別開始P前後7プレイ分）">, plays(21, 27)},
      {-8, sj<"●テストプレイ（判別開始P前後8プレイ分）">, plays(21, 28)},
      {-2, sj<"●テストプレイ（判別開始P前後2プレイ分）">, plays(24, 25)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.testPlays);
    settings::Settings s;
    s.nTestPlay = c.testPlays;
    std::string listing = CrLfLines({c.heading});
    for (const std::string& line : c.lines) listing += line + "\r\n";
    EXPECT_SAME_TEXT(Generate(s), kHeader + kDropOnly + listing);
  }
}

TEST(SlomagaReport, TestPlayListingOfBothVariantsWithRangesAndSharedJudgePlays) {
  // Add value 100, target 43, compared 38: the drop listing reaches before play 1 and
  // starts there; in the keep listing displays 30 and 31 share judge play 11.
  settings::Settings s;
  s.uAdd = 100;
  s.uHigh = 43;
  s.uLow = 38;
  s.bResetOO = 0;
  // Nine plays reach four to each side. Around judge play 4 the listing would begin at play 0, so
  // it begins at 1 and still holds nine lines; around 11 it covers 7 to 15. The arrow names 31 as
  // well as 30 although uRange is 0. A single display is padded to the width of a pair, which
  // keeps the arrows in one column.
  s.nTestPlay = -9;
  EXPECT_SAME_TEXT(
      Generate(s),
      CrLfLines({sj<"[加算値100／高設定減算値43／低設定減算値38での高設定判別]">, "",
                 sj<"[BIG終了後設定判別手順（クレジットを落とす場合）]">, sj<"●手順">, sj<" 1.BIG終了後にCRを落とす">,
                 sj<" 2.コインを32枚投入（CRは29）">, sj<" 3.そのまま1P消化">, sj<" 4.3枚手持ち">, sj<" 5.7枚手持ち">,
                 sj<"※以後は5を繰り返す">, sj<"●判別P">, sj<"4P目以降でCR表示が30の時">, sj<"※3枚掛け完了時のCR表示">,
                 sj<"●テストプレイ（判別開始P前後9プレイ分）">, "  1P 2MED1BET", "  2P 2MED1BET", "  3P 1MED2BET",
                 sj<"  4P 2MED1BET 判別CR=30     ←CR=30の連続開始点">, sj<"  5P 2MED1BET 判別CR=30">,
                 sj<"  6P 2MED1BET 判別CR=30">, sj<"  7P 1MED2BET 判別CR=29～30">, sj<"  8P 2MED1BET 判別CR=30">,
                 sj<"  9P 2MED1BET 判別CR=30">, "", sj<"[BIG終了後設定判別手順（クレジットを落とさない場合）]">, sj<"●手順">,
                 sj<" 1.BIG終了後にBETボタンで11P消化">, sj<" 2.7枚手持ち">, sj<"※以後は2を繰り返す">, sj<"●判別P">,
                 sj<"11P目以降でCR表示が30の時">, sj<"※3枚掛け完了時のCR表示">, sj<"●テストプレイ（判別開始P前後9プレイ分）">,
                 sj<"  7P 0MED3BET 判別CR=37～38">, sj<"  8P 0MED3BET 判別CR=36">, sj<"  9P 0MED3BET 判別CR=34">,
                 sj<" 10P 0MED3BET 判別CR=32">, sj<" 11P 0MED3BET 判別CR=30～31 ←CR=30,31の連続開始点">,
                 sj<" 12P 2MED1BET 判別CR=30～31">, sj<" 13P 2MED1BET 判別CR=30～31">, sj<" 14P 2MED1BET 判別CR=30～32">,
                 sj<" 15P 1MED2BET 判別CR=30～31">}));
}

TEST(SlomagaReport, MorningProcedureAfterTheBigEndProcedures) {
  settings::Settings s;
  s.bMorning = 1;
  s.nTestPlay = 5;  // listings belong to the BIG-end procedures only
  const std::string listing = CrLfLines({sj<"●テストプレイ（5プレイ分）">, "  1P 2MED1BET", "  2P 2MED1BET",
                                         "  3P 2MED1BET", "  4P 2MED1BET", "  5P 2MED1BET"});
  EXPECT_SAME_TEXT(Generate(s), kHeader + kDropOnly + listing + kMorning);
}

// The SS procedure of a no-reset machine: its header, the hand coins of the repeated
// step and the pace lines with the closing note.
std::string SSReport(std::string_view header, std::string_view step, std::initializer_list<std::string_view> pace) {
  // The step text is a parameter because a single-play cycle reads 1MED2BET and longer ones a
  // number of hand coins.
  std::string out = CrLfLines({header, "", sj<"[SS設定判別手順]">, sj<"●手順">, sj<" 1.リミットCRを探す">, step,
                               sj<"※以後は2を繰り返し、リミットCR移行ペースを観察する">, sj<"●リミットCR移行ペース">});
  for (std::string_view line : pace) out += std::string(line) + "\r\n";
  return out;
}

TEST(SlomagaReport, SSPaceOfManualInput) {
  struct Case {
    const char* what;
    int add, high, low;
    std::string expected;
  };
  // In the first case a cycle is 3 plays with 4 coins from the credit: 3 × 48 × 3 = 432 is 20 more
  // than 4 × 103 = 412, and 44 gives 396, 16 less, hence 3 × 103 / 16 = 19.3 down. In the second,
  // 2 plays with 3 credit coins give 600 against 600, so the target is level and the closing note
  // asks for no decline instead of a rise.
  const Case cases[] = {
      // g = -20 / 103 first, then 3 / g: 15.450000000000001 shows as 15.5, where the
      // single division 3 * 103 / 20 (15.449999...) would show 15.4.
      {"computed in two roundings", 103, 48, 44,
       SSReport(sj<"[加算値103／高設定減算値48／低設定減算値44での高設定判別]">, sj<" 2.5枚手持ち">,
                {sj<"15.5Pで1CR上がれば合格">, sj<"19.3Pで1CR下がれば不合格">, sj<"※リミットCRが増加傾向なら合格">})},
      {"a target that keeps the limit CR level", 200, 100, 90,
       SSReport(sj<"[加算値200／高設定減算値100／低設定減算値90での高設定判別]">, sj<" 2.3枚手持ち">,
                {sj<"移行しなければ合格">, sj<"6.7Pで1CR下がれば不合格">, sj<"※リミットCRが減少傾向でなければ合格">})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings::Settings s;
    s.uAdd = c.add;
    s.uHigh = c.high;
    s.uLow = c.low;
    s.bNoReset = 1;
    EXPECT_SAME_TEXT(Generate(s), c.expected);
  }
}

// values[k] belongs to setting k + 1. Sub-roles are left for the caller to add.
presets::PresetMachine Machine(int addValue, const int (&values)[6], int noReset) {
  presets::PresetMachine m;
  std::strcpy(m.name, "X");
  m.addValue = addValue;
  m.noReset = noReset;
  for (int k = 0; k < 6; ++k) m.subtractValues[k] = values[k];
  return m;
}

// A preset lists the pace of every setting.
TEST(SlomagaReport, SSPaceOfAPreset) {
  struct Case {
    const char* what;
    int add;
    int values[6];
    std::string expected;
  };
  // The sum is the same as for manual input: 96 with add value 256 gives 1728 against 1792, 64
  // less, so 6 × 256 / 64 = 24.0 down. With 150, 99 gives 297 against 300, so 150 / 3 = 50.0, and
  // 100 meets 300 exactly and prints no number.
  const Case cases[] = {
      {"every setting", 256, {96, 96, 98, 98, 100, 100},
       SSReport(sj<"[X設定6判別]">, sj<" 2.11枚手持ち">,
                {sj<"設定1 :  24.0Pで1CR下がる">, sj<"設定2 :  24.0Pで1CR下がる">, sj<"設定3 :  54.9Pで1CR下がる">,
                 sj<"設定4 :  54.9Pで1CR下がる">, sj<"設定5 : 192.0Pで1CR上がる">, sj<"設定6 : 192.0Pで1CR上がる">,
                 sj<"※リミットCRが増加傾向なら合格">})},
      {"a level target", 150, {94, 96, 97, 98, 99, 100},
       SSReport(sj<"[X設定6判別]">, " 2.1MED2BET",
                {sj<"設定1 :   8.3Pで1CR下がる">, sj<"設定2 :  12.5Pで1CR下がる">, sj<"設定3 :  16.7Pで1CR下がる">,
                 sj<"設定4 :  25.0Pで1CR下がる">, sj<"設定5 :  50.0Pで1CR下がる">, sj<"設定6 : 移行しない">,
                 sj<"※リミットCRが減少傾向でなければ合格">})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings::Settings s;
    s.bPreset = 1;
    // The no-reset flag and the add value come from the machine here, not from s. Both m and
    // choice must live until Generate returns, because the selection only points at them.
    presets::PresetMachine m = Machine(c.add, c.values, 1);
    presets::PresetChoice choice{&m, 6};
    EXPECT_SAME_TEXT(Generate(s, {&choice, sj<"X設定6">}), c.expected);
  }
}

TEST(SlomagaReport, PresetSubRolesInEveryProcedure) {
  // The criterion follows the judge play of a BIG-end procedure; the sub-role list ends
  // every procedure section, the SS procedure's without the criterion.
  settings::Settings s;
  s.bPreset = 1;
  s.bResetSS = 1;
  s.bMorning = 1;
  // Add value and target equal the manual defaults, yet kDropOnly does not fit: the other settings
  // go up to 98 instead of 97, and the judge play is 35 instead of 24.
  const int values[6] = {96, 96, 98, 98, 100, 100};
  presets::PresetMachine m = Machine(256, values, 0);
  std::strcpy(m.roleNames, sj<"ベル">);
  // Index 5 is setting 6, the one chosen below. Rate A is printed as the fail limit (25% or less)
  // and rate B as the pass limit (40% or more).
  m.roleRateA[5] = 0.25;
  m.roleRateB[5] = 0.40;
  presets::PresetChoice choice{&m, 6};
  EXPECT_SAME_TEXT(
      Generate(s, {&choice, sj<"X設定6">}),
      CrLfLines({sj<"[X設定6判別]">, "", sj<"[BIG終了後設定判別手順]">, sj<"●手順">, sj<" 1.BIG終了後にCRを落とす">,
                 sj<" 2.コインを32枚投入（CRは29）">, sj<" 3.そのまま1P消化">, sj<" 4.7枚手持ち">, sj<" 5.11枚手持ち">,
                 sj<"※以後は5を繰り返す">, sj<"●判別P">, sj<"35P目以降でCR表示が30の時">, sj<"※3枚掛け完了時のCR表示">,
                 sj<"●判別子役出現率">, sj<"40%以上なら合格">, sj<"25%以下なら不合格">, sj<"※最低30回の試行を行う事">, sj<"●判別子役">,
                 sj<"ベル">, "", sj<"[SS設定判別手順]">, sj<"●手順">, sj<" 1.リミットCRを探す">, sj<" 2.11枚手持ち">,
                 sj<"※以後は2を繰り返し、リミットCR移行ペースを観察する">, sj<"●リミットCR移行ペース">,
                 sj<"設定1 :  24.0Pで1CR下がる">, sj<"設定2 :  24.0Pで1CR下がる">, sj<"設定3 :  54.9Pで1CR下がる">,
                 sj<"設定4 :  54.9Pで1CR下がる">, sj<"設定5 : 192.0Pで1CR上がる">, sj<"設定6 : 192.0Pで1CR上がる">,
                 sj<"※リミットCRが増加傾向なら合格">, sj<"●判別子役">, sj<"ベル">, "", sj<"[朝一設定変更判別手順]">, sj<"●手順">,
                 sj<" 1.コインを32枚投入（CRは29）">, sj<" 2.そのまま1P消化">, sj<" 3.7枚手持ち">, sj<" 4.11枚手持ち">,
                 sj<"※以後は4を繰り返す">, sj<"●リミットCR">, sj<"30付近なら設定変更の可能性大">,
                 sj<"※クロスカウンターを仕込んでおくと効果的">, sj<"●判別子役">, sj<"ベル">}));
}

struct FoldCase {
  int maxLine;
  const char* dropSteps[2];
  const char* keepSteps[2];
  const char* ssStep;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FoldCase.
void PrintTo(const FoldCase& c, std::ostream* os) { *os << "maxLine " << c.maxLine; }

class Folding : public testing::TestWithParam<FoldCase> {};

// The last step is 5 in the drop section, 3 in the keep section and 2 in the SS section, and each
// folds only when its own last step is greater than maxLine. So 4 and 3 fold the drop section
// alone, 2 folds the keep section as well, and 0 or less folds all three. No neighbouring groups
// are equal, so folding adds a count but leaves the step numbers and repeat lines unchanged.
TEST_P(Folding, EachProcedureFoldsByItsOwnLastStep) {
  const FoldCase& c = GetParam();
  settings::Settings s;
  s.bResetOO = 0;
  s.bResetSS = 1;
  s.uMaxLine = c.maxLine;
  const std::string expected =
      kHeader +
      CrLfLines({"", sj<"[BIG終了後設定判別手順（クレジットを落とす場合）]">, sj<"●手順">, sj<" 1.BIG終了後にCRを落とす">,
                 sj<" 2.コインを32枚投入（CRは29）">, sj<" 3.そのまま1P消化">, c.dropSteps[0], c.dropSteps[1],
                 sj<"※以後は5を繰り返す">, sj<"●判別P">, sj<"24P目以降でCR表示が30の時">, sj<"※3枚掛け完了時のCR表示">, "",
                 sj<"[BIG終了後設定判別手順（クレジットを落とさない場合）]">, sj<"●手順">,
                 sj<" 1.BIG終了後にBETボタンで11P消化">, c.keepSteps[0], c.keepSteps[1], sj<"※以後は3を繰り返す">,
                 sj<"●判別P">, sj<"24P目以降でCR表示が30の時">, sj<"※3枚掛け完了時のCR表示">, "", sj<"[SS設定判別手順]">,
                 sj<"●手順">, sj<" 1.リミットCRを探す">, c.ssStep, sj<"※以後は2を繰り返し、リミットCR移行ペースを観察する">,
                 sj<"●リミットCR移行ペース">, sj<"192.0Pで1CR上がれば合格">, sj<"33.4Pで1CR下がれば不合格">,
                 sj<"※リミットCRが増加傾向なら合格">});
  EXPECT_SAME_TEXT(Generate(s), expected);
}

// INT_MIN and INT_MAX test the comparison at its ends, where adding to or subtracting from maxLine
// could overflow.
const FoldCase kFoldCases[] = {
    {5, {sj<" 4.9枚手持ち">, sj<" 5.11枚手持ち">}, {sj<" 2.13枚手持ち">, sj<" 3.11枚手持ち">}, sj<" 2.11枚手持ち">},
    {4, {sj<" 4.9枚手持ちを1回">, sj<" 5.11枚手持ちを1回">}, {sj<" 2.13枚手持ち">, sj<" 3.11枚手持ち">}, sj<" 2.11枚手持ち">},
    {3, {sj<" 4.9枚手持ちを1回">, sj<" 5.11枚手持ちを1回">}, {sj<" 2.13枚手持ち">, sj<" 3.11枚手持ち">}, sj<" 2.11枚手持ち">},
    {2, {sj<" 4.9枚手持ちを1回">, sj<" 5.11枚手持ちを1回">}, {sj<" 2.13枚手持ちを1回">, sj<" 3.11枚手持ちを1回">}, sj<" 2.11枚手持ち">},
    {0, {sj<" 4.9枚手持ちを1回">, sj<" 5.11枚手持ちを1回">}, {sj<" 2.13枚手持ちを1回">, sj<" 3.11枚手持ちを1回">},
     sj<" 2.11枚手持ちを1回">},
    {-1, {sj<" 4.9枚手持ちを1回">, sj<" 5.11枚手持ちを1回">}, {sj<" 2.13枚手持ちを1回">, sj<" 3.11枚手持ちを1回">},
     sj<" 2.11枚手持ちを1回">},
    {INT_MIN, {sj<" 4.9枚手持ちを1回">, sj<" 5.11枚手持ちを1回">}, {sj<" 2.13枚手持ちを1回">, sj<" 3.11枚手持ちを1回">},
     sj<" 2.11枚手持ちを1回">},
    {INT_MAX, {sj<" 4.9枚手持ち">, sj<" 5.11枚手持ち">}, {sj<" 2.13枚手持ち">, sj<" 3.11枚手持ち">}, sj<" 2.11枚手持ち">},
};

INSTANTIATE_TEST_SUITE_P(MaxLine, Folding, testing::ValuesIn(kFoldCases),
                         [](const testing::TestParamInfo<FoldCase>& p) {
                           return "Case" + std::to_string(p.index);
                         });

}  // namespace
