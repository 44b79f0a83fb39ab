// The front application and window over fake desktop windows: application identifiers,
// the terminal rule, the front window and its screen, usage counts, and the focus tracker.
#include "input/ActiveApp.h"
#include "input/FocusedWindowTracker.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeWindowSystem.h"

#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace murvo;
using namespace std::chrono_literals;

namespace {

// The pid that lookup() passes as this program's own, so a test window made with pid 100 counts as
// ours.
constexpr std::int32_t kOwnPid = 100;

DesktopEntryIndex installedApps() {
    DesktopEntryIndex index;
    // The parse result is dereferenced at once, so every text added below has to be a valid
    // application entry.
    auto add = [&](const char* id, const char* text) { index.add(*DesktopEntryIndex::parse(id, text)); };
    add("org.telegram.desktop",
        "[Desktop Entry]\nType=Application\nName=Telegram\nStartupWMClass=TelegramDesktop\n");
    add("firefox", "[Desktop Entry]\nType=Application\nName=Firefox\nName[zh_TW]=火狐\nName[ja]=ファイアフォックス\n");
    add("org.gnome.TextEditor", "[Desktop Entry]\nType=Application\nName=Text Editor\n");
    add("libreoffice-writer",
        "[Desktop Entry]\nType=Application\nName=LibreOffice Writer\nStartupWMClass=libreoffice-writer\n");
    add("org.example.Term",
        "[Desktop Entry]\nType=Application\nName=Term\nCategories=System;TerminalEmulator;\n");
    return index;
}

// Builds a desktop window with just the fields the lookups read. The default size of 400 by 300
// lies above the 50-pixel limit for a front window.
DesktopWindow window(std::uint64_t id, std::int32_t pid, const char* instance, const char* cls,
                     QRect bounds = QRect(0, 0, 400, 300)) {
    DesktopWindow w;
    w.id = id;
    w.pid = pid;
    w.wmClassInstance = instance;
    w.wmClass = cls;
    w.bounds = bounds;
    return w;
}

// The rows run from the strongest source to the weakest: application id, desktop file path, window
// class matched to an installed entry, the bare class, the bare instance, and finally nothing. In
// the third row both the id and the class match an installed entry, and the id wins.
TEST(ApplicationIdentifierTest, SourcesInOrder) {
    const DesktopEntryIndex apps = installedApps();
    struct Case {
        DesktopWindow w;
        std::optional<QString> expected;
    } cases[] = {
        {[] { auto w = window(1, 1, "x", "X"); w.gtkApplicationId = "org.gnome.Calculator"; return w; }(),
         QString("org.gnome.Calculator")},
        // An application id no installed desktop file bears gives way to the class's file.
        {[] { auto w = window(1, 1, "libreoffice", "libreoffice-writer"); w.gtkApplicationId = "org.libreoffice"; return w; }(),
         QString("libreoffice-writer")},
        {[] { auto w = window(1, 1, "telegram-desktop", "TelegramDesktop"); w.gtkApplicationId = "org.gnome.TextEditor"; return w; }(),
         QString("org.gnome.TextEditor")},
        {[] { auto w = window(1, 1, "x", "X"); w.kdeDesktopFile = "/usr/share/applications/org.kde.kate.desktop"; return w; }(),
         QString("org.kde.kate")},
        {window(1, 1, "telegram-desktop", "TelegramDesktop"), QString("org.telegram.desktop")},
        {window(1, 1, "Navigator", "firefox"), QString("firefox")},
        // The last part of a reverse-domain id, in any case.
        {window(1, 1, "gnome-text-editor", "texteditor"), QString("org.gnome.TextEditor")},
        {window(1, 1, "murvo_keyfield", "murvo_keyfield"), QString("murvo_keyfield")},
        {window(1, 1, "onlyinstance", ""), QString("onlyinstance")},
        {window(1, 1, "", ""), std::nullopt},
    };
    // Numbers the rows from 0, so a failure names its case.
    int i = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(applicationIdentifier(c.w, apps), c.expected) << "case " << i;
        ++i;
    }
}

