/*
 * Turns the view model's records into day-sectioned cards and keeps a Qt list in step with them. A
 * change of records runs rebuild(), which arranges the cards, announces the smallest row change it
 * recognises and then renews the key-to-row map. Playback and re-recognition signals run
 * playbackChanged(), which touches only the rows concerned. The record key ties the rows, the
 * expanded card, the copy marks and the waveform players together, so these survive a card
 * changing its row. Actions arrive with a row number, are resolved through cardAt() and go on to
 * the view model.
 */
#include "ui/pages/HistoryListModel.h"

#include "data/ModelContext.h"
#include "data/SettingsKeys.h"
#include "pipeline/TextPasteboard.h"
#include "platform/Clock.h"
#include "platform/Job.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "ui/pages/AudioWaveformView.h"
#include "ui/pages/HistoryViewModel.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace murvo {

namespace {

// These texts are also what the bundle is asked for, so changing one here changes the lookup as
// well.
const char* const todayText = "今天";
const char* const yesterdayText = "昨天";
// %1 takes the seconds and %2 the character count; a translation has to keep both places.
const char* const metaFormat = "%1秒・%2字";

// Accepts both separators: "zh-TW" and "zh_TW" each give "zh", and a bare "EN" gives "en".
QString languageOf(const QString& locale) {
    return locale.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
}

}  // namespace

HistoryListModel::HistoryListModel(HistoryViewModel& viewModel, Services services, QObject* parent)
    : QAbstractListModel(parent), viewModel_(viewModel), services_(std::move(services)) {
    // Must come before rebuild() below: dayTexts() and copy() use the clock without a null check.
    if (!services_.clock) services_.clock = &defaultClock();
    connect(&viewModel_, &HistoryViewModel::recordsChanged, this, &HistoryListModel::rebuild);
    // The braced list compiles only while these signals share one member pointer type; a signal
    // with other parameters needs its own connect().
    for (auto signal : {&HistoryViewModel::playingRecordIDChanged, &HistoryViewModel::isPlayingChanged,
                        &HistoryViewModel::playbackProgressChanged, &HistoryViewModel::playbackCurrentTimeChanged,
                        &HistoryViewModel::retranscribingRecordIDChanged}) {
        connect(&viewModel_, signal, this, &HistoryListModel::playbackChanged);
    }
    // No recordsChanged has reached this model yet, so records already loaded are taken in here.
    rebuild();
}

HistoryListModel::~HistoryListModel() = default;

// MARK: - Arrangement

QString HistoryListModel::monthDayText(const QDate& date, const QString& locale) {
    // Only the language part picks the pattern, so regional variants share it; the full locale
    // matters just for the QLocale month names below.
    const QString language = languageOf(locale);
    if (language == QLatin1String("zh") || language == QLatin1String("ja"))
        return QStringLiteral("%1月%2日").arg(date.month()).arg(date.day());
    if (language == QLatin1String("ko")) return QStringLiteral("%1월 %2일").arg(date.month()).arg(date.day());
    // replace() edits in place, hence the copy of the const argument.
    const QLocale qlocale(QString(locale).replace(QLatin1Char('-'), QLatin1Char('_')));
    if (language == QLatin1String("en")) return qlocale.toString(date, QStringLiteral("MMM d"));
    return qlocale.toString(date, QStringLiteral("d MMM"));
}

QString HistoryListModel::dayLabel(const QDateTime& timestamp, const DayTexts& texts) {
    // Days are compared in local time: a record stamped 17:00 UTC already belongs to the next day
    // at UTC+8.
    const QDate day = timestamp.toLocalTime().date();
    if (day == texts.today) return texts.todayLabel;
    if (day == texts.today.addDays(-1)) return texts.yesterdayLabel;
    return monthDayText(day, texts.locale);
}

QString HistoryListModel::positionName(int index, int count) {
    // Tested first because index 0 of a single card would otherwise come out as "first".
    if (count <= 1) return QStringLiteral("only");
    if (index == 0) return QStringLiteral("first");
    if (index == count - 1) return QStringLiteral("last");
    return QStringLiteral("middle");
}

