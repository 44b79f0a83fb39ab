#include "data/DictionaryUsageStats.h"

#include "data/DictationRecord.h"
#include "data/DictionaryWord.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextBoundaryFinder>

#include <chrono>
#include <memory>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(logger, "DictionaryUsageStats")

bool isAsciiWord(const QString& word) {
    for (QChar c : word) {
        if (c.unicode() >= 0x80) return false;
    }
    return true;
}

bool isAsciiLetterOrDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

// Grapheme boundaries, computed only when a neighbour could be an ASCII letter with a
// combining mark (an accented letter, which never blocks).
class Boundaries {
public:
    explicit Boundaries(const QString& text) : text_(text) {}
    bool at(qsizetype index) {
        if (index <= 0 || index >= text_.size()) return true;
        // ASCII after a character never extends it; before one, it is never a prefix.
        if (text_.at(index).unicode() < 0x80 && text_.at(index - 1).unicode() < 0x80) return true;
        if (!finder_) finder_.emplace(QTextBoundaryFinder::Grapheme, text_);
        finder_->setPosition(index);
        return finder_->isAtBoundary();
    }

private:
    const QString& text_;
    std::optional<QTextBoundaryFinder> finder_;
};

// A neighbour blocks when it is one ASCII letter or digit standing alone as a character.
bool blocksBefore(const QString& text, qsizetype start, Boundaries& boundaries) {
    if (start == 0 || !isAsciiLetterOrDigit(text.at(start - 1))) return false;
    return boundaries.at(start - 1);
}

bool blocksAfter(const QString& text, qsizetype end, Boundaries& boundaries) {
    if (end >= text.size() || !isAsciiLetterOrDigit(text.at(end))) return false;
    return boundaries.at(end + 1);
}

bool holdsAsciiWord(const QString& text, const QString& word) {
    if (text.isEmpty()) return false;
    Boundaries boundaries(text);
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype found = text.indexOf(word, from, Qt::CaseInsensitive);
        if (found < 0) return false;
        if (!blocksBefore(text, found, boundaries) && !blocksAfter(text, found + word.size(), boundaries)) return true;
        // Overlapping occurrences count too: go on from the second character of this one.
        from = found + 1;
    }
    return false;
}

}  // namespace

DictionaryUsageStats& DictionaryUsageStats::shared() {
    static auto* instance = new DictionaryUsageStats();
    return *instance;
}

DictionaryUsageStats::DictionaryUsageStats(EmailProvider userEmail, Clock& clock, NotificationCenter& center,
                                           Compute compute, QObject* parent)
    : QObject(parent), userEmail_(std::move(userEmail)), clock_(clock), center_(center), compute_(std::move(compute)) {
    // Below the dictation's own threads: a recount must never delay a dictation.
    pool_.setThreadPriority(QThread::LowPriority);
    // Two, so a newer request need not wait for an outdated pass to finish.
    pool_.setMaxThreadCount(2);
}

DictionaryUsageStats::~DictionaryUsageStats() {
    if (delay_) delay_->stop();
    pool_.waitForDone();
}

void DictionaryUsageStats::start(ModelContainer& container) {
    if (container_) return;
    container_ = &container;
    delay_ = clock_.createTimer();
    delay_->setCallback([this] { startRecompute(); });
    // The shared instance outlives the event loop: its wait ends with it.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { delay_->stop(); });
    for (const char* name : {notifications::dictationRecordSaved, notifications::authStateDidChange,
                             notifications::syncDidComplete}) {
        center_.observe(QString::fromLatin1(name), this,
                        [this](const Notification&) { scheduleRecompute(notificationDelaySeconds); });
    }
    scheduleRecompute(0);
}

void DictionaryUsageStats::scheduleRecompute(double delaySeconds) {
    if (!container_) return;
    // A newer request replaces a waiting one and drops the result of one already running.
    {
        std::lock_guard lock(mutex_);
        ++generation_;
    }
    delay_->stop();
    if (delaySeconds > 0) {
        delay_->startSingleShot(std::chrono::duration_cast<Duration>(std::chrono::duration<double>(delaySeconds)));
        return;
    }
    startRecompute();
}

void DictionaryUsageStats::startRecompute() {
    const std::optional<QString> email = userEmail_ ? userEmail_() : std::nullopt;
    qint64 generation = 0;
    {
        std::lock_guard lock(mutex_);
        generation = generation_;
    }
    ModelContainer* container = container_;
    pool_.start([this, container, email, generation] {
        QElapsedTimer elapsed;
        elapsed.start();
        auto [counts, records] = compute_(*container, email);
        const qint64 wordsHit = counts.size();
        bool stored = false;
        {
            std::lock_guard lock(mutex_);
            if (generation_ == generation) {
                hitCounts_ = std::move(counts);
                stored = true;
            }
        }
        qCInfo(logger()).noquote() << QStringLiteral("usage recomputed: %1 records, %2 words hit, %3 ms")
                                          .arg(records)
                                          .arg(wordsHit)
                                          .arg(elapsed.elapsed());
        emit recomputed(records, wordsHit, stored);
    });
}

DictionaryUsageStats::Counts DictionaryUsageStats::hitCounts() const {
    std::lock_guard lock(mutex_);
    return hitCounts_;
}

std::pair<DictionaryUsageStats::Counts, qint64> DictionaryUsageStats::computeHitCounts(
    ModelContainer& container, const std::optional<QString>& email) {
    if (!email) return {{}, 0};
    auto context = container.makeBackgroundContext();
    if (!context) return {{}, 0};
    QStringList texts;
    FetchDescriptor<DictationRecord> records;
    records.predicate = DictationRecord::userEmailPredicate(email);
    for (const auto& record : (*context)->fetch(records).valueOr({})) texts.append(record->polishedText());
    QStringList words;
    for (const auto& word : (*context)->fetch<DictionaryWord>().valueOr({})) words.append(word->word());
    return {countHits(words, texts), texts.size()};
}

DictionaryUsageStats::Counts DictionaryUsageStats::countHits(const QStringList& words, const QStringList& texts) {
    // Compared in composed form, so canonically equivalent spellings match.
    QStringList composed;
    composed.reserve(texts.size());
    for (const auto& text : texts) composed.append(text.normalized(QString::NormalizationForm_C));

    Counts counts;
    for (const auto& word : words) {
        if (word.isEmpty()) continue;
        const bool ascii = isAsciiWord(word);
        const QString needle = ascii ? word : word.normalized(QString::NormalizationForm_C);
        qint64 count = 0;
        for (const auto& text : composed) {
            if (ascii ? holdsAsciiWord(text, needle) : text.contains(needle)) ++count;
        }
        if (count > 0) counts.insert(word, count);
    }
    return counts;
}

}  // namespace murvo