TEST(ApplicationIdentifierTest, DesktopFilesAndTheTerminalRule) {
    test::TempFolder folder;
    QDir().mkpath(folder.path("high/sub"));
    QDir().mkpath(folder.path("low"));
    auto write = [&](const QString& path, const QByteArray& text) {
        QFile f(folder.path(path));
        // ASSERT_TRUE leaves only this lambda, not the test, and needs it to return void. The file
        // is closed when f goes out of scope, so its text is on disk before the scan.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write("high/sub/tool.desktop", "[Desktop Entry]\nType=Application\nName=Tool\n");
    write("high/app.desktop", "[Desktop Entry]\nType=Application\nName=High\n");
    write("low/app.desktop", "[Desktop Entry]\nType=Application\nName=Low\n");
    write("low/link.desktop", "[Desktop Entry]\nType=Link\nName=Link\n");
    write("low/gone.desktop", "[Desktop Entry]\nType=Application\nName=Gone\nHidden=true\n");
    // The folder order is the precedence: app.desktop exists in both, and the entry from high
    // hides the one from low.
    const auto index = DesktopEntryIndex::scanFolders({folder.path("high"), folder.path("low")});
    // A file in a subfolder gets the folder as part of its id, so sub/tool.desktop becomes
    // sub-tool.
    ASSERT_NE(index.byId("sub-tool"), nullptr);
    EXPECT_EQ(index.byId("app")->name, "High");
    // An entry that is not an application and one marked Hidden are both left out of the index.
    EXPECT_EQ(index.byId("link"), nullptr);
    EXPECT_EQ(index.byId("gone"), nullptr);

    const DesktopEntryIndex apps = installedApps();
    // Term is declared a terminal by its entry's category. The next two have no installed entry,
    // so they have to be recognised by their id or window class.
    EXPECT_TRUE(isTerminalApplication("org.example.Term", "Term", apps));
    EXPECT_TRUE(isTerminalApplication("xterm", "XTerm", apps));
    EXPECT_TRUE(isTerminalApplication("unknown-id", "kitty", apps));
    EXPECT_FALSE(isTerminalApplication("firefox", "firefox", apps));

    // Named in the desktop's languages, in the user's order, as the desktop's menus name it.
    const DesktopEntry& firefox = *apps.byId("firefox");
    struct Case {
        QStringList languages;
        const char* name;
    };
    // zh-Hant-TW finds Name[zh_TW] although it carries a script, while zh-CN does not borrow the
    // name of another region. A language without a name of its own passes to the next, so de-DE
    // then zh-TW gives 火狐. When nothing matches, the plain Name is used.
    for (const Case& c : {Case{{"zh-TW"}, "火狐"}, Case{{"zh-Hant-TW"}, "火狐"}, Case{{"en-US"}, "Firefox"},
                          Case{{"de-DE", "zh-TW"}, "火狐"}, Case{{"ja-JP", "en-US"}, "ファイアフォックス"},
                          Case{{"zh-CN"}, "Firefox"}, Case{{"C"}, "Firefox"}, Case{{}, "Firefox"}}) {
        EXPECT_EQ(DesktopEntryIndex::displayName(firefox, c.languages), QString::fromUtf8(c.name)) << c.languages.join(',').toStdString();
    }
}

class ActiveAppTest : public ::testing::Test {
protected:
    AppLookup lookup() { return AppLookup{windows, apps, kOwnPid}; }
    FakeWindowSystem windows;
    DesktopEntryIndex apps = installedApps();
};

// xterm, rxvt and gvim take Ctrl+Shift+V as ^V and paste PRIMARY; the newer terminals paste the
// clipboard with Ctrl+Shift+V; Emacs scrolls on Ctrl+V and yanks the clipboard on Shift+Insert.
TEST_F(ActiveAppTest, EachApplicationIsPastedIntoTheWayItTakesAPaste) {
    // The terminal flag and the paste route are separate answers: gvim is no terminal, yet it
    // shares its route with xterm.
    struct Case {
        const char* instance;
        const char* cls;
        bool terminal;
        PasteRoute route;
    };
    for (const Case& c : {Case{"xterm", "XTerm", true, PasteRoute::primaryShiftInsert},
                          Case{"xterm", "UXTerm", true, PasteRoute::primaryShiftInsert},
                          Case{"urxvt", "URxvt", true, PasteRoute::primaryShiftInsert},
                          Case{"xfce4-terminal", "Xfce4-terminal", true, PasteRoute::controlShiftV},
                          Case{"term", "Term", true, PasteRoute::controlShiftV},
                          Case{"emacs", "Emacs", false, PasteRoute::shiftInsert},
                          Case{"gvim", "Gvim", false, PasteRoute::primaryShiftInsert},
                          Case{"Navigator", "firefox", false, PasteRoute::controlV}}) {
        SCOPED_TRACE(c.cls);
        // Each round replaces the whole window list, so only the case at hand can be found.
        windows.windows = {window(5, 50, c.instance, c.cls)};
        windows.active = 5;
        const auto app = currentActiveApp(lookup());
        ASSERT_TRUE(app);
        EXPECT_EQ(app->isTerminal, c.terminal);
        EXPECT_EQ(app->pasteRoute, c.route);
    }
}

TEST_F(ActiveAppTest, FrontApplicationSkipsThisProgramAndNamelessOwners) {
    windows.windows = {window(1, kOwnPid, "murvo", "Murvo"), window(2, 0, "", ""),
                       window(3, 30, "Navigator", "firefox"), window(4, 40, "telegram-desktop", "TelegramDesktop")};
    // Firefox stands earlier in the list, but the active window decides as long as it belongs to
    // another program.
    windows.active = 4;
    auto app = currentActiveApp(lookup());
    ASSERT_TRUE(app);
    EXPECT_EQ(app->bundleID, "org.telegram.desktop");
    EXPECT_EQ(app->displayName, "Telegram");
    EXPECT_EQ(app->pid, 40);
    EXPECT_FALSE(app->browserURL);

    // This program in front: the first window of another program with a name.
    windows.active = 1;
    // Window 1 is skipped for its pid and window 2 for lack of any identifier, so the third is
    // taken. List order decides here, not that Telegram was active before.
    app = currentActiveApp(lookup());
    ASSERT_TRUE(app);
    EXPECT_EQ(app->bundleID, "firefox");
    // Firefox has translated names, so the expected one depends on the languages of the machine
    // running the test and is asked for rather than spelled out.
    EXPECT_EQ(app->displayName, DesktopEntryIndex::displayName(*apps.byId("firefox")));
    // The fallback to another program applies to the application only: with this program in front
    // there is no front window frame.
    EXPECT_FALSE(ActiveApp::frontmostWindowFrame(lookup()));

    windows.windows = {window(1, kOwnPid, "murvo", "Murvo")};
    // Has to exist before the call whose message it should catch.
    LogCapture log;
    EXPECT_FALSE(currentActiveApp(lookup()));
    EXPECT_TRUE(log.contains("No frontmost app detected", "ActiveApp"));
}

TEST_F(ActiveAppTest, FrontWindowMustBeLargerThanFiftyPixels) {
    // Both sides must exceed 50: the first window fails on its width of 50, the second on its
    // height of 50, and 51 by 51 is the smallest that passes.
    windows.windows = {window(1, 30, "Navigator", "firefox", QRect(0, 0, 50, 200)),
                       window(2, 30, "Navigator", "firefox", QRect(10, 10, 200, 50)),
                       window(3, 30, "Navigator", "firefox", QRect(20, 20, 51, 51))};
    auto info = ActiveApp::frontWindowInfo(lookup(), 30);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->windowID, 3u);
    EXPECT_EQ(info->bounds, QRect(20, 20, 51, 51));
    EXPECT_FALSE(ActiveApp::frontWindowInfo(lookup(), 31));
    EXPECT_EQ(ActiveApp::pidForBundleID(lookup(), "firefox"), 30);
    // Telegram is installed but has no window, and a pid is found through the open windows, not
    // the installed entries.
    EXPECT_FALSE(ActiveApp::pidForBundleID(lookup(), "org.telegram.desktop"));
}

