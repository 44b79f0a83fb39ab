// The settings page's QML over its view model, offscreen: the sections in their order, and the
// switches, menus, cards and buttons reaching the user defaults.
#include "KitScene.h"
#include "SettingsFixture.h"
#include "input/HotkeyRecorderViewModel.h"
#include "input/SystemHotkeys.h"
#include "platform/SecureInputSource.h"
#include "platform/SystemShortcutProbe.h"

#include <QDir>
#include <QFile>
#include <QQmlContext>
#include <QQmlProperty>
#include <QTest>

#include <gtest/gtest.h>

using namespace murvo;
using namespace murvo::test;

namespace {

// Loads the page in a Loader, finds its items by object name and sends them clicks or signals,
// then compares what the page shows with the stored defaults, the view model and the list of
// recorded system calls. The fixture's hooks, such as micGranted and the manual clock, stand for
// the desktop. A test that needs another state or model sets it up before loadPage(), because the
// page takes whatever settingsModel names when it loads. The derived recorder fixture swaps in a
// second model under that same name. Deleting root plays the part of leaving the page.
struct SettingsViewTest : ::testing::Test, KitScene, SettingsFixture {
    using SettingsFixture::defaults;
    using SettingsFixture::folder;
    // The window has the size of the Loader, tall enough to click the rows by position without
    // scrolling. The model's member initializer has already run when this body starts, so the
    // pointer handed to QML is valid.
    SettingsViewTest() {
        window.resize(900, 3000);
        engine.rootContext()->setContextProperty(QStringLiteral("settingsModel"), model.get());
    }