// Groups records by day label in one pass, orders the sections, then flattens them into cards. The
// records are not sorted here, so the order within a section is the order of the input.
std::vector<HistoryListModel::Card> HistoryListModel::arrange(const std::vector<Ptr<DictationRecord>>& records,
                                                              const DayTexts& texts) {
    struct Section {
        QString label;
        int rank;  // today, yesterday, any other day
        // Timestamp of the record that opened the section; it is the newest one only because the
        // input comes newest first.
        QDateTime newest;
        std::vector<Ptr<DictationRecord>> records;
    };
    std::vector<Section> sections;
    for (const auto& record : records) {
        if (!record) continue;
        const QString label = dayLabel(record->timestamp(), texts);
        auto it = std::find_if(sections.begin(), sections.end(), [&](const Section& s) { return s.label == label; });
        if (it == sections.end()) {
            const int rank = label == texts.todayLabel ? 0 : label == texts.yesterdayLabel ? 1 : 2;
            sections.push_back({label, rank, record->timestamp(), {}});
            // push_back() may have moved the vector's storage, so the iterator is taken anew.
            it = std::prev(sections.end());
        }
        it->records.push_back(record);
    }
    std::stable_sort(sections.begin(), sections.end(), [](const Section& a, const Section& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        // Labels are unique among the sections, so at most one has rank 0 and one rank 1; equal
        // ranks below 2 mean a section compared with itself, which must give false.
        if (a.rank < 2) return false;
        return a.newest > b.newest;
    });
    std::vector<Card> cards;
    // An upper bound, since null records were skipped above.
    cards.reserve(records.size());
    for (const Section& section : sections) {
        const int count = int(section.records.size());
        // A section of three records yields "first", "middle", "last"; a section of one yields
        // "only".
        for (int i = 0; i < count; ++i) cards.push_back({section.records[std::size_t(i)], section.label, positionName(i, count)});
    }
    return cards;
}

QString HistoryListModel::metaText(double durationSeconds, qint64 characterCount, const LocalizationBundle& bundle) {
    // NaN or an infinite duration would otherwise be printed as text in the card; it counts as 0
    // seconds.
    const double seconds = std::isfinite(durationSeconds) ? durationSeconds : 0.0;
    // With the text as written, 12.6 seconds and 85 characters give "13秒・85字".
    return bundle.text(metaFormat)
        .arg(QString::asprintf("%.0f", seconds))
        .arg(characterCount);
}

// Only an empty string makes the next choice apply; a text of spaces still counts as text.
QString HistoryListModel::cardText(const DictationRecord& record) const {
    if (!record.polishedText().isEmpty()) return record.polishedText();
    if (!record.rawTranscript().isEmpty()) return record.rawTranscript();
    // A failed dictation without text still holds its recording.
    return record.failureReason() ? bundle().text("處理失敗，可重新處理錄音") : QString();
}

// Entity name and primary key together, so entity "E" with key 7 gives "E:7". The colon also means
// that no record has an empty key, which lets an empty string stand for "none" throughout this
// class.
QString HistoryListModel::recordKey(const PersistentIdentifier& id) {
    return id.entityName + QLatin1Char(':') + QString::number(id.primaryKey);
}

// Read afresh on each call, so a rebuild after midnight or a language change relabels the cards.
// The date is local, to match the conversion in dayLabel().
HistoryListModel::DayTexts HistoryListModel::dayTexts() const {
    const LocalizationBundle texts = bundle();
    return {services_.clock->wallNow().toLocalTime().date(), texts.text(todayText), texts.text(yesterdayText),
            services_.interfaceLocale ? services_.interfaceLocale() : QStringLiteral("zh-TW")};
}

LocalizationBundle HistoryListModel::bundle() const {
    // Without a source the texts stay as written (the program passes its own).
    return services_.bundle ? services_.bundle() : LocalizationBundle();
}

