// The Slomaga report as a whole: settings in, computed and rendered, bytes out.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <ostream>
#include <string>

#include "report/generate.h"
#include "support/golden.h"

namespace {

using testsupport::CrLfLines;

std::string Generate(const settings::Settings& s, const report::PresetSelection& selection = {}) {
  int code = 12345;
  report::ReportText text = report::GenerateReport(s, selection, code);
  EXPECT_EQ(code, 0);
  return text ? std::string(text.get()) : std::string();
}

const std::string kHeader = CrLfLines({"[加算値256／高設定減算値100／低設定減算値97での高設定判別]"});

// The sections of the default inputs (add value 256, target 100, compared 97, judge CR 30).
std::string DropSection(std::string_view title) {
  return CrLfLines({"", title, "●手順", " 1.BIG終了後にCRを落とす", " 2.コインを32枚投入（CRは29）",
                    " 3.そのまま1P消化", " 4.9枚手持ち", " 5.11枚手持ち", "※以後は5を繰り返す", "●判別P",
                    "24P目以降でCR表示が30の時", "※3枚掛け完了時のCR表示"});
}
const std::string kDropOnly = DropSection("[BIG終了後設定判別手順]");
const std::string kDrop = DropSection("[BIG終了後設定判別手順（クレジットを落とす場合）]");
const std::string kKeep = CrLfLines({"", "[BIG終了後設定判別手順（クレジットを落とさない場合）]", "●手順",
                                     " 1.BIG終了後にBETボタンで11P消化", " 2.13枚手持ち", " 3.11枚手持ち",
                                     "※以後は3を繰り返す", "●判別P", "24P目以降でCR表示が30の時",
                                     "※3枚掛け完了時のCR表示"});
const std::string kSS = CrLfLines({"", "[SS設定判別手順]", "●手順", " 1.リミットCRを探す", " 2.11枚手持ち",
                                   "※以後は2を繰り返し、リミットCR移行ペースを観察する", "●リミットCR移行ペース",
                                   "192.0Pで1CR上がれば合格", "33.4Pで1CR下がれば不合格",
                                   "※リミットCRが増加傾向なら合格"});
const std::string kMorning = CrLfLines({"", "[朝一設定変更判別手順]", "●手順", " 1.コインを32枚投入（CRは29）",
                                        " 2.そのまま1P消化", " 3.9枚手持ち", " 4.11枚手持ち", "※以後は4を繰り返す",
                                        "●リミットCR", "30付近なら設定変更の可能性大",
                                        "※クロスカウンターを仕込んでおくと効果的"});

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
  s.nTestPlay = 5;
  EXPECT_SAME_TEXT(Generate(s), kHeader + kSS + kMorning);
  s.bMorning = 0;
  s.bResetOO = 1;
  s.bResetSS = 0;
  EXPECT_SAME_TEXT(Generate(s), kHeader + kSS);
}

TEST(SlomagaReport, CreditRangeListsTheOtherDisplays) {
  settings::Settings s;
  s.uRange = 3;
  EXPECT_SAME_TEXT(Generate(s), kHeader + kDropOnly +
                                    CrLfLines({"それ以外のCR表示の場合", "27 :  126P", "28 :   90P", "29 :   60P",
                                               "31 :  193P", "32 :  385P", "33 :  577P"}));
}

TEST(SlomagaReport, CreditRangeSkipsDisplaysWithoutAJudgePlay) {
  // Add value 150: the drop table has no play above display 30, the keep table none
  // above 31.
  settings::Settings s;
  s.uAdd = 150;
  s.uRange = 5;
  s.bResetOO = 0;
  EXPECT_SAME_TEXT(
      Generate(s),
      CrLfLines({"[加算値150／高設定減算値100／低設定減算値97での高設定判別]", "",
                 "[BIG終了後設定判別手順（クレジットを落とす場合）]", "●手順", " 1.BIG終了後にCRを落とす",
                 " 2.コインを32枚投入（CRは29）", " 3.そのまま1P消化", " 4.1MED2BET", " 5.1MED2BET",
                 "※以後は5を繰り返す", "●判別P", "17P目以降でCR表示が30の時", "※3枚掛け完了時のCR表示",
                 "それ以外のCR表示の場合", "25 :  100P", "26 :   84P", "27 :   67P", "28 :   50P", "29 :   34P", "",
                 "[BIG終了後設定判別手順（クレジットを落とさない場合）]", "●手順",
                 " 1.BIG終了後にBETボタンで18P消化", " 2.1MED2BET", "※以後は2を繰り返す", "●判別P",
                 "34P目以降でCR表示が30の時", "※3枚掛け完了時のCR表示", "それ以外のCR表示の場合", "25 :  117P",
                 "26 :  100P", "27 :   84P", "28 :   67P", "29 :   50P", "31 :   18P"}));

  // A window whose only play is J's own: no heading at all.
  s.uCR = 50;
  s.uRange = 0;
  s.bResetOO = 1;
  EXPECT_EQ(Generate(s).find("それ以外"), std::string::npos);
}

