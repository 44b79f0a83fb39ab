// The settings page's decisions without a window: every preference read with its default and
// written to its key, the side effects of some switches, the microphone row, the permission
// re-check while shown, and the launch-at-login entry.
#include "SettingsFixture.h"

#include "input/HotkeyRecorderViewModel.h"
#include "input/SystemHotkeys.h"
#include "pipeline/SpeechLanguage.h"
#include "platform/SystemShortcutProbe.h"
#include "platform/fake/FakeAudioServer.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace murvo;
using namespace murvo::test;

namespace {

// The fixture is a base, so its fields are ready before the model is made and still alive when the
// model is destroyed. The model exists before the test body runs, and therefore starts from the
// fixture's initial values.
struct SettingsViewModelTest : ::testing::Test, SettingsFixture {
    std::unique_ptr<SettingsViewModel> model = makeModel();
};

// Each page value: its property, its key, what it reads before anything is stored, and a new
// value that must land in the key with the type the rest of the program reads.
struct ValueCase {
    const char* property;
    const char* key;
    // Compared before the first write, while the temporary defaults hold nothing for the key.
    QVariant fallback;
    QVariant written;
};

TEST_F(SettingsViewModelTest, EveryValueReadsItsDefaultAndWritesItsKey) {
    // Each new value differs from its default, so a write that did nothing could not pass.
    const ValueCase cases[] = {
        {"modeSwitchModifier", "modeSwitchModifier", QStringLiteral("option"), QStringLiteral("off")},
        {"screenContextEnabled", "screenContextEnabled", true, false},
        {"alwaysListening", "alwaysListening", false, true},
        {"enableSoundEffects", "enableSoundEffects", true, false},
        {"systemVolumeMode", "systemVolumeMode", QStringLiteral("low"), QStringLiteral("mute")},
        {"appearanceMode", "appearanceMode", QStringLiteral("系統"), QStringLiteral("深色")},
        {"showIndicatorMicLabel", "showIndicatorMicLabel", false, true},
        {"showIndicatorModeLabel", "showIndicatorModeLabel", true, false},
        {"showInDock", "showInDock", false, true},
        {"usagePingEnabled", "usagePingEnabled", true, false},
        {"saveAudioRecording", "saveAudioRecording", true, false},
        {"retentionDays", "retentionDays", 30, 90},
    };
    QSignalSpy changed(model.get(), &SettingsViewModel::settingsChanged);
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.property);
        EXPECT_EQ(model->property(c.property), c.fallback);
        // For a name the class does not declare, Qt would add a dynamic property and return false,
        // so this also catches a misspelt name.
        ASSERT_TRUE(model->setProperty(c.property, c.written));
        const QVariant stored = defaults.value(QString::fromLatin1(c.key));
        EXPECT_EQ(stored, c.written);
        // QVariant treats numbers of different types as equal when their values match, so a stored
        // 1 would pass for true in the check above. The type needs its own check.
        EXPECT_EQ(stored.metaType(), c.written.metaType());
        EXPECT_EQ(model->property(c.property), c.written);
    }
    // A lower bound, because one write may signal more than once.
    EXPECT_GE(changed.count(), int(std::size(cases)));
    // A value written elsewhere shows on the page too; other keys leave the page alone.
    changed.clear();
    // Goes past the model straight into the defaults, as another part of the program would.
    defaults.setValue(QStringLiteral("appearanceMode"), QStringLiteral("淺色"));
    EXPECT_EQ(model->appearanceMode(), QStringLiteral("淺色"));
    EXPECT_EQ(changed.count(), 1);
    // A key that is no setting of this page: the count stays at 1.
    defaults.setValue(QStringLiteral("NSWindow Frame MainWindow"), QStringLiteral("0 0 1050 650"));
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(SettingsViewModelTest, ModifierMenuOffersSixChoicesInOrder) {
    QStringList values;
    // The menu's order is part of the check, because modifierIndex() is a position in this list.
    for (const QVariant& choice : SettingsViewModel::modifierChoices()) values << choice.toMap()["value"].toString();
    EXPECT_EQ(values, (QStringList{"option", "control", "command", "shift", "none", "off"}));
    EXPECT_EQ(model->modifierIndex(), 0);
    model->setModeSwitchModifier(QStringLiteral("none"));
    EXPECT_EQ(defaults.value(QStringLiteral("modeSwitchModifier")), QStringLiteral("none"));
    EXPECT_EQ(model->modifierIndex(), 4);
    // A stored value that the menu lacks selects nothing, hence -1, and not the first entry.
    defaults.setValue(QStringLiteral("modeSwitchModifier"), QStringLiteral("hyper"));
    EXPECT_EQ(model->modifierIndex(), -1);
}

