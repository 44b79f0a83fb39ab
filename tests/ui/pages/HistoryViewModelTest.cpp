/*
 * Exercises HistoryViewModel against records saved through the fixture's main() context, with
 * fakes standing in for the speech service and the audio output. Each test inserts records with
 * addRecord, calls the view model, then checks three places: its state, what the fakes recorded,
 * and sometimes the stored rows through onDisk. Paging, search and deletion tests look at the
 * list, which shows saved records once reload has run, while play and retranscribe take a record
 * directly and need no reload. The debounce, the playback position and the service's reply time
 * share one virtual clock, so tests step time with clock.advance. Work posted to the event loop
 * also needs drainEvents, and re-processing tasks need await.
 */
#include "ui/pages/HistoryViewModel.h"

#include "PagesFixture.h"
#include "audio/OGGOpusDecoder.h"
#include "audio/OGGOpusEncoder.h"
#include "audio/PcmBuffer.h"
#include "data/DictationRecord.h"
#include "data/RemoteDictionaryManager.h"
#include "data/SettingsKeys.h"
#include "pipeline/PolishService.h"
#include "pipeline/SpeechServiceClient.h"
#include "platform/Sleep.h"
#include "platform/UserDefaults.h"
#include "platform/fake/FakeAudioPlayback.h"

#include <QSignalSpy>

#include <cmath>
#include <stdexcept>

namespace murvo::test {
namespace {

using namespace std::chrono_literals;

// The service's two speech requests, recorded; replies (or failures) as the test sets them,
// after `delay` of virtual time.
class FakeSpeech final : public SpeechServiceClient {
public:
    explicit FakeSpeech(Clock& clock) : clock_(clock) {}

    // Arguments of one transcribe call, kept as values so that a test can compare them after the
    // task has finished.
    struct Transcription {
        QByteArray audio;
        QString language;
        std::optional<QString> prompt;
        QStringList userWords;
    };
    struct Polish {
        PolishMessages messages;
        std::optional<QString> language;
        std::optional<bool> hasScreenContext;
    };

    // The request is recorded before the delay and before a failure, so a test can count requests
    // still in flight and requests that failed. The failure comes after the delay, as a late error
    // would.
    QCoro::Task<TranscriptionResult> transcribe(QByteArray audio, QString language, std::optional<QString> prompt,
                                                QStringList userWords) override {
        transcriptions.push_back({audio, language, prompt, userWords});
        // With a zero delay the coroutine never suspends here, so a test that sets no delay can
        // await the result without advancing the clock.
        if (delay > Duration::zero()) co_await sleepFor(clock_, delay);
        if (transcribeFails) throw std::runtime_error("service unavailable");
        co_return TranscriptionResult{transcript, false, std::nullopt, std::nullopt};
    }

    // This reply has no delay of its own: the speech delay above is spent entirely in the
    // transcription step. A failing call is still recorded first, which is why the "polish fails"
    // case expects one polish request.
    QCoro::Task<PolishOutput> polish(PolishMessages messages, std::optional<QString> language,
                                     std::optional<bool> hasScreenContext) override {
        polishes.push_back({messages, language, hasScreenContext});
        if (polishFails) throw std::runtime_error("service unavailable");
        co_return PolishOutput{polished, std::nullopt, std::nullopt};
    }

    // Default replies, chosen to differ from the texts the tests store, so a rewritten record can
    // be told from an untouched one.
    QString transcript = QStringLiteral("new raw");
    QString polished = QStringLiteral("new polished");
    bool transcribeFails = false;
    bool polishFails = false;
    Duration delay = Duration::zero();
    std::vector<Transcription> transcriptions;
    std::vector<Polish> polishes;

private:
    // A reference to the fixture's clock, which therefore has to outlive this fake and any
    // transcription still sleeping on it.
    Clock& clock_;
};

QByteArray oggOfSine(double seconds) {
    std::vector<float> samples(std::size_t(seconds * 48000));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.3f * std::sin(float(i) * 0.05f);
    std::vector<PcmBuffer> buffers{PcmBuffer::mono(samples)};
    return OGGOpusEncoder::encode(buffers, 0, qsizetype(samples.size()), 24000, 1.0f).value_or(QByteArray());
}

// Owns the view model and everything it is given. The services are passed mostly as raw pointers
// to members of this fixture, so the view model must go before they do.
class HistoryViewModelTest : public ModeStoreFixture {
protected:
    void SetUp() override {
        ModeStoreFixture::SetUp();
        defaults = std::make_unique<UserDefaults>(folder.path(QStringLiteral("defaults.json")));
        HistoryViewModel::Services services;
        // Reads the member at call time instead of copying it, so a test can sign out with
        // email.reset() after the view model has been built.
        services.userEmail = [this] { return email; };
        services.speech = &speech;
        services.playback = &playback;
        services.clock = &clock;
        services.defaults = defaults.get();
        services.systemDictionary = &systemDictionary;
        vm = std::make_unique<HistoryViewModel>(std::move(services));
    }
    void TearDown() override {
        // The view model is destroyed before the base fixture tears down, while the clock, the
        // defaults and the fakes it points to still exist. Resetting is harmless when a test has
        // already done it.
        vm.reset();
        ModeStoreFixture::TearDown();
    }

