// The hotkey demonstration's decisions by phase, and the copy button.
#include "platform/fake/FakePasteboard.h"
#include "ui/demo/HotkeyDemoModel.h"

#include <gtest/gtest.h>

using namespace murvo;

namespace {

// Drives HotkeyDemoModel through its setters and reads back the values a view would show. The
// phase decides the key's look, the hint and the capsule; the result also needs a text, and copy()
// goes to the pasteboard handed to the constructor. A fake pasteboard stands in for the clipboard,
// so the tests can read its contents and count the writes.
TEST(HotkeyDemoModelTest, LooksByPhase) {
    struct Case {
        const char* phase;
        QString keyText, keyColor, face, border;
        double borderWidth;
        bool dashed, shadow;
        double press, opacity, halo;
        QString hint;
        bool strong, settings, capsule;
    };
    // A waiting hint is one space, not an empty string, and the comparison is exact. Only the
    // detected row has the key pressed in, by 3, and its shadow is gone at the same time.
    const Case cases[] = {
        {"needsPermission", QStringLiteral("Right Ctrl"), "onboardingInk", "onboardingNeutralFill", "onboardingHairline", 1, false, true, 0, 0.4, 0,
         QStringLiteral("開啟權限後，在這裡試按。"), false, true, false},
        {"waiting", QStringLiteral("Right Ctrl"), "onboardingInk", "onboardingNeutralFill", "accentBlue", 1.5, false, true, 0, 1, 1,
         QStringLiteral(" "), false, false, false},
        {"detected", QStringLiteral("Right Ctrl"), "onboardingGreen", "onboardingGreenWash", "onboardingGreen", 1, false, false, 3, 1, 0,
         QStringLiteral("已收到按鍵"), true, false, true},
        {"recordingShortcut", QStringLiteral("？"), "onboardingGrayInk", "clear", "onboardingGrayInk", 1.5, true, false, 0, 1, 0,
         QStringLiteral("按下新的快捷鍵，這裡會跟著變。"), false, false, false},
    };
    // No pasteboard is needed here because the table never calls copy().
    HotkeyDemoModel model;
    // Set once for the whole table: three phases show this name, while recordingShortcut shows ？
    // although the name is still set.
    model.setShortcutName(QStringLiteral("Right Ctrl"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        // All rows share one model, so each phase must replace everything the row before it set; a
        // value left over from an earlier phase fails here.
        model.setPhaseName(QString::fromLatin1(c.phase));
        EXPECT_EQ(model.phaseName(), QLatin1String(c.phase));
        EXPECT_EQ(model.keyText(), c.keyText);
        EXPECT_EQ(model.keyTextColor(), c.keyColor);
        EXPECT_EQ(model.keyFace(), c.face);
        EXPECT_EQ(model.borderColor(), c.border);
        EXPECT_EQ(model.borderWidth(), c.borderWidth);
        EXPECT_EQ(model.borderDashed(), c.dashed);
        EXPECT_EQ(model.keyShadow(), c.shadow);
        EXPECT_EQ(model.keyPress(), c.press);
        EXPECT_EQ(model.keyOpacity(), c.opacity);
        EXPECT_EQ(model.haloOpacity(), c.halo);
        EXPECT_EQ(model.hintText(), c.hint);
        EXPECT_EQ(model.hintStrong(), c.strong);
        EXPECT_EQ(model.showsSettings(), c.settings);
        EXPECT_EQ(model.capsuleShown(), c.capsule);
    }
    // The loop ends in recordingShortcut, so this shows that an unknown name moves the model to
    // NeedsPermission and does not leave the phase as it was.
    model.setPhaseName(QStringLiteral("nonsense"));
    EXPECT_EQ(model.phase(), HotkeyDemoModel::Phase::NeedsPermission);
}

TEST(HotkeyDemoModelTest, ResultAndCopyButtonOnlyWhenDetectedWithText) {
    FakePasteboard pasteboard;
    HotkeyDemoModel model(&pasteboard);
    model.setPhase(HotkeyDemoModel::Phase::Detected);
    // Being detected is not enough while no result text has been set.
    EXPECT_FALSE(model.showsResult());
    model.setResultText(QStringLiteral("幫我做一個作品集首頁"));
    EXPECT_TRUE(model.showsResult());
    // The text stays set, so the phase alone hides the result here.
    model.setPhase(HotkeyDemoModel::Phase::Waiting);
    EXPECT_FALSE(model.showsResult());
}

TEST(HotkeyDemoModelTest, CopyReplacesTheClipboardExceptInAPreview) {
    FakePasteboard pasteboard;
    // Gives copy() something to replace; without it the read below could not show that the old
    // text is gone.
    pasteboard.userCopies(QStringLiteral("old"));
    HotkeyDemoModel model(&pasteboard);
    model.setPhase(HotkeyDemoModel::Phase::Detected);
    model.setResultText(QStringLiteral("練習的句子"));
    model.copy();
    EXPECT_TRUE(model.copied());
    EXPECT_EQ(QString::fromUtf8(pasteboard.targetReads()), QStringLiteral("練習的句子"));
    // Pins the exact number of entries, so a copy that leaves one more or one fewer fails even if
    // the text reads back right.
    EXPECT_EQ(pasteboard.contents().entries.size(), 2u);
    // Stays copied when the text changes.
    model.setResultText(QStringLiteral("另一句"));
    EXPECT_TRUE(model.copied());

    // A second pasteboard keeps the write made above out of the count checked below.
    FakePasteboard untouched;
    untouched.userCopies(QStringLiteral("keep"));
    HotkeyDemoModel preview(&untouched);
    preview.setPreview(true);
    preview.setResultText(QStringLiteral("x"));
    preview.copy();
    EXPECT_TRUE(preview.copied());
    // The count is 0 although userCopies() has put "keep" there, so it covers the model's writes
    // and not the user's. copied() is still true, so in a preview that flag does not mean anything
    // reached the clipboard.
    EXPECT_EQ(untouched.writes, 0);
    EXPECT_EQ(QString::fromUtf8(untouched.targetReads()), QStringLiteral("keep"));
}

}  // namespace
