/*
 * Keeps the history page's list, search, playback and re-processing state, and emits a change
 * signal when a piece of it changes. List calls build a predicate from the signed-in user and the
 * search text, fetch a page of records and publish it through the setters. Playback holds one
 * player at a time, with a repeating timer that copies its position into the progress properties.
 * Re-processing is a coroutine that transcribes, polishes and validates before it writes to the
 * record. Work that finishes later checks a shared liveness flag before it touches the object, and
 * player reports also carry a generation number.
 */
#include "ui/pages/HistoryViewModel.h"

#include "audio/OGGOpusDecoder.h"
#include "data/DictionaryTerms.h"
#include "data/RemoteDictionaryManager.h"
#include "data/SettingsKeys.h"
#include "pipeline/APISpeechServiceClient.h"
#include "pipeline/OutputValidator.h"
#include "pipeline/PolishPrompts.h"
#include "pipeline/PolishService.h"
#include "pipeline/SpeechLanguage.h"
#include "pipeline/TranscriptionService.h"
#include "platform/AudioPlaybackPort.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "service/AuthManager.h"
#include "service/MurvoAPIClient.h"
#include "ui/pages/HistoryListModel.h"

#include <algorithm>
#include <exception>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "HistoryViewModel")

using Key = DictationRecord::Key;

bool sameID(const std::optional<PersistentIdentifier>& a, const std::optional<PersistentIdentifier>& b) { return a == b; }

}  // namespace

HistoryViewModel::Services HistoryViewModel::Services::program() {
    // Static because Services carries a plain pointer to it: the client has to outlive every view
    // model built from the returned value. The context and pasteboard stay null here, so the
    // caller supplies them.
    static APISpeechServiceClient speech(MurvoAPIClient::shared());
    Services services;
    services.userEmail = [] { return AuthManager::shared().userEmail(); };
    services.speech = &speech;
    services.playback = &defaultAudioPlayback();
    services.clock = &defaultClock();
    services.defaults = &UserDefaults::standard();
    services.systemDictionary = &RemoteDictionaryManager::shared();
    services.notifications = &NotificationCenter::defaultCenter();
    services.interfaceLocale = [] { return UiLocalization::shared().interfaceLocale(); };
    services.bundle = [] { return uiLocalizationBundle(); };
    return services;
}

HistoryViewModel::HistoryViewModel(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
    // The search and progress timers are created from the clock without a null check, so one must
    // be present from here on. Without a speech client both services stay null and retranscribe()
    // returns early.
    if (!services_.clock) services_.clock = &defaultClock();
    if (services_.speech) {
        transcriptionService_ = std::make_shared<TranscriptionService>(*services_.speech);
        polishService_ = std::make_shared<PolishService>(*services_.speech);
    }
    cards_ = new HistoryListModel(*this,
                                  {services_.context, services_.pasteboard, services_.clock, services_.defaults,
                                   services_.notifications, services_.interfaceLocale, services_.bundle},
                                  this);
}

// A retranscribe() still waiting for a reply holds its own reference to the flag, so clearing it
// ends that run at its next check. Stopping playback comes last and still emits change signals,
// which the cards are no longer there to receive.
HistoryViewModel::~HistoryViewModel() {
    // The cards go first: they follow this object's signals.
    delete cards_;
    cards_ = nullptr;
    *alive_ = false;
    stopPlayback();
}

QObject* HistoryViewModel::cardsObject() const { return cards_; }

// MARK: - List

std::optional<Predicate<DictationRecord>> HistoryViewModel::fetchPredicate() const {
    // Asked again for each fetch, so a change of account takes effect with the next reload. A
    // missing callback counts as signed out.
    const std::optional<QString> email = services_.userEmail ? services_.userEmail() : std::nullopt;
    // Signed out: nothing is listed (records made while signed out belong to nobody here).
    if (!email) return std::nullopt;
    auto owner = Key::userEmail == std::optional<QString>(*email);
    if (searchText_.isEmpty()) return owner;
    // The search text may occur in either the polished or the raw text, but the owner condition
    // holds in both cases.
    return owner && (Key::polishedText.contains(searchText_) || Key::rawTranscript.contains(searchText_));
}