    // A saved record, `age` seconds older than the first one made.
    Ptr<DictationRecord> addRecord(const std::optional<QString>& owner, const QString& polished, int age = 0,
                                   std::optional<QByteArray> audio = std::nullopt,
                                   std::optional<QByteArray> stt = std::nullopt, const QString& raw = QString()) {
        // An empty raw text is replaced, for example polished "mine" gives raw "raw mine". A
        // record whose raw transcript is really empty therefore has to be changed after this call.
        auto record = std::make_shared<DictationRecord>(raw.isEmpty() ? QStringLiteral("raw ") + polished : raw,
                                                        polished, 1.0);
        record->setUserEmail(owner);
        // A larger age means an older record, and a negative age makes one newer than the epoch:
        // -5 gives epoch plus 5 seconds.
        record->setTimestamp(epoch.addSecs(-age));
        record->setAudioData(std::move(audio));
        record->setSttData(std::move(stt));
        main().insert(record);
        // Saved at once, so the row exists in the database for fetches and for the SQL checks. A
        // failed save marks the test as failed but still returns the record.
        EXPECT_TRUE(main().save());
        return record;
    }

    // Polished texts in list order, so one comparison checks the contents and the sorting
    // together.
    QStringList listed() const {
        QStringList texts;
        for (const auto& record : vm->records()) texts << record->polishedText();
        return texts;
    }

