// The microphone picker's cards (selection, meter, the saved microphone that is not connected),
// the three steps of a choice, the preview's start and stop, refreshes on device changes, and
// the level bars' fill.
#include "data/SettingsKeys.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "ui/main/MicrophonePickerModel.h"

#include "TestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace murvo;

namespace {

using Kind = MicrophonePickerModel::CardKind;

// Drives the picker model without QML or audio hardware and records what it asks of its services.
// The device and preview callbacks append a word to steps, so one list comparison checks both
// which calls happened and in what order. Tests feed devices in through setDevices(), then choose
// a card, show or hide the picker, or post a device change. Steps pile up until a test clears them
// between phases.
struct MicrophonePickerModelTest : ::testing::Test {
    std::unique_ptr<MicrophonePickerModel> make() {
        MicrophonePickerModel::Services services;
        services.reloadDevices = [this] { steps << QStringLiteral("reload"); };
        // An empty optional means the system default here, while setDevices() and
        // selectedDeviceID() say the same with id 0.
        services.selectDevice = [this](std::optional<std::uint32_t> id) {
            steps << (id ? QStringLiteral("select %1").arg(*id) : QStringLiteral("select default"));
        };
        services.startPreview = [this] { steps << QStringLiteral("start"); };
        services.stopPreview = [this] { steps << QStringLiteral("stop"); };
        services.switchDevice = [this] { steps << QStringLiteral("switch"); };
        services.defaults = &defaults;
        services.center = &center;
        services.bundle = [] { return LocalizationBundle(); };
        return std::make_unique<MicrophonePickerModel>(std::move(services));
    }
    // With these devices card 0 is the default, card 1 is device 7 and card 2 is device 9.
    static std::vector<AudioDevice> twoDevices() {
        return {{7, QStringLiteral("USB Mic"), false, QStringLiteral("外部麥克風")},
                {9, QStringLiteral("Headset"), false, QStringLiteral("藍牙麥克風")}};
    }
    // "title|subtitle|S(elected)/D(isabled)/M(etered)" per card.
    static QStringList describe(const MicrophonePickerModel& picker) {
        // The cards are flattened in order, so a missing, extra or misplaced one shows up in a
        // single comparison.
        QStringList out;
        for (const auto& card : picker.cards()) {
            QString flags;
            if (card.selected) flags += QLatin1Char('S');
            if (card.disabled) flags += QLatin1Char('D');
            if (card.metered) flags += QLatin1Char('M');
            out << card.title + QLatin1Char('|') + card.subtitle + QLatin1Char('|') + flags;
        }
        return out;
    }
    void saveName(const QString& name) { defaults.setValue(QString::fromLatin1(keys::selectedAudioDeviceName), name); }

    test::TempFolder folder;
    UserDefaults defaults{folder.path(QStringLiteral("defaults.json"))};
    NotificationCenter center;
    QStringList steps;
};

TEST_F(MicrophonePickerModelTest, Cards) {
    struct Case {
        const char* name;
        std::vector<AudioDevice> devices;
        std::uint32_t selected;
        std::optional<QString> defaultName;
        std::optional<QString> savedName;
        QStringList expected;
    };
    // A selected id that matches no device, such as 42, falls back to the default card. The
    // greyed-out card goes with id 0 and a saved name: 42 with "Gone" adds none, while 0 with "USB
    // Mic" adds one even beside a connected device of that name. An empty string still counts as
    // saved and gives a blank title.
    const Case cases[] = {
        {"a device chosen", twoDevices(), 9, QStringLiteral("Built-in"), std::nullopt,
         {QStringLiteral("自動檢測 (Built-in)|使用系統預設麥克風|"), QStringLiteral("USB Mic|外部麥克風|"),
          QStringLiteral("Headset|藍牙麥克風|SM")}},
        {"chosen one unplugged", twoDevices(), 42, std::nullopt, QStringLiteral("Gone"),
         {QStringLiteral("自動檢測|使用系統預設麥克風|SM"), QStringLiteral("USB Mic|外部麥克風|"),
          QStringLiteral("Headset|藍牙麥克風|")}},
        {"saved one not connected, even when a device has its name", twoDevices(), 0, std::nullopt,
         QStringLiteral("USB Mic"),
         {QStringLiteral("自動檢測|使用系統預設麥克風|SM"), QStringLiteral("USB Mic|外部麥克風|"),
          QStringLiteral("Headset|藍牙麥克風|"), QStringLiteral("USB Mic|裝置未連線|D")}},
        {"no devices", {}, 0, QStringLiteral("Built-in"), QString(),
         {QStringLiteral("自動檢測 (Built-in)|使用系統預設麥克風|SM"), QStringLiteral("|裝置未連線|D")}},
        {"no devices, nothing saved", {}, 0, std::nullopt, std::nullopt, {QStringLiteral("自動檢測|使用系統預設麥克風|SM")}},
    };
    auto picker = make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Picker and defaults are shared by the rows, so without a saved name the key is removed;
        // a leftover one could add a card.
        if (c.savedName) saveName(*c.savedName);
        else defaults.remove(QString::fromLatin1(keys::selectedAudioDeviceName));
        picker->setDevices(c.devices, c.selected, c.defaultName);
        EXPECT_EQ(describe(*picker), c.expected);
    }
}