// Compares the new cards with the shown ones to choose between no row change, an append, a single
// removal and a reset. In each case cards_ is replaced between the matching begin and end calls,
// as Qt requires, because a view may read rows as soon as the end call signals.
void HistoryListModel::rebuild() {
    std::vector<Card> next = arrange(viewModel_.records(), dayTexts());
    // Looks at the records only: a card whose label or position changed is still the same row.
    // Callers must pass ranges that lie inside both vectors.
    auto sameKeys = [](const std::vector<Card>& a, std::size_t aFrom, const std::vector<Card>& b, std::size_t bFrom,
                       std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            if (a[aFrom + i].record != b[bFrom + i].record) return false;
        return true;
    };
    const std::size_t before = cards_.size();
    const std::size_t after = next.size();
    // Appending a page or removing one card keeps the rows around them, so the list keeps its
    // scroll position and the cards their state; anything else starts the rows over.
    if (after == before && sameKeys(cards_, 0, next, 0, before)) {
        // The same records in the same places need no row signal; the refreshRows() call below
        // announces the new labels and positions.
        cards_ = std::move(next);
    } else if (after > before && sameKeys(cards_, 0, next, 0, before)) {
        // Qt takes the last row inclusively: going from 20 cards to 30 inserts rows 20 to 29.
        beginInsertRows({}, int(before), int(after) - 1);
        cards_ = std::move(next);
        endInsertRows();
    } else if (after + 1 == before) {
        // Finds the first place where the lists differ. From A B C D to A C D it stops at 1, and
        // the C D after B is then compared with the C D from row 1. If the last card went, it
        // stops at 3 and there is nothing left to compare.
        std::size_t gone = 0;
        while (gone < after && cards_[gone].record == next[gone].record) ++gone;
        if (sameKeys(cards_, gone + 1, next, gone, after - gone)) {
            beginRemoveRows({}, int(gone), int(gone));
            cards_ = std::move(next);
            endRemoveRows();
        } else {
            // One card fewer, but the others do not line up, so more than a single removal
            // happened.
            beginResetModel();
            cards_ = std::move(next);
            endResetModel();
        }
    } else {
        beginResetModel();
        cards_ = std::move(next);
        endResetModel();
    }
    // Built from the final cards_, and before anything below calls rowOf(), which would otherwise
    // answer with rows of the previous list.
    rows_.clear();
    for (std::size_t i = 0; i < cards_.size(); ++i) rows_.insert(recordKey(cards_[i].record->persistentModelID()), int(i));
    // Labels and places may have moved with the rows.
    refreshRows({DayLabelRole, PositionRole, TimeTextRole, TextRole, MetaTextRole});

    // Players of records that left the list go with them.
    for (auto it = waveforms_.begin(); it != waveforms_.end();) {
        if (rowOf(it.key()) < 0) {
            // deleteLater() keeps the player alive until control is back in the event loop, so a
            // call still running on it can finish. The QPointer is null if the player is already
            // gone.
            if (it.value()) it.value()->deleteLater();
            it = waveforms_.erase(it);
        } else {
            ++it;
        }
    }
}

// MARK: - Rows

int HistoryListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(cards_.size()); }

// The pointer leads into cards_ and is valid only until the next rebuild(); code that runs later,
// or that may cause a rebuild, has to copy the record instead. An out-of-range row gives null,
// which makes the page actions do nothing.
const HistoryListModel::Card* HistoryListModel::cardAt(int row) const {
    if (row < 0 || row >= int(cards_.size())) return nullptr;
    return &cards_[std::size_t(row)];
}

int HistoryListModel::rowOf(const QString& key) const {
    return rows_.value(key, -1);
}

