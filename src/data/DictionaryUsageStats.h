#pragma once

#include "data/ModelContainer.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace murvo {

// For each word of the personal dictionary, in how many of the signed-in user's saved
// dictations (their polished text) it occurs. Kept in memory only; recomputed off the main
// thread, on a store connection of its own, once at start and 2 s after the last of a
// burst of "dictationRecordSaved", "authStateDidChange" and "syncDidComplete".
//
// start() and scheduleRecompute() run on the main thread; hitCounts() may be read from any.
class DictionaryUsageStats : public QObject {
    Q_OBJECT
public:
    using Counts = QHash<QString, qint64>;
    // The signed-in account's e-mail, none while nobody is signed in.
    using EmailProvider = std::function<std::optional<QString>()>;
    // (counts, number of records searched) for the records of one account.
    using Compute = std::function<std::pair<Counts, qint64>(ModelContainer&, const std::optional<QString>& email)>;

    static constexpr double notificationDelaySeconds = 2.0;

    // The program's instance, created on first use; the start-up code gives it the account's
    // e-mail provider with setUserEmailProvider() before start().
    static DictionaryUsageStats& shared();

    explicit DictionaryUsageStats(EmailProvider userEmail = {}, Clock& clock = defaultClock(),
                                  NotificationCenter& center = NotificationCenter::defaultCenter(),
                                  Compute compute = &DictionaryUsageStats::computeHitCounts, QObject* parent = nullptr);
    // Stops a pending recompute and waits for one that is computing.
    ~DictionaryUsageStats() override;

    void setUserEmailProvider(EmailProvider userEmail) { userEmail_ = std::move(userEmail); }

    // Starts observing and recomputes at once; later calls do nothing. `container` must
    // outlive this object.
    void start(ModelContainer& container);
    bool isStarted() const { return container_ != nullptr; }

    // Recomputes after `delaySeconds`, replacing any recompute not yet computing; only the
    // newest request may store its result. Nothing happens before start().
    void scheduleRecompute(double delaySeconds);

    // A copy of the current counts (a word without hits has no entry).
    Counts hitCounts() const;

    // The computation: nothing without an account, else the account's records against every
    // dictionary word, on a background context of `container`. Failed fetches count as empty.
    static std::pair<Counts, qint64> computeHitCounts(ModelContainer& container, const std::optional<QString>& email);

    // In how many of `texts` each word occurs. A word of ASCII characters only matches
    // ignoring case, and only where neither neighbour is an ASCII letter or digit ("AI" is
    // in "AI模型" and "(ai)", not in "said" or "AI2"); any other word is a plain,
    // case-sensitive substring, canonically equivalent spellings matching.
    static Counts countHits(const QStringList& words, const QStringList& texts);

signals:
    // A recompute finished (on its worker thread); `stored` is false when a newer request
    // had been made meanwhile and the result was dropped.
    void recomputed(qint64 records, qint64 wordsHit, bool stored);

private:
    EmailProvider userEmail_;
    Clock& clock_;
    NotificationCenter& center_;
    Compute compute_;
    ModelContainer* container_ = nullptr;

    mutable std::mutex mutex_;  // guards generation_ and hitCounts_, never held while computing
    qint64 generation_ = 0;
    Counts hitCounts_;

    void startRecompute();

    // The wait before a recount: a timer rather than a suspended task, so that a wait still
    // running when the program quits is simply stopped.
    std::unique_ptr<Timer> delay_;
    QThreadPool pool_;
};

}  // namespace murvo
