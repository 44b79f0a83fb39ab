// The home page's texts: the tiles' duration and count pieces, the time saved, the speed, the
// greeting by hour and name, the hotkey, the start-day line, and reloads on the program's
// notifications.
#include "data/DictationRecord.h"
#include "data/ModelContainer.h"
#include "data/SettingsKeys.h"
#include "input/KeyShortcut.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/fake/FakeClock.h"
#include "ui/main/HomePageModel.h"
#include "ui/main/HomeViewModel.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace murvo;

namespace {

using Segments = std::vector<HomePageModel::Segment>;

// Checks the home page in two layers: static formatters called with plain numbers, then a
// HomePageModel over a store in a temporary folder, a faked clock and a notification center.
// Records go into the store, a posted notification or the passing of time makes the page reload
// its HomeViewModel, and the tests read the tiles back as text. Joining the segments with spaces
// lets one string check both the pieces and their order.
QString joined(const Segments& segments) {
    QStringList parts;
    for (const auto& s : segments) parts << s.text;
    return parts.join(QLatin1Char(' '));
}

TEST(HomePageFormatTest, DurationPieces) {
    // 90061 s is 25 h, 1 min and 1 s: hours run on past a day and the odd second is dropped. A
    // full hour shows no zero minutes.
    const std::pair<double, const char*> cases[] = {
        {0, "0.0 min"},     {30, "0.5 min"},   {59, "1.0 min"},       {60, "1 min"},
        {3599, "59 min"},   {3600, "1 hr"},    {5400, "1 hr 30 min"}, {90061, "25 hr 1 min"},
    };
    for (const auto& [seconds, expected] : cases) {
        SCOPED_TRACE(seconds);
        // The cases are in seconds but the function takes minutes. 59 s is 0.98 min and rounds to
        // 1.0; from one minute on the decimals go and the rest is cut, so 3599 s is 59 min and not
        // an hour.
        const Segments segments = HomePageModel::durationSegments(seconds / 60.0);
        EXPECT_EQ(joined(segments), QString::fromUtf8(expected));
        // A number comes first and its unit follows, so units sit at the odd indexes, as in 1, hr,
        // 30, min.
        for (std::size_t i = 0; i < segments.size(); ++i) EXPECT_EQ(segments[i].isUnit, i % 2 == 1);
    }
}

TEST(HomePageFormatTest, CountPiecesAndTimeSaved) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(joined(HomePageModel::countSegments(9999, english)), QStringLiteral("9,999 字"));
    EXPECT_EQ(joined(HomePageModel::countSegments(10000, english)), QStringLiteral("10K 字"));
    // Thousands are cut, not rounded: 1234.567 becomes 1234K, without a group separator.
    EXPECT_EQ(joined(HomePageModel::countSegments(1234567, english)), QStringLiteral("1234K 字"));
    EXPECT_EQ(joined(HomePageModel::countSegments(0, english)), QStringLiteral("0 字"));

    // Typing is taken at 40 characters a minute: 400 / 40 = 10 min, less 300 s of speaking, leaves
    // 5. The next case gives 0.25 - 1.67, and a negative saving is held at zero.
    EXPECT_DOUBLE_EQ(HomePageModel::savedMinutes(400, 300), 5.0);
    EXPECT_DOUBLE_EQ(HomePageModel::savedMinutes(10, 100), 0.0);
    EXPECT_EQ(joined(HomePageModel::durationSegments(HomePageModel::savedMinutes(10, 100))), QStringLiteral("0.0 min"));
}

