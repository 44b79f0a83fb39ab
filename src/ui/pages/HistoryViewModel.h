#pragma once

#include "data/DictationRecord.h"
#include "data/ModelContext.h"
#include "data/UiLocalization.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace murvo {

class AudioPlayer;
class AudioPlaybackPort;
class Clock;
class HistoryListModel;
class NotificationCenter;
class PolishService;
class RemoteDictionaryManager;
class SpeechServiceClient;
class TextPasteboard;
class Timer;
class TranscriptionService;
class UserDefaults;

// The state behind the history page: the signed-in user's dictations paged out of the store
// newest first, a debounced search, playback of a record's audio with a progress clock,
// re-processing of a record's audio through recognition and polishing, and deletion.
//
// Main thread only. `records` holds objects of the context passed to reload(); every
// operation is given that context (the model store's main context).
class HistoryViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY hasMoreChanged)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY isLoadingMoreChanged)
    Q_PROPERTY(bool hasLoaded READ hasLoaded NOTIFY hasLoadedChanged)
    Q_PROPERTY(int recordCount READ recordCount NOTIFY recordsChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextUpdated)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(double playbackProgress READ playbackProgress NOTIFY playbackProgressChanged)
    Q_PROPERTY(double playbackCurrentTime READ playbackCurrentTime NOTIFY playbackCurrentTimeChanged)
    Q_PROPERTY(double playbackDuration READ playbackDuration NOTIFY playbackDurationChanged)
    // The page's cards over `records`, with the page's actions (a HistoryListModel).
    Q_PROPERTY(QObject* cards READ cardsObject CONSTANT)
    // Why the last re-processing changed nothing; empty until one fails.
    Q_PROPERTY(QString reprocessingError READ reprocessingError NOTIFY reprocessingErrorChanged)

public:
    static constexpr int pageSize = 50;
    static constexpr std::chrono::milliseconds searchDebounce{300};
    static constexpr std::chrono::milliseconds progressInterval{50};

    struct Services {
        // The signed-in user's e-mail address; none when signed out.
        std::function<std::optional<QString>()> userEmail;
        SpeechServiceClient* speech = nullptr;
        AudioPlaybackPort* playback = nullptr;
        Clock* clock = nullptr;
        UserDefaults* defaults = nullptr;
        RemoteDictionaryManager* systemDictionary = nullptr;

        // What the page needs besides: the store's main context its actions use (none: the
        // page's actions do nothing), the clipboard for copying a text, where saved
        // dictations are announced, and the interface locale and texts (the program's by
        // default).
        ModelContext* context = nullptr;
        TextPasteboard* pasteboard = nullptr;
        NotificationCenter* notifications = nullptr;
        std::function<QString()> interfaceLocale;
        std::function<LocalizationBundle()> bundle;

        // The program's shared account, service client, sound output, clock, defaults and
        // system dictionary.
        static Services program();
    };

    explicit HistoryViewModel(Services services, QObject* parent = nullptr);
    ~HistoryViewModel() override;

    const std::vector<Ptr<DictationRecord>>& records() const { return records_; }
    HistoryListModel& cards() const { return *cards_; }
    QObject* cardsObject() const;
    int recordCount() const { return int(records_.size()); }
    bool hasMore() const { return hasMore_; }
    bool isLoadingMore() const { return isLoadingMore_; }
    bool hasLoaded() const { return hasLoaded_; }
    const QString& searchText() const { return searchText_; }
    void setSearchText(const QString& text);

    const std::optional<PersistentIdentifier>& playingRecordID() const { return playingRecordID_; }
    bool isPlaying() const { return isPlaying_; }
    double playbackProgress() const { return playbackProgress_; }
    double playbackCurrentTime() const { return playbackCurrentTime_; }
    double playbackDuration() const { return playbackDuration_; }
    const std::optional<PersistentIdentifier>& retranscribingRecordID() const { return retranscribingRecordID_; }
    const QString& reprocessingError() const { return lastReprocessingError_; }

    // The first page for the current search; a failed fetch gives an empty, finished list.
    void reload(ModelContext& context);
    // The next page, unless one is loading or the last page was short.
    void loadNextPage(ModelContext& context);
    // Reloads the first page once the search text has rested for the debounce.
    void searchTextChanged(ModelContext& context);
    // The page went away: no pending search, no playback, and an empty search.
    void handleDisappear(ModelContext& context);

    // Deletes one record (stopping its playback first).
    void deleteRecord(const Ptr<DictationRecord>& record, ModelContext& context);
    // Deletes every record in the store, whoever's it is.
    void deleteAll(ModelContext& context);

    // Plays a record's kept audio (else the audio sent for recognition); for the record
    // already loaded, pauses or resumes it.
    void play(const Ptr<DictationRecord>& record);
    // Moves the loaded audio to `fraction` of its duration without starting or pausing it.
    void seek(double fraction);
    void stopPlayback();

    // Sends the record's audio through recognition and polishing again and rewrites its
    // texts. One at a time: a call while another runs does nothing. Never throws; failures
    // leave the record as it was.
    QCoro::Task<void> retranscribe(Ptr<DictationRecord> record, ModelContext& context);

signals:
    void recordsChanged();
    void hasMoreChanged();
    void isLoadingMoreChanged();
    void hasLoadedChanged();
    void searchTextUpdated();
    void playingRecordIDChanged();
    void isPlayingChanged();
    void playbackProgressChanged();
    void playbackCurrentTimeChanged();
    void playbackDurationChanged();
    void retranscribingRecordIDChanged();
    void reprocessingErrorChanged();

private:
    std::optional<Predicate<DictationRecord>> fetchPredicate() const;
    StoreResult<std::vector<Ptr<DictationRecord>>> fetchPage(ModelContext& context, qint64 offset) const;
    void setRecords(std::vector<Ptr<DictationRecord>> records);
    void setHasMore(bool value);
    void setIsLoadingMore(bool value);
    void setHasLoaded(bool value);
    void setPlayingRecordID(std::optional<PersistentIdentifier> id);
    void setIsPlaying(bool value);
    void setPlaybackProgress(double value);
    void setPlaybackCurrentTime(double value);
    void setPlaybackDuration(double value);
    void setRetranscribingRecordID(std::optional<PersistentIdentifier> id);
    void reprocessingFailed();
    void startProgressTimer();
    void stopProgressTimer();
    void progressTick();
    void playerFinished(quint64 generation);

    Services services_;
    std::vector<Ptr<DictationRecord>> records_;
    bool hasMore_ = true;
    bool isLoadingMore_ = false;
    bool hasLoaded_ = false;
    QString searchText_;
    std::unique_ptr<Timer> reloadTimer_;
    std::optional<PersistentIdentifier> playingRecordID_;
    double playbackProgress_ = 0;
    double playbackCurrentTime_ = 0;
    double playbackDuration_ = 0;
    bool isPlaying_ = false;
    std::unique_ptr<AudioPlayer> player_;
    // Tells an end-of-playback report of an earlier player from one of the current player.
    quint64 playerGeneration_ = 0;
    std::unique_ptr<Timer> progressTimer_;
    std::optional<PersistentIdentifier> retranscribingRecordID_;
    QString lastReprocessingError_;
    // Shared with a running re-transcription, which may outlive the view model.
    std::shared_ptr<TranscriptionService> transcriptionService_;
    std::shared_ptr<PolishService> polishService_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    ModelContext* reloadContext_ = nullptr;
    HistoryListModel* cards_ = nullptr;
};

}  // namespace murvo