    std::optional<QString> email = QStringLiteral("me@example.com");
    // A fixed start time keeps the ordering of records independent of when the tests run.
    const QDateTime epoch = QDateTime::fromSecsSinceEpoch(1'750'000'000);
    FakeSpeech speech{clock};
    FakeAudioPlayback playback{clock};
    RemoteDictionaryManager systemDictionary{std::nullopt};
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<HistoryViewModel> vm;
};

// MARK: - Paging and search

TEST_F(HistoryViewModelTest, PagesTheSignedInUsersRecordsNewestFirst) {
    // Record i is i seconds old, so "mine 0" is the newest and the expected order is simply 0 to
    // 119.
    for (int i = 0; i < 120; ++i) addRecord(email, QStringLiteral("mine %1").arg(i), i);
    // Negative ages make the two foreign records the newest of all. Without the owner filter they
    // would head the first page, so the check on the first entry would catch them.
    addRecord(QStringLiteral("other@example.com"), QStringLiteral("theirs"), -5);
    addRecord(std::nullopt, QStringLiteral("nobody's"), -6);

    vm->reload(main());
    ASSERT_EQ(vm->records().size(), 50u);
    EXPECT_EQ(listed().first(), QStringLiteral("mine 0"));
    EXPECT_TRUE(vm->hasMore());
    EXPECT_TRUE(vm->hasLoaded());

    // The 120 records arrive as 50, 50 and 20. The last page is shorter than 50, which is what
    // ends the paging.
    vm->loadNextPage(main());
    vm->loadNextPage(main());
    ASSERT_EQ(vm->records().size(), 120u);
    EXPECT_FALSE(vm->hasMore());
    EXPECT_FALSE(vm->isLoadingMore());
    for (int i = 0; i < 120; ++i) EXPECT_EQ(listed()[i], QStringLiteral("mine %1").arg(i));

    // A reload starts over from the first page.
    vm->reload(main());
    EXPECT_EQ(vm->records().size(), 50u);
}

TEST_F(HistoryViewModelTest, ExactlyOnePageCostsOneEmptyFetchToFinish) {
    // Exactly one full page: 50 rows came back, so the view model cannot yet tell whether a 51st
    // exists and must report that there may be more.
    for (int i = 0; i < 50; ++i) addRecord(email, QStringLiteral("r%1").arg(i), i);
    vm->reload(main());
    EXPECT_TRUE(vm->hasMore());
    // Attached after the reload so that it counts signals from the next page alone. An empty page
    // changes no rows and must not make the view refresh.
    QSignalSpy changed(vm.get(), &HistoryViewModel::recordsChanged);
    vm->loadNextPage(main());
    EXPECT_EQ(vm->records().size(), 50u);
    EXPECT_FALSE(vm->hasMore());
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(HistoryViewModelTest, SignedOutListsNothingAndStopsPaging) {
    addRecord(email, QStringLiteral("mine"));
    addRecord(std::nullopt, QStringLiteral("made while signed out"));
    // With no email the filter must not turn into a match on records without an owner: the one
    // made while signed out stays hidden too.
    email.reset();
    EXPECT_FALSE(vm->hasLoaded());
    vm->reload(main());
    EXPECT_TRUE(vm->records().empty());
    EXPECT_TRUE(vm->hasLoaded());
    EXPECT_FALSE(vm->hasMore());
    // Asking for a further page while signed out must not bring in rows by another way than
    // reload.
    vm->loadNextPage(main());
    EXPECT_TRUE(vm->records().empty());
}

TEST_F(HistoryViewModelTest, AFailedFetchGivesAFinishedEmptyList) {
    addRecord(email, QStringLiteral("mine"));
    vm->reload(main());
    ASSERT_EQ(vm->records().size(), 1u);
    // Renaming the table makes the next fetch fail. The list loaded a moment ago has to be emptied
    // instead of staying on screen as if it were current.
    sql("ALTER TABLE DictationRecord RENAME TO Gone");
    vm->reload(main());
    EXPECT_TRUE(vm->records().empty());
    EXPECT_FALSE(vm->hasMore());
    EXPECT_TRUE(vm->hasLoaded());
}

TEST_F(HistoryViewModelTest, SearchMatchesEitherTextOfOwnRecords) {
    addRecord(email, QStringLiteral("Café order"), 1, {}, {}, QStringLiteral("cafe order"));
    addRecord(email, QStringLiteral("Meeting notes"), 2, {}, {}, QStringLiteral("meeting coffee notes"));
    addRecord(email, QStringLiteral("nospace"), 3, {}, {}, QStringLiteral("nospace"));
    // Matches the accent-insensitive search but belongs to someone else, so it shows that
    // searching keeps the owner filter.
    addRecord(QStringLiteral("other@example.com"), QStringLiteral("café elsewhere"), 4);

    struct Case {
        QString search;
        QStringList expected;
    };
    const Case cases[] = {
        {QStringLiteral("CAFE"), {QStringLiteral("Café order")}},                     // case and accents
        {QStringLiteral("coffee"), {QStringLiteral("Meeting notes")}},                // raw transcript only
        {QStringLiteral(" "), {QStringLiteral("Café order"), QStringLiteral("Meeting notes")}},  // not trimmed
        {QStringLiteral("absent"), {}},
        {QString(), {QStringLiteral("Café order"), QStringLiteral("Meeting notes"), QStringLiteral("nospace")}},
    };
    // Setting the text and reloading directly skips the typing pause, so each case is checked
    // without moving the clock. A search of one space leaves out "nospace"; trimmed to nothing it
    // would list all three.
    for (const auto& c : cases) {
        vm->setSearchText(c.search);
        vm->reload(main());
        EXPECT_EQ(listed(), c.expected) << '"' << c.search.toStdString() << '"';
    }
}

TEST_F(HistoryViewModelTest, TypingReloadsOnceWithTheLastTextAfterThePause) {
    addRecord(email, QStringLiteral("alpha"), 1);
    addRecord(email, QStringLiteral("alphabet"), 2);
    addRecord(email, QStringLiteral("beta"), 3);
    vm->reload(main());
    const QStringList everything = listed();

    // Changes fall at 0, 200 and 400 ms and the loop ends at 600 ms. Each change restarts a 300 ms
    // pause, so the reloads for "a" (due at 300) and "al" (due at 500) are dropped and the last
    // one is due at 700.
    for (const char* text : {"a", "al", "alphab"}) {
        vm->setSearchText(QString::fromLatin1(text));
        vm->searchTextChanged(main());
        clock.advance(200ms);
    }
    // 200 ms after the last change: still the old list (no reload for "a" or "al").
    EXPECT_EQ(listed(), everything);
    // Now 699 ms, one short of the deadline; the next step reaches 700 and the list shrinks to the
    // single match for "alphab".
    clock.advance(99ms);
    EXPECT_EQ(listed(), everything);
    clock.advance(1ms);
    EXPECT_EQ(listed(), QStringList{QStringLiteral("alphabet")});
}

TEST_F(HistoryViewModelTest, LeavingThePageDropsThePendingSearchAndShowsEverything) {
    addRecord(email, QStringLiteral("alpha"), 1, FakeAudioPlayback::silentWav(2));
    addRecord(email, QStringLiteral("beta"), 2);
    vm->setSearchText(QStringLiteral("beta"));
    vm->reload(main());
    vm->play(vm->records().front());
    vm->setSearchText(QStringLiteral("alp"));
    // Starts the pause for "alp" without letting it run out, so a reload is still pending when the
    // page goes away.
    vm->searchTextChanged(main());

    vm->handleDisappear(main());
    EXPECT_EQ(vm->searchText(), QString());
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("alpha"), QStringLiteral("beta")}));
    EXPECT_FALSE(vm->playingRecordID());
    // Well past the 300 ms pause. A reload that survived with the text "alp" would have cut the
    // list down to "alpha".
    clock.advance(1s);
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("alpha"), QStringLiteral("beta")}));
}

