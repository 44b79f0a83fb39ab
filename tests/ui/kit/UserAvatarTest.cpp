// The round picture: its initial, which addresses count, and the view's fallback to the tinted
// disc while there is no picture.
#include "KitScene.h"
#include "ui/kit/UserAvatar.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace murvo;
using namespace murvo::test;

namespace {

// The initial is the first character as a reader sees it, not the first code unit, and
// upper-casing comes after the cut. So it can be longer than one letter: "ß" becomes "SS", and an
// emoji keeps its skin tone. An empty name gives an empty initial.
TEST(UserAvatarRulesTest, InitialIsTheFirstWholeCharacterUpperCased) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("王小明"), QStringLiteral("王")},
        {QStringLiteral("émile"), QStringLiteral("É")},
        {QStringLiteral("ßeta"), QStringLiteral("SS")},
        {QStringLiteral("anna"), QStringLiteral("A")},
        {QString(), QString()},
        {QStringLiteral(" x"), QStringLiteral(" ")},                  // not trimmed
        {QStringLiteral("👍🏽 ok"), QStringLiteral("👍🏽")},              // emoji with its skin tone
        {QStringLiteral("e\u0301va"), QStringLiteral("E\u0301")},     // letter with a combining accent
    };
    for (const auto& [name, initial] : cases) EXPECT_EQ(UserAvatar::initial(name), initial) << name.toStdString();
    // The font is 0.42 of the disc's size: 32 × 0.42 = 13.44.
    EXPECT_DOUBLE_EQ(UserAvatar::initialFontSize(32), 13.44);
}

// A refused address comes back as an empty URL, which is how the view knows to keep the disc. A
// relative name, a host with a space in it and a scheme with no host are all refused.
TEST(UserAvatarRulesTest, OnlyAbsoluteAddressesArePictures) {
    const std::pair<std::optional<QString>, bool> cases[] = {
        {std::nullopt, false},
        {QString(), false},
        {QStringLiteral("   "), false},
        {QStringLiteral("picture.png"), false},
        {QStringLiteral("https://exa mple.com/a.png"), false},
        {QStringLiteral("https://"), false},
        {QStringLiteral("https://example.com/a.png"), true},
        {QStringLiteral("file:///tmp/a.png"), true},
    };
    // Only whether a URL came back is compared, not its text.
    for (const auto& [address, usable] : cases)
        EXPECT_EQ(!UserAvatar::pictureUrl(address).isEmpty(), usable) << address.value_or(QStringLiteral("<none>")).toStdString();
}

// Each test gets its own window, QML engine and temporary folder, since the scene is a base of the
// fixture.
struct UserAvatarViewTest : ::testing::Test, KitScene {};

// Four avatars share one scene: one whose picture loads, and three that must fall back for
// different reasons, namely no such file, a file that is no picture, and no address.
TEST_F(UserAvatarViewTest, PictureWhenItLoadsInitialOtherwise) {
    // A wide picture: it fills the circle, cropped at the sides.
    QImage wide(80, 40, QImage::Format_RGB32);
    // A QImage made from a size starts with undefined pixels, so it is filled before it is saved.
    wide.fill(Qt::darkGreen);
    const QString path = folder.path(QStringLiteral("wide.png"));
    ASSERT_TRUE(wide.save(path));
    const QString good = QUrl::fromLocalFile(path).toString();
    const QString missing = QUrl::fromLocalFile(folder.path(QStringLiteral("missing.png"))).toString();
    // This is the scene's own defaults file. The value set below gives it something to hold, so
    // this case is about content that is no image rather than an absent file.
    const QString notImage = QUrl::fromLocalFile(folder.path(QStringLiteral("defaults.json"))).toString();
    defaults.setValue(QStringLiteral("x"), 1);
    defaults.synchronize();

    // The three addresses go in with one arg() call, which replaces in a single pass, so a percent
    // sign inside an address is not taken for a placeholder.
    ASSERT_TRUE(load(QStringLiteral(R"(
        Row { spacing: 8
            UserAvatar { objectName: "good"; name: "anna"; imageURL: "%1"; size: 64 }
            UserAvatar { objectName: "missing"; name: "ßeta"; imageURL: "%2"; size: 64 }
            UserAvatar { objectName: "notImage"; name: "王"; imageURL: "%3"; size: 32 }
            UserAvatar { objectName: "none"; name: ""; size: 32 } })")
                         .arg(good, missing, notImage)));
    auto* goodAvatar = item("good");
    // The picture may become ready only after load() has returned, so its flag is polled for up to
    // five seconds.
    ASSERT_TRUE(spinUntil([&] { return itemIn(goodAvatar, "avatarPicture")->property("ready").toBool(); },
                          std::chrono::seconds(5)));
    EXPECT_FALSE(itemIn(goodAvatar, "avatarDisc")->isVisible());
    // The width is the avatar's size, not the 80 pixels of the image.
    EXPECT_EQ(itemIn(goodAvatar, "avatarPicture")->width(), 64);

    // Lets queued events run before the fallbacks are read.
    drainEvents();
    for (const char* name : {"missing", "notImage", "none"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(itemIn(item(name), "avatarDisc")->isVisible());
        EXPECT_FALSE(itemIn(item(name), "avatarPicture")->property("ready").toBool());
    }
    EXPECT_EQ(itemIn(item("missing"), "avatarInitial")->property("text").toString(), QStringLiteral("SS"));
    // 64 × 0.42 = 26.88, which becomes 27 as a whole pixel size.
    EXPECT_EQ(itemIn(item("missing"), "avatarInitial")->property("font").value<QFont>().pixelSize(), 27);
    // With no name the disc still shows, only without a letter.
    EXPECT_EQ(itemIn(item("none"), "avatarInitial")->property("text").toString(), QString());
    screenshot(QStringLiteral("avatars"));
}

}  // namespace