StoreResult<std::vector<Ptr<DictationRecord>>> HistoryViewModel::fetchPage(ModelContext& context, qint64 offset) const {
    auto predicate = fetchPredicate();
    // Signed out is a successful empty page rather than an error, so reload() ends with an empty
    // list and no further pages, and logs nothing.
    if (!predicate) return std::vector<Ptr<DictationRecord>>{};
    return context.fetch<DictationRecord>({*predicate, {{Key::timestamp, SortOrder::reverse}}, pageSize, offset});
}

void HistoryViewModel::reload(ModelContext& context) {
    auto page = fetchPage(context, 0);
    if (page) {
        // A full page is taken to mean that more may follow. With exactly 50 matches hasMore stays
        // true until loadNextPage() fetches at offset 50, gets nothing and clears it; with 49 it
        // is false at once.
        const bool more = qsizetype(page->size()) >= pageSize;
        setRecords(std::move(*page));
        setHasMore(more);
    } else {
        qCWarning(lc()) << "History fetch failed:" << page.error().message;
        setRecords({});
        setHasMore(false);
    }
    setHasLoaded(true);
}

void HistoryViewModel::loadNextPage(ModelContext& context) {
    // The flag also covers calls made from slots: setRecords() below emits while it is still set,
    // so a listener asking for another page then is turned away.
    if (isLoadingMore_ || !hasMore_) return;
    setIsLoadingMore(true);
    // The number of records already listed is the offset: after two full pages the next fetch
    // starts at 100.
    auto page = fetchPage(context, qint64(records_.size()));
    if (page) {
        const bool more = qsizetype(page->size()) >= pageSize;
        // Extended as a copy because setRecords() compares against records_ and emits only on a
        // difference. Appending in place would make the two equal and suppress recordsChanged.
        auto records = records_;
        records.insert(records.end(), page->begin(), page->end());
        setRecords(std::move(records));
        setHasMore(more);
    } else {
        qCWarning(lc()) << "History page fetch failed:" << page.error().message;
        // Stops further paging but keeps the pages already listed; a later reload() can set it
        // again.
        setHasMore(false);
    }
    setIsLoadingMore(false);
}

// Only stores and announces the text. The list follows when searchTextChanged() has waited out its
// delay or something calls reload().
void HistoryViewModel::setSearchText(const QString& text) {
    if (searchText_ == text) return;
    searchText_ = text;
    emit searchTextUpdated();
}

void HistoryViewModel::searchTextChanged(ModelContext& context) {
    // One pending reload at a time: each change starts the wait again.
    reloadContext_ = &context;
    if (!reloadTimer_) {
        reloadTimer_ = services_.clock->createTimer();
        // Set once for the life of the timer. It reads reloadContext_ when it fires, so it uses
        // the context of the latest call, which must still exist by then.
        reloadTimer_->setCallback([this] {
            if (reloadContext_) reload(*reloadContext_);
        });
    }
    // With changes at 0 ms and 200 ms, the first wait is dropped and a single reload runs at 500
    // ms.
    reloadTimer_->stop();
    reloadTimer_->startSingleShot(searchDebounce);
}

void HistoryViewModel::handleDisappear(ModelContext& context) {
    // Stopped first so that a waiting search cannot reload the list after the page has gone.
    if (reloadTimer_) reloadTimer_->stop();
    stopPlayback();
    const QString previous = searchText_;
    setSearchText(QString());
    // Only a list that was narrowed by a search needs fetching again; otherwise the loaded pages
    // stay as they are.
    if (!previous.isEmpty()) reload(context);
}

// MARK: - Deletion