TEST(HomePageFormatTest, GreetingWordByHour) {
    // The words change at 5, 12 and 18, each hour belonging to the new word. The evening word runs
    // on past midnight up to 4.
    const std::pair<int, const char*> cases[] = {{4, "晚安"},  {5, "早安"},  {11, "早安"},
                                                 {12, "午安"}, {17, "午安"}, {18, "晚安"}, {0, "晚安"}};
    for (const auto& [hour, word] : cases) {
        SCOPED_TRACE(hour);
        EXPECT_EQ(HomePageModel::greetingWord(hour), QString::fromUtf8(word));
    }
    EXPECT_EQ(HomePageModel::startDateText(QDate(2026, 3, 5), QStringLiteral("en")), QStringLiteral("Mar 5, 2026"));
    EXPECT_EQ(HomePageModel::startDateText(QDate(2026, 3, 5), QStringLiteral("zh-Hant-TW")), QStringLiteral("2026年3月5日"));
}

// Each page made here holds pointers into the fixture, and home by reference. The tests keep their
// page in a local variable, so it is gone before the fixture's members are.
struct HomePageModelTest : ::testing::Test {
    HomePageModelTest() {
        auto opened = ModelContainer::open(folder.path(QStringLiteral("murvo.store")), clock);
        // A gtest ASSERT_ macro returns from its function, which a constructor does not allow, so
        // EXPECT_ reports a failed open.
        EXPECT_TRUE(opened);
        container = std::move(*opened);
        clock.setWallTime(QDateTime(QDate(2026, 12, 16), QTime(12, 0)));
        account.isAuthenticated = true;
        account.userEmail = QStringLiteral("me@example.com");
    }
    std::unique_ptr<HomePageModel> make() {
        HomePageModel::Services services;
        services.context = &container->mainContext();
        services.defaults = &defaults;
        services.clock = &clock;
        services.center = &center;
        // A callback and not a copy, so a test can change account after make() and the page sees
        // the new value.
        services.account = [this] { return account; };
        services.bundle = [] { return LocalizationBundle(); };
        services.locale = QLocale(QLocale::English, QLocale::UnitedStates);
        return std::make_unique<HomePageModel>(home, std::move(services));
    }
    void addRecord(qint64 characters, double seconds) {
        auto record = std::make_shared<DictationRecord>(QStringLiteral("raw"), QStringLiteral("text"), seconds);
        record->setTimestamp(clock.wallNow().addSecs(-3600));
        record->setCharacterCount(characters);
        // The figures count one account's records, so the record has to carry the email that the
        // page loads with.
        record->setUserEmail(account.userEmail);
        container->mainContext().insert(record);
        ASSERT_TRUE(container->mainContext().save());
    }
    QStringList tileTexts(const HomePageModel& page) {
        QStringList texts;
        for (const auto& stat : page.stats()) texts << joined(stat.segments);
        return texts;
    }

    // Members are built in the order declared: folder has to come before defaults, which takes its
    // path, and clock before home.
    test::TempFolder folder;
    FakeClock clock;
    std::unique_ptr<ModelContainer> container;
    UserDefaults defaults{folder.path(QStringLiteral("defaults.json"))};
    NotificationCenter center;
    AccountSnapshot account;
    HomeViewModel home{clock};
};

TEST_F(HomePageModelTest, TilesLoadWhenShownAndReloadOnNotifications) {
    auto page = make();
    EXPECT_EQ(tileTexts(*page), (QStringList{QStringLiteral("0.0 min"), QStringLiteral("0 字"), QStringLiteral("0.0 min"),
                                              QStringLiteral("0 字/分")}));
    // 1,300 characters in 120 s: 650 a minute; typing them would take 32.5 min.
    addRecord(1300, 120);
    // Saving alone reloads nothing: home keeps the figures of its last read until the notification
    // is posted.
    EXPECT_EQ(home.totalCharacters(), 0);
    center.post(QString::fromLatin1(notifications::dictationRecordSaved));
    // The third tile is 32.5 min of typing less 2 min of speaking, 30.5, with the half minute cut.
    EXPECT_EQ(tileTexts(*page), (QStringList{QStringLiteral("2 min"), QStringLiteral("1,300 字"), QStringLiteral("30 min"),
                                              QStringLiteral("650 字/分")}));
    addRecord(100, 60);
    center.post(QString::fromLatin1(notifications::usageBackfillDidComplete));
    EXPECT_EQ(home.totalCharacters(), 1400);

    // Once the page is gone, the notifications reload nothing.
    page.reset();
    // home outlives the page and can still be read. A subscription left behind would bring its
    // total to 1500.
    addRecord(100, 60);
    center.post(QString::fromLatin1(notifications::dictationRecordSaved));
    EXPECT_EQ(home.totalCharacters(), 1400);
}

