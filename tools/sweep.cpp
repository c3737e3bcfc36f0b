// reelbo_sweep: runs the Slomaga computation over the dialog's whole input domain and
// checks the invariants the reports rely on.
//
//   reelbo_sweep [--quick] [--verify] [--generations] [--add A] [--threads N] [--top N]
//
// Phase 1 runs every valid (add value, target, compared) triple of 1..999 at a few
// judge credits in both MAX-BET modes and ranks the triples by time. --generations times
// whole generations instead of the computation alone: the computation and the report
// with every section on (both BIG-end procedures, the widest window of other credit
// displays, the SS and morning procedures), ranked with MAX-BET fixed at 0 and at 50 too. Phase 2 runs the
// slowest triples at every judge credit 0..50 and every fixed MAX-BET count 0..50.
// --quick takes every seventh add value only, --add A the add value A only. --verify builds every candidate both from
// counts and in full and reports any input where the two differ (error -5).
// Exit code 0 when no input broke an invariant, 1 otherwise.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <time.h>

#include "engine/judge.h"
#include "engine/slomaga.h"
#include "report/generate.h"
#include "report/report.h"
#include "settings/settings.h"

namespace {

// <chrono> does not compile under the Shift-JIS execution character set.
double Now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

struct Input {
  int32_t a, sT, sC, j, m;
};

struct Timed {
  Input input;
  double seconds;
  double ratio = 0;  // phase 1: seconds over those of kDefault, timed beside it
};

// The computation of the dialog's defaults, what the slowest inputs are measured against.
constexpr Input kDefault{256, 100, 97, 30, -1};

struct Stats {
  int64_t runs = 0;
  int64_t failures = 0;
  int32_t maxCycle = 0;
  int32_t maxDropPrefix = 0;
  int32_t maxKeepPrefix = 0;
  int32_t maxJudgePlay = 0;
  Input maxCycleAt{}, maxDropPrefixAt{}, maxKeepPrefixAt{}, maxJudgePlayAt{};
};

std::mutex gPrintLock;
engine::CandidateMode gMode = engine::CandidateMode::kCount;
bool gGenerations = false;

// The inputs of a generation with every section of the report on.
settings::Settings AllSections(const Input& in) {
  settings::Settings s;
  s.bSlogai = 0;
  s.uAdd = in.a;
  s.uHigh = in.sT;
  s.uLow = in.sC;
  s.uCR = in.j;
  s.bFixedMB = in.m >= 0;
  s.uMaxBet = in.m >= 0 ? in.m : 11;
  s.bResetOO = 0;
  s.bResetSS = 1;
  s.bMorning = 1;
  s.uRange = 50;
  return s;
}

void Report(const Input& in, const char* what) {
  std::lock_guard<std::mutex> lock(gPrintLock);
  std::printf("VIOLATION A %d sT %d sC %d J %d M %d: %s\n", in.a, in.sT, in.sC, in.j, in.m,
              what);
}

// Checks one computed context; returns the first broken invariant or nullptr.
const char* Check(const engine::JudgeContext& c) {
  const int32_t l = c.limitCycleLen;
  if (!c.limitCycle || !c.dropSeq || !c.keepSeq || l < 1) return "missing result";
  if (c.dropSeqCycle != l || c.keepSeqCycle != l) return "cycle length differs";
  if (c.limitCycle[l] != 0) return "cycle not terminated";
  int32_t sum = 0;
  bool cycleTwo = false;
  for (int32_t i = 0; i < l; ++i) {
    if (c.limitCycle[i] != 1 && c.limitCycle[i] != 2) return "cycle code not 1 or 2";
    cycleTwo |= c.limitCycle[i] == 2;
    sum += c.limitCycle[i];
  }
  if (!cycleTwo || c.limitCycle[l - 1] != 2) return "cycle does not end with code 2";
  if (sum != c.limitCyclePlays) return "limitCyclePlays is not the cycle's sum";

  const int32_t dp = c.dropSeqPrefix, kp = c.keepSeqPrefix;
  if (dp < 1) return "drop prefix below 1";
  if (kp < 0) return "keep prefix negative";
  if (c.dropSeq[dp + l] != 0 || c.keepSeq[kp + l] != 0) return "sequence not terminated";
  if (c.dropSeq[0] != 1) return "drop sequence does not begin with code 1";
  bool two = false;
  for (int32_t i = 0; i < dp + l; ++i) {
    const int32_t x = c.dropSeq[i];
    if (x != 1 && x != 2) return "drop code not 1 or 2";
    if (i >= 1 && x == 2) two = true;
  }
  if (!two) return "no code 2 after the first drop play";
  // The cycle part is the cycle itself, rotated.
  for (const auto* s : {&c.dropSeq, &c.keepSeq}) {
    const int32_t p = s == &c.dropSeq ? dp : kp;
    int32_t rot = -1;
    for (int32_t r = 0; r < l && rot < 0; ++r) {
      bool same = true;
      for (int32_t i = 0; i < l && same; ++i) same = (*s)[p + i] == c.limitCycle[(r + i) % l];
      if (same) rot = r;
    }
    if (rot < 0) return "cycle part is not a rotation of the cycle";
  }
  const int32_t b = c.betButtonPlays;
  if (b < 0 || b > kp) return "betButtonPlays outside the keep prefix";
  two = false;
  for (int32_t i = 0; i < kp + l; ++i) {
    const int32_t x = c.keepSeq[i];
    if (i < b ? x != 3 : (x != 1 && x != 2)) return "code 3 not exactly the first betButtonPlays";
    if (i >= b && x == 2) two = true;
  }
  if (!two) return "no code 2 after the BET-button plays";
  if (c.dropJudgePlay[c.judgeCredit] == 0) return "drop judge play of J is 0";
  if (c.keepJudgePlay[c.judgeCredit] == 0) return "keep judge play of J is 0";
  for (int k = 0; k < engine::kCreditDisplays; ++k) {
    if (c.dropJudgePlay[k] < 0 || c.keepJudgePlay[k] < 0) return "negative judge play";
  }
  return nullptr;
}

// Runs and checks one input; returns the computation's time in seconds.
double RunOne(const Input& in, Stats& st) {
  engine::JudgeContext c;
  if (gGenerations) {
    report::FillJudgeContext(AllSections(in), report::PresetSelection{}, c);
  } else {
    c.method = engine::MethodSlomaga;
    c.addValue = in.a;
    c.subtractValues[0] = in.sC;
    c.subtractValues[1] = in.sT;
    c.judgeCredit = in.j;
    c.maxBetPlays = in.m;
  }
  const double t0 = Now();
  engine::Allocations allocations;
  int rc = gMode == engine::CandidateMode::kCount
               ? engine::ComputeJudge(c)
               : engine::BuildBetCycleWith(c, gMode, allocations);
  if (gGenerations && rc == 0 && !report::RenderReport(c)) rc = engine::kErrorNoMemory;
  const double t1 = Now();
  ++st.runs;
  const char* bad = rc == 0                              ? Check(c)
                    : rc == engine::kErrorVerifyMismatch ? "error -5 (the fast and the plain construction differ)"
                    : rc == engine::kErrorNoMemory       ? "error -3 (a limit tripped)"
                                                         : "error on a valid input";
  if (bad != nullptr) {
    ++st.failures;
    Report(in, bad);
  } else {
    auto track = [&](int32_t v, int32_t& best, Input& at) {
      if (v > best) { best = v; at = in; }
    };
    track(c.limitCycleLen, st.maxCycle, st.maxCycleAt);
    track(c.dropSeqPrefix, st.maxDropPrefix, st.maxDropPrefixAt);
    track(c.keepSeqPrefix, st.maxKeepPrefix, st.maxKeepPrefixAt);
    for (int k = 0; k < engine::kCreditDisplays; ++k) {
      track(c.dropJudgePlay[k], st.maxJudgePlay, st.maxJudgePlayAt);
      track(c.keepJudgePlay[k], st.maxJudgePlay, st.maxJudgePlayAt);
    }
  }
  engine::FreeResults(c);
  return t1 - t0;
}

// The time of what the slowest inputs are measured against: the computation of the
// defaults, or with --generations the whole generation of the dialog's defaults (its
// default sections), as BM_Generation/Default times it.
double RunReference() {
  if (!gGenerations) {
    Stats ignored;
    return RunOne(kDefault, ignored);
  }
  engine::JudgeContext c;
  report::FillJudgeContext(settings::Settings{}, report::PresetSelection{}, c);
  const double t0 = Now();
  if (engine::ComputeJudge(c) == 0) report::RenderReport(c);
  const double t1 = Now();
  engine::FreeResults(c);
  return t1 - t0;
}

void Merge(Stats& into, const Stats& from) {
  into.runs += from.runs;
  into.failures += from.failures;
  auto pick = [](int32_t v, const Input& at, int32_t& best, Input& bestAt) {
    if (v > best) { best = v; bestAt = at; }
  };
  pick(from.maxCycle, from.maxCycleAt, into.maxCycle, into.maxCycleAt);
  pick(from.maxDropPrefix, from.maxDropPrefixAt, into.maxDropPrefix, into.maxDropPrefixAt);
  pick(from.maxKeepPrefix, from.maxKeepPrefixAt, into.maxKeepPrefix, into.maxKeepPrefixAt);
  pick(from.maxJudgePlay, from.maxJudgePlayAt, into.maxJudgePlay, into.maxJudgePlayAt);
}

void PrintStats(const Stats& st) {
  auto show = [](const char* name, int32_t v, const Input& at) {
    std::printf("  %-16s %10d  at A %d sT %d sC %d J %d M %d\n", name, v, at.a, at.sT, at.sC,
                at.j, at.m);
  };
  std::printf("  runs %lld, violations %lld\n", static_cast<long long>(st.runs),
              static_cast<long long>(st.failures));
  show("longest cycle", st.maxCycle, st.maxCycleAt);
  show("drop prefix", st.maxDropPrefix, st.maxDropPrefixAt);
  show("keep prefix", st.maxKeepPrefix, st.maxKeepPrefixAt);
  show("judge play", st.maxJudgePlay, st.maxJudgePlayAt);
}

}  // namespace

