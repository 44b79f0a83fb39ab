#include "pipeline/PolishPrompts.h"
#include <gtest/gtest.h>
TEST(PolishPrompts, Smoke) { EXPECT_EQ(murvo::PolishPrompts::rulesPrompt("zh-TW").toUtf8().size(), 5600); }