TEST_F(SettingsViewModelTest, SpeechLanguageSelectionFollowsTheLookupRule) {
    const auto& all = SpeechLanguage::all();
    // Takes the expected positions from the table itself, so new languages do not break the cases.
    // It returns -1 for a missing code, the same value the model uses for no selection.
    auto indexOf = [&](const QString& code) {
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].localeCode == code) return int(i);
        return -1;
    };
    // An empty stored text stands for nothing stored: the loop then removes the key instead of
    // writing it. So the first case checks the default, zh-TW, and en-NZ falls back to en-US, the
    // first English entry.
    struct Case {
        QString stored;
        int expected;
    } cases[] = {
        {QString(), indexOf(QStringLiteral("zh-TW"))},
        {QStringLiteral("en-GB"), indexOf(QStringLiteral("en-GB"))},
        // Not in the table: the first entry of the same language, the stored value untouched.
        {QStringLiteral("zh"), 0},
        {QStringLiteral("en-NZ"), indexOf(QStringLiteral("en-US"))},
        {QStringLiteral("tlh"), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        if (c.stored.isEmpty()) defaults.remove(QStringLiteral("speechLanguage"));
        else defaults.setValue(QStringLiteral("speechLanguage"), c.stored);
        EXPECT_EQ(model->speechLanguageIndex(), c.expected);
        if (!c.stored.isEmpty()) {
            // Looking up a fallback must not replace what the user had stored: en-NZ stays en-NZ
            // although en-US is shown.
            EXPECT_EQ(defaults.value(QStringLiteral("speechLanguage")), c.stored);
        }
    }
    EXPECT_EQ(SettingsViewModel::speechLanguages().size(), qsizetype(all.size()));
    // Reading, and writing directly to the defaults, must not mark the preferences for sync. Only
    // a choice made through the model does, once, as the lines below show.
    EXPECT_EQ(sync.prefsMarks, 0);

    model->selectSpeechLanguage(QStringLiteral("ja-JP"));
    EXPECT_EQ(defaults.value(QStringLiteral("speechLanguage")), QStringLiteral("ja-JP"));
    EXPECT_EQ(sync.prefsMarks, 1);
}

TEST_F(SettingsViewModelTest, SwitchesWithSideEffects) {
    // Screen context: switching on without access still stores on, then asks; off never asks.
    model->setScreenContextEnabled(false);
    model->setScreenContextEnabled(true);
    EXPECT_TRUE(model->screenContextEnabled());
    EXPECT_EQ(calls, QStringList{"requestScreenRecording"});
    calls.clear();
    // With access already given, switching on has nothing to ask for.
    screenGranted = true;
    model->setScreenContextEnabled(true);
    model->setScreenContextEnabled(false);
    EXPECT_TRUE(calls.isEmpty());

    // Standby follows each change in order; writing the same value does nothing.
    model->setAlwaysListening(true);
    // Repeats the current value, so four calls give only three entries in the list.
    model->setAlwaysListening(true);
    model->setAlwaysListening(false);
    model->setAlwaysListening(true);
    EXPECT_EQ(calls, (QStringList{"startStandby", "stopStandby", "startStandby"}));
    calls.clear();

    model->setShowInDock(true);
    model->setShowInDock(false);
    // The second hide changes nothing, so the dock hook is not called again.
    model->setShowInDock(false);
    EXPECT_EQ(calls, (QStringList{"dock:1", "dock:0"}));
}

TEST_F(SettingsViewModelTest, RetentionChoices) {
    EXPECT_EQ(model->retentionChoices(), (QVariantList{30, 60, 90}));
    EXPECT_EQ(model->retentionIndex(), 0);
    model->setRetentionDays(90);
    EXPECT_EQ(defaults.value(QStringLiteral("retentionDays")), 90);
    EXPECT_EQ(model->retentionIndex(), 2);
    // A stored value the menu does not offer stays visible as its own entry.
    defaults.setValue(QStringLiteral("retentionDays"), 45);
    EXPECT_EQ(model->retentionChoices(), (QVariantList{30, 60, 90, 45}));
    EXPECT_EQ(model->retentionIndex(), 3);
    // Nonsense counts as 30 and is never written from the page.
    defaults.setValue(QStringLiteral("retentionDays"), 0);
    EXPECT_EQ(model->retentionDays(), 30);
    // A negative number from the page is refused and the stored 0 stays, although the model goes
    // on reading it as 30.
    model->setRetentionDays(-5);
    EXPECT_EQ(defaults.value(QStringLiteral("retentionDays")), 0);
}