TEST_F(HomePageModelTest, GreetingCarriesANonEmptyName) {
    auto page = make();
    EXPECT_EQ(page->greeting(), QStringLiteral("午安"));
    account.userName = QString();
    EXPECT_EQ(page->greeting(), QStringLiteral("午安"));
    account.userName = QStringLiteral("Mei");
    EXPECT_EQ(page->greeting(), QStringLiteral("午安，Mei"));
    clock.setWallTime(QDateTime(QDate(2026, 12, 16), QTime(18, 0)));
    EXPECT_EQ(page->greeting(), QStringLiteral("晚安，Mei"));
}

TEST_F(HomePageModelTest, HotkeyIsTheStoredShortcutOrTheDefault) {
    auto page = make();
    EXPECT_EQ(page->hotkeyParts(), KeyShortcut::recordingDefault().displayParts());
    KeyShortcut::save(KeyShortcut::silentInputDefault(), QString::fromLatin1(keys::globalHotkeyShortcut), defaults, center);
    EXPECT_EQ(page->hotkeyParts(), KeyShortcut::silentInputDefault().displayParts());
    // A stored value that does not parse counts as none, so the page shows the default hotkey and
    // not an empty one.
    defaults.setValue(QString::fromLatin1(keys::globalHotkeyShortcut), QStringLiteral("not json"));
    EXPECT_EQ(page->hotkeyParts(), KeyShortcut::recordingDefault().displayParts());
    EXPECT_TRUE(page->statsStartText().isEmpty());
}

}  // namespace

// The page stays open across midnight and into the morning: the grid's today moves to the new
// day, the figures are read again, and the greeting follows the hour.
TEST_F(HomePageModelTest, GridAndGreetingFollowTheClockWhileShown) {
    clock.setWallTime(QDateTime(QDate(2026, 12, 16), QTime(23, 30)));
    auto page = make();
    auto* grid = static_cast<ActivityGridModel*>(page->grid());
    // A date without a cell is reported as a failure. Returning false alone would let a missing
    // day pass the EXPECT_FALSE below.
    const auto dayIsFuture = [&](QDate date) {
        for (const auto& week : grid->weeks())
            for (const auto& day : week)
                if (home.calendar().dateOf(day.date) == date) return day.isFuture;
        ADD_FAILURE() << "no cell for " << date.toString(Qt::ISODate).toStdString();
        return false;
    };
    EXPECT_TRUE(dayIsFuture(QDate(2026, 12, 17)));
    EXPECT_EQ(page->greeting(), QStringLiteral("晚安"));
    int changes = 0;
    QObject::connect(page.get(), &HomePageModel::changed, [&] { ++changes; });
    addRecord(500, 60);  // an hour ago, on the 16th

    // 23:30 plus 31 minutes is 00:01 on the 17th. No notification is posted here, so the clock
    // alone has to bring the reload.
    clock.advance(std::chrono::minutes(31));
    EXPECT_FALSE(dayIsFuture(QDate(2026, 12, 17)));
    EXPECT_GE(changes, 1);
    EXPECT_EQ(home.totalCharacters(), 500);  // read again on the new day
    // Now 05:01, just inside the first morning hour.
    clock.advance(std::chrono::hours(5));
    EXPECT_EQ(page->greeting(), QStringLiteral("早安"));
    const int before = changes;
    // From 05:01 to 06:01 the greeting word stays the same, yet the signal is still expected.
    clock.advance(std::chrono::hours(1));
    EXPECT_GT(changes, before);
}