QVariant HistoryListModel::data(const QModelIndex& index, int role) const {
    const Card* card = index.isValid() ? cardAt(index.row()) : nullptr;
    if (!card) return {};
    const DictationRecord& record = *card->record;
    const PersistentIdentifier id = record.persistentModelID();
    const QString key = recordKey(id);
    // With no record loaded this is false for every card, so the playback roles below fall back to
    // false and 0.
    const bool current = viewModel_.playingRecordID() == id;
    switch (role) {
    case RecordKeyRole:
        return key;
    case TimeTextRole:
        return record.timestamp().toLocalTime().toString(QStringLiteral("HH:mm"));
    case Qt::DisplayRole:
    case TextRole:
        return cardText(record);
    case MetaTextRole: {
        const QString meta = metaText(record.durationSeconds(), record.characterCount(), bundle());
        // A dictation whose processing failed says why, beside its length.
        return record.failureReason() ? meta + QStringLiteral(" · ") + *record.failureReason() : meta;
    }
    case DayLabelRole:
        return card->dayLabel;
    case PositionRole:
        return card->position;
    case IsExpandedRole:
        return key == expandedKey_;
    case IsCurrentRole:
        return current;
    case IsPlayingRole:
        return current && viewModel_.isPlaying();
    case ProgressRole:
        return current ? viewModel_.playbackProgress() : 0.0;
    case CurrentTimeRole:
        return current ? viewModel_.playbackCurrentTime() : 0.0;
    case IsRetranscribingRole:
        return viewModel_.retranscribingRecordID() == id;
    case IsCopiedRole:
        return copied_.contains(key);
    // Reading the role never creates a player: it stays false until waveform() has made one and
    // its amplitudes have arrived.
    case HasWaveformRole: {
        const auto it = waveforms_.constFind(key);
        return it != waveforms_.constEnd() && it.value() && !it.value()->amplitudes().isEmpty();
    }
    default:
        return {};
    }
}

// These are the names a QML delegate binds to. They replace the base class's names, so
// Qt::DisplayRole can be read from C++ but has no name here.
QHash<int, QByteArray> HistoryListModel::roleNames() const {
    return {{RecordKeyRole, "recordKey"},       {TimeTextRole, "timeText"},
            {TextRole, "text"},                 {MetaTextRole, "metaText"},
            {DayLabelRole, "dayLabel"},         {PositionRole, "position"},
            {IsExpandedRole, "isExpanded"},     {IsCurrentRole, "isCurrent"},
            {IsPlayingRole, "isPlaying"},       {ProgressRole, "progress"},
            {CurrentTimeRole, "currentTime"},   {IsRetranscribingRole, "isRetranscribing"},
            {IsCopiedRole, "isCopied"},         {HasWaveformRole, "hasWaveform"}};
}

void HistoryListModel::refreshRows(const QList<int>& roles) {
    // Without cards the last index would be row -1, which is no valid range.
    if (!cards_.empty()) emit dataChanged(index(0), index(int(cards_.size()) - 1), roles);
}

// Keys without a row are skipped, so callers may pass an empty key or one whose record has left
// the list.
void HistoryListModel::refreshKeys(const QStringList& keys, const QList<int>& roles) {
    for (const QString& key : keys) {
        const int row = rowOf(key);
        if (row >= 0) emit dataChanged(index(row), index(row), roles);
    }
}

// Runs for each of the five signals connected in the constructor, progress ticks included, so it
// refreshes at most two rows for playback and leaves the texts alone unless the re-recognised
// record changed.
void HistoryListModel::playbackChanged() {
    const auto& playing = viewModel_.playingRecordID();
    const QString current = playing ? recordKey(*playing) : QString();
    const auto& busy = viewModel_.retranscribingRecordID();
    const QString retranscribing = busy ? recordKey(*busy) : QString();

    // Each player shows the view model's playback only while its record is the one loaded.
    for (auto it = waveforms_.begin(); it != waveforms_.end(); ++it) {
        if (!it.value()) continue;
        const bool isCurrent = it.key() == current;
        it.value()->setProgress(isCurrent ? viewModel_.playbackProgress() : 0);
        it.value()->setCurrentTime(isCurrent ? viewModel_.playbackCurrentTime() : 0);
        it.value()->setIsPlaying(isCurrent && viewModel_.isPlaying());
    }

    // The record that was shown before needs a refresh too, to drop its playing state. Moving from
    // A to B refreshes both; a tick within B names it twice, and removeDuplicates() leaves one.
    QStringList players{current, shownCurrentKey_};
    players.removeAll(QString());
    players.removeDuplicates();
    shownCurrentKey_ = current;
    refreshKeys(players, {IsCurrentRole, IsPlayingRole, ProgressRole, CurrentTimeRole});

    // Compared with the last shown key so that playback ticks do not make the views read the texts
    // again.
    if (retranscribing != shownRetranscribingKey_) {
        // A finished re-recognition may have replaced the record's texts.
        QStringList keys{retranscribing, shownRetranscribingKey_};
        keys.removeAll(QString());
        shownRetranscribingKey_ = retranscribing;
        refreshKeys(keys, {IsRetranscribingRole, TextRole, MetaTextRole});
    }
}

