#include "data/DictionaryUsageStats.h"
#include "platform/Log.h"
#include "StoreFixture.h"

#include <QSemaphore>

#include <atomic>

namespace murvo {
namespace {

using namespace std::chrono_literals;
using Counts = DictionaryUsageStats::Counts;

TEST(DictionaryUsageStatsMatching, asciiWordsNeedFreeNeighboursOtherWordsAreSubstrings) {
    struct Case {
        const char* word;
        const char* text;
        bool counted;
    };
    const Case cases[] = {
        {"AI", "said", false},                          // ASCII letters on both sides
        {"AI", "AI模型", true},                         // a Chinese neighbour does not block
        {"AI", "ai, please", true},                     // letter case ignored, a comma does not block
        {"AI", "AI2", false},                           // an ASCII digit blocks
        {"AI", "(AI)", true},
        {"API", "APIs and API keys", true},             // the first one is blocked, the second counts
        {"AA", "AAA", false},                           // overlapping occurrences are all blocked
        {"AA", "AAA AA", true},
        {"AI", "x\r\nAI\r\n", true},                      // line breaks do not block
        {"AI", "AI\u00e9", true},                       // an accented letter never blocks
        {"AI", "AIe\u0301", true},                      // nor one spelled with a combining mark
        {"AI", "AIq\u0301", true},                      // a letter with a mark that has no composed form
        {"AI", "e\u0301AI", true},
        {"AI", "", false},
        {"語音", "語音輸入很好用", true},                // non-ASCII words have no neighbour rule
        {"語音", "我的語音", true},
        {"GPT 模型", "gpt 模型", false},                // and keep their letter case
        {"Caf\u00e9", "Cafe\u0301 au lait", true},      // canonically equivalent spellings match
        {"café", "CAFÉ", false},
    };
    for (const auto& c : cases) {
        const QString word = QString::fromUtf8(c.word);
        const auto counts = DictionaryUsageStats::countHits({word}, {QString::fromUtf8(c.text)});
        EXPECT_EQ(counts.value(word), c.counted ? 1 : 0) << c.word << " in " << c.text;
        EXPECT_EQ(counts.contains(word), c.counted) << "a word without hits has no entry";
    }

    // A record counts once however often the word occurs in it; empty words are skipped.
    const auto counts = DictionaryUsageStats::countHits(
        {QStringLiteral("API"), QString(), QStringLiteral("語音")},
        {QStringLiteral("API API API"), QStringLiteral("the API"), QStringLiteral("nothing"), QStringLiteral("語音")});
    EXPECT_EQ(counts, (Counts{{QStringLiteral("API"), 2}, {QStringLiteral("語音"), 1}}));
}

class DictionaryUsageStatsTest : public test::StoreFixture {
protected:
    // Collects what each recompute reported, on the main thread.
    struct Reports : QObject {
        std::vector<bool> stored;
    };

    void watch(DictionaryUsageStats& stats) {
        QObject::connect(
            &stats, &DictionaryUsageStats::recomputed, &reports,
            [this](qint64, qint64, bool stored) { reports.stored.push_back(stored); }, Qt::QueuedConnection);
    }
    bool waitForReports(size_t n) {
        return test::spinUntil([&] { return reports.stored.size() >= n; });
    }

