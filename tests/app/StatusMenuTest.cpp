/*
 * Tests the tray menu at three levels. buildStatusMenu turns a StatusMenuInput into a list of
 * items, which describe() flattens to text so that whole menus can be compared.
 * StatusItemController then puts such items into a real QMenu, rebuilds them on aboutToShow and
 * passes commands to fakes that write to one shared call log. The last tests render the icon and
 * inspect its pixels.
 */
#include "app/MenuBarViewModel.h"
#include "app/PermissionManager.h"
#include "app/StatusItemController.h"
#include "app/StatusMenuModel.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakePermissionProbe.h"

#include "TestSupport.h"
#include "support/ShellFakes.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

namespace murvo {
namespace {

// One line per item: "-" for a separator, "i11 text" for information, "[x] title (command)"
// for an enabled action, "[ ] title" for a disabled one.
QStringList describe(const std::vector<StatusMenuItem>& items) {
    // Indexed by the numeric value of StatusMenuItem::Command, so the entries must stay in the
    // enum's order. A new command needs an entry here, or the lookup reads the wrong name or past
    // the end. The first, empty entry belongs to None.
    static const char* const commands[] = {"",       "resolveSecureInput", "startSilentInput", "openMainWindow",
                                           "install", "checkForUpdates",    "quit"};
    QStringList lines;
    for (const StatusMenuItem& item : items) {
        switch (item.kind) {
        case StatusMenuItem::Kind::Separator:
            lines << "-";
            break;
        case StatusMenuItem::Kind::Info:
            lines << QStringLiteral("i%1 %2").arg(item.fontSize).arg(item.title);
            break;
        case StatusMenuItem::Kind::Action: {
            QString line = (item.enabled ? "[x] " : "[ ] ") + item.title;
            // The command is printed whenever there is one, even on a disabled item. An expected
            // "[ ]" line without parentheses therefore also states that the item carries no
            // command.
            if (item.command != StatusMenuItem::Command::None) line += QStringLiteral(" (%1)").arg(commands[int(item.command)]);
            lines << line;
            break;
        }
        }
    }
    return lines;
}

const UpdateMenuEntry kCheck{"檢查更新…", UpdateMenuEntry::Action::CheckForUpdates, false};

TEST(StatusMenuModelTest, MenuForEachState) {
    struct Case {
        const char* name;
        StatusMenuInput input;
        QStringList expected;
    };
    // The closing lines shared by the cases whose update entry is the ordinary check. The pinned
    // and the running check change these lines, so those two cases spell out the full menu.
    const QStringList tail{"[x] 靜音輸入  Alt+Shift+Space (startSilentInput)", "-", "[x] 打開 Murvo Voice (openMainWindow)",
                           "[x] 檢查更新… (checkForUpdates)", "-", "[x] 結束 Murvo Voice (quit)"};
    // An idle-looking menu apart from the given state. Each case below changes one aspect of it,
    // so a failing case points at that aspect.
    const auto base = [](PipelineState state) {
        StatusMenuInput input;
        input.version = "0.1.0";
        input.pipelineState = std::move(state);
        input.updateEntry = kCheck;
        input.silentInputShortcut = "Alt+Shift+Space";
        return input;
    };
    auto recording = base({PipelineState::Kind::Recording, {}, {}});
    auto typing = base({PipelineState::Kind::Typing, {}, {}});
    auto processing = base({PipelineState::Kind::Processing, {}, {}});
    auto failed = base(PipelineState::error("網路中斷"));
    auto prompt = base(PipelineState::prompt("需要更新"));
    auto beta = base(PipelineState::idle());
    beta.betaBuild = true;
    // With the version empty the menu must show "v?", followed by the beta mark.
    beta.version.clear();

    auto pinned = base(PipelineState::idle());
    // The last field moves the entry to the top with its own separator. It then no longer appears
    // beside the item that opens the main window, so the expected menu has ten lines, one more
    // than the idle menu.
    pinned.updateEntry = {"↻ 重新啟動更新到 v2.0", UpdateMenuEntry::Action::InstallUpdateNow, true};
    auto checking = base(PipelineState::idle());
    // Stays in its usual place, but greyed out and without a command.
    checking.updateEntry = {"正在檢查更新…", UpdateMenuEntry::Action::Disabled, false};

    auto blockedKnown = base(PipelineState::idle());
    // Only a known app with a process id gives an enabled item, since resolving the hold needs a
    // process to activate. The next variant drops the id, and the title loses its call to act as
    // well.
    blockedKnown.secureInput = SecureInputBlock{"Vault", 4242, SecureInputBlock::Culprit::KnownApp, {}};
    auto blockedNoPid = base(PipelineState::idle());
    blockedNoPid.secureInput = SecureInputBlock{"Vault", {}, SecureInputBlock::Culprit::KnownApp, {}};
    auto blockedCandidate = base(PipelineState::idle());
    // For an unknown culprit the name "?" must not reach the title. The candidate is named if
    // there is one; otherwise the text speaks of a background app in general.
    blockedCandidate.secureInput = SecureInputBlock{"?", {}, SecureInputBlock::Culprit::Unknown, QString("Notes")};
    auto blockedUnknown = base(PipelineState::idle());
    blockedUnknown.secureInput = SecureInputBlock{"?", {}, SecureInputBlock::Culprit::Unknown, {}};

    const Case cases[] = {
        {"idle", base(PipelineState::idle()), QStringList{"i11 就緒", "i10 v0.1.0", "-"} + tail},
        {"recording", recording, QStringList{"i11 錄音中⋯", "i10 v0.1.0", "-"} + tail},
        {"typing", typing, QStringList{"i11 輸入中⋯", "i10 v0.1.0", "-"} + tail},
        {"processing", processing, QStringList{"i11 處理中⋯", "i10 v0.1.0", "-"} + tail},
        {"error", failed, QStringList{"i11 錯誤：網路中斷", "i10 v0.1.0", "-"} + tail},
        {"prompt", prompt, QStringList{"i11 需要更新", "i10 v0.1.0", "-"} + tail},
        {"beta without version", beta, QStringList{"i11 就緒", "i10 v? BETA", "-"} + tail},
        {"update pinned to the top", pinned,
         {"[x] ↻ 重新啟動更新到 v2.0 (install)", "-", "i11 就緒", "i10 v0.1.0", "-", "[x] 靜音輸入  Alt+Shift+Space (startSilentInput)",
          "-", "[x] 打開 Murvo Voice (openMainWindow)", "-", "[x] 結束 Murvo Voice (quit)"}},
        {"update check running", checking,
         {"i11 就緒", "i10 v0.1.0", "-", "[x] 靜音輸入  Alt+Shift+Space (startSilentInput)", "-",
          "[x] 打開 Murvo Voice (openMainWindow)", "[ ] 正在檢查更新…", "-", "[x] 結束 Murvo Voice (quit)"}},
        {"secure input, holder known", blockedKnown,
         QStringList{"i11 就緒", "i10 v0.1.0", "-", "[x] ⚠️ 快捷鍵暫時失效：Vault，前往處理 (resolveSecureInput)", "-"} + tail},
        {"secure input, no process id", blockedNoPid,
         QStringList{"i11 就緒", "i10 v0.1.0", "-", "[ ] ⚠️ 快捷鍵暫時失效：Vault", "-"} + tail},
        {"secure input, a candidate", blockedCandidate,
         QStringList{"i11 就緒", "i10 v0.1.0", "-", "[ ] ⚠️ 快捷鍵暫時失效：「Notes」占用安全輸入，先結束它再試", "-"} + tail},
        {"secure input, nobody known", blockedUnknown,
         QStringList{"i11 就緒", "i10 v0.1.0", "-",
                     "[ ] ⚠️ 快捷鍵暫時失效：背景 App 占用安全輸入，先結束瀏覽器再試", "-"} +
             tail},
    };
    for (const Case& c : cases) EXPECT_EQ(describe(buildStatusMenu(c.input)), c.expected) << c.name;
}

TEST(StatusMenuModelTest, TitlesFollowTheInterfaceLanguage) {
    // The shared interface language follows the registered "speechLanguage" (never stored).
    UserDefaults& standard = UserDefaults::standard();
    // A stored value would take precedence over the registered one, and the language switch below
    // would have no effect.
    ASSERT_FALSE(standard.hasStoredValue("speechLanguage"));
    standard.registerDefaults({{"speechLanguage", "en"}});
    StatusMenuInput input;
    input.version = "1.0";
    input.updateEntry = {"Check for Updates…", UpdateMenuEntry::Action::CheckForUpdates, false};
    input.silentInputShortcut = "Alt+Shift+Space";
    const QStringList english = describe(buildStatusMenu(input));
    // UserDefaults::standard() is shared by the whole process. The language is put back as soon as
    // the menu has been built, because other tests here expect Chinese titles.
    standard.registerDefaults({{"speechLanguage", "zh-TW"}});
    EXPECT_EQ(english, (QStringList{"i11 Ready", "i10 v1.0", "-", "[x] Silent Input  Alt+Shift+Space (startSilentInput)", "-",
                                    "[x] Open Murvo Voice (openMainWindow)", "[x] Check for Updates… (checkForUpdates)",
                                    "-", "[x] Quit Murvo Voice (quit)"}));
}

class StatusItemControllerTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    UserDefaults defaults{folder.path("defaults.json")};
    NotificationCenter notifications;
    FakeClock clock;
    // Shared by the fakes below, so calls to different collaborators land in one list in the order
    // they happened. It comes first because each of them is constructed with it.
    test::CallLog log;
    test::FakeOrchestrator orchestrator{log};
    test::FakeHotkeys hotkeys{log};
    test::FakeUpdates updates{log};
    test::FakeWindows windows{log};
    test::FakeSecureInput secureInput{log};
    FakePermissionProbe probe;
    PermissionManager permissions{probe};
    std::unique_ptr<MenuBarViewModel> viewModel;
    int quits = 0;

