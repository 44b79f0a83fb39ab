/*
 * Checks how stored hotkey JSON turns into display text: shortcuts written by toJson() read as key
 * labels, and unusable input gives no text.
 */
#include "app/ProgramKeyboard.h"

#include "input/KeyShortcut.h"

#include <gtest/gtest.h>

namespace murvo {
namespace {

// The settings snapshot's "hotkey" entry: the stored shortcut's key labels.
TEST(ProgramKeyboardTest, StoredShortcutsReadAsTheirKeyLabels) {
    // The last entry is valid JSON but an array, so parsing alone is not enough to get a label.
    const std::vector<std::pair<QByteArray, std::optional<QString>>> cases{
        {KeyShortcut::recordingDefault().toJson(), QStringLiteral("Right Ctrl")},
        {KeyShortcut{keyCode(2), modifiers::command | modifiers::shift, {}}.toJson(), QStringLiteral("Ctrl+Shift+D")},
        {QByteArray("not json"), std::nullopt},
        {QByteArray("[1, 2]"), std::nullopt},
    };
    for (const auto& [stored, text] : cases) {
        EXPECT_EQ(ProgramKeyboard::shortcutDisplayText(stored), text) << stored.toStdString();
    }
}

}  // namespace
}  // namespace murvo
