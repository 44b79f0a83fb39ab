// The sidebar's QML over its view models: the page buttons and their selection, the header's
// pills, and a long microphone name that stays on one line inside the header row.
#include "KitScene.h"
#include "platform/NotificationCenter.h"
#include "ui/main/SidebarMicIndicatorModel.h"
#include "ui/main/SidebarViewModel.h"

#include <gtest/gtest.h>

using namespace murvo;
using namespace murvo::test;

namespace {

// KitScene is a second base that brings the QML engine and the lookup helpers, so the tests call
// them without a prefix.
struct SidebarViewTest : ::testing::Test, KitScene {
    // The context properties have to be set before loading, because the snippet's onLoaded handler
    // hands them to the view. GoogleTest's fatal assertions need a function that returns void, so
    // the models come in from the caller and nothing is returned.
    void show(SidebarViewModel& sidebar, SidebarMicIndicatorModel& mic) {
        engine.rootContext()->setContextProperty(QStringLiteral("sidebarModel"), &sidebar);
        engine.rootContext()->setContextProperty(QStringLiteral("micModel"), &mic);
        ASSERT_TRUE(load(QStringLiteral(R"(
            Loader { width: 220; height: 600; source: "qrc:/Murvo/Main/qml/SidebarView.qml"
                     onLoaded: { item.width = width; item.sidebar = sidebarModel; item.mic = micModel } })")));
        // The settings button is the last of the six, so once it exists the column of buttons has
        // been built. The drain then handles what is still queued before a test measures anything.
        ASSERT_TRUE(spinUntil([this] { return item("tab_settings") != nullptr; }));
        drainEvents();
    }
    // Only the cache service is filled in. These tests never call appear(), so the capsule simply
    // shows the given device. The lambda copies both values and does not depend on the parameters
    // staying alive.
    static std::unique_ptr<SidebarMicIndicatorModel> mic(QString name, bool bluetooth) {
        SidebarMicIndicatorModel::Services services;
        services.cached = [=] { return SidebarMicIndicatorModel::Device{name, bluetooth}; };
        return std::make_unique<SidebarMicIndicatorModel>(std::move(services));
    }
    // Looks the item up on each call, so a wait loop sees the present colour instead of one stored
    // earlier.
    QColor fill(const char* tab) { return itemIn(item(tab), "buttonFill")->property("color").value<QColor>(); }

    // A fixture member, so it outlives the sidebar models that the tests create as locals.
    NotificationCenter center;
};

TEST_F(SidebarViewTest, ButtonsInOrderAndTheSelectedOneFilled) {
    SidebarViewModel sidebar({QStringLiteral("2.4.1"), std::nullopt}, center);
    auto micModel = mic(QStringLiteral("Built-in Microphone"), false);
    show(sidebar, *micModel);

    const char* order[] = {"tab_home", "tab_history", "tab_dictionary", "tab_modes", "tab_account", "tab_settings"};
    // Lies above any valid position, so a first button at y 0 passes the strict comparison as
    // well.
    double lastY = -1;
    for (const char* name : order) {
        SCOPED_TRACE(name);
        QQuickItem* button = item(name);
        ASSERT_NE(button, nullptr);
        EXPECT_GT(rectOf(button).y(), lastY);
        lastY = rectOf(button).y();
    }
    EXPECT_EQ(itemIn(item("tab_modes"), "buttonTitle")->property("text").toString(), QStringLiteral("模式"));
    // Selection is the primary colour at 8 percent, while an idle button is fully transparent.
    EXPECT_EQ(fill("tab_home"), ui.primaryAt(0.08));
    EXPECT_EQ(fill("tab_modes").alpha(), 0);
    // Hover tints an unselected button less than selection does, and never outdoes selection.
    item("tab_home")->setProperty("isHovered", true);
    // Hover is set as a property on both the selected and an unselected button, with no pointer
    // involved.
    item("tab_history")->setProperty("isHovered", true);
    // The colour may need some time to arrive. The wait's own result is not used, as the
    // comparison after it reports the actual colour on failure.
    spinUntil([&] { return fill("tab_history") == ui.primaryAt(0.06); }, std::chrono::seconds(2));
    EXPECT_EQ(fill("tab_history"), ui.primaryAt(0.06));
    EXPECT_EQ(fill("tab_home"), ui.primaryAt(0.08));
    item("tab_history")->setProperty("isHovered", false);

    // Emits the button's signal by name. The model must have switched when the call returns, and
    // only the colour is waited for.
    QMetaObject::invokeMethod(item("tab_modes"), "clicked");
    EXPECT_EQ(sidebar.selected(), SidebarTab::modes);
    spinUntil([&] { return fill("tab_modes") == ui.primaryAt(0.08); }, std::chrono::seconds(2));
    EXPECT_EQ(fill("tab_modes"), ui.primaryAt(0.08));
    // Selection also makes the title's weight medium, not just the fill darker.
    EXPECT_EQ(itemIn(item("tab_modes"), "buttonTitle")->property("font").value<QFont>().weight(), QFont::Medium);

    // A switch from elsewhere in the program shows in the buttons too.
    center.post(QString::fromLatin1(notifications::sidebarSwitchTab), QVariant::fromValue(SidebarTab::account));
    spinUntil([&] { return fill("tab_account") == ui.primaryAt(0.08); }, std::chrono::seconds(2));
    EXPECT_EQ(fill("tab_account"), ui.primaryAt(0.08));

    EXPECT_TRUE(item("versionPill")->isVisible());
    EXPECT_EQ(item("versionText")->property("text").toString(), QStringLiteral("v2.4.1"));
    // The model was built without a badge, so this pill must take no part in the header.
    EXPECT_FALSE(item("badgePill")->isVisible());
    EXPECT_EQ(item("micSymbol")->property("name").toString(), QStringLiteral("mic.fill"));
    screenshot(QStringLiteral("sidebar"));
}

TEST_F(SidebarViewTest, LongMicrophoneNameStaysOnOneLineBesideThePills) {
    // Version and badge are both present, which leaves the capsule the least room in a view 220
    // wide.
    SidebarViewModel sidebar({QStringLiteral("2.4.1"), SidebarBadge::beta}, center);
    auto micModel = mic(QStringLiteral("A Very Long Bluetooth Headset Name That Never Seems To End"), true);
    show(sidebar, *micModel);

    EXPECT_EQ(item("micSymbol")->property("name").toString(), QStringLiteral("wave.3.right"));
    QQuickItem* name = item("micName");
    EXPECT_EQ(name->property("lineCount").toInt(), 1);
    // One line alone would also hold for a short name. Being truncated shows that the text was
    // really too long and was cut instead of wrapped.
    EXPECT_TRUE(name->property("truncated").toBool());
    // The positions compared below mean something only while the badge is shown.
    ASSERT_TRUE(item("badgePill")->isVisible());
    EXPECT_EQ(itemIn(item("badgePill"), "badgeText")->property("text").toString(), QStringLiteral("BETA"));
    // The capsule ends before the version pill, which comes before the badge at the row's end.
    const QRectF capsule = rectOf(item("micCapsule"));
    const QRectF version = rectOf(item("versionPill"));
    const QRectF badge = rectOf(item("badgePill"));
    const QRectF row = rectOf(item("headerRow"));
    // Half a pixel of tolerance absorbs fractional layout positions.
    EXPECT_LE(capsule.right(), version.left() + 0.5);
    EXPECT_LT(version.right(), badge.left());
    // With the check after it, this ties both ends to the row, so the long name neither pushes the
    // badge out nor shifts the capsule.
    EXPECT_NEAR(badge.right(), row.right(), 0.5);
    EXPECT_NEAR(capsule.left(), row.left(), 0.5);
    screenshot(QStringLiteral("sidebar-long-mic"));
}

}  // namespace