TEST_F(ActiveAppTest, FrontmostWindowFrameIsTheActiveApplicationsWindow) {
    // The screens leave a gap from 1000 to 1100, and the window lies on the second one. Its frame
    // has to come back unchanged, in desktop coordinates.
    windows.screenFrames = {QRect(0, 0, 1000, 800), QRect(1100, 0, 1000, 800)};
    windows.windows = {window(5, 30, "Navigator", "firefox", QRect(1200, 100, 400, 300))};
    windows.active = 5;
    EXPECT_EQ(ActiveApp::frontmostWindowFrame(lookup()), QRect(1200, 100, 400, 300));
}

TEST_F(ActiveAppTest, UsageCountsAndNames) {
    test::TempFolder folder;
    UserDefaults defaults(folder.path("defaults.json"));
    // A stored value of the wrong type has to be treated as an empty dictionary, so counting
    // starts from zero and firefox reaches 2.
    defaults.setValue("screenOCRAppUsageCount", QString("not a dictionary"));
    recordScreenOCRUsage(defaults, "firefox", "Firefox");
    // The same identifier under a new name raises the same count, and the later name replaces the
    // stored one.
    recordScreenOCRUsage(defaults, "firefox", "火狐");
    recordScreenOCRUsage(defaults, "org.telegram.desktop", "Telegram");
    const QVariantMap counts = defaults.dictionaryValue("screenOCRAppUsageCount");
    EXPECT_EQ(counts.value("firefox").toLongLong(), 2);
    EXPECT_EQ(counts.value("org.telegram.desktop").toLongLong(), 1);
    const QVariantMap names = defaults.dictionaryValue("screenOCRAppUsageNames");
    EXPECT_EQ(names.size(), 2);
    EXPECT_EQ(names.value("firefox").toString(), "火狐");
}