// MARK: - Deletion

TEST_F(HistoryViewModelTest, DeletingOneRecordStopsOnlyItsOwnPlayback) {
    auto playingOne = addRecord(email, QStringLiteral("playing"), 1, FakeAudioPlayback::silentWav(5));
    auto other = addRecord(email, QStringLiteral("other"), 2);
    auto third = addRecord(email, QStringLiteral("third"), 3);
    vm->reload(main());
    vm->play(playingOne);
    ASSERT_TRUE(vm->isPlaying());

    // Deleting a record that is not the loaded one must leave the player running, so the
    // comparison has to be by record and not simply stop on any deletion.
    vm->deleteRecord(other, main());
    EXPECT_TRUE(vm->isPlaying());
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("playing"), QStringLiteral("third")}));

    vm->deleteRecord(playingOne, main());
    EXPECT_FALSE(vm->isPlaying());
    EXPECT_FALSE(vm->playingRecordID());
    // The player itself has to be released, not just paused, since its record no longer exists.
    EXPECT_EQ(playback.livePlayers(), 0);
    EXPECT_EQ(listed(), QStringList{QStringLiteral("third")});
    EXPECT_EQ(onDisk("SELECT COUNT(*) FROM DictationRecord"), 1);
}

TEST_F(HistoryViewModelTest, DeleteAllRemovesEveryAccountsRecords) {
    auto mine = addRecord(email, QStringLiteral("mine"), 1, FakeAudioPlayback::silentWav(5));
    addRecord(QStringLiteral("other@example.com"), QStringLiteral("theirs"), 2);
    addRecord(std::nullopt, QStringLiteral("nobody's"), 3);
    vm->reload(main());
    vm->play(mine);

    // Deletion reaches further than the list: only "mine" was shown, but the other account's
    // record and the one without an owner go as well.
    vm->deleteAll(main());
    EXPECT_TRUE(vm->records().empty());
    EXPECT_FALSE(vm->hasMore());
    EXPECT_TRUE(vm->hasLoaded());
    EXPECT_FALSE(vm->playingRecordID());
    EXPECT_EQ(onDisk("SELECT COUNT(*) FROM DictationRecord"), 0);
}

// MARK: - Playback

TEST_F(HistoryViewModelTest, PlaysDecodedOggWithAProgressClock) {
    const QByteArray ogg = oggOfSine(1.0);
    ASSERT_FALSE(ogg.isEmpty());
    auto record = addRecord(email, QStringLiteral("spoken"), 0, ogg);
    vm->play(record);

    // Decoded separately here, so the bytes offered to the output can be compared with the
    // decoder's own result and not with the stored Ogg.
    const auto wav = OGGOpusDecoder::decodeToWAV(ogg);
    ASSERT_TRUE(wav);
    ASSERT_EQ(playback.offered.size(), 1);
    EXPECT_EQ(playback.offered.front(), *wav);
    EXPECT_EQ(playback.lastVolume, 1.0);
    EXPECT_EQ(vm->playingRecordID(), record->persistentModelID());
    EXPECT_TRUE(vm->isPlaying());
    // The decoded length may differ slightly from the encoded second, hence the 0.05 tolerance.
    // Progress is then checked against this reported duration, not against 1.0.
    const double duration = vm->playbackDuration();
    EXPECT_NEAR(duration, 1.0, 0.05);

    clock.advance(500ms);
    EXPECT_NEAR(vm->playbackCurrentTime(), 0.5, 1e-9);
    EXPECT_NEAR(vm->playbackProgress(), 0.5 / duration, 1e-9);
}

