#include "platform/program_path.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramFilePath, IsThisTestProgramUnlessOverridden) {
  std::filesystem::path self = platform::ProgramFilePath();
  ASSERT_FALSE(self.empty());
  EXPECT_TRUE(self.is_absolute());
  EXPECT_EQ(self.filename(), "platform_tests");
  platform::OverrideProgramFilePath("/some/where/reelbo.exe");
  EXPECT_EQ(platform::ProgramFilePath(), std::filesystem::path("/some/where/reelbo.exe"));
  platform::OverrideProgramFilePath({});
  EXPECT_EQ(platform::ProgramFilePath(), self);
}

}  // namespace