TEST(SlomagaReport, FullCreditNeedsNoBetButtonStep) {
  // Judge CR 50: the keep variant starts on the cycle, so its steps begin at 1; the
  // window of other displays ends at 50.
  settings::Settings s;
  s.uCR = 50;
  s.uRange = 10;
  s.bResetOO = 0;
  const std::string others =
      CrLfLines({"それ以外のCR表示の場合", "40 :  360P", "41 :  324P", "42 :  294P", "43 :  258P", "44 :  228P",
                 "45 :  192P", "46 :  162P", "47 :  126P", "48 :   90P", "49 :   60P"});
  EXPECT_SAME_TEXT(Generate(s),
                   kHeader +
                       CrLfLines({"", "[BIG終了後設定判別手順（クレジットを落とす場合）]", "●手順",
                                  " 1.BIG終了後にCRを落とす", " 2.コインを52枚投入（CRは49）", " 3.そのまま1P消化",
                                  " 4.9枚手持ち", " 5.11枚手持ち", "※以後は5を繰り返す", "●判別P",
                                  "24P目以降でCR表示が50の時", "※3枚掛け完了時のCR表示"}) +
                       others +
                       CrLfLines({"", "[BIG終了後設定判別手順（クレジットを落とさない場合）]", "●手順",
                                  " 1.11枚手持ち", "※以後は1を繰り返す", "●判別P", "24P目以降でCR表示が50の時",
                                  "※3枚掛け完了時のCR表示"}) +
                       others);
}

TEST(SlomagaReport, TestPlayListingFromTheFirstPlay) {
  settings::Settings s;
  s.nTestPlay = 5;
  EXPECT_SAME_TEXT(Generate(s), kHeader + kDropOnly +
                                    CrLfLines({"●テストプレイ（5プレイ分）", "  1P 2MED1BET", "  2P 2MED1BET",
                                               "  3P 2MED1BET", "  4P 2MED1BET", "  5P 2MED1BET"}));
}

TEST(SlomagaReport, TestPlayListingCentredOnTheJudgePlay) {
  settings::Settings s;
  s.nTestPlay = -7;
  EXPECT_SAME_TEXT(Generate(s), kHeader + kDropOnly +
                                    CrLfLines({"●テストプレイ（判別開始P前後7プレイ分）", " 21P 2MED1BET 判別CR=30",
                                               " 22P 2MED1BET", " 23P 2MED1BET",
                                               " 24P 1MED2BET 判別CR=30     ←CR=30の連続開始点",
                                               " 25P 2MED1BET 判別CR=30", " 26P 2MED1BET 判別CR=30",
                                               " 27P 2MED1BET 判別CR=30"}));
}

// An even length has one play more after the judge play than before it: first is the
// judge play 24 less (m - 1) / 2 rounded down.
TEST(SlomagaReport, TestPlayListingOfEvenLengthAroundTheJudgePlay) {
  settings::Settings s;
  s.nTestPlay = -8;  // plays 21 to 28
  EXPECT_SAME_TEXT(Generate(s), kHeader + kDropOnly +
                                    CrLfLines({"●テストプレイ（判別開始P前後8プレイ分）", " 21P 2MED1BET 判別CR=30",
                                               " 22P 2MED1BET", " 23P 2MED1BET",
                                               " 24P 1MED2BET 判別CR=30     ←CR=30の連続開始点",
                                               " 25P 2MED1BET 判別CR=30", " 26P 2MED1BET 判別CR=30",
                                               " 27P 2MED1BET 判別CR=30", " 28P 2MED1BET 判別CR=30"}));
  s.nTestPlay = -2;  // plays 24 and 25
  EXPECT_SAME_TEXT(Generate(s), kHeader + kDropOnly +
                                    CrLfLines({"●テストプレイ（判別開始P前後2プレイ分）",
                                               " 24P 1MED2BET 判別CR=30     ←CR=30の連続開始点",
                                               " 25P 2MED1BET 判別CR=30"}));
}

