#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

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

void AppendName(std::string& out, const char* name) {
  out += '"';
  out += name;
  out += "\":";
}

// "name":{"m1":v1,"m2":v2,...}
void AppendNumbers(std::string& out, const char* name, std::initializer_list<Member> members) {
  AppendName(out, name);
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
  if (tally != nullptr) {
    out += ",\"tally\":{\"hits\":" + std::to_string(tally->hits) + ",\"trials\":" + std::to_string(tally->trials) +
           ",\"llr\":";
    AppendNumber(out, t.llr);
    out += std::string(",\"verdict\":\"") + VerdictName(t.verdict) + "\",\"posteriorTarget\":";
    AppendNumber(out, t.posteriorTarget);
    out += std::string(",\"fixedRule\":\"") + VerdictName(t.fixedRule) + "\"}";
  }
  out += '}';
  return out;
}

}  // namespace stats