TEST_F(HistoryViewModelTest, PlayingTheLoadedRecordPausesAndResumes) {
    auto record = addRecord(email, QStringLiteral("r"), 0, FakeAudioPlayback::silentWav(10));
    vm->play(record);
    clock.advance(2s);
    vm->play(record);  // pause
    EXPECT_FALSE(vm->isPlaying());
    EXPECT_EQ(vm->playingRecordID(), record->persistentModelID());
    // Time spent paused must not count: the position stays at 2.0 although the clock has moved on
    // to 5 seconds.
    clock.advance(3s);
    EXPECT_NEAR(vm->playbackCurrentTime(), 2.0, 1e-9);
    EXPECT_EQ(vm->playbackDuration(), 10.0);

    // Seeking while paused moves the position without resuming.
    vm->seek(0.5);
    // Seek takes a fraction of the duration, so 0.5 of 10 seconds is 5.0.
    EXPECT_EQ(vm->playbackCurrentTime(), 5.0);
    EXPECT_EQ(vm->playbackProgress(), 0.5);
    EXPECT_FALSE(vm->isPlaying());
    clock.advance(1s);
    EXPECT_EQ(vm->playbackCurrentTime(), 5.0);

    vm->play(record);  // resume from there, with the clock running again
    EXPECT_TRUE(vm->isPlaying());
    clock.advance(1s);
    // One second after resuming from the sought position: 5 + 1 = 6 seconds, and 6 / 10 = 0.6.
    EXPECT_NEAR(vm->playbackCurrentTime(), 6.0, 1e-9);
    EXPECT_NEAR(vm->playbackProgress(), 0.6, 1e-9);
}

TEST_F(HistoryViewModelTest, WhichBytesArePlayed) {
    // The two recordings differ in length, so their bytes differ and the test can tell which of
    // them was offered.
    const QByteArray kept = FakeAudioPlayback::silentWav(3);
    const QByteArray sent = FakeAudioPlayback::silentWav(2);
    const QByteArray brokenOgg = QByteArray("OggS") + QByteArray(10, '\x01');  // a page that does not fit
    std::uint32_t sequence = 0;
    // The second page gives an end position one sample past the limit but carries an empty packet,
    // so the stream declares itself too long without holding an hour of audio.
    const QByteArray overlongOgg =
        OGGOpusEncoder::writePage(9, sequence, 0, 2, {OGGOpusEncoder::opusHead()}) +
        OGGOpusEncoder::writePage(9, sequence, std::uint64_t(OGGOpusDecoder::longestSamples) + 1, 4, {QByteArray()});
    // The list "offered" holds what must reach the output, and "plays" whether it starts. They are
    // separate because the broken Ogg is offered and then refused, while the overlong one is never
    // offered.
    struct Case {
        const char* name;
        std::optional<QByteArray> audio;
        std::optional<QByteArray> stt;
        QByteArrayList offered;
        bool plays;
    };
    const Case cases[] = {
        {"kept audio first", kept, sent, {kept}, true},
        {"audio sent for recognition without kept audio", std::nullopt, sent, {sent}, true},
        {"undecodable Ogg offered as stored", brokenOgg, std::nullopt, {brokenOgg}, false},
        {"Ogg longer than an hour not offered", overlongOgg, std::nullopt, {}, false},
        {"no audio at all", std::nullopt, std::nullopt, {}, false},
    };
    int age = 0;
    for (const auto& c : cases) {
        // The cases share one view model and one fake output, so both are cleared first; otherwise
        // an earlier case's bytes or loaded record would count towards this one.
        playback.offered.clear();
        vm->stopPlayback();
        auto record = addRecord(email, QString::fromLatin1(c.name), ++age, c.audio, c.stt);
        vm->play(record);
        EXPECT_EQ(playback.offered, c.offered) << c.name;
        EXPECT_EQ(vm->isPlaying(), c.plays) << c.name;
        EXPECT_EQ(vm->playingRecordID().has_value(), c.plays) << c.name;
        if (!c.plays) {
            EXPECT_EQ(vm->playbackDuration(), 0.0) << c.name;
        }
    }
}