void HistoryViewModel::deleteRecord(const Ptr<DictationRecord>& record, ModelContext& context) {
    if (!record) return;
    // Taken before the removal because both the playback check and the list clean-up below compare
    // against it.
    const PersistentIdentifier id = record->persistentModelID();
    if (playingRecordID_ == id) stopPlayback();
    context.remove(record);
    if (auto status = context.save(); !status) {
        // The deletion stays pending in the context and goes with its next save.
        qCWarning(lc()) << "Saving a deleted record failed:" << status.error().message;
    }
    auto records = records_;
    // Matching the identifier as well as the pointer also drops an entry that is a different
    // object for the same record. The copy is edited, not records_, so that setRecords() sees a
    // difference and emits.
    std::erase_if(records, [&](const Ptr<DictationRecord>& r) { return r == record || r->persistentModelID() == id; });
    setRecords(std::move(records));
}

void HistoryViewModel::deleteAll(ModelContext& context) {
    stopPlayback();
    context.removeAll<DictationRecord>();
    if (auto status = context.save(); !status) {
        qCWarning(lc()) << "Deleting every record failed:" << status.error().message;
    }
    setRecords({});
    setHasMore(false);
}

// MARK: - Playback

void HistoryViewModel::play(const Ptr<DictationRecord>& record) {
    if (!record) return;
    const PersistentIdentifier id = record->persistentModelID();
    // The record is already loaded, so this call toggles it. The progress timer runs only while
    // sound does; when resuming fails, the state stays paused.
    if (playingRecordID_ == id) {
        if (player_ && player_->isPlaying()) {
            player_->pause();
            setIsPlaying(false);
            stopProgressTimer();
        } else if (player_) {
            if (player_->play()) {
                setIsPlaying(true);
                startProgressTimer();
            }
        }
        return;
    }

    // The earlier recording ends before the new one is checked, so each early return below leaves
    // nothing loaded and the playback properties at their resting values.
    stopPlayback();
    std::optional<QByteArray> bytes = record->audioData();
    // An empty array counts as missing, both here and for the fallback.
    if (!bytes || bytes->isEmpty()) bytes = record->sttData();
    if (!bytes || bytes->isEmpty()) return;
    QByteArray audio = *bytes;
    // "OggS" is the marker that opens an Ogg page. Audio with any other start goes to the player
    // unchanged.
    if (audio.startsWith("OggS")) {
        // Undecodable audio is still offered as stored: the player may read it. A stream too
        // long to decode is not: the player would spend the same memory on it.
        OGGOpusDecoder::Refusal refusal;
        if (auto wav = OGGOpusDecoder::decodeToWAV(audio, &refusal)) {
            audio = std::move(*wav);
        } else if (refusal.tooLong) {
            qCInfo(lc()) << "Recording cannot be played:" << refusal.reason;
            return;
        }
    }
    if (!services_.playback) return;
    QString error;
    auto player = services_.playback->makePlayer(audio, &error);
    if (!player) {
        qCInfo(lc()) << "Recording cannot be played:" << error;
        return;
    }
    // Numbers this player so that its end report can be recognised. If player 1 reports after
    // player 2 has started, playerFinished() sees 1 against 2 and ignores it.
    const quint64 generation = ++playerGeneration_;
    std::weak_ptr<bool> alive = alive_;
    player->setFinishedHandler([this, alive, generation](bool) {
        // Stopping destroys the player that reports, so it happens on a later turn.
        runLater(this, [this, alive, generation] {
            // Expiry alone is not enough: a running retranscribe() can keep the flag allocated
            // after the view model is gone, so its value is checked too.
            if (!alive.expired() && *alive.lock()) playerFinished(generation);
        });
    });
    player->setVolume(1.0);
    // The player is still local here, so a refusal destroys it on return and player_ stays empty.
    // It becomes the current player only once it has started.
    if (!player->play()) {
        qCInfo(lc()) << "Sound output refused the recording";
        return;
    }
    player_ = std::move(player);
    setPlaybackDuration(player_->duration());
    setPlayingRecordID(id);
    setIsPlaying(true);
    startProgressTimer();
}

void HistoryViewModel::seek(double fraction) {
    if (!player_) return;
    // For a 20 second recording, a fraction of 0.25 moves to 5 seconds. The properties are set
    // directly because no progress tick runs while playback is paused.
    const double time = player_->duration() * fraction;
    player_->setCurrentTime(time);
    setPlaybackCurrentTime(time);
    setPlaybackProgress(fraction);
}

