/*
 * Checks that the program path is the running test program unless the calling thread has
 * overridden it. An empty path withdraws the override, and both tests end that way, because it
 * would otherwise still hold for later tests on the same thread.
 */
#include "platform/program_path.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(ProgramFilePath, IsThisTestProgramUnlessOverridden) {
  std::filesystem::path self = platform::ProgramFilePath();
  ASSERT_FALSE(self.empty());
  EXPECT_TRUE(self.is_absolute());
  EXPECT_EQ(self.stem(), "platform_tests");  // "platform_tests.exe" on Windows
  platform::OverrideProgramFilePath("/some/where/reelbo.exe");
  EXPECT_EQ(platform::ProgramFilePath(), std::filesystem::path("/some/where/reelbo.exe"));
  platform::OverrideProgramFilePath({});
  EXPECT_EQ(platform::ProgramFilePath(), self);
}

TEST(ProgramFilePath, AnOverrideHoldsForItsThreadOnly) {
  const std::filesystem::path self = platform::ProgramFilePath();
  platform::OverrideProgramFilePath("/some/where/reelbo.exe");
  std::filesystem::path seenElsewhere;
  // The join makes seenElsewhere complete before it is compared.
  std::thread([&] { seenElsewhere = platform::ProgramFilePath(); }).join();
  EXPECT_EQ(seenElsewhere, self);
  EXPECT_EQ(platform::ProgramFilePath(), std::filesystem::path("/some/where/reelbo.exe"));
  platform::OverrideProgramFilePath({});
}

}  // namespace