// MARK: - Page actions

void HistoryListModel::pageShown() {
    setExpandedKey(QString());
    // The handle check keeps a second pageShown() without a pageHidden() from observing twice,
    // which would reload twice per saved dictation.
    if (services_.notifications && !savedObserver_) {
        savedObserver_ = services_.notifications->observe(QLatin1String(notifications::dictationRecordSaved), this,
                                                          [this](const Notification&) {
                                                              if (services_.context) viewModel_.reload(*services_.context);
                                                          });
    }
    if (services_.context) viewModel_.reload(*services_.context);
    // The day labels and texts follow the interface language and the date of this visit.
    rebuild();
}

void HistoryListModel::pageHidden() {
    if (savedObserver_) {
        disconnect(savedObserver_);
        // With the handle empty, the next pageShown() observes again.
        savedObserver_ = {};
    }
    if (services_.context) viewModel_.handleDisappear(*services_.context);
}

void HistoryListModel::setSearch(const QString& text) {
    // The view model's own text is the reference, so a field that reports an unchanged text starts
    // no new search.
    if (text == viewModel_.searchText()) return;
    viewModel_.setSearchText(text);
    if (services_.context) viewModel_.searchTextChanged(*services_.context);
}

void HistoryListModel::cardShown(int row) {
    const Card* card = cardAt(row);
    // back() needs a non-empty list, so that is tested before the comparison below.
    if (!card || !services_.context || viewModel_.records().empty()) return;
    // The last record of the loaded pages, not of the card's section.
    if (viewModel_.records().back() != card->record) return;
    // On a later turn: the list makes its cards while it takes in a change of these rows,
    // and must not be handed another change in the middle of it.
    runLater(this, [this, record = card->record] {
        // Checked again because the list may have changed by the time this runs: if a page was
        // added meanwhile, this record is no longer the last and nothing is loaded. The record is
        // captured rather than the card, since a rebuild replaces the cards.
        if (services_.context && !viewModel_.records().empty() && viewModel_.records().back() == record)
            viewModel_.loadNextPage(*services_.context);
    });
}

void HistoryListModel::setExpandedKey(const QString& key) {
    if (expandedKey_ == key) return;
    // Taken before the assignment, while the old key is still known: the card that collapses needs
    // a refresh as much as the one that expands. Either key may be empty.
    const QStringList keys{expandedKey_, key};
    expandedKey_ = key;
    refreshKeys(keys, {IsExpandedRole});
    emit expandedKeyChanged();
}

void HistoryListModel::toggleExpanded(int row) {
    const Card* card = cardAt(row);
    if (!card) return;
    const QString key = recordKey(card->record->persistentModelID());
    if (expandedKey_ == key) {
        setExpandedKey(QString());
        viewModel_.stopPlayback();
    } else {
        setExpandedKey(key);
    }
}

void HistoryListModel::togglePlay(int row) {
    if (const Card* card = cardAt(row)) viewModel_.play(card->record);
}

void HistoryListModel::seek(int row, double fraction) {
    const Card* card = cardAt(row);
    if (!card) return;
    // play() has to come first, because seek() names no record and acts on the one loaded.
    if (viewModel_.playingRecordID() != card->record->persistentModelID()) viewModel_.play(card->record);
    // Positions outside the bar are pulled to its ends: 1.2 becomes 1.0 and -0.1 becomes 0.0.
    viewModel_.seek(std::clamp(fraction, 0.0, 1.0));
}

void HistoryListModel::retranscribe(int row) {
    const Card* card = cardAt(row);
    if (!card || !services_.context) return;
    // The job holds its own record, so a rebuild cannot take it away. The view model is checked
    // through a QPointer, but the context is a plain pointer and has to outlive the job.
    Job<void>::start([viewModel = QPointer<HistoryViewModel>(&viewModel_), record = card->record,
                      context = services_.context](CancellationToken) -> QCoro::Task<void> {
        if (viewModel) co_await viewModel->retranscribe(record, *context);
    });
}