// Returns all playback state to rest. With nothing loaded the setters find no difference and emit
// nothing, so callers need not check first. The generation is left alone, which is why
// playerFinished() also tests for a player.
void HistoryViewModel::stopPlayback() {
    if (player_) player_->stop();
    player_.reset();
    setPlayingRecordID(std::nullopt);
    setIsPlaying(false);
    setPlaybackProgress(0);
    setPlaybackCurrentTime(0);
    setPlaybackDuration(0);
    stopProgressTimer();
}

void HistoryViewModel::playerFinished(quint64 generation) {
    // A report from a player that was replaced meanwhile must not stop the new one.
    if (generation != playerGeneration_ || !player_) return;
    stopPlayback();
}

void HistoryViewModel::startProgressTimer() {
    // Drops any earlier timer, so at most one is updating the progress.
    stopProgressTimer();
    progressTimer_ = services_.clock->createTimer();
    progressTimer_->setCallback([this] { progressTick(); });
    progressTimer_->startRepeating(progressInterval);
}

void HistoryViewModel::stopProgressTimer() { progressTimer_.reset(); }

void HistoryViewModel::progressTick() {
    if (!player_) return;
    const double time = player_->currentTime();
    const double duration = player_->duration();
    setPlaybackCurrentTime(time);
    // At 5 of 20 seconds this gives 0.25. A duration of zero gives 0 instead of a division by
    // zero.
    setPlaybackProgress(duration > 0 ? time / duration : 0);
}

// MARK: - Re-processing

QCoro::Task<void> HistoryViewModel::retranscribe(Ptr<DictationRecord> record, ModelContext& context) {
    if (!record) co_return;
    // The order is the reverse of play(): the audio sent for recognition is preferred, and the
    // kept audio is the fallback.
    std::optional<QByteArray> audio = record->sttData();
    if (!audio || audio->isEmpty()) audio = record->audioData();
    if (!audio || audio->isEmpty()) co_return;
    // The identifier doubles as the lock for one run at a time. Nothing suspends between this test
    // and setting it below, so two calls cannot both pass; every later exit with the view model
    // alive must clear it.
    if (retranscribingRecordID_) co_return;
    if (!transcriptionService_ || !polishService_) co_return;

    const PersistentIdentifier id = record->persistentModelID();
    setRetranscribingRecordID(id);
    // The services and the liveness flag are held here: the request chain may outlive the
    // view model (the page closed), and then nothing of it is touched afterwards.
    std::shared_ptr<bool> alive = alive_;
    auto transcription = transcriptionService_;
    auto polishing = polishService_;

    RemoteDictionaryManager& systemDictionary =
        services_.systemDictionary ? *services_.systemDictionary : RemoteDictionaryManager::shared();
    // The context is used only here, before the first suspension. After the waits the record's own
    // context is asked for instead.
    const QStringList terms = DictionaryTerms::allTerms(DictionaryTerms::fetchUserWords(context), systemDictionary.cachedGroups());
    const std::optional<QString> glossary = DictionaryTerms::glossaryText(terms);
    const QString code = services_.defaults ? readSpeechLanguage(*services_.defaults) : QStringLiteral("zh-TW");
    // Recognition gets the prefix of the locale code, while polishing further down gets the full
    // language code.
    const QString language = PolishPrompts::languagePrefix(SpeechLanguage::lookup(code).localeCode);

    QString transcript;
    try {
        auto request = transcription->transcribe(*audio, language, glossary, QStringList{});
        TranscriptionResult result = co_await std::move(request);
        transcript = result.text;
    } catch (const std::exception& e) {
        qCWarning(lc()) << "Re-transcription failed:" << e.what();
    } catch (...) {
        qCWarning(lc()) << "Re-transcription failed";
    }
    // Checked straight after the wait and before any member is used. A failed request arrives here
    // with an empty transcript, so it takes the same path as a reply without text.
    if (!*alive) co_return;
    if (transcript.trimmed().isEmpty()) {
        reprocessingFailed();
        co_return;
    }

    std::optional<PolishOutput> polished;
    try {
        PolishRequest polishRequest{transcript, code, terms, std::nullopt, std::nullopt, std::nullopt};
        auto request = polishing->polish(std::move(polishRequest));
        polished = co_await std::move(request);
    } catch (const std::exception& e) {
        qCWarning(lc()) << "Re-polishing failed:" << e.what();
    } catch (...) {
        qCWarning(lc()) << "Re-polishing failed";
    }
    if (!*alive) co_return;
    // An empty or unusable reply leaves the record's texts as they were.
    const QString text = polished ? OutputValidator::stripMarkup(polished->text) : QString();
    // The polished text is checked against the new transcript, not the record's old one. Nothing
    // has been written yet, so a failure here discards the new transcript too.
    if (text.trimmed().isEmpty() || OutputValidator::failsValidation(text, transcript, false)) {
        qCWarning(lc()) << "Re-polishing gave no usable text; the record keeps its texts";
        reprocessingFailed();
        co_return;
    }
    // The record may have been deleted during the waits. Its texts are then left alone, but the
    // run still ends normally and releases the lock below.
    if (!record->isDeletedFromStore() && record->modelContext()) {
        record->setRawTranscript(transcript);
        // Also counts its characters again.
        record->setPolishedText(text);
        record->setFailureReason(std::nullopt);
        // Saved now rather than left to the next save, so the new texts survive a quit.
        if (auto status = record->modelContext()->save(); !status) {
            qCWarning(lc()) << "Saving re-processed texts failed:" << status.error().message;
        }
    }
    setRetranscribingRecordID(std::nullopt);
}