TEST_F(SettingsViewModelTest, MicrophoneLabel) {
    // The label goes by the first field, the device's number, and shows the second, its name.
    const std::vector<AudioDevice> twoDevices{{7, QStringLiteral("USB Mic"), false, QStringLiteral("外部麥克風")},
                                              {9, QStringLiteral("Headset"), true, QStringLiteral("藍牙麥克風")}};
    struct Case {
        const char* name;
        std::vector<AudioDevice> devices;
        // Zero means automatic. A number that no listed device has, such as 42, is shown as
        // automatic too.
        std::uint32_t selected;
        std::optional<QString> defaultName;
        QString expected;
    } cases[] = {
        {"chosen device", twoDevices, 9, QStringLiteral("Built-in"), QStringLiteral("Headset")},
        {"automatic with default", twoDevices, 0, QStringLiteral("Built-in"), QStringLiteral("自動檢測 (Built-in)")},
        {"unplugged choice", twoDevices, 42, QStringLiteral("Built-in"), QStringLiteral("自動檢測 (Built-in)")},
        {"nothing known", {}, 42, std::nullopt, QStringLiteral("自動檢測")},
    };
    QSignalSpy changed(model.get(), &SettingsViewModel::microphoneLabelChanged);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the state in place directly, without a load, so the label can be read at once.
        microphone.apply({c.devices, c.selected, c.defaultName});
        EXPECT_EQ(model->microphoneLabel(), c.expected);
    }
    // The middle two cases give the same label, so four cases make three changes: to Headset, to
    // automatic with the default's name, and to automatic alone.
    EXPECT_GE(changed.count(), 3);
}

TEST_F(SettingsViewModelTest, ShowingStartsChecksAndHidingStopsThem) {
    // Starts without an entry; it is then made behind the model's back, so the model can learn of
    // it only by reading it when the page is shown.
    QFile::remove(login.entryPath());
    // One device, an automatic choice and the default's name, which together give the label
    // expected below.
    snapshot = {{{3, QStringLiteral("Desk Mic"), true, QStringLiteral("外部麥克風")}}, 0, QStringLiteral("Desk Mic")};
    QSignalSpy permissions(model.get(), &SettingsViewModel::permissionsChanged);

    ASSERT_TRUE(login.setEnabled(true));
    accessibilityGranted = true;
    model->pageShown();
    EXPECT_TRUE(model->launchAtLoginEnabled());
    EXPECT_TRUE(model->accessibilityGranted());
    EXPECT_FALSE(model->micPermissionGranted());
    // A single signal for the re-check made on showing, in which only accessibility had changed.
    EXPECT_EQ(permissions.count(), 1);
    EXPECT_TRUE(model->isPermissionTimerRunning());
    // The list is loaded by a coroutine, so its result needs the event loop.
    ASSERT_TRUE(spinUntil([&] { return snapshotLoads == 1; }));
    EXPECT_EQ(model->microphoneLabel(), QStringLiteral("自動檢測 (Desk Mic)"));

    // Nothing changed: no signal. A grant shows at the next 2-second tick.
    clock.advance(std::chrono::seconds(2));
    EXPECT_EQ(permissions.count(), 1);
    micGranted = true;
    // The last tick was at 2 seconds, so the next is due at 4. At 3.999 the grant must not show
    // yet, and the last millisecond brings it.
    clock.advance(std::chrono::milliseconds(1999));
    EXPECT_FALSE(model->micPermissionGranted());
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(model->micPermissionGranted());

    // Device changes reload the list while shown; a required update closes the sheet.
    center.post(QStringLiteral("AudioDeviceManager.devicesDidChange"));
    ASSERT_TRUE(spinUntil([&] { return snapshotLoads == 2; }));
    model->setShowMicPicker(true);
    // A notification from elsewhere in the program closes the picker, with no call on the model.
    center.post(QStringLiteral("forceUpdateActivated"));
    EXPECT_FALSE(model->showMicPicker());

    model->pageHidden();
    EXPECT_FALSE(model->isPermissionTimerRunning());
    // Granted while the page is hidden. Ten seconds would have held five ticks, so the unchanged
    // value shows that the checks have stopped.
    screenGranted = true;
    clock.advance(std::chrono::seconds(10));
    EXPECT_FALSE(model->screenRecordingGranted());
    center.post(QStringLiteral("AudioDeviceManager.devicesDidChange"));
    // Lets a load that was wrongly started run, so that the count below would show it.
    drainEvents();
    EXPECT_EQ(snapshotLoads, 2);

    // A later visit keeps the window's list, re-reads the entry and starts the checks again.
    QFile::remove(login.entryPath());
    // A second model over the same microphone state, which already holds a list, so showing it
    // starts no third load. The entry and the permissions are read afresh: the removed file shows
    // as off, and the screen grant missed above shows at once.
    auto next = makeModel();
    next->pageShown();
    drainEvents();
    EXPECT_EQ(snapshotLoads, 2);
    EXPECT_FALSE(next->launchAtLoginEnabled());
    EXPECT_TRUE(next->screenRecordingGranted());
    EXPECT_TRUE(next->isPermissionTimerRunning());
}

