#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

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

void AppendMember(std::string& out, const char* name, double v) {
  out += '"';
  out += name;
  out += "\":";
  AppendNumber(out, v);
}

void AppendInteger(std::string& out, const char* name, int64_t v) {
  out += '"';
  out += name;
  out += "\":";
  out += std::to_string(v);
}

void AppendMember(std::string& out, const char* name, const char* text) {
  out += '"';
  out += name;
  out += "\":\"";
  out += text;
  out += '"';
}

void AppendChances(std::string& out, const char* name, const VerdictChances& v) {
  out += '"';
  out += name;
  out += "\":{";
  AppendMember(out, "pass", v.pass);
  out += ',';
  AppendMember(out, "fail", v.fail);
  out += ',';
  AppendMember(out, "between", v.between);
  out += '}';
}

}  // namespace

std::string FormatRoleStatsJson(const RoleStats& s, const Tally* tally) {
  TallyFigures t;
  if (tally != nullptr && !ComputeTally(s, *tally, t)) return {};
  std::string out = "{";
  AppendInteger(out, "minTrials", s.criterion.minTrials);
  out += ',';
  AppendInteger(out, "hiPct", s.criterion.hiPct);
  out += ',';
  AppendInteger(out, "loPct", s.criterion.loPct);
  out += ',';
  AppendChances(out, "target", s.target);
  out += ',';
  AppendChances(out, "compared", s.compared);
  out += ",\"sprt\":{";
  AppendMember(out, "hitStep", s.sprt.hitStep);
  out += ',';
  AppendMember(out, "missStep", s.sprt.missStep);
  out += ',';
  AppendMember(out, "upper", s.sprt.upper);
  out += ',';
  AppendMember(out, "lower", s.sprt.lower);
  out += ',';
  AppendMember(out, "expectedTrialsTarget", s.sprt.expectedTrialsTarget);
  out += ',';
  AppendMember(out, "expectedTrialsCompared", s.sprt.expectedTrialsCompared);
  out += '}';
  if (tally != nullptr) {
    out += ",\"tally\":{";
    AppendInteger(out, "hits", tally->hits);
    out += ',';
    AppendInteger(out, "trials", tally->trials);
    out += ',';
    AppendMember(out, "llr", t.llr);
    out += ',';
    AppendMember(out, "verdict", VerdictName(t.verdict));
    out += ',';
    AppendMember(out, "posteriorTarget", t.posteriorTarget);
    out += ',';
    AppendMember(out, "fixedRule", VerdictName(t.fixedRule));
    out += '}';
  }
  out += '}';
  return out;
}

}  // namespace stats