int main(int argc, char** argv) {
  bool quick = false;
  int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  size_t top = 20;
  int32_t onlyAdd = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0) quick = true;
    else if (std::strcmp(argv[i], "--verify") == 0) gMode = engine::CandidateMode::kVerify;
    else if (std::strcmp(argv[i], "--generations") == 0) gGenerations = true;
    else if (std::strcmp(argv[i], "--add") == 0 && i + 1 < argc) onlyAdd = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) threads = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--top") == 0 && i + 1 < argc) top = std::strtoul(argv[++i], nullptr, 10);
    else {
      std::fprintf(stderr, "usage: reelbo_sweep [--quick] [--verify] [--generations] [--add A] [--threads N] [--top N]\n");
      return 2;
    }
  }
  if (threads < 1) threads = 1;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);

  // Phase 1: every valid triple at a few judge credits, both MAX-BET modes.
  const int32_t credits[] = {0, 30, 50};
  const int32_t engineModes[] = {-1, 11};
  const int32_t generationModes[] = {-1, 0, 11, 50};
  const int32_t* const modes = gGenerations ? generationModes : engineModes;
  const int modeCount = gGenerations ? 4 : 2;
  const int32_t step = quick ? 7 : 1;
  std::atomic<int32_t> nextA{1};
  std::vector<Stats> stats(threads);
  std::vector<std::vector<Timed>> slowest(threads);
  auto worker = [&](int w) {
    for (int32_t a; (a = nextA.fetch_add(1)) <= 999;) {
      if ((quick && a % step != 0) || (onlyAdd != 0 && a != onlyAdd)) continue;
      for (int32_t sC = a / 3 + 1; 3 * sC <= 2 * a; ++sC) {
        for (int32_t sT = sC + 1; 3 * sT <= 2 * a; ++sT) {
          double worst = 0;
          Input worstIn{};
          for (int32_t j : credits) {
            for (int mode = 0; mode < modeCount; ++mode) {
              const Input in{a, sT, sC, j, modes[mode]};
              const double s = RunOne(in, stats[w]);
              if (s > worst) { worst = s; worstIn = in; }
            }
          }
          // A single timing may include a preemption, and on a busy machine a thread
          // runs slower for seconds at a time, which over a run of minutes ranks the
          // inputs timed in the slow seconds first. So the slowest configuration is timed
          // twice more, beside as many runs of the defaults, and ranked by the fastest of
          // its runs over the fastest of those.
          double reference = 1e9;
          for (int rep = 0; rep < 3; ++rep) {
            reference = std::min(reference, RunReference());
            if (rep > 0) worst = std::min(worst, RunOne(worstIn, stats[w]));
          }
          auto& list = slowest[w];
          list.push_back({worstIn, worst, worst / reference});
          if (list.size() > 4 * top) {
            std::nth_element(list.begin(), list.begin() + top, list.end(),
                             [](const Timed& x, const Timed& y) { return x.ratio > y.ratio; });
            list.resize(top);
          }
        }
      }
    }
  };
  const double t0 = Now();
  {
    std::vector<std::thread> pool;
    for (int w = 0; w < threads; ++w) pool.emplace_back(worker, w);
    for (auto& t : pool) t.join();
  }
  Stats total;
  std::vector<Timed> ranked;
  for (int w = 0; w < threads; ++w) {
    Merge(total, stats[w]);
    ranked.insert(ranked.end(), slowest[w].begin(), slowest[w].end());
  }
  std::sort(ranked.begin(), ranked.end(), [](const Timed& x, const Timed& y) { return x.ratio > y.ratio; });
  if (ranked.size() > top) ranked.resize(top);
  // Timings rank the triples only as well as a busy machine lets them; the triples of the
  // longest cycle, prefixes and judge play are slow by their shape, so phase 2 takes them
  // as well.
  for (const Input& at : {total.maxCycleAt, total.maxDropPrefixAt, total.maxKeepPrefixAt, total.maxJudgePlayAt}) {
    const bool listed = std::any_of(ranked.begin(), ranked.end(), [&](const Timed& t) {
      return t.input.a == at.a && t.input.sT == at.sT && t.input.sC == at.sC;
    });
    if (!listed && at.a != 0) ranked.push_back({at, 0});
  }
  std::printf("phase 1: %.1f s\n",
              Now() - t0);
  PrintStats(total);

  // Phase 2: the slowest triples at every judge credit and every fixed MAX-BET count;
  // each input is timed as the best of a few runs, so that noise does not rank it.
  Stats deep;
  std::vector<Timed> deepRanked;
  for (const Timed& t : ranked) {
    for (int32_t j = 0; j <= 50; ++j) {
      for (int32_t m = -1; m <= 50; ++m) {
        const Input in{t.input.a, t.input.sT, t.input.sC, j, m};
        double best = 1e9;
        for (int rep = 0; rep < 3; ++rep) best = std::min(best, RunOne(in, deep));
        deepRanked.push_back({in, best});
      }
    }
  }
  std::sort(deepRanked.begin(), deepRanked.end(),
            [](const Timed& x, const Timed& y) { return x.seconds > y.seconds; });
  std::printf("phase 2 (slowest %zu triples, J 0..50, M -1..50):\n", ranked.size());
  PrintStats(deep);
  // The defaults at their fastest, for the multiple each slowest input is shown as.
  double reference = 1e9;
  for (int rep = 0; rep < 200; ++rep) reference = std::min(reference, RunReference());
  std::printf("slowest inputs (defaults %.1f us):\n", reference * 1e6);
  for (size_t i = 0; i < deepRanked.size() && i < top; ++i) {
    const Input& in = deepRanked[i].input;
    std::printf("  %8.1f us %5.1fx  A %d sT %d sC %d J %d M %d\n", deepRanked[i].seconds * 1e6,
                deepRanked[i].seconds / reference, in.a, in.sT, in.sC, in.j, in.m);
  }
  return total.failures + deep.failures == 0 ? 0 : 1;
}
