// The estimate's texts for the player and its JSON forms.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "estimate/estimate.h"
#include "platform/text.h"

// GCC 12 reports a false -Wrestrict inside std::string's operator+ once it is inlined
// into these builders (GCC bug 105329); the code concatenates distinct strings only.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace estimate {

namespace {

// Formats one double with the given printf format. The result is bounded by the 64-byte buffer: a
// longer number is cut at 63 characters, not written past the end. The format must take exactly
// one double.
std::string Format(const char* format, double v) {
  char text[64];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

// A whole percent of a share, as the player reads it: "63".
std::string Percent(double share) { return Format("%.0f", share * 100); }

// A signed whole number of coins or yen: "+36", "-1200", "0" (never "-0").
std::string Signed(double v) {
  // A fraction that rounds to nothing still carries a sign here: -0.4 gives "-0" and 0.4 gives
  // "+0", so both are turned into a plain "0".
  std::string text = Format("%+.0f", v);
  if (text == "-0" || text == "+0") text = "0";
  return text;
}

// A run of one setting is named once: 4 and 6 give "設定4〜6", 6 and 6 give "設定6".
std::string RangeText(int from, int to) {
  return from == to ? "設定" + std::to_string(from) : "設定" + std::to_string(from) + "〜" + std::to_string(to);
}

}  // namespace

std::string RunText(const Estimate& e) {
  if (e.undecided) return "まだ絞り込めず";
  return RangeText(e.runFrom, e.runTo) + "で" + Percent(e.runMass) + "%";
}

std::string LeanText(const Element& element) {
  if (!element.hasLean) return "";
  const double a = std::fabs(element.lean);
  const std::string figure = Format("%+.2f", element.lean);
  // Below 0.005 the two decimals would show "+0.00" or "-0.00", so such a lean is called neutral
  // whatever its sign.
  if (a < 0.005) return "どちらでもない（0.00）";
  // The steps are on the natural log of a likelihood ratio: 1 is about 2.7 to 1, 3 about 20 to 1
  // and 5 about 148 to 1. A lean of -3.21 is therefore "強い" towards the low settings.
  const char* strength = a < 1 ? "わずか" : a < 3 ? "やや強い" : a < 5 ? "強い" : "非常に強い";
  return std::string(element.lean > 0 ? "高設定寄り" : "低設定寄り") + "・" + strength + "（" + figure + "）";
}

std::string VerdictText(const Estimate& e) {
  std::string reason = "設定4以上" + Percent(e.atLeast4) + "%";
  if (e.undecided) reason += "・まだ絞り込めず";
  if (!e.hasPayout) return "機械割データなし（" + reason + "）";
  const std::string rate = Format("%.1f", e.payoutExpected);
  // The word follows the rounded figure, so the two never disagree: 99.96 and 100.04 both print
  // "100.0" and count as zero, while 100.06 prints "100.1" and counts as a plus.
  const char* word = rate == "100.0" ? "期待値ほぼゼロ" : e.payoutExpected > 100 ? "期待値プラス" : "期待値マイナス";
  return std::string(word) + "（期待機械割" + rate + "%・" + reason + "）";
}

std::string PlayOnText(const Estimate& e) {
  if (!e.hasPlayOn) return "";
  std::string text = "あと" + std::to_string(e.playOnGames) + "G: 期待値" + Signed(e.coins) + "枚（" + Signed(e.yen) + "円）";
  // The run is named here even while undecided, when RunText withholds it. Coins and yen are each
  // rounded on their own.
  text += "、" + RangeText(e.runFrom, e.runTo) + "なら" + Signed(e.coinsWorst) + "〜" + Signed(e.coinsBest) + "枚";
  return text;
}

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    // Taken as unsigned, the bytes of multi-byte UTF-8 characters are 0x80 or more, so they miss
    // the control-character test and pass through unchanged. With a signed char they would be
    // negative and get escaped.
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", u);
      out += esc;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string JsonNumber(double v) {
  if (!std::isfinite(v)) return "null";
  // The fewest significant digits that read back as v (17 always do); printf and strtod
  // use the C locale's decimal point, which the program keeps.
  char text[32];
  // Below 1e15 a whole double has at most 15 digits, so "%.0f" prints it exactly. Larger ones go
  // to the loop: 1e15 becomes "1e+15".
  if (v == std::trunc(v) && std::fabs(v) < 1e15) {  // whole: "290", not "2.9e+02"
    std::snprintf(text, sizeof text, "%.0f", v);
    return std::string(text) == "-0" ? "0" : text;
  }
  // 0.1 stops at one digit, while 0.1 + 0.2 needs all 17. The buffer keeps the last attempt, which
  // is the answer after the break or after digit 17.
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    if (std::strtod(text, nullptr) == v) break;
  }
  return text;
}

