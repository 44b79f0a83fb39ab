#include "data/DictationRecord.h"
#include "data/ModelContainer.h"
#include "platform/fake/FakeClock.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace murvo {
namespace {

constexpr int kHistorySize = 10000;
const QString kEmail = QStringLiteral("me@example.com");

// Dictation-like texts: mixed Chinese and English, a few hundred bytes each.
QString sampleText(int i) {
    static const QStringList phrases{
        QStringLiteral("今天下午三點和客戶開會，討論新版本的發佈時程。"),
        QStringLiteral("Please send the quarterly report to the finance team by Friday."),
        QStringLiteral("記得買牛奶、雞蛋和咖啡豆。"),
        QStringLiteral("The deployment failed because the migration script timed out."),
        QStringLiteral("週末去淡水走走，順便吃阿給和魚丸湯。"),
    };
    return phrases[i % phrases.size()] + QStringLiteral(" #%1 ").arg(i) + phrases[(i * 7 + 3) % phrases.size()];
}

Ptr<DictationRecord> sampleRecord(int i, const QDateTime& base) {
    auto record = std::make_shared<DictationRecord>(sampleText(i + 1), sampleText(i), 4.2);
    record->setTimestamp(base.addSecs(i * 60));
    record->setUserEmail(i % 10 == 0 ? std::nullopt : std::optional<QString>(kEmail));
    record->setSourceApp(QStringLiteral("Editor"));
    return record;
}

// The pipeline saves each record as it is made: one insert and one save per record.
void BM_InsertRecordsSavingEach(benchmark::State& state) {
    FakeClock clock;
    const QDateTime base(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto container = std::move(*ModelContainer::open(dir.filePath(QStringLiteral("murvo.store")), clock));
        auto& context = container->mainContext();
        state.ResumeTiming();
        for (int i = 0; i < kHistorySize; ++i) {
            context.insert(sampleRecord(i, base));
            if (!context.save()) state.SkipWithError("save failed");
        }
        state.PauseTiming();
        container.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kHistorySize);
}
BENCHMARK(BM_InsertRecordsSavingEach)->Unit(benchmark::kMillisecond);

// A bulk writer (usage backfill, sync pull) saves once for many objects.
void BM_InsertRecordsOneSave(benchmark::State& state) {
    FakeClock clock;
    const QDateTime base(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto container = std::move(*ModelContainer::open(dir.filePath(QStringLiteral("murvo.store")), clock));
        auto& context = container->mainContext();
        state.ResumeTiming();
        for (int i = 0; i < kHistorySize; ++i) context.insert(sampleRecord(i, base));
        if (!context.save()) state.SkipWithError("save failed");
        state.PauseTiming();
        container.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kHistorySize);
}
BENCHMARK(BM_InsertRecordsOneSave)->Unit(benchmark::kMillisecond);

// The history page: the 50 newest records of the signed-in user whose texts contain the
// search text. Argument 0 searches a word in many records, 1 a word in none (a full scan).
void BM_FetchNewestPageWithSearch(benchmark::State& state) {
    FakeClock clock;
    QTemporaryDir dir;
    auto container = std::move(*ModelContainer::open(dir.filePath(QStringLiteral("murvo.store")), clock));
    auto& context = container->mainContext();
    const QDateTime base(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < kHistorySize; ++i) context.insert(sampleRecord(i, base));
    if (!context.save()) state.SkipWithError("save failed");

    // A word in two texts of five (the page fills quickly), or in none (every row is scanned).
    const QString search = state.range(0) == 0 ? QStringLiteral("REPORT") : QStringLiteral("nowhere");
    using K = DictationRecord::Key;
    const FetchDescriptor<DictationRecord> page{
        DictationRecord::userEmailPredicate(kEmail) && (K::polishedText.contains(search) || K::rawTranscript.contains(search)),
        {{K::timestamp, SortOrder::reverse}},
        50,
        0,
    };
    size_t found = 0;
    for (auto _ : state) {
        auto records = context.fetch(page);
        if (!records) state.SkipWithError("fetch failed");
        found = records->size();
        benchmark::DoNotOptimize(records->data());
    }
    state.counters["rows"] = static_cast<double>(found);
}
BENCHMARK(BM_FetchNewestPageWithSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace murvo

BENCHMARK_MAIN();