void HistoryViewModel::reprocessingFailed() {
    // Released before the error is announced, so a listener can start another attempt from the
    // signal. Unlike the setters, this emits every time, so a repeated failure with the same
    // message is announced again.
    setRetranscribingRecordID(std::nullopt);
    const LocalizationBundle texts = services_.bundle ? services_.bundle() : uiLocalizationBundle();
    lastReprocessingError_ = texts.text("重新處理失敗，已保留原本的文字");
    emit reprocessingErrorChanged();
}

// MARK: - Setters

void HistoryViewModel::setRecords(std::vector<Ptr<DictationRecord>> records) {
    // Like the setters below, it returns without a signal when nothing differs, and stores the
    // value before emitting so that listeners read the new one.
    if (records == records_) return;
    records_ = std::move(records);
    emit recordsChanged();
}

void HistoryViewModel::setHasMore(bool value) {
    if (hasMore_ == value) return;
    hasMore_ = value;
    emit hasMoreChanged();
}

void HistoryViewModel::setIsLoadingMore(bool value) {
    if (isLoadingMore_ == value) return;
    isLoadingMore_ = value;
    emit isLoadingMoreChanged();
}

void HistoryViewModel::setHasLoaded(bool value) {
    if (hasLoaded_ == value) return;
    hasLoaded_ = value;
    emit hasLoadedChanged();
}

void HistoryViewModel::setPlayingRecordID(std::optional<PersistentIdentifier> id) {
    if (sameID(playingRecordID_, id)) return;
    playingRecordID_ = std::move(id);
    emit playingRecordIDChanged();
}

void HistoryViewModel::setIsPlaying(bool value) {
    if (isPlaying_ == value) return;
    isPlaying_ = value;
    emit isPlayingChanged();
}

void HistoryViewModel::setPlaybackProgress(double value) {
    if (playbackProgress_ == value) return;
    playbackProgress_ = value;
    emit playbackProgressChanged();
}

void HistoryViewModel::setPlaybackCurrentTime(double value) {
    if (playbackCurrentTime_ == value) return;
    playbackCurrentTime_ = value;
    emit playbackCurrentTimeChanged();
}

void HistoryViewModel::setPlaybackDuration(double value) {
    if (playbackDuration_ == value) return;
    playbackDuration_ = value;
    emit playbackDurationChanged();
}

void HistoryViewModel::setRetranscribingRecordID(std::optional<PersistentIdentifier> id) {
    if (sameID(retranscribingRecordID_, id)) return;
    retranscribingRecordID_ = std::move(id);
    emit retranscribingRecordIDChanged();
}

}  // namespace murvo
