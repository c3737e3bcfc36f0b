/*
 * Turns computed figures into one JSON object by appending to a single string in a fixed member
 * order. A tally, when given, is evaluated before any text is built, so an invalid one yields an
 * empty string rather than a partial object. The helpers write a name, a number or a flat object
 * of numbers, while the main function places the commas between them and closes the nested objects
 * that mix counts with numbers.
 */
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "stats/role_stats.h"

namespace stats {

namespace {

// The shortest of %.9g .. %.17g that reads back as v. Every figure is finite by
// contract; a value that is not would be written as null rather than as bad JSON.
void AppendNumber(std::string& out, double v) {
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  char text[40];
  // Seventeen significant digits identify any finite double, so the last pass leaves correct text
  // even if no earlier one matched. 0.05 stops at once as "0.05"; 1.0 / 3 goes on to 16 digits.
  for (int digits = 9; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    if (std::strtod(text, nullptr) == v) break;
  }
  out += text;
}

struct Member {
  const char* name;
  double value;
};

// The name is not escaped, so it must hold no quote, backslash or control character.
void AppendName(std::string& out, const char* name) {
  out += '"';
  out += name;
  out += "\":";
}

// "name":{"m1":v1,"m2":v2,...}
void AppendNumbers(std::string& out, const char* name, std::initializer_list<Member> members) {
  AppendName(out, name);
  // The first separator doubles as the opening brace, so members must not be empty.
  char separator = '{';
  for (const Member& m : members) {
    out += separator;
    AppendName(out, m.name);
    AppendNumber(out, m.value);
    separator = ',';
  }
  out += '}';
}

}  // namespace

std::string FormatRoleStatsJson(const RoleStats& s, const Tally* tally) {
  TallyFigures t;
  // t holds the tally's figures only when tally is given; the tally block below repeats the null
  // check before reading them.
  if (tally != nullptr && !ComputeTally(s, *tally, t)) return {};
  const RoleCriterion& c = s.criterion;
  std::string out = "{\"minTrials\":" + std::to_string(c.minTrials) + ",\"hiPct\":" + std::to_string(c.hiPct) +
                    ",\"loPct\":" + std::to_string(c.loPct) + ',';
  AppendNumbers(out, "target", {{"pass", s.target.pass}, {"fail", s.target.fail}, {"between", s.target.between}});
  out += ',';
  AppendNumbers(out, "compared",
                {{"pass", s.compared.pass}, {"fail", s.compared.fail}, {"between", s.compared.between}});
  out += ',';
  const SprtFigures& f = s.sprt;
  AppendNumbers(out, "sprt",
                {{"hitStep", f.hitStep}, {"missStep", f.missStep}, {"upper", f.upper}, {"lower", f.lower},
                 {"expectedTrialsTarget", f.expectedTrialsTarget},
                 {"expectedTrialsCompared", f.expectedTrialsCompared}});
  out += ",\"prior\":";
  AppendNumber(out, s.options.prior);
  const SprtExact& x = s.sprtExact;
  out += ",\"sprtExact\":";
  if (x.computed) {
    out += "{\"maxTrials\":" + std::to_string(x.maxTrials) + ',';
    // The pairs hold pointers, so the endings are not copied.
    for (const auto& [name, e] : {std::pair{"target", &x.target}, std::pair{"compared", &x.compared}}) {
      AppendNumbers(out, name,
                    {{"pass", e->pass}, {"fail", e->fail}, {"undecided", e->undecided},
                     {"expectedTrials", e->expectedTrials}});
      // Compares the text, since == on two char pointers would compare addresses. The comma
      // follows the first ending; the brace after the second closes sprtExact.
      out += name == std::string_view("target") ? "," : "}";
    }
  } else {
    char why[160];
    // The message goes into the JSON string unescaped, so its wording must stay free of double
    // quotes and backslashes. The cast matches %lld wherever int64_t is plain long.
    std::snprintf(why, sizeof why,
                  "the exact figures would take %.3g steps (%lld trials times the band's width), more than %.0e",
                  x.work, static_cast<long long>(x.maxTrials), kSprtExactWork);
    out += "null,\"sprtExactSkipped\":\"";
    out += why;
    out += '"';
  }
  out += ",\"design\":";
  if (s.design.found) {
    out += "{\"trials\":" + std::to_string(s.design.trials) + ",\"cut\":" + std::to_string(s.design.cut) +
           ",\"errorTarget\":";
    AppendNumber(out, s.design.errorTarget);
    out += ",\"errorCompared\":";
    AppendNumber(out, s.design.errorCompared);
    out += '}';
  } else {
    out += "null";
  }
  if (tally != nullptr) {
    out += ",\"tally\":{\"hits\":" + std::to_string(tally->hits) + ",\"trials\":" + std::to_string(tally->trials) +
           ",\"llr\":";
    AppendNumber(out, t.llr);
    out += std::string(",\"verdict\":\"") + VerdictName(t.verdict) + "\",\"posteriorTarget\":";
    AppendNumber(out, t.posteriorTarget);
    out += std::string(",\"bayesVerdict\":\"") + VerdictName(t.bayesVerdict) + '"';
    out += std::string(",\"fixedRule\":\"") + VerdictName(t.fixedRule) + "\"}";
  }
  out += '}';
  return out;
}

}  // namespace stats