    // Returns null when the QML does not load. Otherwise it runs events until the permissions
    // section, near the end of the page, exists, and returns the item holding the sections. The
    // wait's own result is not checked, so callers assert on the returned pointer.
    QQuickItem* loadPage() {
        if (!load(QStringLiteral(R"(
            Loader { width: 900; height: 3000; source: "qrc:/Murvo/Settings/qml/SettingsView.qml"
                     onLoaded: item.model = settingsModel })")))
            return nullptr;
        spinUntil([this] { return item("permissionsSection") != nullptr; });
        drainEvents();
        return item("settingsSections");
    }

    // Flips a row's switch as a click would.
    void flip(const char* row) {
        // A failed assertion here returns from flip() alone and the calling test goes on, so the
        // row's name goes into the message.
        QQuickItem* toggle = itemIn(item(row), "rowSwitch");
        ASSERT_TRUE(toggle) << row;
        // Both calls are needed: in Qt Quick Controls toggle() changes checked without emitting
        // toggled(), which is kept for a user's action, so the signal is raised by hand.
        QMetaObject::invokeMethod(toggle, "toggle");
        QMetaObject::invokeMethod(toggle, "toggled");
        drainEvents();
    }
    // Reads what the switch displays, not what is stored. The page must be loaded and the row must
    // exist.
    bool switchOn(const char* row) { return itemIn(item(row), "rowSwitch")->property("checked").toBool(); }

    // Built before the constructor body runs. A test may put another model here, but must then set
    // the context property again, since QML holds a plain pointer and does not own the object.
    std::unique_ptr<SettingsViewModel> model = makeModel();
};

// Answers with an empty list whatever is asked, so the recorder's tests do not depend on the
// shortcuts of the desktop they run on.
struct NoShortcuts final : SystemShortcutProbe {
    std::vector<ShortcutKey> takenShortcuts(const std::vector<ShortcutKey>&) override { return {}; }
};

// The page with a real shortcut recorder (no hotkey monitor runs, so it receives no keys).
struct SettingsRecorderViewTest : SettingsViewTest {
    // The base constructor has already published its own model as settingsModel. Setting the name
    // again here replaces it before a page is loaded, so loadPage() works unchanged.
    SettingsRecorderViewTest() {
        recorderModel = std::make_unique<SettingsViewModel>(
            SettingsFixture::defaults, clock, center, sync, login, &microphone, [this] {
                // Starts from the fixture's usual hooks and adds the recorder factory. The lambda
                // is called on the spot, so the finished value goes straight into the model's
                // constructor.
                SettingsSystem s = system();
                s.makeHotkeyRecorder = [this](QObject* parent) {
                    HotkeyRecorderViewModel::Dependencies deps;
                    deps.defaults = &this->SettingsFixture::defaults;
                    deps.center = &center;
                    deps.systemHotkeys = &hotkeys;
                    deps.clock = &clock;
                    deps.monitor = [] { return nullptr; };
                    // The parent handed in owns the recorder, by Qt's parent rule, so nothing here
                    // deletes it.
                    return new HotkeyRecorderViewModel(deps, parent);
                };
                return s;
            }());
        engine.rootContext()->setContextProperty(QStringLiteral("settingsModel"), recorderModel.get());
    }
    // Must stay declared before recorderModel. Members are destroyed in reverse order, so the
    // model and the recorder it owns go first, while the hotkeys they point to are still alive.
    SystemHotkeys hotkeys{std::make_unique<NoShortcuts>(), center};
    std::unique_ptr<SettingsViewModel> recorderModel;
};

TEST_F(SettingsViewTest, SectionsInOrderAndShownState) {
    QQuickItem* sections = loadPage();
    ASSERT_TRUE(sections);
    EXPECT_EQ(item("pageTitle")->property("text").toString(), QStringLiteral("設定"));
    QStringList names;
    // Children without an object name are skipped, so helper items among the sections do not upset
    // the expected list.
    for (QQuickItem* child : sections->childItems())
        if (!child->objectName().isEmpty()) names << child->objectName();
    EXPECT_EQ(names, (QStringList{"shortcutsSection", "hotkeyProtectionSection", "languageInputSection",
                                  "systemVolumeSection", "appearanceSection", "capsuleSection", "systemSection",
                                  "historySection", "permissionsSection", "diagnosticsSection"}));
    // Child order alone does not prove the layout, so the positions are compared too. Starting at
    // -1 lets the first section sit at y = 0, and each later one must lie strictly lower.
    double lastY = -1;
    for (QQuickItem* child : sections->childItems()) {
        if (child->objectName().isEmpty()) continue;
        EXPECT_GT(child->y(), lastY) << child->objectName().toStdString();
        lastY = child->y();
    }
    // Every switch shows its stored value's default.
    for (const char* row : {"screenContextRow", "soundEffectsRow", "modeLabelRow", "usagePingRow", "saveAudioRow"})
        EXPECT_TRUE(switchOn(row)) << row;
    // Showing the page started the checks.
    EXPECT_TRUE(model->isShown());
    EXPECT_TRUE(model->isPermissionTimerRunning());
    // Let the switches' slides settle before the picture.
    spinUntil([] { return false; }, std::chrono::milliseconds(400));
    screenshot(QStringLiteral("settings-page"));

    // The model outlives the page, so it can be asked afterwards whether it noticed the page
    // going. root is shared with the scene helpers and must be cleared, or it would point at a
    // deleted item.
    delete root;
    root = nullptr;
    drainEvents();
    EXPECT_FALSE(model->isShown());
    EXPECT_FALSE(model->isPermissionTimerRunning());
}

// Crash and hang reports can be found from the page: the folder is named and opens.
TEST_F(SettingsViewTest, DiagnosticsNameTheReportFolderAndOpenIt) {
    ASSERT_TRUE(loadPage());
    QQuickItem* row = item("diagnosticsFolderRow");
    ASSERT_TRUE(row);
    // The whole text is compared, label and path together, so a change to either shows up here.
    EXPECT_EQ(row->property("detail").toString(),
              QStringLiteral("保存在：/home/user/.local/share/ai.murvo.app/crash-reports"));
    QQuickItem* open = itemIn(row, "openDiagnosticsFolder");
    ASSERT_TRUE(open);
    EXPECT_EQ(open->property("text").toString(), QStringLiteral("打開資料夾"));
    // Raises the button's signal directly, so the handler is tested and not the button's place on
    // the page.
    QMetaObject::invokeMethod(open, "clicked");
    EXPECT_TRUE(calls.contains(QStringLiteral("openDiagnosticsFolder")));
}

TEST_F(SettingsViewTest, TogglesReachTheDefaults) {
    ASSERT_TRUE(loadPage());
    struct Case {
        const char* row;
        const char* key;
        // What the switch shows with nothing stored. Its opposite is what one flip must store:
        // standbyRow starts false, so flipping it stores alwaysListening = true, and writing false
        // back must turn the switch off again.
        bool before;
    } cases[] = {
        {"screenContextRow", "screenContextEnabled", true}, {"standbyRow", "alwaysListening", false},
        {"soundEffectsRow", "enableSoundEffects", true},    {"micLabelRow", "showIndicatorMicLabel", false},
        {"modeLabelRow", "showIndicatorModeLabel", true},
        {"usagePingRow", "usagePingEnabled", true},         {"saveAudioRow", "saveAudioRecording", true},
    };
    for (const Case& c : cases) {
        // Names the row in each failure of this round, those raised inside flip() included.
        SCOPED_TRACE(c.row);
        EXPECT_EQ(switchOn(c.row), c.before);
        flip(c.row);
        EXPECT_EQ(defaults.value(QString::fromLatin1(c.key)), !c.before);
        EXPECT_EQ(switchOn(c.row), !c.before);
        // A change made elsewhere moves the switch back.
        defaults.setValue(QString::fromLatin1(c.key), c.before);
        drainEvents();
        EXPECT_EQ(switchOn(c.row), c.before);
    }
    // The list covers all the rounds, so the other switches called nothing outside, and putting
    // standby back through the defaults added no second entry.
    EXPECT_EQ(calls, (QStringList{"startStandby"}));
    // This desktop has no dock: no row offers one.
    EXPECT_EQ(item("dockRow"), nullptr);
}

TEST_F(SettingsViewTest, LaunchAtLoginSwitchShowsTheEntry) {
    ASSERT_TRUE(loadPage());
    flip("launchAtLoginRow");
    EXPECT_TRUE(login.isEnabled());
    EXPECT_TRUE(switchOn("launchAtLoginRow"));
    flip("launchAtLoginRow");
    EXPECT_FALSE(login.isEnabled());
    EXPECT_FALSE(switchOn("launchAtLoginRow"));

    // Refused (the autostart folder cannot be made): the switch springs back, silently.
    ASSERT_TRUE(QDir(folder.path(QStringLiteral("autostart"))).removeRecursively());
    // An ordinary file holding the folder's name keeps the folder from being made. The folder had
    // to be removed first, since a file cannot be opened for writing where a directory stands.
    QFile blocker(folder.path(QStringLiteral("autostart")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // toggle() has already turned the switch on by itself when the request is refused, so it must
    // be actively set back to the real state. Leaving it alone would show an entry that does not
    // exist.
    flip("launchAtLoginRow");
    EXPECT_FALSE(login.isEnabled());
    EXPECT_FALSE(switchOn("launchAtLoginRow"));
}

TEST_F(SettingsViewTest, MenusCardsAndOptionRows) {
    ASSERT_TRUE(loadPage());
    QQuickItem* modifier = item("modifierPicker");
    EXPECT_EQ(modifier->property("displayText").toString(), QStringLiteral("Alt"));
    // Emits the signal a user's choice would send. Emitting it does not move the menu's own index,
    // so the new text read below has to come from the page reacting to the choice.
    QMetaObject::invokeMethod(modifier, "activated", Q_ARG(int, 5));
    EXPECT_EQ(defaults.value(QStringLiteral("modeSwitchModifier")), QStringLiteral("off"));
    drainEvents();
    EXPECT_EQ(modifier->property("displayText").toString(), QStringLiteral("關閉"));

    QQuickItem* retention = item("retentionPicker");
    EXPECT_EQ(retention->property("displayText").toString(), QStringLiteral("30 天"));
    // Index 2 stands for 90 days, and the number of days is stored rather than the index.
    QMetaObject::invokeMethod(retention, "activated", Q_ARG(int, 2));
    EXPECT_EQ(defaults.value(QStringLiteral("retentionDays")), 90);

    QQuickItem* language = item("languagePicker");
    EXPECT_EQ(language->property("count").toInt(), 63);
    EXPECT_EQ(language->property("currentIndex").toInt(), 0);
    QMetaObject::invokeMethod(language, "activated", Q_ARG(int, 3));
    EXPECT_EQ(defaults.value(QStringLiteral("speechLanguage")), QStringLiteral("en-US"));
    // The count runs from the start of the test: three menu choices so far have made one mark, so
    // not every preference is marked for sync.
    EXPECT_EQ(sync.prefsMarks, 1);

    // The picker keeps one width whatever is chosen, and every name fits it, those in scripts it
    // does not measure too.
    QQuickItem* shown = language->property("contentItem").value<QQuickItem*>();
    // The loop below reads the text's natural width from this item, so the test stops here if the
    // picker has none.
    ASSERT_NE(shown, nullptr);
    const qreal width = language->width();
    for (int index = 0; index < language->property("count").toInt(); ++index) {
        // Sets the index without raising activated, so the loop looks at each name without
        // choosing it as the language.
        language->setProperty("currentIndex", index);
        drainEvents();
        const QString name = language->property("displayText").toString();
        EXPECT_EQ(language->width(), width) << name.toStdString();
        // contentWidth is the room the text wants and width the room it has. A name wanting more
        // would be cut or spill over.
        EXPECT_LE(shown->property("contentWidth").toReal(), shown->width()) << name.toStdString();
    }

    // Appearance: "系統" selected with nothing stored; a click moves the selection.
    const QList<QQuickItem*> cards = itemsIn(root, "appearanceCard");
    ASSERT_EQ(cards.size(), 3);
    EXPECT_TRUE(cards[0]->property("isSelected").toBool());
    QMetaObject::invokeMethod(cards[2], "activated");
    drainEvents();
    // The stored value is the card's Chinese label itself, so rewording that label would also
    // affect values already saved.
    EXPECT_EQ(defaults.value(QStringLiteral("appearanceMode")), QStringLiteral("深色"));
    EXPECT_FALSE(cards[0]->property("isSelected").toBool());
    EXPECT_TRUE(cards[2]->property("isSelected").toBool());
    // A value of none of the three selects no card.
    defaults.setValue(QStringLiteral("appearanceMode"), QStringLiteral("auto"));
    drainEvents();
    for (QQuickItem* card : cards) EXPECT_FALSE(card->property("isSelected").toBool());

    // Volume: "低音量" marked with nothing stored; "靜音" stores "mute".
    const QList<QQuickItem*> options = itemsIn(root, "volumeOption");
    ASSERT_EQ(options.size(), 3);
    // The middle option is the one marked by default, so the checks after the click must see the
    // mark both arrive at the last option and leave this one.
    EXPECT_TRUE(itemIn(options[1], "radioDot")->isVisible());
    EXPECT_FALSE(itemIn(options[2], "radioDot")->isVisible());
    EXPECT_EQ(itemIn(options[2], "glyphSpeaker")->property("name").toString(), QStringLiteral("speaker.slash.fill"));
    // A fractional width is compared with a small tolerance, not for exact equality.
    EXPECT_NEAR(itemIn(options[0], "glyphLevel")->width(), 35.2, 0.01);
    QMetaObject::invokeMethod(options[2], "activated");
    drainEvents();
    // Unlike the appearance cards, this row stores a code word and not its visible label.
    EXPECT_EQ(defaults.value(QStringLiteral("systemVolumeMode")), QStringLiteral("mute"));
    EXPECT_TRUE(itemIn(options[2], "radioDot")->isVisible());
    EXPECT_FALSE(itemIn(options[1], "radioDot")->isVisible());
}

TEST_F(SettingsViewTest, NotificationStateFollowsTheProgramComingBack) {
    // Set before loading, because the page's first check reads it.
    notificationsOn = false;
    ASSERT_TRUE(loadPage());
    // The answer arrives while events run, so the test waits for it to be known before reading the
    // icon and the text.
    ASSERT_TRUE(spinUntil([&] { return model->notificationStatusKnown(); }));
    QQuickItem* status = item("notificationStatus");
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->property("name").toString(), QStringLiteral("exclamationmark.triangle.fill"));
    EXPECT_EQ(itemIn(item("hotkeyProtectionRow"), "rowDetail")->property("text").toString(),
              QStringLiteral("通知未開啟，收不到即刻警示"));
    notificationsOn = true;
    // Called directly in place of a real change of focus, which makes the model ask again.
    // Changing notificationsOn alone tells the page nothing.
    model->applicationStateChanged(Qt::ApplicationActive);
    ASSERT_TRUE(spinUntil([&] { return model->notificationAuthorized(); }));
    drainEvents();
    EXPECT_EQ(status->property("name").toString(), QStringLiteral("checkmark.circle.fill"));
    EXPECT_TRUE(item("notificationSettingsButton")->isVisible());
    QMetaObject::invokeMethod(item("notificationSettingsButton"), "clicked");
    // An exact match: neither loading the page nor coming back to the program may have recorded a
    // call of its own.
    EXPECT_EQ(calls, QStringList{"openNotificationSettings"});
}

TEST_F(SettingsViewTest, WithoutNotificationSettingsToOpenTheButtonIsNotOffered) {
    SettingsSystem none = system();
    // An empty hook means the desktop has no such settings to open. The button must then be hidden
    // while its row stays.
    none.openNotificationSettings = {};
    model = std::make_unique<SettingsViewModel>(defaults, clock, center, sync, login, &microphone, std::move(none));
    // The assignment above deleted the earlier model, so the name must point to the new one before
    // a page is loaded.
    engine.rootContext()->setContextProperty(QStringLiteral("settingsModel"), model.get());
    ASSERT_TRUE(loadPage());
    EXPECT_TRUE(item("hotkeyProtectionRow")->isVisible());
    EXPECT_FALSE(item("notificationSettingsButton")->isVisible());
}

// No desktop asks the user for a microphone: with none found, the row's button opens the sound
// settings, where one is plugged in, chosen or unmuted, and the row follows at the next check.
TEST_F(SettingsViewTest, AMissingMicrophoneIsLookedForInTheSoundSettings) {
    micGranted = false;
    ASSERT_TRUE(loadPage());
    QQuickItem* asking = itemIn(item("micPermissionRow"), "permissionButton");
    ASSERT_TRUE(asking->isVisible());
    EXPECT_EQ(asking->property("text").toString(), QStringLiteral("授予權限"));  // nothing to open

    SettingsSystem withPanel = system();
    // Records its name in the same list as the fixture's hooks, which lets the order of the two
    // calls be checked below.
    withPanel.openSoundSettings = [this] { calls << QStringLiteral("openSoundSettings"); };
    model = std::make_unique<SettingsViewModel>(defaults, clock, center, sync, login, &microphone, std::move(withPanel));
    engine.rootContext()->setContextProperty(QStringLiteral("settingsModel"), model.get());
    ASSERT_TRUE(loadPage());
    // Looked up anew, since the page has been loaded a second time with the new model.
    QQuickItem* button = itemIn(item("micPermissionRow"), "permissionButton");
    ASSERT_TRUE(button->isVisible());
    EXPECT_EQ(button->property("text").toString(), QStringLiteral("開啟音效設定"));
    // Drops what loading may have recorded, so the size of 2 awaited below counts the calls made
    // by this click.
    calls.clear();
    QMetaObject::invokeMethod(button, "clicked");
    ASSERT_TRUE(spinUntil([&] { return calls.size() == 2; }));
    // Order matters: the sound settings open first, then the microphone is requested.
    EXPECT_EQ(calls, (QStringList{"openSoundSettings", "requestMicrophone"}));
    micGranted = true;
    // Moves the test clock by two seconds so that the periodic permission check comes due without
    // a real wait.
    clock.advance(std::chrono::seconds(2));
    drainEvents();
    EXPECT_TRUE(itemIn(item("micPermissionRow"), "permissionGranted")->isVisible());
}

// This desktop never reports that another program holds the keyboard, so its source hides the
// warning and the page asks nothing about notifications for it.
TEST_F(SettingsViewTest, WhereTheDesktopCannotReportSecureInputTheWarningIsNotShown) {
    SettingsSystem desktop = system();
    // Shared ownership keeps the lambda copyable, which a unique_ptr capture would not, and keeps
    // the source alive as long as the hook.
    desktop.secureInputReported = [source = std::shared_ptr<SecureInputSource>(createDesktopSecureInputSource())] {
        return source->reportsSecureInput();
    };
    model = std::make_unique<SettingsViewModel>(defaults, clock, center, sync, login, &microphone, std::move(desktop));
    engine.rootContext()->setContextProperty(QStringLiteral("settingsModel"), model.get());
    ASSERT_TRUE(loadPage());
    EXPECT_FALSE(item("hotkeyProtectionSection")->isVisible());
    EXPECT_TRUE(item("languageInputSection")->isVisible());
    // The next section takes its place.
    EXPECT_LT(item("languageInputSection")->y() - (item("shortcutsSection")->y() + item("shortcutsSection")->height()), 60);
    // In the earlier notification test this same call led to a fresh answer. Here the state must
    // stay unknown, which shows that nothing was asked.
    model->applicationStateChanged(Qt::ApplicationActive);
    drainEvents();
    EXPECT_FALSE(model->notificationStatusKnown());
}

TEST_F(SettingsViewTest, PermissionRowsAndMicrophoneSheet) {
    micGranted = true;
    // One device with the number 4. That number gives its card the name card_4, and the last text
    // in the entry becomes the card's subtitle.
    snapshot = {{{4, QStringLiteral("Desk Mic"), true, QStringLiteral("外部麥克風")}}, 0, QStringLiteral("Desk Mic")};
    ASSERT_TRUE(loadPage());
    EXPECT_TRUE(itemIn(item("micPermissionRow"), "permissionGranted")->isVisible());
    EXPECT_FALSE(itemIn(item("micPermissionRow"), "permissionButton")->isVisible());
    QQuickItem* accessibilityButton = itemIn(item("accessibilityPermissionRow"), "permissionButton");
    ASSERT_TRUE(accessibilityButton->isVisible());
    QMetaObject::invokeMethod(accessibilityButton, "clicked");
    EXPECT_EQ(calls, QStringList{"promptAccessibility"});
    // The grant shows at the next re-check.
    accessibilityGranted = true;
    clock.advance(std::chrono::seconds(2));
    drainEvents();
    EXPECT_TRUE(itemIn(item("accessibilityPermissionRow"), "permissionGranted")->isVisible());

    // The device list is read once for the page, while events run. The count is the base for the
    // second read expected when the sheet opens.
    ASSERT_TRUE(spinUntil([&] { return snapshotLoads == 1; }));
    drainEvents();
    EXPECT_EQ(itemIn(item("microphoneRow"), "rowValue")->property("text").toString(), QStringLiteral("自動檢測 (Desk Mic)"));
    // The page's picker is the microphone picker sheet, with a card for the saved microphone
    // that is not plugged in.
    defaults.setValue(QStringLiteral("selectedAudioDeviceName"), QStringLiteral("USB Headset"));
    QTest::mouseClick(&window, Qt::LeftButton, {}, rectOf(item("microphoneRow")).center().toPoint());
    ASSERT_TRUE(spinUntil([&] { return item("card_missing") != nullptr; }));
    EXPECT_TRUE(model->showMicPicker());
    // The same pointer is kept through closing and reopening, so closing must hide the sheet and
    // not destroy it.
    QObject* sheet = root->findChild<QObject*>(QStringLiteral("microphoneSheet"));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(snapshotLoads, 2);  // read again as the sheet opens
    const auto cardText = [&](const char* card, const char* part) { return itemIn(item(card), part)->property("text").toString(); };
    EXPECT_EQ(cardText("card_default", "cardTitle"), QStringLiteral("自動檢測 (Desk Mic)"));
    EXPECT_EQ(cardText("card_default", "cardSubtitle"), QStringLiteral("使用系統預設麥克風"));
    EXPECT_EQ(cardText("card_4", "cardTitle"), QStringLiteral("Desk Mic"));
    EXPECT_EQ(cardText("card_4", "cardSubtitle"), QStringLiteral("外部麥克風"));
    EXPECT_EQ(cardText("card_missing", "cardTitle"), QStringLiteral("USB Headset"));
    EXPECT_EQ(cardText("card_missing", "cardSubtitle"), QStringLiteral("裝置未連線"));
    EXPECT_TRUE(itemIn(item("card_default"), "levelBar")->isVisible());
    screenshot(QStringLiteral("settings-microphone-sheet"));
    // The unplugged one cannot be chosen.
    QTest::mouseClick(&window, Qt::LeftButton, {}, rectOf(item("card_missing")).center().toPoint());
    drainEvents();
    // 0 stands for the system default. The saved name USB Headset matches no connected device, so
    // the selection is still 0 and the level bar sits on the default card.
    EXPECT_EQ(microphone.selectedDeviceID(), 0u);
    EXPECT_TRUE(sheet->property("visible").toBool());
    // Picking a device stores it at once, moves the level bar to it and leaves the sheet open.
    QTest::mouseClick(&window, Qt::LeftButton, {}, rectOf(item("card_4")).center().toPoint());
    ASSERT_TRUE(spinUntil([&] { return microphone.selectedDeviceID() == 4u; }));
    drainEvents();
    EXPECT_TRUE(sheet->property("visible").toBool());
    EXPECT_TRUE(model->showMicPicker());
    EXPECT_TRUE(itemIn(item("card_4"), "levelBar")->isVisible());
    EXPECT_FALSE(itemIn(item("card_default"), "levelBar")->isVisible());
    // An explicit choice shows the bare device name. The automatic wording with the name in
    // brackets belongs to the default.
    EXPECT_EQ(itemIn(item("microphoneRow"), "rowValue")->property("text").toString(), QStringLiteral("Desk Mic"));
    // Back to the default: the sheet still stays.
    QTest::mouseClick(&window, Qt::LeftButton, {}, rectOf(item("card_default")).center().toPoint());
    ASSERT_TRUE(spinUntil([&] { return microphone.selectedDeviceID() == 0u; }));
    EXPECT_TRUE(sheet->property("visible").toBool());
    // Its close button ends it; the row opens it again.
    QTest::mouseClick(&window, Qt::LeftButton, {}, rectOf(item("pickerClose")).center().toPoint());
    ASSERT_TRUE(spinUntil([&] { return !sheet->property("visible").toBool(); }));
    // The model's flag has to follow the sheet when the sheet closes itself, so that the next
    // click on the row can open it again.
    EXPECT_FALSE(model->showMicPicker());
    QTest::mouseClick(&window, Qt::LeftButton, {}, rectOf(item("microphoneRow")).center().toPoint());
    ASSERT_TRUE(spinUntil([&] { return sheet->property("visible").toBool(); }));
    EXPECT_TRUE(model->showMicPicker());
    // A required update closes it.
    center.post(QStringLiteral("forceUpdateActivated"));
    ASSERT_TRUE(spinUntil([&] { return !sheet->property("visible").toBool(); }));
    EXPECT_FALSE(model->showMicPicker());
}

TEST_F(SettingsRecorderViewTest, RecorderRowShowsTheHotkeyAndRecords) {
    ASSERT_TRUE(loadPage());
    HotkeyRecorderViewModel* recorder = recorderModel->hotkeyRecorder();
    ASSERT_TRUE(recorder);
    // Checks that the factory's parent argument is the model, which ties the recorder's life to
    // the model and not to the page.
    EXPECT_EQ(recorder->parent(), recorderModel.get());
    EXPECT_TRUE(recorder->showConflictWarning());
    QQuickItem* keys = item("recorderKeys");
    ASSERT_TRUE(keys);
    EXPECT_EQ(keys->property("parts").toStringList(), recorder->currentParts());
    // Two empty lists would also compare equal above, so this makes sure there is a hotkey to
    // show. The keys themselves are not fixed here.
    EXPECT_FALSE(recorder->currentParts().isEmpty());
    // The row never shrinks below 52.
    EXPECT_GE(item("hotkeyRecorder")->parentItem()->height(), 52);

    // A click on the field starts and stops; a press elsewhere on the page stops, once armed.
    const QPoint field = rectOf(item("recorderField")).center().toPoint();
    QTest::mouseClick(&window, Qt::LeftButton, {}, field);
    drainEvents();
    ASSERT_TRUE(recorder->isRecording());
    EXPECT_TRUE(item("recorderWaiting")->isVisible());
    screenshot(QStringLiteral("settings-recorder-recording"));
    // A recording is not stopped by a press right after it starts, so the test clock moves 250 ms
    // before each click meant to stop it.
    clock.advance(std::chrono::milliseconds(250));
    QTest::mouseClick(&window, Qt::LeftButton, {}, field);
    drainEvents();
    EXPECT_FALSE(recorder->isRecording());
    QTest::mouseClick(&window, Qt::LeftButton, {}, field);
    clock.advance(std::chrono::milliseconds(250));
    drainEvents();
    ASSERT_TRUE(recorder->isRecording());
    // The title handles no recording itself, so this shows that a press outside the field reaches
    // the recorder.
    QTest::mouseClick(&window, Qt::LeftButton, {}, rectOf(item("pageTitle")).center().toPoint());
    drainEvents();
    EXPECT_FALSE(recorder->isRecording());

    // The program losing the focus ends a recording too.
    recorder->toggleRecording();
    // The change goes to the settings model, not the recorder, so this also tests that the model
    // passes it on.
    recorderModel->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(recorder->isRecording());
    // Starts once more, since the last check would otherwise pass on a recorder that was already
    // idle.
    recorder->toggleRecording();
    // Leaving the page ends the recording.
    delete root;
    // The recorder belongs to the model, so it can still be read after the page is deleted.
    root = nullptr;
    drainEvents();
    EXPECT_FALSE(recorder->isRecording());
}

}  // namespace