TEST_F(HistoryViewModelTest, OutputThatRefusesLeavesPlaybackStopped) {
    auto record = addRecord(email, QStringLiteral("r"), 0, FakeAudioPlayback::silentWav(1));
    playback.setOutputFails(true);
    vm->play(record);
    EXPECT_FALSE(vm->isPlaying());
    EXPECT_FALSE(vm->playingRecordID());
    // A player made for the failed attempt must not stay alive after the output has refused to
    // start.
    EXPECT_EQ(playback.livePlayers(), 0);
}

TEST_F(HistoryViewModelTest, TheEndOfPlaybackStopsAndTheNextPlayStartsOver) {
    auto record = addRecord(email, QStringLiteral("r"), 0, FakeAudioPlayback::silentWav(1));
    vm->play(record);
    clock.advance(1s);
    // Reaching the end on the clock is not enough: the report of it is delivered through the event
    // loop, and the state changes once that has run.
    drainEvents();
    EXPECT_FALSE(vm->isPlaying());
    EXPECT_FALSE(vm->playingRecordID());
    EXPECT_EQ(vm->playbackProgress(), 0.0);
    EXPECT_EQ(playback.livePlayers(), 0);

    vm->play(record);
    // The finished player was dropped, so the same record is offered a second time and starts at
    // 0.0, unlike a paused record, which resumes.
    EXPECT_EQ(playback.offered.size(), 2);
    EXPECT_TRUE(vm->isPlaying());
    EXPECT_EQ(vm->playbackCurrentTime(), 0.0);
}

TEST_F(HistoryViewModelTest, AnEndReportOfAReplacedPlayerLeavesTheNewOnePlaying) {
    auto first = addRecord(email, QStringLiteral("first"), 1, FakeAudioPlayback::silentWav(1));
    auto second = addRecord(email, QStringLiteral("second"), 2, FakeAudioPlayback::silentWav(5));
    vm->play(first);
    clock.advance(1s);  // the first one ends; its report waits for the next turn
    // The second record replaces the first before the first one's end report is delivered. When
    // the report arrives it must be recognised as coming from the old player, or it would stop the
    // new one.
    vm->play(second);
    drainEvents();
    EXPECT_TRUE(vm->isPlaying());
    EXPECT_EQ(vm->playingRecordID(), second->persistentModelID());
    EXPECT_EQ(playback.livePlayers(), 1);
}

TEST_F(HistoryViewModelTest, SeekWithNothingLoadedDoesNothing) {
    // There is no duration to take a fraction of, so the position and the progress must both stay
    // exactly zero.
    vm->seek(0.5);
    EXPECT_EQ(vm->playbackCurrentTime(), 0.0);
    EXPECT_EQ(vm->playbackProgress(), 0.0);
}

// MARK: - Re-processing