TEST_F(SettingsViewModelTest, PermissionRequests) {
    micAnswer = true;
    model->requestMicrophonePermission();
    // The permission check would still say no, because micGranted is false. The grant can
    // therefore only come from the answer to the request.
    ASSERT_TRUE(spinUntil([&] { return model->micPermissionGranted(); }));
    model->requestAccessibilityPermission();
    model->requestScreenRecordingPermission();
    EXPECT_EQ(calls, (QStringList{"requestMicrophone", "promptAccessibility", "requestScreenRecording"}));
    // Asking changes nothing else: the re-check brings the other answers.
    EXPECT_FALSE(model->accessibilityGranted());
}

TEST_F(SettingsViewModelTest, HotkeyProtectionFollowsNotificationStatus) {
    // Until the first answer arrives the status is unknown, and the page shows the ordinary text
    // rather than the warning.
    EXPECT_FALSE(model->notificationStatusKnown());
    EXPECT_EQ(model->hotkeyProtectionDetail(), QStringLiteral("其他 App 佔用安全輸入、快捷鍵失效時立即通知你"));
    notificationsOn = false;
    // The status is asked through a coroutine, so each refresh is followed by a wait for the model
    // to take the answer in.
    model->refreshNotificationStatus();
    ASSERT_TRUE(spinUntil([&] { return model->notificationStatusKnown(); }));
    EXPECT_FALSE(model->notificationAuthorized());
    EXPECT_EQ(model->hotkeyProtectionDetail(), QStringLiteral("通知未開啟，收不到即刻警示"));
    notificationsOn = true;
    model->refreshNotificationStatus();
    ASSERT_TRUE(spinUntil([&] { return model->notificationAuthorized(); }));
    EXPECT_EQ(model->hotkeyProtectionDetail(), QStringLiteral("其他 App 佔用安全輸入、快捷鍵失效時立即通知你"));
    model->openNotificationSettings();
    EXPECT_EQ(calls, QStringList{"openNotificationSettings"});
}

