#include <gtest/gtest.h>

#include "engine/judge.h"

namespace {

TEST(ErrorMessageTest, PlaceholderBuilds) { EXPECT_NE(engine::ErrorMessage(-1), nullptr); }

}  // namespace
