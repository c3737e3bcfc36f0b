// Reports generated at the same time from two threads: each generation owns its
// context and its accumulator, so neither sees the other's text.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "report/generate.h"
#include "support/golden.h"

namespace {

struct Job {
  settings::Settings settings;
  std::string expected;
  // What the thread saw.
  int mismatches = 0;
  int firstCode = 0;
  std::string firstText;
};

std::string Generate(const settings::Settings& s, int& code) {
  report::Generation made = report::GenerateReport(s, {});
  code = made.code;
  return made.text ? std::string(made.text.get()) : std::string();
}

// Generates the job's report again and again, once both threads have started, so
// that the two threads' renderings overlap; keeps the first wrong result.
void Repeat(Job& job, std::atomic<int>& started, int rounds) {
  started.fetch_add(1);
  while (started.load() < 2) std::this_thread::yield();
  for (int round = 0; round < rounds; ++round) {
    int code = 0;
    std::string text = Generate(job.settings, code);
    if (code == 0 && text == job.expected) continue;
    if (job.mismatches++ == 0) {
      job.firstCode = code;
      job.firstText = std::move(text);
    }
  }
}

TEST(ConcurrentRendering, TwoDifferentReportsAtOnceEachKeepTheirBytes) {
  Job slogai;
  slogai.settings.bSlogai = 1;
  slogai.settings.bScope = 0;  // every payout listed: the longest text of the defaults
  slogai.expected = testsupport::ReadTestData("golden/slogai_256_100_97_e0_r0.txt");
  Job slomaga;
  slomaga.settings.bResetOO = 0;
  slomaga.settings.bResetSS = 1;
  slomaga.settings.bMorning = 1;
  slomaga.expected = testsupport::ReadTestData("golden/slomaga_256_100_97_all_sections.txt");

  // One at a time first, so a wrong expectation shows as itself.
  for (const Job* job : {&slogai, &slomaga}) {
    int code = 0;
    EXPECT_SAME_TEXT(Generate(job->settings, code), job->expected);
    EXPECT_EQ(code, 0);
  }

  constexpr int kRounds = 1000;
  std::atomic<int> started{0};
  std::thread first(Repeat, std::ref(slogai), std::ref(started), kRounds);
  std::thread second(Repeat, std::ref(slomaga), std::ref(started), kRounds);
  first.join();
  second.join();

  for (const Job* job : {&slogai, &slomaga}) {
    EXPECT_EQ(job->mismatches, 0);
    if (job->mismatches == 0) continue;
    EXPECT_EQ(job->firstCode, 0);
    EXPECT_SAME_TEXT(job->firstText, job->expected);
  }
}

}  // namespace