    Reports reports;
    NotificationCenter center;
    std::optional<QString> signedIn = QStringLiteral("me@example.com");
    DictionaryUsageStats::EmailProvider email = [this] { return signedIn; };
};

TEST_F(DictionaryUsageStatsTest, countsTheSignedInUsersPolishedTexts) {
    addWord(QStringLiteral("Murvo"), std::nullopt, clock.wallNow());
    addWord(QStringLiteral("語音"), std::nullopt, clock.wallNow());
    addWord(QStringLiteral("unused"), std::nullopt, clock.wallNow());
    addRecord(QStringLiteral("Murvo 語音"), clock.wallNow(), QStringLiteral("me@example.com"));
    addRecord(QStringLiteral("murvo!"), clock.wallNow(), QStringLiteral("me@example.com"));
    addRecord(QStringLiteral("Murvo"), clock.wallNow(), QStringLiteral("other@example.com"));
    addRecord(QStringLiteral("Murvo"), clock.wallNow(), std::nullopt);
    auto raw = addRecord(QStringLiteral("plain"), clock.wallNow(), QStringLiteral("me@example.com"));
    raw->setRawTranscript(QStringLiteral("語音 Murvo"));  // only the polished text is searched
    ASSERT_TRUE(main().save());

    DictionaryUsageStats stats(email, clock, center);
    watch(stats);
    LogCapture log;
    stats.start(*container);
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(stats.hitCounts(), (Counts{{QStringLiteral("Murvo"), 2}, {QStringLiteral("語音"), 1}}));
    EXPECT_TRUE(log.contains(QStringLiteral("usage recomputed: 3 records, 2 words hit, "), QStringLiteral("DictionaryUsageStats")));

    // Signed out: the counts empty out; records without an account are never counted.
    signedIn.reset();
    center.post(QString::fromLatin1(notifications::authStateDidChange));
    clock.advance(2s);
    ASSERT_TRUE(waitForReports(2));
    EXPECT_TRUE(stats.hitCounts().isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("usage recomputed: 0 records, 0 words hit, ")));
}

TEST_F(DictionaryUsageStatsTest, aBurstOfNotificationsRecomputesOnceTwoSecondsAfterTheLast) {
    std::atomic<int> computed{0};
    DictionaryUsageStats stats(email, clock, center, [&](ModelContainer&, const std::optional<QString>&) {
        ++computed;
        return std::pair<Counts, qint64>{{{QStringLiteral("Murvo"), computed.load()}}, 1};
    });
    watch(stats);
    stats.scheduleRecompute(0);
    test::drainEvents();
    EXPECT_EQ(computed, 0) << "nothing before start";

    stats.start(*container);
    ASSERT_TRUE(waitForReports(1));  // the start-up recompute, at once

    center.post(QString::fromLatin1(notifications::dictationRecordSaved));
    clock.advance(1s);
    center.post(QString::fromLatin1(notifications::syncDidComplete));
    clock.advance(1900ms);
    center.post(QString::fromLatin1(notifications::authStateDidChange));
    clock.advance(1999ms);
    test::drainEvents();
    EXPECT_EQ(computed, 1) << "still waiting for quiet";
    clock.advance(1ms);
    ASSERT_TRUE(waitForReports(2));
    clock.advance(10s);
    test::drainEvents();
    EXPECT_EQ(computed, 2);
    EXPECT_EQ(stats.hitCounts().value(QStringLiteral("Murvo")), 2);
}

TEST_F(DictionaryUsageStatsTest, anOutdatedRecomputeDropsItsResult) {
    QSemaphore release;
    std::atomic<int> calls{0};
    DictionaryUsageStats stats(email, clock, center, [&](ModelContainer&, const std::optional<QString>& account) {
        if (++calls == 1) release.acquire();  // the first one is still computing when the second is asked for
        return std::pair<Counts, qint64>{{{account.value_or(QString()), 1}}, 1};
    });
    watch(stats);
    stats.start(*container);  // computes for me@example.com, held
    ASSERT_TRUE(test::spinUntil([&] { return calls == 1; }));

    signedIn = QStringLiteral("new@example.com");
    stats.scheduleRecompute(0);
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(reports.stored, std::vector<bool>{true});
    EXPECT_EQ(stats.hitCounts(), (Counts{{QStringLiteral("new@example.com"), 1}}));

    release.release();
    ASSERT_TRUE(waitForReports(2));
    EXPECT_EQ(reports.stored, (std::vector<bool>{true, false}));
    EXPECT_EQ(stats.hitCounts(), (Counts{{QStringLiteral("new@example.com"), 1}})) << "the older result is dropped";
}

}  // namespace
}  // namespace murvo
