#include "pipeline/PolishService.h"

#include <QLoggingCategory>

#include <benchmark/benchmark.h>

using namespace murvo;

namespace {

// A large dictionary: 5,000 words in ten categories and an uncategorised group, mixing
// Latin and CJK terms like a real user's.
QList<VocabularyGroup> largeVocabulary(int words) {
    QList<VocabularyGroup> groups;
    for (int g = 0; g < 10; ++g) groups.append({QStringLiteral("類別%1").arg(g), {}});
    groups.append({std::nullopt, {}});
    for (int i = 0; i < words; ++i) {
        const QString word = i % 3 == 0 ? QStringLiteral("詞彙%1").arg(i) : QStringLiteral("Term%1").arg(i);
        groups[i % groups.size()].words.append(word);
    }
    return groups;
}

const QString kScreen = QStringLiteral("Vercel Dashboard — Deployments\nProduction · main · 2m ago\n部署設定 環境變數 網域\n").repeated(20);

// The full list of a dictate request: rules and vocabulary, screen text, examples, list
// drill and custom instructions.
void BM_FullMessageList(benchmark::State& state) {
    // The same-language prompt writes a log line per build; the terminal is not what is measured.
    QLoggingCategory::setFilterRules(QStringLiteral("PolishPrompts.info=false"));
    const QList<VocabularyGroup> vocabulary = largeVocabulary(static_cast<int>(state.range(0)));
    const std::optional<QString> output = state.range(1) ? std::optional<QString>(QStringLiteral("en-US")) : std::nullopt;
    for (auto _ : state) {
        const QString rules = PolishService::rulesText(QStringLiteral("zh-TW"), vocabulary);
        PolishMessages messages =
            PolishService::buildMessages(rules, QStringLiteral("zh-TW"), output, kScreen, QStringLiteral("用條列整理重點"));
        benchmark::DoNotOptimize(messages);
    }
    state.SetLabel(state.range(1) ? "translating" : "same language");
}
BENCHMARK(BM_FullMessageList)->Args({5000, 0})->Args({5000, 1})->Args({0, 0});

// The separate polish request of a history record: a flat word list and the transcript turn.
void BM_FlatVocabularyPolishMessages(benchmark::State& state) {
    QStringList words;
    for (int i = 0; i < state.range(0); ++i) words.append(QStringLiteral("Term%1").arg(i));
    const PolishRequest request{QStringLiteral("我想確定一下我現在應該要用哪一個").repeated(10), QStringLiteral("zh-TW"), words, {}, {}, {}};
    for (auto _ : state) benchmark::DoNotOptimize(PolishService::polishMessages(request));
}
BENCHMARK(BM_FlatVocabularyPolishMessages)->Arg(5000);

}  // namespace