void HistoryListModel::deleteRecord(int row) {
    const Card* card = cardAt(row);
    if (!card || !services_.context) return;
    // A copy, not a reference into the card: a rebuild during the deletion replaces cards_ and
    // would leave the card pointer dangling.
    const Ptr<DictationRecord> record = card->record;
    viewModel_.deleteRecord(record, *services_.context);
}

void HistoryListModel::deleteAll() {
    if (services_.context) viewModel_.deleteAll(*services_.context);
}

void HistoryListModel::copy(int row) {
    const Card* card = cardAt(row);
    if (!card) return;
    if (services_.pasteboard) services_.pasteboard->writePlainText(card->record->polishedText());
    const QString key = recordKey(card->record->persistentModelID());
    // Copying again while the confirmation shows changes nothing visible, so no second refresh is
    // sent; a timer is still started below.
    if (!copied_.contains(key)) {
        copied_.insert(key);
        refreshKeys({key}, {IsCopiedRole});
    }

    // Timers that have fired are dropped here rather than inside their own callback.
    copyTimers_.remove_if([](const std::unique_ptr<Timer>& timer) { return !timer->isActive(); });
    auto timer = services_.clock->createTimer();
    timer->setCallback([this, key] { clearCopied(key); });
    timer->startSingleShot(copyConfirmation);
    // The list owns the timer; left in the local pointer it would be destroyed on return, before
    // it could fire.
    copyTimers_.push_back(std::move(timer));
}

// remove() tells whether the key was still there. After copies at 0 and 1.5 seconds the first
// timer clears the mark at 2.0, and the second finds nothing at 3.5 and sends no refresh.
void HistoryListModel::clearCopied(const QString& key) {
    if (copied_.remove(key)) refreshKeys({key}, {IsCopiedRole});
}

QObject* HistoryListModel::waveform(int row) {
    const Card* card = cardAt(row);
    if (!card) return nullptr;
    const QString key = recordKey(card->record->persistentModelID());
    // A player that was destroyed elsewhere leaves a null QPointer; it falls through, and insert()
    // below replaces the entry.
    if (auto it = waveforms_.constFind(key); it != waveforms_.constEnd() && it.value()) return it.value();
    const std::optional<QByteArray>& audio = card->record->audioData();
    if (!audio || audio->isEmpty()) return nullptr;

    // The parent makes this model the owner, which also keeps the QML engine from claiming an
    // object returned by an invokable method.
    auto* view = new AudioWaveformView(*audio, waveformBars, std::nullopt, this);
    waveforms_.insert(key, view);
    // playbackChanged() updates only players that exist when a signal arrives, so a new one gets
    // the present state here.
    const bool isCurrent = viewModel_.playingRecordID() == card->record->persistentModelID();
    view->setProgress(isCurrent ? viewModel_.playbackProgress() : 0);
    view->setCurrentTime(isCurrent ? viewModel_.playbackCurrentTime() : 0);
    view->setIsPlaying(isCurrent && viewModel_.isPlaying());
    // Connected before the loading job starts, so the first change of the amplitudes is not
    // missed.
    connect(view, &AudioWaveformView::amplitudesChanged, this, [this, key] { refreshKeys({key}, {HasWaveformRole}); });
    // The record may leave the list before the job runs, and rebuild() then deletes the player;
    // the QPointer turns that into a skipped load.
    Job<void>::start([view = QPointer<AudioWaveformView>(view)](CancellationToken) -> QCoro::Task<void> {
        if (view) co_await view->loadAmplitudes();
    });
    return view;
}

// MARK: - Retention

int HistoryListModel::retentionDays() const {
    // Without a settings store the answer is a fixed 30 days.
    return services_.defaults ? readRetentionDays(*services_.defaults) : 30;
}

void HistoryListModel::setRetentionDays(int days) {
    // A store is needed, and values below 1 are ignored. An unchanged value returns early too, so
    // a control bound to the property cannot set off a round of signals.
    if (!services_.defaults || days < 1 || days == retentionDays()) return;
    // Stored before the signal, since listeners read the value back through retentionDays().
    services_.defaults->setValue(QLatin1String(keys::retentionDays), days);
    emit retentionDaysChanged();
}

}  // namespace murvo