TEST_F(SettingsViewModelTest, LaunchAtLoginShowsTheRealEntry) {
    model->setLaunchAtLogin(true);
    EXPECT_TRUE(model->launchAtLoginEnabled());
    // The switch stands for the file itself, so both are checked after each change.
    EXPECT_TRUE(QFile::exists(login.entryPath()));
    model->setLaunchAtLogin(false);
    EXPECT_FALSE(model->launchAtLoginEnabled());
    EXPECT_FALSE(QFile::exists(login.entryPath()));

    // A folder that cannot be made: the switch stays off, silently.
    QFile blocker(folder.path(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    LaunchAtLogin blocked(folder.path(QStringLiteral("blocked/autostart/x.desktop")), QStringLiteral("/bin/murvo"));
    // This model gets no microphone state; the entry does not depend on one.
    SettingsViewModel other(defaults, clock, center, sync, blocked, nullptr, system());
    QSignalSpy changed(&other, &SettingsViewModel::launchAtLoginEnabledChanged);
    other.setLaunchAtLogin(true);
    EXPECT_FALSE(other.launchAtLoginEnabled());
    // Signalled anyway, so a flipped switch goes back.
    EXPECT_EQ(changed.count(), 1);
}

TEST(LaunchAtLoginTest, EntryFileAndState) {
    TempFolder folder;
    const QString path = folder.path(QStringLiteral("autostart/ai.murvo.app.desktop"));
    // The path holds a space, quotes, a dollar sign and a percent sign, each of which needs care
    // in an Exec line.
    LaunchAtLogin login(path, QStringLiteral("/opt/My \"Apps\"/murvo$1%"));
    EXPECT_FALSE(login.isEnabled());
    ASSERT_TRUE(login.setEnabled(true));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    file.close();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(text.contains("\nType=Application\n"));
    // The path is in double quotes because of its space. Inside them a quote and a dollar sign
    // take a backslash, and a percent sign is doubled because a single one would begin a field
    // code. The argument follows outside the quotes.
    EXPECT_TRUE(text.contains("\nExec=\"/opt/My \\\"Apps\\\"/murvo\\$1%%\" --background\n")) << text.toStdString();
    EXPECT_TRUE(login.isEnabled());
    // Turning it off twice is fine.
    EXPECT_TRUE(login.setEnabled(false));
    // Here the file is already gone, and that still counts as success.
    EXPECT_TRUE(login.setEnabled(false));
    EXPECT_FALSE(login.isEnabled());

    // An entry the user told the desktop to skip counts as off.
    for (const QByteArray& skipped : {QByteArray("Hidden=true"), QByteArray("X-GNOME-Autostart-enabled=false")}) {
        // Opening for writing makes the file again or empties it, so each round holds just one of
        // the two skip lines. The rest is a usable entry, so that line alone must turn the state
        // off.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nExec=murvo\n" + skipped + "\n");
        file.close();
        EXPECT_FALSE(login.isEnabled()) << skipped.toStdString();
    }
}

TEST(LaunchAtLoginTest, DefaultPathHonoursXdgConfigHome) {
    // The variable belongs to the whole test process, so its value is kept and put back at the
    // end.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/cfg-home");
    EXPECT_EQ(LaunchAtLogin::defaultEntryPath(), QStringLiteral("/tmp/cfg-home/autostart/ai.murvo.app.desktop"));
    // The XDG rules accept only absolute paths here, so a relative one is ignored and the default
    // under the home folder is used, just as when the variable is unset.
    qputenv("XDG_CONFIG_HOME", "relative/dir");
    EXPECT_EQ(LaunchAtLogin::defaultEntryPath(), QDir::homePath() + QStringLiteral("/.config/autostart/ai.murvo.app.desktop"));
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(LaunchAtLogin::defaultEntryPath(), QDir::homePath() + QStringLiteral("/.config/autostart/ai.murvo.app.desktop"));
    // A null value means the variable was not set before, and then it stays unset; an empty one
    // was set and is restored.
    if (!saved.isNull()) qputenv("XDG_CONFIG_HOME", saved);
}

}  // namespace

namespace {

// The kept microphone state over a real device manager: the snapshot fills the row, and a choice
// is stored where the capture reads it.
TEST(SettingsMicrophoneStateTest, SnapshotAndChoiceGoThroughTheDeviceManager) {
    TempFolder folder;
    UserDefaults defaults(folder.path(QStringLiteral("defaults.json")));
    FakeClock clock;
    FakeAudioDevices devices;
    // The first field is the number the model chooses by, the second the lasting name that gets
    // stored, and the third the name shown on the page.
    devices.addDevice({1, QStringLiteral("alsa_input.builtin"), QStringLiteral("Built-in Microphone"), AudioTransport::builtIn, true, true});
    devices.addDevice({2, QStringLiteral("alsa_input.usb"), QStringLiteral("Desk USB Mic"), AudioTransport::usb, true, true});
    devices.setDefaultInput(1);
    AudioDeviceManager manager(devices, defaults, clock);
    // With a device manager and no loader function the list comes from the manager, unlike in
    // SettingsFixture.
    SettingsMicrophoneState microphone(&manager, nullptr, defaults);
    NotificationCenter center;
    RecordingSyncMarker sync;
    LaunchAtLogin login(folder.path(QStringLiteral("autostart/x.desktop")), QStringLiteral("/bin/murvo"));
    SettingsSystem system;
    system.bundle = [] { return LocalizationBundle(); };
    SettingsViewModel model(defaults, clock, center, sync, login, &microphone, system);

    model.pageShown();
    ASSERT_TRUE(spinUntil([&] { return microphone.hasDefaultDeviceName(); }));
    EXPECT_EQ(microphone.devices().size(), 2u);
    EXPECT_EQ(model.microphoneLabel(), QStringLiteral("自動檢測 (Built-in Microphone)"));

    microphone.chooseDevice(2);
    EXPECT_EQ(model.microphoneLabel(), QStringLiteral("Desk USB Mic"));
    // The choice is made by number but stored under the device's name in the audio system.
    EXPECT_EQ(defaults.stringValue(QStringLiteral("selectedAudioDeviceUID")), QStringLiteral("alsa_input.usb"));
    // Another window's fresh list finds the stored choice.
    SettingsMicrophoneState later(&manager, nullptr, defaults);
    // Turns the stored name back into a number in a state that has never seen the choice itself.
    await(later.loadSnapshot());
    EXPECT_EQ(later.selectedDeviceID(), 2u);

    microphone.chooseDevice(0);
    // Going back to automatic removes the key instead of storing a zero, so the label follows the
    // default device again.
    EXPECT_FALSE(defaults.hasStoredValue(QStringLiteral("selectedAudioDeviceUID")));
    EXPECT_EQ(model.microphoneLabel(), QStringLiteral("自動檢測 (Built-in Microphone)"));
    model.pageHidden();
}

// Reports no shortcut as taken, so the recorder test does not depend on the desktop it runs on.
struct NoSystemShortcuts final : SystemShortcutProbe {
    std::vector<ShortcutKey> takenShortcuts(const std::vector<ShortcutKey>&) override { return {}; }
};

// The recorder holds the whole keyboard while it records, and the toolkit then calls the
// program inactive although its window is still in front. Only the user going to another
// window (the window manager's front window changing) ends the recording.
TEST(SettingsRecorderFrontTest, KeyboardGrabDoesNotEndARecordingAnotherFrontWindowDoes) {
    SettingsFixture fixture;
    // Declared before the model, like the flag below, because the recorder and the hooks point to
    // them and must be gone first.
    SystemHotkeys hotkeys{std::make_unique<NoSystemShortcuts>(), fixture.center};
    bool programInFront = true;
    SettingsSystem system = fixture.system();
    // The model calls this to make its recorder and passes the parent for it. The dependencies
    // point into the fixture, so the recorder shares the fake clock and the defaults with the
    // model.
    system.makeHotkeyRecorder = [&](QObject* parent) {
        HotkeyRecorderViewModel::Dependencies deps;
        deps.defaults = &fixture.defaults;
        deps.center = &fixture.center;
        deps.systemHotkeys = &hotkeys;
        deps.clock = &fixture.clock;
        // No keyboard monitor is made, so the test never takes hold of the real keyboard.
        deps.monitor = [] { return nullptr; };
        // Two modifiers count as held from the start, which gives the two entries expected in the
        // pending display.
        deps.heldModifiers = [] { return modifiers::command | modifiers::option; };
        return new HotkeyRecorderViewModel(deps, parent);
    };
    system.programWindowInFront = [&] { return programInFront; };
    SettingsViewModel model(fixture.defaults, fixture.clock, fixture.center, fixture.sync, fixture.login,
                            &fixture.microphone, std::move(system));
    model.pageShown();
    HotkeyRecorderViewModel* recorder = model.hotkeyRecorder();
    ASSERT_TRUE(recorder);

    recorder->startRecording();
    // Modifiers already held show at once.
    EXPECT_EQ(recorder->pendingDisplay().size(), 2) << recorder->pendingDisplay().join(' ').toStdString();
    model.applicationStateChanged(Qt::ApplicationInactive);
    // Gives the watch on the front window time to run, and it must let the recording go on while
    // the program is in front.
    fixture.clock.advance(std::chrono::seconds(2));
    EXPECT_TRUE(recorder->isRecording()) << "the recorder's own keyboard grab ended the recording";

    programInFront = false;
    // No change of state is sent this time, so the watch alone has to notice the other window
    // within one interval.
    fixture.clock.advance(SettingsViewModel::kRecorderFrontWatchInterval);
    EXPECT_FALSE(recorder->isRecording()) << "another window came to the front";

    // With another window in front, a loss of focus ends a new recording at once.
    recorder->startRecording();
    model.applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(recorder->isRecording());
    model.pageHidden();
}

}  // namespace