TEST(SlomagaReport, TestPlayListingOfBothVariantsWithRangesAndSharedJudgePlays) {
  // Add value 100, target 43, compared 38: the drop listing reaches before play 1 and
  // starts there; in the keep listing displays 30 and 31 share judge play 11.
  settings::Settings s;
  s.uAdd = 100;
  s.uHigh = 43;
  s.uLow = 38;
  s.bResetOO = 0;
  s.nTestPlay = -9;
  EXPECT_SAME_TEXT(
      Generate(s),
      CrLfLines({"[加算値100／高設定減算値43／低設定減算値38での高設定判別]", "",
                 "[BIG終了後設定判別手順（クレジットを落とす場合）]", "●手順", " 1.BIG終了後にCRを落とす",
                 " 2.コインを32枚投入（CRは29）", " 3.そのまま1P消化", " 4.3枚手持ち", " 5.7枚手持ち",
                 "※以後は5を繰り返す", "●判別P", "4P目以降でCR表示が30の時", "※3枚掛け完了時のCR表示",
                 "●テストプレイ（判別開始P前後9プレイ分）", "  1P 2MED1BET", "  2P 2MED1BET", "  3P 1MED2BET",
                 "  4P 2MED1BET 判別CR=30     ←CR=30の連続開始点", "  5P 2MED1BET 判別CR=30",
                 "  6P 2MED1BET 判別CR=30", "  7P 1MED2BET 判別CR=29～30", "  8P 2MED1BET 判別CR=30",
                 "  9P 2MED1BET 判別CR=30", "", "[BIG終了後設定判別手順（クレジットを落とさない場合）]", "●手順",
                 " 1.BIG終了後にBETボタンで11P消化", " 2.7枚手持ち", "※以後は2を繰り返す", "●判別P",
                 "11P目以降でCR表示が30の時", "※3枚掛け完了時のCR表示", "●テストプレイ（判別開始P前後9プレイ分）",
                 "  7P 0MED3BET 判別CR=37～38", "  8P 0MED3BET 判別CR=36", "  9P 0MED3BET 判別CR=34",
                 " 10P 0MED3BET 判別CR=32", " 11P 0MED3BET 判別CR=30～31 ←CR=30,31の連続開始点",
                 " 12P 2MED1BET 判別CR=30～31", " 13P 2MED1BET 判別CR=30～31", " 14P 2MED1BET 判別CR=30～32",
                 " 15P 1MED2BET 判別CR=30～31"}));
}

TEST(SlomagaReport, MorningProcedureAfterTheBigEndProcedures) {
  settings::Settings s;
  s.bMorning = 1;
  s.nTestPlay = 5;  // listings belong to the BIG-end procedures only
  const std::string listing = CrLfLines({"●テストプレイ（5プレイ分）", "  1P 2MED1BET", "  2P 2MED1BET",
                                         "  3P 2MED1BET", "  4P 2MED1BET", "  5P 2MED1BET"});
  EXPECT_SAME_TEXT(Generate(s), kHeader + kDropOnly + listing + kMorning);
}

TEST(SlomagaReport, SSPaceIsComputedInTwoRoundings) {
  // g = -20 / 103 first, then 3 / g: 15.450000000000001 shows as 15.5, where the single
  // division 3 * 103 / 20 (15.449999...) would show 15.4.
  settings::Settings s;
  s.uAdd = 103;
  s.uHigh = 48;
  s.uLow = 44;
  s.bNoReset = 1;
  EXPECT_SAME_TEXT(Generate(s), CrLfLines({"[加算値103／高設定減算値48／低設定減算値44での高設定判別]", "",
                                           "[SS設定判別手順]", "●手順", " 1.リミットCRを探す", " 2.5枚手持ち",
                                           "※以後は2を繰り返し、リミットCR移行ペースを観察する",
                                           "●リミットCR移行ペース", "15.5Pで1CR上がれば合格",
                                           "19.3Pで1CR下がれば不合格", "※リミットCRが増加傾向なら合格"}));
}

TEST(SlomagaReport, SSTargetThatKeepsTheLimitCrLevel) {
  settings::Settings s;
  s.uAdd = 200;
  s.uHigh = 100;
  s.uLow = 90;
  s.bNoReset = 1;
  EXPECT_SAME_TEXT(Generate(s), CrLfLines({"[加算値200／高設定減算値100／低設定減算値90での高設定判別]", "",
                                           "[SS設定判別手順]", "●手順", " 1.リミットCRを探す", " 2.3枚手持ち",
                                           "※以後は2を繰り返し、リミットCR移行ペースを観察する",
                                           "●リミットCR移行ペース", "移行しなければ合格",
                                           "6.7Pで1CR下がれば不合格", "※リミットCRが減少傾向でなければ合格"}));
}