TEST_F(HistoryViewModelTest, ReprocessingRewritesTheTextsWithTheBaseRules) {
    // The two services want different forms of the language: transcription gets the short "ja",
    // polishing the full "ja-JP".
    defaults->setValue(QString::fromLatin1(keys::speechLanguage), QStringLiteral("ja-JP"));
    auto word = std::make_shared<DictionaryWord>(QStringLiteral("Zyxquo"), std::nullopt, false);
    main().insert(word);
    ASSERT_TRUE(main().save());
    // Different bytes in the two audio fields show which is used. Re-processing prefers the audio
    // sent for recognition, whereas playback prefers the kept audio.
    auto record = addRecord(email, QStringLiteral("old polished"), 0, QByteArray("kept"), QByteArray("sent"),
                            QStringLiteral("old raw"));
    // In UTF-16 this text has 6 units, two for the ideographs and four for the flag, so a count
    // taken from QString::size() would give 6 instead of 3.
    speech.polished = QStringLiteral("你好🇹🇼");  // two ideographs and one flag: 3 characters

    QSignalSpy busy(vm.get(), &HistoryViewModel::retranscribingRecordIDChanged);
    await(vm->retranscribe(record, main()));

    ASSERT_EQ(speech.transcriptions.size(), 1u);
    const auto& t = speech.transcriptions.front();
    EXPECT_EQ(t.audio, QByteArray("sent"));
    EXPECT_EQ(t.language, QStringLiteral("ja"));
    ASSERT_TRUE(t.prompt);
    EXPECT_TRUE(t.prompt->startsWith(QStringLiteral("Glossary: ")));
    // The user's own word reaches transcription at the end of the glossary prompt, while the
    // separate word list stays empty.
    EXPECT_TRUE(t.prompt->endsWith(QStringLiteral("Zyxquo")));
    EXPECT_TRUE(t.userWords.isEmpty());

    ASSERT_EQ(speech.polishes.size(), 1u);
    const auto& p = speech.polishes.front();
    EXPECT_EQ(p.language, QStringLiteral("ja-JP"));
    // The optional must hold false; an unset value would not compare equal.
    EXPECT_EQ(p.hasScreenContext, false);
    ASSERT_FALSE(p.messages.isEmpty());
    EXPECT_EQ(p.messages.back(), PolishService::transcriptMessage(QStringLiteral("new raw")));
    // The word may sit in any of the messages, so this does not depend on how the prompt is
    // divided up.
    bool vocabularySent = false;
    for (const auto& m : p.messages) vocabularySent = vocabularySent || m.content.contains(QStringLiteral("Zyxquo"));
    EXPECT_TRUE(vocabularySent);

    EXPECT_EQ(record->rawTranscript(), QStringLiteral("new raw"));
    EXPECT_EQ(record->polishedText(), QStringLiteral("你好🇹🇼"));
    EXPECT_EQ(record->characterCount(), 3);
    EXPECT_EQ(onDisk("SELECT characterCount FROM DictationRecord"), 3);
    EXPECT_EQ(busy.count(), 2);  // set, then cleared
    EXPECT_FALSE(vm->retranscribingRecordID());
}

TEST_F(HistoryViewModelTest, FailedReprocessingLeavesTheRecordAloneAndSaysSo) {
    struct Case {
        const char* name;
        bool transcribeFails;
        QString transcript;
        bool polishFails;
        QString polished;
        // Expected number of polish requests: 0 when transcription fails or returns nothing,
        // because there is no text to send on, otherwise 1.
        size_t polishes;
    };
    const Case cases[] = {
        {"transcription fails", true, QStringLiteral("x"), false, QStringLiteral("new"), 0},
        {"empty transcript", false, QString(), false, QStringLiteral("new"), 0},
        {"polish fails", false, QStringLiteral("x"), true, QStringLiteral("new"), 1},
        {"empty polish reply", false, QStringLiteral("x"), false, QString(), 1},
        {"blank polish reply", false, QStringLiteral("x"), false, QStringLiteral(" \n "), 1},
        {"nothing but tags", false, QStringLiteral("x"), false, QStringLiteral("<transcript></transcript>"), 1},
    };
    QSignalSpy said(vm.get(), &HistoryViewModel::reprocessingErrorChanged);
    for (const auto& c : cases) {
        speech.transcriptions.clear();
        speech.polishes.clear();
        speech.transcribeFails = c.transcribeFails;
        speech.transcript = c.transcript;
        speech.polishFails = c.polishFails;
        speech.polished = c.polished;
        auto record = addRecord(email, QStringLiteral("polished"), 0, std::nullopt, QByteArray("sent"),
                                QStringLiteral("raw"));
        const qint64 count = record->characterCount();
        // The error text is the same for each case, so from the second one on the text alone would
        // prove nothing. Counting the signal shows that each failure is announced exactly once.
        const int saidBefore = said.count();
        await(vm->retranscribe(record, main()));
        EXPECT_EQ(record->rawTranscript(), QStringLiteral("raw")) << c.name;
        EXPECT_EQ(record->polishedText(), QStringLiteral("polished")) << c.name;
        EXPECT_EQ(record->characterCount(), count) << c.name;
        // Looks at the stored rows as well, since an empty reply written to the database would
        // lose the user's text even if the object in memory looked right.
        EXPECT_EQ(onDisk("SELECT COUNT(*) FROM DictationRecord WHERE polishedText = ''"), 0) << c.name;
        EXPECT_EQ(speech.polishes.size(), c.polishes) << c.name;
        EXPECT_FALSE(vm->retranscribingRecordID()) << c.name;
        EXPECT_EQ(said.count(), saidBefore + 1) << c.name;
        EXPECT_EQ(vm->reprocessingError(), QStringLiteral("重新處理失敗，已保留原本的文字")) << c.name;
    }
}

