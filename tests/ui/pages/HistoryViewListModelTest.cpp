// The history page's cards: day sections and places, the texts of a card, paging and removal
// without starting the rows over, expansion, each card's share of the playback, copying and
// the page's actions.
#include "HistoryViewFixture.h"
#include "ui/pages/AudioWaveformView.h"

#include <QSignalSpy>

#include <cmath>
#include <limits>

namespace murvo::test {
namespace {

using namespace std::chrono_literals;
using Role = HistoryListModel::Role;

// MARK: - Pure arrangement

TEST(HistoryListModelArrangement, DayLabels) {
    // The current day is passed in, so the labels do not depend on the real date.
    const HistoryListModel::DayTexts texts{QDate(2026, 3, 10), QStringLiteral("今天"), QStringLiteral("昨天"),
                                           QStringLiteral("zh-TW")};
    // The label goes by calendar day, not by hours passed: 23:50 of the day before is yesterday,
    // however near midnight is. Older days carry no year, so the last day of 2025 is simply
    // 12月31日.
    struct Case {
        QDateTime when;
        const char* label;
    } cases[] = {
        {QDateTime(QDate(2026, 3, 10), QTime(0, 10)), "今天"},
        {QDateTime(QDate(2026, 3, 10), QTime(23, 59)), "今天"},
        {QDateTime(QDate(2026, 3, 9), QTime(23, 50)), "昨天"},
        {QDateTime(QDate(2026, 3, 9), QTime(0, 0)), "昨天"},
        {QDateTime(QDate(2026, 3, 8), QTime(23, 59)), "3月8日"},
        {QDateTime(QDate(2025, 12, 31), QTime(8, 0)), "12月31日"},
        // A clock set back: a record of tomorrow has its date.
        {QDateTime(QDate(2026, 3, 11), QTime(1, 0)), "3月11日"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HistoryListModel::dayLabel(c.when, texts), QString::fromUtf8(c.label)) << c.when.toString().toStdString();
}

TEST(HistoryListModelArrangement, MonthAndDayFollowTheInterfaceLocale) {
    const QDate date(2026, 12, 3);
    // The language decides the form, so the cases with and without a region agree, and German puts
    // the day before the month.
    struct Case {
        const char* locale;
        const char* text;
    } cases[] = {{"zh-TW", "12月3日"}, {"zh-Hans", "12月3日"}, {"ja", "12月3日"},   {"ko-KR", "12월 3일"},
                 {"en-US", "Dec 3"},  {"en", "Dec 3"},        {"de-DE", "3 Dez."}};
    for (const auto& c : cases)
        EXPECT_EQ(HistoryListModel::monthDayText(date, QString::fromLatin1(c.locale)), QString::fromUtf8(c.text)) << c.locale;
}

TEST(HistoryListModelArrangement, PlacesInASection) {
    EXPECT_EQ(HistoryListModel::positionName(0, 1), QStringLiteral("only"));
    // A count of 0 is treated like a single card, and a section of two has no middle: its second
    // card is already the last.
    EXPECT_EQ(HistoryListModel::positionName(0, 0), QStringLiteral("only"));
    const QStringList three{HistoryListModel::positionName(0, 3), HistoryListModel::positionName(1, 3),
                            HistoryListModel::positionName(2, 3)};
    EXPECT_EQ(three, QStringList({"first", "middle", "last"}));
    EXPECT_EQ(HistoryListModel::positionName(1, 2), QStringLiteral("last"));
}

TEST(HistoryListModelArrangement, MetadataRoundsToWholeSeconds) {
    // 12.4 rounds down to 12 and 12.6 up to 13. A length that is not a number counts as 0. Long
    // lengths are not turned into minutes, and large counts get no digit grouping.
    struct Case {
        double seconds;
        qint64 characters;
        const char* text;
    } cases[] = {{12.4, 85, "12秒・85字"},
                 {12.6, 85, "13秒・85字"},
                 {0, 0, "0秒・0字"},
                 {std::numeric_limits<double>::quiet_NaN(), 3, "0秒・3字"},
                 {3600, 12345, "3600秒・12345字"}};
    for (const auto& c : cases)
        EXPECT_EQ(HistoryListModel::metaText(c.seconds, c.characters, LocalizationBundle()), QString::fromUtf8(c.text))
            << c.seconds;
}

// MARK: - Over the view model

class HistoryViewListModelTest : public HistoryViewFixture {};

TEST_F(HistoryViewListModelTest, SectionsTodayYesterdayThenByDate) {
    // Newest first, as the store lists them; the two 3月8日 records of different years share
    // a section, placed by its newest record.
    addRecord(QStringLiteral("t1"), today(11, 30));
    addRecord(QStringLiteral("t2"), today(0, 10));
    addRecord(QStringLiteral("y1"), QDateTime(QDate(2026, 3, 9), QTime(23, 50)));
    addRecord(QStringLiteral("d1"), QDateTime(QDate(2026, 3, 8), QTime(9, 5)));
    addRecord(QStringLiteral("d2"), QDateTime(QDate(2026, 3, 1), QTime(9, 5)));
    addRecord(QStringLiteral("d3"), QDateTime(QDate(2025, 3, 8), QTime(18, 0)));
    cards().pageShown();

    // The store lists d2 before the older d3, yet d3 stands first here: it has the same day label
    // as d1 and joins that section, which pushes d2 down to the end.
    EXPECT_EQ(column(Role::TextRole), QStringList({"t1", "t2", "y1", "d1", "d3", "d2"}));
    EXPECT_EQ(column(Role::DayLabelRole), QStringList({"今天", "今天", "昨天", "3月8日", "3月8日", "3月1日"}));
    EXPECT_EQ(column(Role::PositionRole), QStringList({"first", "last", "only", "first", "last", "only"}));
    EXPECT_EQ(column(Role::TimeTextRole), QStringList({"11:30", "00:10", "23:50", "09:05", "18:00", "09:05"}));
    // Counts the two characters of the polished text "t1", not those of the raw text "raw t1"; the
    // 3 seconds are the default of addRecord().
    EXPECT_EQ(role(0, Role::MetaTextRole).toString(), QStringLiteral("3秒・2字"));

    locale = QStringLiteral("en-US");
    // Showing the page again takes up the new locale for the labels of rows that are already
    // there.
    cards().pageShown();
    EXPECT_EQ(role(3, Role::DayLabelRole).toString(), QStringLiteral("Mar 8"));
}

TEST_F(HistoryViewListModelTest, TheLastLoadedCardPullsTheNextPageWithoutResettingTheRows) {
    // One minute apart, going back from 11:00 to 9:01, so all the records share today's section
    // and their order is fixed.
    for (int i = 0; i < 120; ++i) addRecord(QStringLiteral("r%1").arg(i), today(11, 0).addSecs(-60 * i));
    cards().pageShown();
    ASSERT_EQ(cards().rowCount(), 50);
    QSignalSpy resets(&cards(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&cards(), &QAbstractItemModel::rowsInserted);

    // Reports a card as shown the way the page does, then drains the events so that rows loaded as
    // a result are counted.
    auto show = [this](int row) {
        cards().cardShown(row);
        drainEvents();
        return cards().rowCount();
    };
    EXPECT_EQ(show(48), 50);  // not the last: nothing
    EXPECT_EQ(show(49), 100);
    EXPECT_EQ(show(99), 120);
    EXPECT_EQ(show(119), 120);
    EXPECT_FALSE(vm->hasMore());
    EXPECT_EQ(resets.count(), 0);
    // One insertion for each page fetched, 50 to 100 and 100 to 120. A reset instead would make
    // the view build all its cards again and lose its scroll position.
    EXPECT_EQ(inserts.count(), 2);
    EXPECT_EQ(show(500), 120);  // out of range: nothing
}

TEST_F(HistoryViewListModelTest, DeletingACardRemovesOnlyItsRowAndRenamesPlaces) {
    addRecord(QStringLiteral("a"), today(11, 0));
    addRecord(QStringLiteral("b"), today(10, 0));
    addRecord(QStringLiteral("c"), today(9, 0));
    cards().pageShown();
    QSignalSpy resets(&cards(), &QAbstractItemModel::modelReset);
    QSignalSpy removals(&cards(), &QAbstractItemModel::rowsRemoved);

    cards().deleteRecord(1);
    EXPECT_EQ(column(Role::TextRole), QStringList({"a", "c"}));
    // Removing the middle card leaves a section of two, so the places must be worked out again for
    // the rows that remain.
    EXPECT_EQ(column(Role::PositionRole), QStringList({"first", "last"}));
    EXPECT_EQ(removals.count(), 1);
    EXPECT_EQ(resets.count(), 0);
    // The record is gone from the store as well, not merely from the list.
    EXPECT_EQ(*main().fetchCount<DictationRecord>(), 2);

    cards().deleteAll();
    EXPECT_EQ(cards().rowCount(), 0);
    EXPECT_EQ(*main().fetchCount<DictationRecord>(), 0);
}

TEST_F(HistoryViewListModelTest, OneCardExpandedAndCollapsingStopsPlayback) {
    addRecord(QStringLiteral("a"), today(11, 0), 1.0, FakeAudioPlayback::silentWav(1.0));
    addRecord(QStringLiteral("b"), today(10, 0), 1.0, FakeAudioPlayback::silentWav(1.0));
    cards().pageShown();
    auto expanded = [this] {
        return QList<bool>{role(0, Role::IsExpandedRole).toBool(), role(1, Role::IsExpandedRole).toBool()};
    };

    cards().toggleExpanded(0);
    EXPECT_EQ(expanded(), QList<bool>({true, false}));
    cards().togglePlay(0);
    ASSERT_TRUE(vm->isPlaying());
    // Expanding another card collapses this one but keeps it playing.
    cards().toggleExpanded(1);
    EXPECT_EQ(expanded(), QList<bool>({false, true}));
    EXPECT_TRUE(vm->isPlaying());
    // Collapsing stops any playback, also of another record.
    cards().toggleExpanded(1);
    EXPECT_EQ(expanded(), QList<bool>({false, false}));
    // The record is given up altogether and not just paused; a paused one would still be named
    // here.
    EXPECT_FALSE(vm->playingRecordID().has_value());

    // A new visit starts with every card collapsed.
    cards().toggleExpanded(0);
    cards().pageHidden();
    cards().pageShown();
    EXPECT_EQ(expanded(), QList<bool>({false, false}));
}

TEST_F(HistoryViewListModelTest, EachCardShowsOnlyItsOwnPlayback) {
    addRecord(QStringLiteral("a"), today(11, 0), 10.0, risingWav(10.0));
    addRecord(QStringLiteral("b"), today(10, 0), 10.0, risingWav(10.0));
    addRecord(QStringLiteral("no audio"), today(9, 0));
    cards().pageShown();
    // Packs a row's share of the playback into one text: current, playing, progress, seconds. "1 0
    // 0.20 2.0" is therefore the current card, paused at 2 seconds of 10.
    auto state = [this](int row) {
        return QStringLiteral("%1 %2 %3 %4")
            .arg(role(row, Role::IsCurrentRole).toBool())
            .arg(role(row, Role::IsPlayingRole).toBool())
            .arg(role(row, Role::ProgressRole).toDouble(), 0, 'f', 2)
            .arg(role(row, Role::CurrentTimeRole).toDouble(), 0, 'f', 1);
    };

    auto* waveA = qobject_cast<AudioWaveformView*>(cards().waveform(0));
    auto* waveB = qobject_cast<AudioWaveformView*>(cards().waveform(1));
    ASSERT_TRUE(waveA && waveB);
    EXPECT_EQ(cards().waveform(0), waveA);  // made once
    // A record without audio has no waveform view at all, so callers must expect null.
    EXPECT_EQ(cards().waveform(2), nullptr);
    // The bars are worked out separately from making the view, so the test waits for both rows.
    // Their number is fixed, whatever the length of the recording.
    ASSERT_TRUE(spinUntil([&] { return role(0, Role::HasWaveformRole).toBool() && role(1, Role::HasWaveformRole).toBool(); }));
    EXPECT_EQ(waveA->amplitudes().size(), HistoryListModel::waveformBars);
    EXPECT_FALSE(role(2, Role::HasWaveformRole).toBool());

    QSignalSpy changes(&cards(), &QAbstractItemModel::dataChanged);
    cards().togglePlay(0);
    clock.advance(2s);
    // Two of ten seconds give a progress of 0.20. The view of the same row must agree with its
    // roles, and the other row must stay at zero.
    EXPECT_EQ(state(0), QStringLiteral("1 1 0.20 2.0"));
    EXPECT_EQ(state(1), QStringLiteral("0 0 0.00 0.0"));
    EXPECT_GT(changes.count(), 0);
    EXPECT_TRUE(waveA->isPlaying());
    EXPECT_NEAR(waveA->progress(), 0.2, 1e-9);
    EXPECT_EQ(waveA->timeLabel(), QStringLiteral("2.0s"));
    EXPECT_FALSE(waveB->isPlaying());

    // Pausing keeps the position.
    cards().togglePlay(0);
    EXPECT_EQ(state(0), QStringLiteral("1 0 0.20 2.0"));
    EXPECT_EQ(waveA->timeLabel(), QStringLiteral("2.0s"));

    // Seeking on another card starts that one at the chosen place; fractions are kept in 0...1.
    cards().seek(1, 0.5);
    // Only one record is current at a time, so the first card falls back to the start instead of
    // keeping its 2 seconds.
    EXPECT_EQ(state(0), QStringLiteral("0 0 0.00 0.0"));
    EXPECT_EQ(state(1), QStringLiteral("1 1 0.50 5.0"));
    EXPECT_FALSE(waveA->isPlaying());
    EXPECT_EQ(waveA->progress(), 0);
    cards().seek(1, 7.0);
    // The fraction 7.0 is cut to 1, which is the full 10 seconds.
    EXPECT_EQ(state(1), QStringLiteral("1 1 1.00 10.0"));
}

TEST_F(HistoryViewListModelTest, TheRecognizingCardShowsItsSpinnerThenItsNewTexts) {
    addRecord(QStringLiteral("a"), today(11, 0), 2.0, FakeAudioPlayback::silentWav(2.0));
    addRecord(QStringLiteral("b"), today(10, 0), 2.0, FakeAudioPlayback::silentWav(2.0));
    cards().pageShown();
    QSignalSpy changes(&cards(), &QAbstractItemModel::dataChanged);

    cards().retranscribe(1);
    EXPECT_FALSE(role(0, Role::IsRetranscribingRole).toBool());
    EXPECT_TRUE(role(1, Role::IsRetranscribingRole).toBool());
    // One at a time: another card's request is dropped.
    cards().retranscribe(0);
    EXPECT_FALSE(role(0, Role::IsRetranscribingRole).toBool());

    // Forgets the signals sent when the recognition started, so that the search below sees only
    // those of its end.
    changes.clear();
    // Exactly the delay of the speech service in the fixture.
    clock.advance(1s);
    ASSERT_TRUE(spinUntil([&] { return !role(1, Role::IsRetranscribingRole).toBool(); }));
    EXPECT_EQ(role(1, Role::TextRole).toString(), QStringLiteral("new polished text"));
    // The length stays that of the recording, while the characters are counted anew: "new polished
    // text" has 17.
    EXPECT_EQ(role(1, Role::MetaTextRole).toString(), QStringLiteral("2秒・17字"));
    bool textsRefreshed = false;
    // New data alone would not redraw the card, so a change signal starting at row 1 has to name
    // the text role.
    for (const auto& change : changes)
        if (change.at(0).toModelIndex().row() == 1 && change.at(2).value<QList<int>>().contains(Role::TextRole))
            textsRefreshed = true;
    EXPECT_TRUE(textsRefreshed);
    EXPECT_EQ(role(0, Role::TextRole).toString(), QStringLiteral("a"));
}

TEST_F(HistoryViewListModelTest, CopyingConfirmsForTwoSecondsFromEachClick) {
    addRecord(QStringLiteral("first text"), today(11, 0));
    addRecord(QString(), today(10, 0));
    cards().pageShown();

    cards().copy(0);
    EXPECT_EQ(pasteboard.written, QStringList({"first text"}));
    EXPECT_TRUE(role(0, Role::IsCopiedRole).toBool());
    EXPECT_FALSE(role(1, Role::IsCopiedRole).toBool());
    clock.advance(1s);
    cards().copy(0);
    // It is now 2.5 seconds since the first click and 1.5 since the second. The first reset fell
    // due at 2 seconds and cleared the mark, although the second click had come in between.
    clock.advance(1500ms);
    // The first click's reset still ends the confirmation at its time.
    EXPECT_FALSE(role(0, Role::IsCopiedRole).toBool());
    EXPECT_EQ(pasteboard.written.size(), 2);

    // An empty text is copied as it is.
    cards().copy(1);
    // The last entry could also be empty if nothing had been written, so the confirmation on the
    // row is checked next to it.
    EXPECT_EQ(pasteboard.written.last(), QString());
    EXPECT_TRUE(role(1, Role::IsCopiedRole).toBool());
    clock.advance(2s);
    EXPECT_FALSE(role(1, Role::IsCopiedRole).toBool());
}

TEST_F(HistoryViewListModelTest, ThePageFollowsSavedDictationsOnlyWhileShown) {
    addRecord(QStringLiteral("old"), today(9, 0));
    cards().pageShown();
    ASSERT_EQ(cards().rowCount(), 1);

    addRecord(QStringLiteral("new"), today(11, 0));
    // This notification is what makes a shown page reload; saving the record in the line above
    // does not post it.
    notifications.post(QLatin1String(notifications::dictationRecordSaved));
    EXPECT_EQ(column(Role::TextRole), QStringList({"new", "old"}));

    cards().pageHidden();
    addRecord(QStringLiteral("later"), today(11, 30));
    notifications.post(QLatin1String(notifications::dictationRecordSaved));
    // The store holds three records, but the hidden page does not react and keeps its two rows
    // until it is shown again.
    EXPECT_EQ(cards().rowCount(), 2);
    // Showing it twice still reloads once per saved dictation.
    cards().pageShown();
    cards().pageShown();
    EXPECT_EQ(cards().rowCount(), 3);
}

TEST_F(HistoryViewListModelTest, SearchReachesTheViewModelAndReloadsAfterTheTypingRests) {
    addRecord(QStringLiteral("apple pie"), today(11, 0));
    addRecord(QStringLiteral("banana"), today(10, 0));
    cards().pageShown();

    cards().setSearch(QStringLiteral("ap"));
    clock.advance(200ms);
    cards().setSearch(QStringLiteral("apple"));
    EXPECT_EQ(vm->searchText(), QStringLiteral("apple"));
    clock.advance(200ms);
    // The second text started the wait over: 400 ms have passed since "ap" but only 200 since
    // "apple", so both rows are still listed. At 300 ms after the last change the search runs.
    EXPECT_EQ(cards().rowCount(), 2);
    clock.advance(100ms);
    EXPECT_EQ(column(Role::TextRole), QStringList({"apple pie"}));

    // Leaving the page clears the search and lists everything again at once.
    cards().pageHidden();
    EXPECT_EQ(vm->searchText(), QString());
    EXPECT_EQ(cards().rowCount(), 2);
}

TEST_F(HistoryViewListModelTest, RetentionChoiceIsStoredAtOnce) {
    EXPECT_EQ(cards().retentionDays(), 30);
    QSignalSpy changed(&cards(), &HistoryListModel::retentionDaysChanged);
    cards().setRetentionDays(90);
    EXPECT_EQ(defaults->integerValue(QStringLiteral("retentionDays")), 90);
    EXPECT_EQ(cards().retentionDays(), 90);
    cards().setRetentionDays(90);
    cards().setRetentionDays(0);  // not a choice
    // Only the change from 30 to 90 signals. Setting 90 again changes nothing, and 0 is refused
    // without touching the stored value.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(cards().retentionDays(), 90);
}

TEST_F(HistoryViewListModelTest, WithoutAContextThePageOnlyShows) {
    // Only the email and the clock are given, so loading, searching and deleting must all cope
    // with a missing context.
    HistoryViewModel::Services services;
    services.userEmail = [this] { return email; };
    services.clock = &clock;
    HistoryViewModel bare(std::move(services));
    addRecord(QStringLiteral("a"), today(11, 0));
    bare.cards().pageShown();
    bare.cards().setSearch(QStringLiteral("x"));
    bare.cards().deleteAll();
    bare.cards().pageHidden();
    EXPECT_EQ(bare.cards().rowCount(), 0);
    // The record lies in the fixture's store, which `bare` has no way to reach, so deleteAll()
    // leaves it there.
    EXPECT_EQ(*main().fetchCount<DictationRecord>(), 1);
}

}  // namespace
}  // namespace murvo::test