presets::PresetMachine Machine(int addValue, const int (&values)[6], int noReset) {
  presets::PresetMachine m;
  std::strcpy(m.name, "X");
  m.addValue = addValue;
  m.noReset = noReset;
  for (int k = 0; k < 6; ++k) m.subtractValues[k] = values[k];
  return m;
}

TEST(SlomagaReport, SSPresetListsEverySetting) {
  settings::Settings s;
  s.bPreset = 1;
  const int values[6] = {96, 96, 98, 98, 100, 100};
  presets::PresetMachine m = Machine(256, values, 1);
  presets::PresetChoice choice{&m, 6};
  EXPECT_SAME_TEXT(Generate(s, {&choice, "X設定6"}),
                   CrLfLines({"[X設定6判別]", "", "[SS設定判別手順]", "●手順", " 1.リミットCRを探す",
                              " 2.11枚手持ち", "※以後は2を繰り返し、リミットCR移行ペースを観察する",
                              "●リミットCR移行ペース", "設定1 :  24.0Pで1CR下がる", "設定2 :  24.0Pで1CR下がる",
                              "設定3 :  54.9Pで1CR下がる", "設定4 :  54.9Pで1CR下がる", "設定5 : 192.0Pで1CR上がる",
                              "設定6 : 192.0Pで1CR上がる", "※リミットCRが増加傾向なら合格"}));
}

TEST(SlomagaReport, SSPresetWithALevelTarget) {
  settings::Settings s;
  s.bPreset = 1;
  const int values[6] = {94, 96, 97, 98, 99, 100};
  presets::PresetMachine m = Machine(150, values, 1);
  presets::PresetChoice choice{&m, 6};
  EXPECT_SAME_TEXT(Generate(s, {&choice, "X設定6"}),
                   CrLfLines({"[X設定6判別]", "", "[SS設定判別手順]", "●手順", " 1.リミットCRを探す",
                              " 2.1MED2BET", "※以後は2を繰り返し、リミットCR移行ペースを観察する",
                              "●リミットCR移行ペース", "設定1 :   8.3Pで1CR下がる", "設定2 :  12.5Pで1CR下がる",
                              "設定3 :  16.7Pで1CR下がる", "設定4 :  25.0Pで1CR下がる", "設定5 :  50.0Pで1CR下がる",
                              "設定6 : 移行しない", "※リミットCRが減少傾向でなければ合格"}));
}

TEST(SlomagaReport, PresetSubRolesInEveryProcedure) {
  // The criterion follows the judge play of a BIG-end procedure; the sub-role list ends
  // every procedure section, the SS procedure's without the criterion.
  settings::Settings s;
  s.bPreset = 1;
  s.bResetSS = 1;
  s.bMorning = 1;
  const int values[6] = {96, 96, 98, 98, 100, 100};
  presets::PresetMachine m = Machine(256, values, 0);
  std::strcpy(m.roleNames, "ベル");
  m.roleRateA[5] = 0.25;
  m.roleRateB[5] = 0.40;
  presets::PresetChoice choice{&m, 6};
  EXPECT_SAME_TEXT(
      Generate(s, {&choice, "X設定6"}),
      CrLfLines({"[X設定6判別]", "", "[BIG終了後設定判別手順]", "●手順", " 1.BIG終了後にCRを落とす",
                 " 2.コインを32枚投入（CRは29）", " 3.そのまま1P消化", " 4.7枚手持ち", " 5.11枚手持ち",
                 "※以後は5を繰り返す", "●判別P", "35P目以降でCR表示が30の時", "※3枚掛け完了時のCR表示",
                 "●判別子役出現率", "40%以上なら合格", "25%以下なら不合格", "※最低30回の試行を行う事", "●判別子役",
                 "ベル", "", "[SS設定判別手順]", "●手順", " 1.リミットCRを探す", " 2.11枚手持ち",
                 "※以後は2を繰り返し、リミットCR移行ペースを観察する", "●リミットCR移行ペース",
                 "設定1 :  24.0Pで1CR下がる", "設定2 :  24.0Pで1CR下がる", "設定3 :  54.9Pで1CR下がる",
                 "設定4 :  54.9Pで1CR下がる", "設定5 : 192.0Pで1CR上がる", "設定6 : 192.0Pで1CR上がる",
                 "※リミットCRが増加傾向なら合格", "●判別子役", "ベル", "", "[朝一設定変更判別手順]", "●手順",
                 " 1.コインを32枚投入（CRは29）", " 2.そのまま1P消化", " 3.7枚手持ち", " 4.11枚手持ち",
                 "※以後は4を繰り返す", "●リミットCR", "30付近なら設定変更の可能性大",
                 "※クロスカウンターを仕込んでおくと効果的", "●判別子役", "ベル"}));
}