    void SetUp() override {
        MenuBarViewModel::Dependencies deps;
        deps.orchestrator = &orchestrator;
        deps.hotkeys = &hotkeys;
        deps.permissions = &permissions;
        deps.defaults = &defaults;
        deps.notifications = &notifications;
        deps.clock = &clock;
        viewModel = std::make_unique<MenuBarViewModel>(deps);
    }

    // Returns a controller that has no view model and has not been set up. Tests call
    // setViewModel() and then setup(). The controller gets plain pointers to fixture members, so
    // it must not outlive the test; the quit callback just counts, which keeps the test process
    // alive.
    std::unique_ptr<StatusItemController> makeController(const QString& bundle = "ai.murvo.app") {
        StatusItemController::Dependencies deps;
        deps.updates = &updates;
        deps.secureInput = &secureInput;
        deps.windows = &windows;
        deps.bundleIdentifier = bundle;
        deps.version = "0.1.0";
        deps.silentInputShortcut = [] { return QStringLiteral("Alt+Shift+Space"); };
        deps.quit = [this] { ++quits; };
        return std::make_unique<StatusItemController>(deps);
    }
};

TEST_F(StatusItemControllerTest, SetupNeedsTheViewModelAndHappensOnce) {
    auto controller = makeController();
    // Without a view model this call creates nothing, and it must not use up the single setup: the
    // next call still has to work.
    controller->setup();
    EXPECT_EQ(controller->trayIcon(), nullptr);

    controller->setViewModel(viewModel.get());
    controller->setup();
    QSystemTrayIcon* tray = controller->trayIcon();
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(tray->contextMenu(), controller->menu());
    // A repeated call keeps the same tray object instead of adding a second icon.
    controller->setup();
    EXPECT_EQ(controller->trayIcon(), tray);
    EXPECT_EQ(controller->appliedIconName(), std::optional<QString>("MenuBarIcon"));
    EXPECT_FALSE(tray->icon().isNull());
}

TEST_F(StatusItemControllerTest, IconFollowsTheBuildAndTheSecureInputState) {
    for (const auto& [bundle, plain] : {std::pair{"ai.murvo.app", "MenuBarIcon"}, {"ai.murvo.app.beta", "MenuBarIcon-Beta"}}) {
        auto controller = makeController(bundle);
        controller->setViewModel(viewModel.get());
        controller->setup();
        EXPECT_EQ(controller->appliedIconName(), std::optional<QString>(plain)) << bundle;

        // The icon is expected to change through the fake's notification alone, with no
        // refreshIcon() call from the test.
        secureInput.setBlocked(SecureInputBlock{"Vault", 1, SecureInputBlock::Culprit::KnownApp, {}});
        EXPECT_EQ(controller->appliedIconName(), std::optional<QString>("MenuBarIcon-Alert")) << bundle;
        // An unchanged name leaves the icon alone.
        const qint64 key = controller->trayIcon()->icon().cacheKey();
        // QIcon's cache key changes when another icon is set, so an equal key shows that the
        // refresh did not assign a new one.
        controller->refreshIcon();
        EXPECT_EQ(controller->trayIcon()->icon().cacheKey(), key) << bundle;

        // Also clears the shared fake for the next bundle, whose first check expects the plain
        // icon.
        secureInput.setBlocked(std::nullopt);
        EXPECT_EQ(controller->appliedIconName(), std::optional<QString>(plain)) << bundle;
    }
}

TEST_F(StatusItemControllerTest, MenuIsRebuiltAtEachOpeningAndItsItemsAct) {
    auto controller = makeController();
    controller->setViewModel(viewModel.get());
    controller->setup();
    QMenu* menu = controller->menu();

    const auto titles = [&] {
        // Emitting the signal by hand triggers the rebuild without showing a menu on screen. The
        // actions are read afterwards, since earlier ones may have been replaced.
        emit menu->aboutToShow();
        QStringList list;
        for (QAction* action : menu->actions()) list << (action->isSeparator() ? "-" : action->text());
        return list;
    };
    EXPECT_EQ(titles().first(), "就緒");
    orchestrator.current = PipelineState{PipelineState::Kind::Recording, {}, {}};
    EXPECT_EQ(titles().first(), "錄音中⋯");
    // Two information lines, four actions and three separators.
    EXPECT_EQ(menu->actions().size(), 9);

    // Finds an item by its exact text and returns after the first match. A missing title is
    // recorded as a failure, so a renamed item cannot go unnoticed.
    const auto trigger = [&](const QString& title) {
        for (QAction* action : menu->actions()) {
            if (action->text() == title) {
                action->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no item " << title.toStdString();
    };
    // Drops whatever setup and the openings above may have logged, so the comparison covers the
    // clicks alone.
    log.calls.clear();
    trigger("靜音輸入  Alt+Shift+Space");
    trigger("打開 Murvo Voice");
    trigger("檢查更新…");
    trigger("結束 Murvo Voice");
    // Four clicks and four entries, but not one each: the update check also opens the update
    // window, while quitting is counted in quits and logs nothing.
    EXPECT_EQ(log.calls, (QStringList{"orchestrator.startSilentInput", "windows.showMainWindow",
                                      "updates.checkForUpdatesManually", "windows.showUpdateWindow"}));
    EXPECT_EQ(quits, 1);

    log.calls.clear();
    controller->perform(StatusMenuItem::Command::InstallUpdateNow);
    secureInput.blocked = SecureInputBlock{"Vault", 4242, SecureInputBlock::Culprit::KnownApp, {}};
    controller->perform(StatusMenuItem::Command::ResolveSecureInput);
    // Without a process id there is nothing to activate, so this third command adds no entry and
    // two remain.
    secureInput.blocked = SecureInputBlock{"Vault", {}, SecureInputBlock::Culprit::KnownApp, {}};
    controller->perform(StatusMenuItem::Command::ResolveSecureInput);
    EXPECT_EQ(log.calls, (QStringList{"updates.installAndRelaunch 1", "secureInput.activate 4242"}));
}

TEST(StatusItemIconTest, DotVariantsDifferFromThePlainGlyph) {
    // Rendered at 18 by 18, so the fixed pixel positions below refer to that grid. Pixel (14, 14)
    // lies past the middle, 9, in both directions.
    const QImage plain = StatusItemController::iconImage("MenuBarIcon").pixmap(18, 18).toImage();
    const QImage beta = StatusItemController::iconImage("MenuBarIcon-Beta").pixmap(18, 18).toImage();
    const QImage alert = StatusItemController::iconImage("MenuBarIcon-Alert").pixmap(18, 18).toImage();
    // The dot sits in the lower-right quarter.
    EXPECT_EQ(QColor(beta.pixel(14, 14)), QColor(232, 147, 68));
    EXPECT_EQ(QColor(alert.pixel(14, 14)), QColor(239, 68, 68));
    // QColor built from a pixel ignores its alpha, so a transparent pixel compares by its colour
    // channels. The capsule check below therefore reads the alpha directly.
    EXPECT_NE(QColor(plain.pixel(14, 14)), QColor(239, 68, 68));
    // The glyph itself is drawn (the capsule's middle).
    EXPECT_GT(qAlpha(plain.pixel(9, 5)), 0);
}

// Panels are black (a top bar) or white whatever the program's theme: on either, some of the
// icon stands out from the panel.
TEST(StatusItemIconTest, TheGlyphReadsOnADarkAndOnALightPanel) {
    for (const int size : {18, 22, 24}) {
        const QImage icon = StatusItemController::iconImage("MenuBarIcon").pixmap(size, size).toImage();
        for (const QColor panel : {QColor(Qt::black), QColor(Qt::white), QColor(48, 48, 48), QColor(240, 240, 240)}) {
            // An opaque image filled with the panel colour. Drawing the icon over it blends its
            // transparent parts, giving what a user would see.
            QImage shown(icon.size(), QImage::Format_RGB32);
            shown.fill(panel);
            // The temporary painter is destroyed at the end of this statement, so painting has
            // finished before the pixels are read.
            QPainter(&shown).drawImage(0, 0, icon);
            int standingOut = 0;
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    // Grey values run from 0 to 255, and a pixel counts if it is more than 128
                    // away from the panel. On the panel of 48 it must be brighter than 176; on the
                    // one of 240, darker than 112. One flat mid-grey glyph would fail on both.
                    if (std::abs(qGray(shown.pixel(x, y)) - qGray(panel.rgb())) > 128) ++standingOut;
                }
            }
            // About a tenth of the area must stand out. With integer division that is 32 of 324
            // pixels at size 18, 48 of 484 at 22 and 57 of 576 at 24.
            EXPECT_GE(standingOut, size * size / 10) << "size " << size << " on " << panel.name().toStdString();
        }
    }
}

}  // namespace
}  // namespace murvo
