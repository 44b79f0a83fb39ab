#include "data/DictionaryTerms.h"
#include "data/DictionaryUsageStats.h"
#include "data/DictionaryWord.h"
#include "data/ModelContainer.h"
#include "data/SystemDictionary.h"
#include "platform/fake/FakeClock.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace murvo {
namespace {

constexpr int kUserWords = 5000;

// A personal dictionary of 5,000 words: a third in the built-in categories, a third in
// categories of the user's own, the rest without category; a few repeat system words.
class VocabularyStore {
public:
    VocabularyStore() {
        container_ = std::move(*ModelContainer::open(dir_.filePath(QStringLiteral("murvo.store")), clock_));
        auto& context = container_->mainContext();
        const auto& groups = SystemDictionary::groups();
        const QDateTime base(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
        for (int i = 0; i < kUserWords; ++i) {
            std::optional<QString> category;
            if (i % 3 == 0) category = groups[i % groups.size()].category;
            if (i % 3 == 1) category = QStringLiteral("專案 %1").arg(i % 40);
            const QString text = i % 250 == 0 ? SystemDictionary::allWords()[i % SystemDictionary::allWords().size()]
                                              : QStringLiteral("詞彙-%1-term").arg(i);
            auto word = std::make_shared<DictionaryWord>(text, category, false);
            word->setCreatedAt(base.addSecs(i));
            context.insert(word);
            if (i % 3 == 2) counts_.insert(text, i % 17);
        }
        if (!context.save()) std::abort();
    }

    ModelContext& context() { return container_->mainContext(); }
    const QHash<QString, qint64>& counts() const { return counts_; }

private:
    QTemporaryDir dir_;
    FakeClock clock_;
    std::unique_ptr<ModelContainer> container_;
    QHash<QString, qint64> counts_;
};

VocabularyStore& store() {
    static VocabularyStore instance;
    return instance;
}

// What the polish prompt asks for at every dictation: fetch the words, group them with the
// built-in dictionary.
void BM_CategorizedTerms(benchmark::State& state) {
    auto& vocabulary = store();
    for (auto _ : state) {
        auto terms = DictionaryTerms::categorizedTerms(DictionaryTerms::fetchUserWords(vocabulary.context()), std::nullopt);
        benchmark::DoNotOptimize(terms);
    }
    state.SetItemsProcessed(state.iterations() * (kUserWords + SystemDictionary::allWords().size()));
}
BENCHMARK(BM_CategorizedTerms)->Unit(benchmark::kMillisecond);

// The glossary line: the de-duplicated term list of the same inputs.
void BM_GlossaryText(benchmark::State& state) {
    auto& vocabulary = store();
    for (auto _ : state) {
        auto text = DictionaryTerms::glossaryText(
            DictionaryTerms::allTerms(DictionaryTerms::fetchUserWords(vocabulary.context()), std::nullopt));
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations() * (kUserWords + SystemDictionary::allWords().size()));
}
BENCHMARK(BM_GlossaryText)->Unit(benchmark::kMillisecond);

// The ranked user words with the usage counts copied from the statistics.
void BM_RankedUserWords(benchmark::State& state) {
    auto& vocabulary = store();
    for (auto _ : state) {
        auto ranked = DictionaryTerms::rankedUserWords(vocabulary.context(), vocabulary.counts());
        benchmark::DoNotOptimize(ranked);
    }
    state.SetItemsProcessed(state.iterations() * kUserWords);
}
BENCHMARK(BM_RankedUserWords)->Unit(benchmark::kMillisecond);

// The ranking alone, without the fetch.
void BM_RankedUserWordsInMemory(benchmark::State& state) {
    auto& vocabulary = store();
    QStringList words;
    for (const auto& word : DictionaryTerms::fetchUserWords(vocabulary.context())) words.append(word.word);
    for (auto _ : state) {
        auto ranked = DictionaryTerms::rankedUserWords(words, vocabulary.counts());
        benchmark::DoNotOptimize(ranked);
    }
    state.SetItemsProcessed(state.iterations() * kUserWords);
}
BENCHMARK(BM_RankedUserWordsInMemory)->Unit(benchmark::kMicrosecond);

// One background recount pass: every user word against a history of dictations.
void BM_CountHits(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    QStringList words;
    for (const auto& word : DictionaryTerms::fetchUserWords(store().context())) words.append(word.word);
    QStringList texts;
    for (int i = 0; i < records; ++i) {
        texts.append(QStringLiteral("今天和客戶討論 Claude 與 詞彙-%1-term 的 API 整合，然後 deploy 到 Vercel。").arg(i * 7));
    }
    for (auto _ : state) {
        auto counts = DictionaryUsageStats::countHits(words, texts);
        benchmark::DoNotOptimize(counts);
    }
    state.SetItemsProcessed(state.iterations() * words.size() * records);
}
BENCHMARK(BM_CountHits)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace murvo