namespace {

// The array always has six places, so index 0 is setting 1; a value that is not finite becomes
// null without shifting the others.
std::string SixNumbers(const double* v) {
  std::string text = "[";
  for (int t = 0; t < kSettings; ++t) text += (t ? "," : "") + JsonNumber(v[t]);
  return text + "]";
}

std::string SettingList(const bool* has) {
  std::string text = "[";
  for (int t = 0; t < kSettings; ++t) {
    // Settings can be skipped, so the comma depends on what is already written, not on t: settings
    // 2 and 5 give "[2,5]", none gives "[]".
    if (has[t]) text += (text.size() > 1 ? "," : "") + std::to_string(t + 1);
  }
  return text + "]";
}

}  // namespace

// The name goes in unconverted and must already be UTF-8, as the labels and warnings are.
std::string FormatJson(const Estimate& e, std::string_view machineName) {
  std::string j = "{\"machine\":" + JsonString(machineName);
  j += ",\"settings\":" + SettingList(e.hasSetting);
  j += ",\"prior\":" + SixNumbers(e.prior);
  j += ",\"posterior\":" + SixNumbers(e.posterior);
  j += ",\"atLeast4\":" + JsonNumber(e.atLeast4);
  j += ",\"atLeast5\":" + JsonNumber(e.atLeast5);
  j += ",\"atLeast6\":" + JsonNumber(e.atLeast6);
  j += ",\"expectedSetting\":" + JsonNumber(e.expectedSetting);
  j += ",\"likelyRun\":{\"from\":" + std::to_string(e.runFrom) + ",\"to\":" + std::to_string(e.runTo) +
       ",\"mass\":" + JsonNumber(e.runMass) + "}";
  j += std::string(",\"undecided\":") + (e.undecided ? "true" : "false");
  j += ",\"elements\":[";
  for (size_t i = 0; i < e.elements.size(); ++i) {
    const Element& el = e.elements[i];
    j += (i ? ",{" : "{");
    j += "\"label\":" + JsonString(el.label);
    j += std::string(",\"kind\":") + (el.kind == ElementKind::kCount ? "\"count\"" : "\"judge\"");
    j += ",\"observed\":\"" + std::to_string(el.hits) + "/" + std::to_string(el.of) + "\"";
    // Without a lean this is null and leanText is an empty string, which keeps it apart from a
    // measured lean of 0.
    j += ",\"lean\":" + (el.hasLean ? JsonNumber(el.lean) : "null");
    j += ",\"leanText\":" + JsonString(LeanText(el)) + "}";
  }
  j += "]";
  if (e.hasPayout) {
    j += ",\"payout\":{\"expected\":" + JsonNumber(e.payoutExpected) + ",\"worst\":" + JsonNumber(e.payoutWorst) +
         ",\"best\":" + JsonNumber(e.payoutBest) + "}";
  } else {
    j += ",\"payout\":null";
  }
  if (e.hasPlayOn) {
    // Only the expected result is given as numbers; the run's worst and best coins appear in
    // texts.playOn alone.
    j += ",\"playOn\":{\"games\":" + std::to_string(e.playOnGames) + ",\"coins\":" + JsonNumber(e.coins) +
         ",\"yen\":" + JsonNumber(e.yen) + "}";
  } else {
    j += ",\"playOn\":null";
  }
  j += ",\"warnings\":[";
  for (size_t i = 0; i < e.warnings.size(); ++i) j += (i ? "," : "") + JsonString(e.warnings[i]);
  j += "]";
  j += ",\"texts\":{\"run\":" + JsonString(RunText(e)) + ",\"verdict\":" + JsonString(VerdictText(e)) +
       ",\"playOn\":" + JsonString(PlayOnText(e)) + "}";
  return j + "}";
}

std::string FormatMachineJson(const presets::PresetMachine& m) {
  const presets::MachineData& d = m.data;
  // The preset's name and labels are code page 932 and must be converted before JsonString: a
  // trail byte can equal a backslash, which would be escaped in the middle of a character.
  std::string j = "{\"machine\":" + JsonString(platform::Cp932ToUtf8(m.name));
  j += std::string(",\"noReset\":") + (m.noReset ? "true" : "false");
  j += ",\"addValue\":" + std::to_string(m.addValue);
  j += ",\"subtractValues\":[";
  for (int t = 0; t < kSettings; ++t) j += (t ? "," : "") + std::to_string(m.subtractValues[t]);
  j += "],\"settings\":" + SettingList(d.hasSetting);
  j += ",\"elements\":[";
  for (size_t i = 0; i < d.elements.size(); ++i) {
    const presets::CountedElement& e = d.elements[i];
    j += (i ? ",{" : "{");
    j += "\"label\":" + JsonString(platform::Cp932ToUtf8(e.label));
    j += ",\"denominators\":" + SixNumbers(e.denominators);
    j += ",\"minGames\":" + std::to_string(e.minGames) + "}";
  }
  j += "],\"payout\":" + (d.hasPayout ? SixNumbers(d.payout) : "null");
  j += ",\"bet\":" + std::to_string(d.bet);
  return j + "}";
}

}  // namespace estimate