// A dictation kept after a failure gets its texts from the re-processing and is failed no more.
TEST_F(HistoryViewModelTest, ReprocessingAFailedDictationCompletesIt) {
    auto record = addRecord(email, QString(), 0, QByteArray("kept"), QByteArray("sent"), QStringLiteral(""));
    // addRecord replaced the empty raw text with "raw ", so it is cleared here to give the record
    // no texts at all.
    record->setRawTranscript(QString());
    record->setFailureReason(QStringLiteral("服務暫時無法使用（HTTP 500）"));
    ASSERT_TRUE(main().save());
    await(vm->retranscribe(record, main()));
    EXPECT_EQ(record->polishedText(), QStringLiteral("new polished"));
    EXPECT_FALSE(record->failureReason());
    EXPECT_EQ(onDisk("SELECT COUNT(*) FROM DictationRecord WHERE failureReason IS NOT NULL"), 0);
    EXPECT_TRUE(vm->reprocessingError().isEmpty());
}

TEST_F(HistoryViewModelTest, OneReprocessingAtATime) {
    auto first = addRecord(email, QStringLiteral("first"), 1, QByteArray("a1"));
    auto second = addRecord(email, QStringLiteral("second"), 2, QByteArray("a2"));
    auto noAudio = addRecord(email, QStringLiteral("silent"), 3);
    // A record without audio has nothing to send: the call ends without a request and leaves no
    // busy mark behind that would block the next one.
    await(vm->retranscribe(noAudio, main()));
    EXPECT_TRUE(speech.transcriptions.empty());
    EXPECT_FALSE(vm->retranscribingRecordID());

    speech.delay = 1s;
    // The task runs as far as the service's delay before returning, so the busy record is already
    // set and the request already counted.
    auto running = vm->retranscribe(first, main());
    EXPECT_EQ(vm->retranscribingRecordID(), first->persistentModelID());
    // Neither the same record nor another one may start while the first is running. Both calls
    // come back without the clock moving, so they are turned away and not queued.
    await(vm->retranscribe(first, main()));
    await(vm->retranscribe(second, main()));
    EXPECT_EQ(speech.transcriptions.size(), 1u);

    clock.advance(1s);
    await(std::move(running));
    EXPECT_EQ(first->polishedText(), QStringLiteral("new polished"));
    // The second record keeps its text after the first has finished, so the refused call was not
    // run later either.
    EXPECT_EQ(second->polishedText(), QStringLiteral("second"));
    EXPECT_FALSE(vm->retranscribingRecordID());
}

TEST_F(HistoryViewModelTest, ARecordDeletedWhileReprocessingStaysDeleted) {
    // Both ways of deleting are tried while the service's reply is still a second away.
    for (bool all : {false, true}) {
        speech.delay = 1s;
        auto record = addRecord(email, QStringLiteral("r"), 0, QByteArray("a"));
        vm->reload(main());
        auto running = vm->retranscribe(record, main());
        if (all) {
            vm->deleteAll(main());
        } else {
            vm->deleteRecord(record, main());
        }
        // The reply now arrives for a record that is gone. The test's own pointer still keeps the
        // object alive, so writing to it and saving could bring the row back; the counts below
        // rule that out.
        clock.advance(1s);
        await(std::move(running));
        EXPECT_FALSE(vm->retranscribingRecordID()) << all;
        EXPECT_EQ(onDisk("SELECT COUNT(*) FROM DictationRecord"), 0) << all;
        clock.advance(10s);  // past any autosave
        EXPECT_EQ(onDisk("SELECT COUNT(*) FROM DictationRecord"), 0) << all;
    }
}

TEST_F(HistoryViewModelTest, ReprocessingOutlivesTheViewModelHarmlessly) {
    speech.delay = 1s;
    auto record = addRecord(email, QStringLiteral("r"), 0, QByteArray("a"));
    auto running = vm->retranscribe(record, main());
    // Destroys the view model while the coroutine is suspended in the service call. When it
    // resumes it must notice this before touching any member.
    vm.reset();
    clock.advance(1s);
    await(std::move(running));
    // The reply is discarded: without its view model the task finishes but leaves the record's
    // text as it was.
    EXPECT_EQ(record->polishedText(), QStringLiteral("r"));
}

}  // namespace
}  // namespace murvo::test
