#include "platform/KeyboardLayout.h"

#include <gtest/gtest.h>

using namespace murvo;

namespace {

// The test desktop's X server runs the default US layout.
TEST(KeyboardLayoutX11, LabelsComeFromTheActiveLayout) {
    const KeyboardLayout& layout = KeyboardLayout::current();
    EXPECT_EQ(layout.label(keyCode(0)), QStringLiteral("A"));
    EXPECT_EQ(layout.label(keyCode(41)), QStringLiteral(";"));
    EXPECT_EQ(layout.label(keyCode(10)), QStringLiteral("<"));  // the ISO key beside left Shift
    EXPECT_FALSE(layout.label(keycodes::returnKey).has_value());
    EXPECT_FALSE(layout.label(keycodes::fn).has_value());
}

}  // namespace