TEST(FocusedWindowTrackerTest, TriggersWhileStartedOnly) {
    FakeClock clock;
    FakeWindowSystem windows;
    FocusedWindowTracker tracker(windows, clock);
    int calls = 0;
    tracker.onFocusChange = [&] { ++calls; };

    tracker.start();
    tracker.start();  // observes once, not twice
    EXPECT_EQ(clock.activeTimerCount(), 1);
    windows.activate(7);
    // A window change triggers at once, without waiting for the timer.
    EXPECT_EQ(calls, 1);
    // The timer ticks every 250 ms: one tick makes 2 calls, and the following second adds four
    // more, 2 + 4 = 6.
    clock.advance(250ms);
    EXPECT_EQ(calls, 2);
    clock.advance(1s);
    EXPECT_EQ(calls, 6);

    // Without a callback every trigger is a no-op, the observation stays.
    tracker.onFocusChange = nullptr;
    windows.activate(8);
    // Calling an empty std::function throws, so both the window change and the tick have to check
    // for the callback first.
    clock.advance(250ms);
    EXPECT_TRUE(tracker.isStarted());

    // The callback is put back before stopping; otherwise a count that stays at 6 could also come
    // from its absence.
    tracker.onFocusChange = [&] { ++calls; };
    tracker.stop();
    // A repeated stop has to be harmless, just as the repeated start was.
    tracker.stop();
    windows.activate(9);
    clock.advance(1s);
    EXPECT_EQ(calls, 6);
    // Stopping ends the window observation as well as the timer.
    EXPECT_FALSE(windows.watching);
}

}  // namespace