struct FoldCase {
  int maxLine;
  const char* dropSteps[2];
  const char* keepSteps[2];
  const char* ssStep;
};

void PrintTo(const FoldCase& c, std::ostream* os) { *os << "maxLine " << c.maxLine; }

class Folding : public testing::TestWithParam<FoldCase> {};

TEST_P(Folding, EachProcedureFoldsByItsOwnLastStep) {
  const FoldCase& c = GetParam();
  settings::Settings s;
  s.bResetOO = 0;
  s.bResetSS = 1;
  s.uMaxLine = c.maxLine;
  const std::string expected =
      kHeader +
      CrLfLines({"", "[BIG終了後設定判別手順（クレジットを落とす場合）]", "●手順", " 1.BIG終了後にCRを落とす",
                 " 2.コインを32枚投入（CRは29）", " 3.そのまま1P消化", c.dropSteps[0], c.dropSteps[1],
                 "※以後は5を繰り返す", "●判別P", "24P目以降でCR表示が30の時", "※3枚掛け完了時のCR表示", "",
                 "[BIG終了後設定判別手順（クレジットを落とさない場合）]", "●手順",
                 " 1.BIG終了後にBETボタンで11P消化", c.keepSteps[0], c.keepSteps[1], "※以後は3を繰り返す",
                 "●判別P", "24P目以降でCR表示が30の時", "※3枚掛け完了時のCR表示", "", "[SS設定判別手順]",
                 "●手順", " 1.リミットCRを探す", c.ssStep, "※以後は2を繰り返し、リミットCR移行ペースを観察する",
                 "●リミットCR移行ペース", "192.0Pで1CR上がれば合格", "33.4Pで1CR下がれば不合格",
                 "※リミットCRが増加傾向なら合格"});
  EXPECT_SAME_TEXT(Generate(s), expected);
}

const FoldCase kFoldCases[] = {
    {5, {" 4.9枚手持ち", " 5.11枚手持ち"}, {" 2.13枚手持ち", " 3.11枚手持ち"}, " 2.11枚手持ち"},
    {4, {" 4.9枚手持ちを1回", " 5.11枚手持ちを1回"}, {" 2.13枚手持ち", " 3.11枚手持ち"}, " 2.11枚手持ち"},
    {3, {" 4.9枚手持ちを1回", " 5.11枚手持ちを1回"}, {" 2.13枚手持ち", " 3.11枚手持ち"}, " 2.11枚手持ち"},
    {2, {" 4.9枚手持ちを1回", " 5.11枚手持ちを1回"}, {" 2.13枚手持ちを1回", " 3.11枚手持ちを1回"}, " 2.11枚手持ち"},
    {0, {" 4.9枚手持ちを1回", " 5.11枚手持ちを1回"}, {" 2.13枚手持ちを1回", " 3.11枚手持ちを1回"},
     " 2.11枚手持ちを1回"},
    {-1, {" 4.9枚手持ちを1回", " 5.11枚手持ちを1回"}, {" 2.13枚手持ちを1回", " 3.11枚手持ちを1回"},
     " 2.11枚手持ちを1回"},
    {INT_MIN, {" 4.9枚手持ちを1回", " 5.11枚手持ちを1回"}, {" 2.13枚手持ちを1回", " 3.11枚手持ちを1回"},
     " 2.11枚手持ちを1回"},
    {INT_MAX, {" 4.9枚手持ち", " 5.11枚手持ち"}, {" 2.13枚手持ち", " 3.11枚手持ち"}, " 2.11枚手持ち"},
};

INSTANTIATE_TEST_SUITE_P(MaxLine, Folding, testing::ValuesIn(kFoldCases),
                         [](const testing::TestParamInfo<FoldCase>& info) {
                           return "Case" + std::to_string(info.index);
                         });

}  // namespace