TEST_F(MicrophonePickerModelTest, ChoosingRunsBindingSaveSwitchInOrderAndStaysOpen) {
    auto picker = make();
    picker->setDevices(twoDevices(), 0, std::nullopt);
    QSignalSpy selection(picker.get(), &MicrophonePickerModel::selectedDeviceChanged);
    picker->choose(1);
    EXPECT_EQ(picker->selectedDeviceID(), 7u);
    // switchDevice takes no argument, so the chosen id has to be handed to selectDevice before it
    // runs.
    EXPECT_EQ(steps, (QStringList{QStringLiteral("select 7"), QStringLiteral("switch")}));
    ASSERT_EQ(selection.count(), 1);
    EXPECT_EQ(selection.at(0).at(0).value<std::uint32_t>(), 7u);

    // The same card again repeats the save and the switch.
    steps.clear();
    picker->choose(1);
    EXPECT_EQ(steps, (QStringList{QStringLiteral("select 7"), QStringLiteral("switch")}));

    steps.clear();
    picker->choose(0);
    EXPECT_EQ(picker->selectedDeviceID(), 0u);
    EXPECT_EQ(steps, (QStringList{QStringLiteral("select default"), QStringLiteral("switch")}));

    // A greyed-out card and a stale index do nothing.
    saveName(QStringLiteral("Gone"));
    steps.clear();
    // With id 0 selected and a name saved, index 3 is the greyed-out card after the default and
    // the two devices. 99 and -1 lie beyond either end of the list.
    picker->choose(3);
    picker->choose(99);
    picker->choose(-1);
    EXPECT_TRUE(steps.isEmpty());
}

TEST_F(MicrophonePickerModelTest, ShowingRefreshesAndPreviewsUntilHidden) {
    auto picker = make();
    // A device change is ignored until the picker is shown.
    center.post(QString::fromLatin1(notifications::audioDevicesDidChange));
    EXPECT_TRUE(steps.isEmpty());
    picker->shown();
    EXPECT_EQ(steps, (QStringList{QStringLiteral("reload"), QStringLiteral("start")}));
    steps.clear();
    center.post(QString::fromLatin1(notifications::audioDevicesDidChange));
    // While shown, a change reloads the list but does not start the preview again.
    EXPECT_EQ(steps, QStringList{QStringLiteral("reload")});
    steps.clear();
    picker->hidden();
    center.post(QString::fromLatin1(notifications::audioDevicesDidChange));
    // The "stop" comes from hidden(); with no "reload" after it, the picker has ignored the later
    // post.
    EXPECT_EQ(steps, QStringList{QStringLiteral("stop")});
}

// Level times bar count is the number of bars filled from the first on: 0.5 * 6 = 3 full bars, and
// 0.25 * 6 = 1.5 gives one full and one half bar. Levels above 1 are capped, and a count of 0
// gives an empty list.
TEST_F(MicrophonePickerModelTest, BarFills) {
    using Fills = std::vector<float>;
    EXPECT_EQ(MicrophonePickerModel::barFills(0.5f, 6), (Fills{1, 1, 1, 0, 0, 0}));
    const Fills quarter = MicrophonePickerModel::barFills(0.25f, 6);
    EXPECT_FLOAT_EQ(quarter[0], 1);
    EXPECT_NEAR(quarter[1], 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(quarter[2], 0);
    // 2/6 falls on the edge between two bars, so the third must be exactly 0, with no sliver from
    // rounding.
    EXPECT_EQ(MicrophonePickerModel::barFills(2.0f / 6.0f, 6), (Fills{1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(MicrophonePickerModel::barFills(1.0f, 6), Fills(6, 1.0f));
    EXPECT_EQ(MicrophonePickerModel::barFills(3.0f, 6), Fills(6, 1.0f));
    EXPECT_EQ(MicrophonePickerModel::barFills(0.0f, 6), Fills(6, 0.0f));
    EXPECT_TRUE(MicrophonePickerModel::barFills(0.7f, 0).empty());
}

}  // namespace
