// The points of long lines: which plays are kept when a line is thinned out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "chart/slomaga_chart.h"
#include "report/generate.h"

namespace {

// Gives -1, 0 or 1, so a balance of exactly 0 counts as a side of its own and a step onto or off 0
// is a crossing.
int Sign(int64_t v) { return (v > 0) - (v < 0); }

// The first prefix entries of codes are read once, then the next cycle entries repeat without end.
// The struct only borrows codes, and cycle must be above 0 because it is used as a divisor.
struct Sequence {
  const int32_t* codes;
  int64_t prefix, cycle, base;
};

// A × (codes of plays 1..n + base) − 3 × s × n for n = 0..plays, the sequence read endlessly.
std::vector<int64_t> Balances(const Sequence& q, int64_t a, int64_t s, int64_t plays) {
  // Entry 0 is the balance before any play, so the result has plays + 1 entries and b[n] belongs
  // to play n.
  std::vector<int64_t> b{a * q.base};
  int64_t codes = 0;
  for (int64_t n = 1; n <= plays; ++n) {
    // With prefix 0 and cycle 2, plays 1, 2, 3 read indices 0, 1, 0.
    codes += q.codes[n - 1 < q.prefix ? n - 1 : q.prefix + (n - 1 - q.prefix) % q.cycle];
    b.push_back(a * (codes + q.base) - 3 * s * n);
  }
  return b;
}

// Compares a drawn line with the full list b of its balances; judgePlay 0 means there is none. A
// failed ASSERT leaves only this helper, so the calling test goes on.
void CheckLine(const std::vector<chart::Point>& points, const std::vector<int64_t>& b,
               int64_t judgePlay) {
  const int64_t plays = static_cast<int64_t>(b.size()) - 1;
  ASSERT_FALSE(points.empty());
  EXPECT_EQ(points.front().play, 0);
  EXPECT_EQ(points.back().play, plays);
  std::set<int64_t> kept;
  // Rounded up, so the buckets together span all plays. It is also the widest gap allowed between
  // two neighbouring points of a thinned line.
  const int64_t width = (plays + chart::kBuckets - 1) / chart::kBuckets;
  for (size_t i = 0; i < points.size(); ++i) {
    ASSERT_EQ(points[i].balance, b[points[i].play]) << "play " << points[i].play;
    if (i > 0) {
      ASSERT_LT(points[i - 1].play, points[i].play);
      if (plays > chart::kPlainPlays) {
        ASSERT_LE(points[i].play - points[i - 1].play, width);
      }
    }
    kept.insert(points[i].play);
  }
  if (plays <= chart::kPlainPlays) {
    // As plays rise strictly from 0 to the last one, an equal count means that no play is missing.
    EXPECT_EQ(points.size(), b.size());  // every play
    return;
  }
  int64_t crossings = 0;
  for (int64_t n = 1; n <= plays; ++n) {
    if (Sign(b[n]) != Sign(b[n - 1])) {
      ++crossings;
      ASSERT_TRUE(kept.count(n - 1) && kept.count(n)) << "crossing at play " << n;
    }
  }
  if (judgePlay > 0) {
    EXPECT_TRUE(kept.count(judgePlay - 1) && kept.count(judgePlay));
  }
  // An upper limit only, since one play can be a crossing and an extreme at once.
  EXPECT_LE(points.size(), static_cast<size_t>(4 * chart::kBuckets + 2 * crossings + 2));
  // The extremes of the line are drawn.
  const int64_t low = *std::min_element(b.begin(), b.end()), high = *std::max_element(b.begin(), b.end());
  EXPECT_TRUE(std::any_of(points.begin(), points.end(), [&](const chart::Point& p) { return p.balance == low; }));
  EXPECT_TRUE(std::any_of(points.begin(), points.end(), [&](const chart::Point& p) { return p.balance == high; }));
}

TEST(Thinning, KeepsEveryCrossingEvenWhenThatIsEveryPlay) {
  // A 100, s 50: code 1 moves the balance by -50, code 2 by +50, so "1 2" puts it below 0
  // and back onto 0 on every play; target s 40 stays below (a line that never crosses).
  const int32_t codes[] = {1, 2, 0};
  const Sequence q{codes, 0, 2, 0};
  // The longest line drawn in full, the shortest one that is thinned, and a fixed longer length.
  for (int64_t plays : {chart::kPlainPlays, chart::kPlainPlays + 1, int64_t{9000}}) {
    SCOPED_TRACE(plays);
    const chart::Lines lines = chart::WalkLines(codes, 0, 2, 0, 100, 50, 40, plays, 0);
    CheckLine(lines.target, Balances(q, 100, 50, plays), 0);
    CheckLine(lines.compared, Balances(q, 100, 40, plays), 0);
    if (plays > chart::kPlainPlays) {
      EXPECT_EQ(lines.target.size(), static_cast<size_t>(plays) + 1);  // all crossings
      // With s 40 the balances run 0, -20, 60, 40, 120 and gain 60 every two plays, so they soon
      // stay above 0 and crossings no longer force points to be kept.
      EXPECT_LE(lines.compared.size(), static_cast<size_t>(4 * chart::kBuckets + 1));
    }
  }
}

TEST(Thinning, EngineSequencesOfTheLatestJudgePlays) {
  struct Case {
    int32_t a, sT, sC, j, m;
  };
  for (const Case& c : {Case{998, 665, 664, 0, 11}, Case{999, 666, 665, 0, 11}, Case{983, 655, 654, 2, 17},
                        Case{970, 479, 478, 0, -1}, Case{256, 100, 97, 30, -1}}) {
    SCOPED_TRACE(testing::Message() << "A " << c.a << " sT " << c.sT << " sC " << c.sC << " J " << c.j);
    const settings::Settings s{.uCR = c.j, .bFixedMB = c.m >= 0, .uMaxBet = c.m, .uAdd = c.a,
                               .uHigh = c.sT, .uLow = c.sC};
    engine::JudgeContext ctx;
    ASSERT_TRUE(report::FillJudgeContext(s, {}, ctx));
    ASSERT_EQ(engine::ComputeJudge(ctx), 0);
    // The start is J - 50 credits: for A 256 and J 30 the first balance is 256 × -20 = -5120. The
    // codes still belong to ctx, so they are used only before FreeResults.
    const Sequence keep{ctx.keepSeq.get(), ctx.keepSeqPrefix, ctx.limitCycleLen, c.j - 50};
    const int64_t judge = ctx.keepJudgePlay[c.j];
    // One line ends just after the judge play, the other runs far past it.
    for (int64_t plays : {judge + 10, 3 * judge + 5000}) {
      const chart::Lines lines = chart::WalkLines(keep.codes, ctx.keepSeqPrefix, ctx.limitCycleLen,
                                                  keep.base, c.a, c.sT, c.sC, plays, judge);
      const std::vector<int64_t> bt = Balances(keep, c.a, c.sT, plays), bc = Balances(keep, c.a, c.sC, plays);
      CheckLine(lines.target, bt, judge);
      CheckLine(lines.compared, bc, judge);
      EXPECT_EQ(lines.judgeTarget, bt[judge]);
      EXPECT_EQ(lines.judgeCompared, bc[judge]);
      // The range spans both lines and is taken over every play, not just the points kept.
      EXPECT_EQ(lines.low, std::min(*std::min_element(bt.begin(), bt.end()), *std::min_element(bc.begin(), bc.end())));
      EXPECT_EQ(lines.high, std::max(*std::max_element(bt.begin(), bt.end()), *std::max_element(bc.begin(), bc.end())));
    }
    engine::FreeResults(ctx);
  }
}

}  // namespace
