/*
 * Plays dictations through the processor against a scripted HTTP service and checks the requests
 * sent, the text pasted, the notice on the capsule, the usage events and the history record. One
 * service and one access token serve the suite, while a DictationRig supplies the recorder, focus,
 * selection and inserter that a test controls. A test resets the service, makes a rig, scripts the
 * replies and then dictates; a reset after scripting would throw the replies away. Requests beyond
 * the scripted ones get the service's own normal answer. Jobs move on while rig->spin() turns the
 * event loop, which leaves room to change the desktop between the stop and the paste.
 */
#include "DictationRig.h"

#include "data/DictationRecord.h"
#include "data/DictionaryWord.h"
#include "data/SqliteDatabase.h"
#include "pipeline/DictateRequest.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace murvo::test {
namespace {

using namespace std::chrono_literals;

// Expected capsule calls, spelled the way the rig's panel records them: the kind of call, its text
// and, for a notice, its style and a number. They are compared as whole strings, so a changed word
// or style fails a test.
const QString kNoSpeech = QStringLiteral("notice:沒有聽到說話內容:neutral:2000");
// errorNotice("x") gives "notice:x:error:3000". It also serves to compare a stored failure reason,
// which is bare text, with the notice that was shown.
QString errorNotice(const QString& text) { return QStringLiteral("notice:%1:error:3000").arg(text); }
// The three prompts for text left on the clipboard differ in what is known: the application
// changed, it changed and the paste could not be confirmed, or there was no field to type into.
const QString kCopyFallback = QStringLiteral("prompt:已切換 App，文字已複製");
const QString kCopyFallbackUnsure = QStringLiteral("prompt:已切換 App，文字已複製，不確定是否已貼上");
const QString kCopyFallbackNoField = QStringLiteral("prompt:目前沒有可輸入的欄位，文字已複製");
// These three are bare texts, to be wrapped by errorNotice() where a case expects them.
const QString kRewriteFailed = QStringLiteral("改寫失敗，原文未變更");
const QString kCannotRewrite = QStringLiteral("伺服器尚未支援改寫，原文未變更");
const QString kSelectionTooLong = QStringLiteral("選取文字超過 1000 字，無法改寫");

// Builds a 200 reply of the dictate endpoint. A missing text leaves the "text" key out, whereas an
// empty QString sends the key with an empty string, and the cases below use both. Keys in extra
// are inserted last and replace those of the same name.
QJsonObject dictateReply(const QString& outcome, const QString& transcript, std::optional<QString> text,
                         QJsonObject extra = {}) {
    QJsonObject json{{"outcome", outcome}, {"transcript", transcript}, {"likelyNoSpeech", false}};
    if (text) json.insert("text", *text);
    for (auto it = extra.begin(); it != extra.end(); ++it) json.insert(it.key(), it.value());
    return QJsonObject{{"status", 200}, {"json", json}};
}

// Takes the reply by value, so the delay is added to a copy.
QJsonObject delayed(QJsonObject reply, int ms) {
    reply.insert("delayMs", ms);
    return reply;
}

// Reads one logged request, whose body sits under "json". A missing level turns into an empty
// object, so an event without a type gives an empty string and fails the comparison instead of
// stopping the test.
QString eventType(const QJsonValue& entry) {
    return entry.toObject().value("json").toObject().value("eventType").toString();
}
// Absent metadata gives an empty object, and a key looked up in it reads as an empty string or 0;
// where presence matters, the tests ask contains().
QJsonObject metadata(const QJsonValue& entry) {
    return entry.toObject().value("json").toObject().value("metadata").toObject();
}
// Keeps the order in which the parts arrived, so a comparison with a list checks the order as well
// as the names.
QStringList partNames(const QJsonObject& entry) {
    QStringList names;
    for (const auto& p : entry.value("parts").toArray()) names << p.toObject().value("name").toString();
    return names;
}
// Returns the first part of that name. A missing part and an empty one compare equal here, so code
// that must tell them apart looks in partNames() first.
QString partValue(const QJsonObject& entry, const QString& name) {
    for (const auto& p : entry.value("parts").toArray()) {
        if (p.toObject().value("name").toString() == name) return p.toObject().value("value").toString();
    }
    return {};
}

// The request as the service received it, written out again: its length must be the length
// that arrived, so no byte was added or lost around the parts.
qsizetype rewrittenLength(const QJsonObject& entry, const QByteArray& audio) {
    const QJsonObject headers = entry.value("headers").toObject();
    const QString type = headers.value("content-type").toString();
    // The 9 is the length of "boundary=", which leaves the bare boundary after it.
    const QString boundary = type.mid(type.indexOf(QStringLiteral("boundary=")) + 9);
    DictateRequest r;
    r.audio = audio;
    r.language = partValue(entry, "language");
    // Optional parts are set on the request only if they arrived; setting them otherwise would put
    // extra bytes into the rebuilt body.
    if (partNames(entry).contains("user_words")) r.userWords = partValue(entry, "user_words").split(',');
    if (partNames(entry).contains("glossary_prefix")) r.glossaryPrefix = partValue(entry, "glossary_prefix");
    r.polishLanguage = partValue(entry, "polish_language");
    r.hasScreenContext = partValue(entry, "has_screen_context") == QLatin1String("true");
    // The body is built without messages. The correction that follows takes off the length of an
    // empty message list and adds the length of the list that was received.
    const QByteArray body = r.body(boundary);
    // The message lists count as received.
    qsizetype extra = partValue(entry, "messages_full").toUtf8().size() - DictateRequest::messagesJson({}).toUtf8().size();
    // These parts are not set on the rebuilt request, so each one received is added whole:
    // delimiter line, header, blank line, value and the closing line break of 2 bytes. Lengths are
    // taken in UTF-8, since a character may need several bytes.
    for (const char* name : {"messages_minimal", "selection"}) {
        if (!partNames(entry).contains(name)) continue;
        extra += QByteArray("--" + boundary.toUtf8() + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n").size() +
                 partValue(entry, name).toUtf8().size() + 2;
    }
    return body.size() + extra;
}

// One stand-in service for the suite; each test starts with a clean log, no scripts and the
// dictate endpoint on.
class DictationJobTest : public ::testing::Test {
protected:
    // Runs once for the suite, so the tests share one service and one account; what a test leaves
    // in the service is cleared by SetUp().
    static void SetUpTestSuite() {
        service_ = new ServiceHarness();
        token_ = QString::fromStdString(service_->createAccount("speaker@example.com").access);
    }
    static void TearDownTestSuite() {
        delete service_;
        service_ = nullptr;
    }
    void SetUp() override { service().reset(); }

    static ServiceHarness& service() { return *service_; }
    // The switch to separate requests is remembered by the rig's processor, so a new rig begins by
    // asking the dictate endpoint again. The rig uses the shared service, so the log and scripts
    // carry over between rigs unless reset.
    std::unique_ptr<DictationRig> makeRig(DictationRig::Options options = {}) {
        return std::make_unique<DictationRig>(service(), token_, options);
    }
    // Replies are used up in order, one for each request to the endpoint.
    static void scriptDictate(const QJsonArray& replies) { service().script("/api/v1/dictate", replies); }
    static QJsonArray sent(const std::string& path) { return service().log(path); }

    // Static because GoogleTest makes a new fixture object for each test, while the service and
    // its token have to outlast them.
    static inline ServiceHarness* service_ = nullptr;
    static inline QString token_;
};

// --- Outcomes and failures of the dictate request -----------------------------------------

TEST_F(DictationJobTest, OutcomesAndFailuresOfAPlainDictation) {
    // One row is a complete dictation: the replies the service gives, an optional change to the
    // rig, and what must be seen afterwards. An empty event means that no usage event may arrive
    // at all.
    struct Case {
        const char* name;
        QJsonArray replies;
        std::function<void(DictationRig&)> setUp;
        QStringList pasted;
        QString notice;            // empty: the capsule just hides
        QString event;             // the usage event expected
        QString eventResult;       // "result" of a no-output event, or "outcome" of a timing event
        QString errorStage;
        // The row with a successful renewal expects 2, the first try and its repeat; the row
        // without a token expects 0.
        int dictateRequests = 1;
    };
    const QString unavailable500 = QStringLiteral("服務暫時無法使用（HTTP 500）");
    const QString unreadable = QStringLiteral("服務回覆無法解讀");
    // Without a usable polished text the transcript is pasted, yet the timing event still carries
    // the outcome the service named, "failed" or "polished". The row with an unavailable renewal
    // leaves the rig's renewal as it was made, and the notice then speaks of a 503 and not of the
    // 401. The time-out row allows 200 ms for an answer due after 1000 ms. A reply that is cut
    // off, malformed or wrongly typed ends the job with an error notice and nothing pasted.
    const Case cases[] = {
        {"polished", {dictateReply("polished", "hello there", QStringLiteral("Hello there."))}, {}, {"Hello there."}, {},
         "dictation_timing", "polished", {}},
        {"polish failed: raw transcript", {dictateReply("failed", "hello there", std::nullopt)}, {}, {"hello there"}, {},
         "dictation_timing", "failed", {}},
        {"polished but empty: raw transcript", {dictateReply("polished", "hello there", QString())}, {}, {"hello there"},
         {}, "dictation_timing", "polished", {}},
        {"discarded", {dictateReply("discarded", "", std::nullopt, {{"reason", "silence"}})}, {}, {}, kNoSpeech,
         "dictation_no_output", "server_discarded", {}},
        {"401 then renewed", {QJsonObject{{"status", 401}}, dictateReply("polished", "hi", QStringLiteral("Hi."))},
         [](DictationRig& rig) { rig.renewal = TokenRefreshOutcome::refreshed(Secret(token_)); }, {"Hi."}, {},
         "dictation_timing", "polished", {}, 2},
        {"401, renewal unavailable", {QJsonObject{{"status", 401}}}, {}, {}, errorNotice("服務暫時無法使用（HTTP 503）"),
         "dictation_no_output", "error", "dictate"},
        {"401, signed out", {QJsonObject{{"status", 401}}},
         [](DictationRig& rig) { rig.renewal = TokenRefreshOutcome::signedOut(); }, {}, errorNotice("登入已過期，請重新登入"),
         "dictation_no_output", "error", "dictate"},
        {"429", {QJsonObject{{"status", 429}, {"json", QJsonObject{{"error", "rate_limited"}}}}}, {}, {},
         errorNotice("請求太頻繁，請稍後再試"), "dictation_no_output", "error", "dictate"},
        {"500 with a text body", {QJsonObject{{"status", 500}, {"body", "boom"}, {"contentType", "text/plain"}}}, {}, {},
         errorNotice(unavailable500), "dictation_no_output", "error", "dictate"},
        // A proxy's error page: the status and a short reason, never the markup.
        {"500 with an HTML page",
         {QJsonObject{{"status", 500},
                      {"body", "<!DOCTYPE html><html><head><title>500</title></head><body><h1>Internal Server Error</h1></body></html>"},
                      {"contentType", "text/html"}}},
         {}, {}, errorNotice(unavailable500), "dictation_no_output", "error", "dictate"},
        {"malformed 200", {QJsonObject{{"status", 200}, {"body", R"({"outcome":"polished")"}}}, {}, {}, errorNotice(unreadable),
         "dictation_no_output", "error", "dictate"},
        {"wrong-typed 200", {QJsonObject{{"status", 200}, {"json", QJsonObject{{"outcome", 5}, {"transcript", QJsonArray{"a"}}}}}},
         {}, {}, errorNotice(unreadable), "dictation_no_output", "error", "dictate"},
        {"reply dropped part-way",
         {QJsonObject{{"status", 200}, {"json", QJsonObject{{"outcome", "polished"}, {"transcript", "hello there"}}},
                      {"dropAfterBytes", 12}}},
         {}, {}, errorNotice("與服務的連線中斷"), "dictation_no_output", "error", "dictate"},
        {"no access token", {}, [](DictationRig& rig) {
             // Without a stored token the job stops before it sends anything, which is why this
             // row scripts no reply.
             rig.secrets->remove(SecretStore::Place::current, QStringLiteral("ai.murvo.keychain"), QStringLiteral("jwt-token"));
         }, {}, errorNotice("尚未登入"), {}, {}, {}, 0},  // the event cannot be sent either
        {"time-out", {QJsonObject{{"delayMs", 1000}}},
         [](DictationRig& rig) { rig.session.setTimeoutOverride(200ms); }, {}, errorNotice("服務回應逾時"),
         "dictation_no_output", "error", "dictate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service().reset();
        // The store is asked for because each row also checks the history.
        auto rig = makeRig({.withStore = true});
        // Has to come before the dictation: the token, the renewal answer and the time limit are
        // used by the job it starts.
        if (c.setUp) c.setUp(*rig);
        if (!c.replies.isEmpty()) scriptDictate(c.replies);
        ASSERT_TRUE(rig->dictateAndFinish());
        // A request given up on is logged by the service only when its answer is due.
        rig->spin([&] { return sent("/api/v1/dictate").size() >= c.dictateRequests; }, 3s);

        EXPECT_EQ(rig->inserter.texts(), c.pasted);
        EXPECT_EQ(rig->lastNotice(), c.notice);
        // The user's words are kept: a finished dictation with its text, a failed one with its
        // audio and the reason it failed; only "nothing was said" keeps nothing.
        const auto records = rig->container->mainContext().fetch<DictationRecord>().valueOr({});
        if (c.notice == kNoSpeech) {
            EXPECT_TRUE(records.empty());
        } else {
            ASSERT_EQ(records.size(), 1u);
            const QByteArray ogg = rig->recorder.outcome.result.sttData;
            EXPECT_EQ(records[0]->sttData(), std::optional(ogg));
            // In these rows an empty paste list marks a failed dictation, since the one that heard
            // nothing was dealt with above.
            if (c.pasted.isEmpty()) {
                // The record keeps the bare reason, so wrapped again it must give the very notice
                // the user saw.
                EXPECT_EQ(errorNotice(records[0]->failureReason().value_or(QString())), c.notice);
                EXPECT_TRUE(records[0]->polishedText().isEmpty());
            } else {
                EXPECT_FALSE(records[0]->failureReason());
                EXPECT_EQ(records[0]->polishedText(), c.pasted.back());
            }
        }
        EXPECT_EQ(sent("/api/v1/dictate").size(), c.dictateRequests);
        // None of these failures may be taken for a missing endpoint: going over to separate
        // requests would show up here as a transcription.
        EXPECT_TRUE(sent("/api/v1/transcribe").isEmpty());
        // The time of the last insertion is set exactly when something was pasted, so a failed job
        // leaves no trace in it.
        EXPECT_EQ(rig->orchestrator->lastInsertAt().has_value(), !c.pasted.isEmpty());
        const QJsonArray events = rig->events();
        // Asserted, not just expected, because the lines below index the first event.
        ASSERT_EQ(events.size(), c.event.isEmpty() ? 0 : 1);
        if (c.event.isEmpty()) continue;
        EXPECT_EQ(eventType(events[0]), c.event);
        const QJsonObject meta = metadata(events[0]);
        // The two events name their result differently: a timing event has "outcome", a no-output
        // event has "result".
        EXPECT_EQ(meta.value(c.event == QLatin1String("dictation_timing") ? "outcome" : "result").toString(), c.eventResult);
        // A successful dictation has no errorStage, which reads as an empty string and matches the
        // empty value in its row.
        EXPECT_EQ(meta.value("errorStage").toString(), c.errorStage);
        EXPECT_EQ(meta.value("audioSec").toDouble(), 1.0);
        if (c.event == QLatin1String("dictation_timing")) {
            // The timings differ from run to run, so only their presence is checked; the size of
            // the audio is known and is compared exactly.
            EXPECT_TRUE(meta.contains("netBuildMs") && meta.contains("netWaitMs") && meta.contains("roundTripMs"));
            EXPECT_EQ(meta.value("audioBytes").toInteger(), rig->recorder.outcome.result.sttData.size());
        }
    }
}

TEST_F(DictationJobTest, RenewedRequestIsTheSameRequestWithTheNewToken) {
    auto rig = makeRig();
    rig->renewal = TokenRefreshOutcome::refreshed(Secret(token_));
    // A single scripted 401: the repeated request finds no script left and gets the service's
    // normal answer, the 200 checked below. The renewal hands back the suite's own token, which
    // the service accepts.
    scriptDictate({QJsonObject{{"status", 401}}});
    ASSERT_TRUE(rig->dictateAndFinish());
    const QJsonArray attempts = sent("/api/v1/dictate");
    ASSERT_EQ(attempts.size(), 2);
    EXPECT_EQ(rig->renewals, 1);
    // Compares the full part lists, so audio, language and messages must all be sent again
    // unchanged.
    EXPECT_EQ(attempts[0].toObject().value("parts"), attempts[1].toObject().value("parts"));
    EXPECT_EQ(attempts[1].toObject().value("status").toInt(), 200);
}

TEST_F(DictationJobTest, EncodingEndsBeforeAnyRequest) {
    struct Case {
        AudioEncodeOutcome outcome;
        QString notice;
        QString result;
        QString stage;
    };
    // A failed encoding hides the capsule without a notice but is reported as an error at the
    // "encode" stage. Silence found by the encoder gives the no-speech notice and is reported
    // without a stage.
    const Case cases[] = {
        {AudioEncodeOutcome::encodingFailed(), QString(), "error", "encode"},
        {AudioEncodeOutcome::noSpeech(AudioLevelStats{-30.0f, -40.0f, -50.0f, 10.0f}), kNoSpeech, "app_no_speech", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result.toStdString());
        service().reset();
        auto rig = makeRig();
        rig->recorder.outcome = c.outcome;
        ASSERT_TRUE(rig->dictateAndFinish());
        EXPECT_TRUE(rig->inserter.pastes.empty());
        EXPECT_EQ(rig->lastNotice(), c.notice);
        // The job ends before the dictate request, but its usage event still goes out.
        EXPECT_TRUE(sent("/api/v1/dictate").isEmpty());
        const QJsonArray events = rig->events();
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(metadata(events[0]).value("result").toString(), c.result);
        EXPECT_EQ(metadata(events[0]).value("errorStage").toString(), c.stage);
        // The signal-to-noise figure comes from the level statistics, which only the silent
        // outcome carries here; an empty stage picks out that row.
        EXPECT_EQ(metadata(events[0]).contains("snrDb"), c.stage.isEmpty());
    }
}

// --- Selections --------------------------------------------------------------------------

TEST_F(DictationJobTest, DictationWithTextSelected) {
    struct Case {
        const char* name;
        QJsonObject reply;
        bool selectionChangesBeforePaste;
        QStringList pasted;
        QString notice;
        QString event;
    };
    // With text selected, the spoken words are an instruction about it, so a failed rewrite must
    // not fall back to pasting "make it formal" over the selection. A plain "polished" reply says
    // nothing of the selection and is refused; the same reply with "rewrite" set to "dictate"
    // shows that the service did consider it, and is pasted.
    const Case cases[] = {
        {"rewritten", dictateReply("rewritten", "make it formal", QStringLiteral("Good day.")), false, {"Good day."}, {},
         "dictation_timing"},
        {"rewritten, target changed", dictateReply("rewritten", "make it formal", QStringLiteral("Good day.")), true, {},
         kCopyFallback, {}},
        {"rewritten without text", dictateReply("rewritten", "make it formal", QString()), false, {},
         errorNotice(kRewriteFailed), {}},
        {"rewrite failed", dictateReply("rewrite_failed", "make it formal", std::nullopt), false, {},
         errorNotice(kRewriteFailed), {}},
        {"server ignored the selection", dictateReply("polished", "make it formal", QStringLiteral("Make it formal.")), false,
         {}, errorNotice(kCannotRewrite), {}},
        {"server dictated over the selection",
         dictateReply("polished", "make it formal", QStringLiteral("Make it formal."), {{"rewrite", "dictate"}}), false,
         {"Make it formal."}, {}, "dictation_timing"},
        {"discarded", dictateReply("discarded", "", std::nullopt), false, {}, kNoSpeech, "dictation_no_output"},
        {"rewrite rejected by validation",
         dictateReply("rewritten", "make it formal", QStringLiteral("Sure, here is the rewritten text")), false, {},
         errorNotice(kRewriteFailed), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service().reset();
        auto rig = makeRig();
        // Set before the dictation, so that the selection read for the request is the one the user
        // spoke about.
        rig->probe.selection = TargetSelection::ofText(QStringLiteral("hey there"));
        scriptDictate({c.reply});
        rig->dictate();
        // Changed after the recording has stopped and before the job is waited for. The request
        // still carries "hey there", but the paste finds the selection gone and offers the text
        // for copying.
        if (c.selectionChangesBeforePaste) rig->probe.selection = TargetSelection::none();
        ASSERT_TRUE(rig->spin([&] { return rig->endedJobs > 0; }));

        EXPECT_EQ(rig->inserter.texts(), c.pasted);
        EXPECT_EQ(rig->lastNotice(), c.notice);
        const QJsonArray dictates = sent("/api/v1/dictate");
        ASSERT_EQ(dictates.size(), 1);
        // Expected in the changed row too: what is sent is the selection from the start, not the
        // one at the paste.
        EXPECT_EQ(partValue(dictates[0].toObject(), "selection"), QStringLiteral("hey there"));
        const QJsonArray events = rig->events();
        ASSERT_EQ(events.size(), c.event.isEmpty() ? 0 : 1);
        if (!c.event.isEmpty()) {
            EXPECT_EQ(eventType(events[0]), c.event);
            if (c.event == QLatin1String("dictation_timing")) {
                // "hey there" has 9 characters, counting the space.
                EXPECT_EQ(metadata(events[0]).value("selectionChars").toInt(), 9);
            }
        }
    }
}

TEST_F(DictationJobTest, OverlongSelectionSendsNothing) {
    auto rig = makeRig();
    // 1200 characters is over the limit of 1000 that the notice names, so the job is refused
    // before any request, and no usage event is sent either.
    rig->probe.selection = TargetSelection::tooLong(1200);
    ASSERT_TRUE(rig->dictateAndFinish());
    EXPECT_TRUE(sent("/api/v1/dictate").isEmpty());
    EXPECT_TRUE(rig->inserter.pastes.empty());
    EXPECT_EQ(rig->lastNotice(), errorNotice(kSelectionTooLong));
    EXPECT_TRUE(rig->events().isEmpty());
}

// --- The switch to separate requests -------------------------------------------------------

TEST_F(DictationJobTest, MissingEndpointSwitchesToSeparateRequestsForTheRun) {
    auto rig = makeRig();
    // Makes the service answer as one that lacks the dictate endpoint. The job then carries on
    // with the same recording through transcribe and polish, so one dictation makes one request to
    // each of the three.
    service().configure(QJsonObject{{"dictateAvailable", false}});
    ASSERT_TRUE(rig->dictateAndFinish());
    EXPECT_TRUE(rig->processor->dictateUnavailable());
    EXPECT_EQ(sent("/api/v1/dictate").size(), 1);
    EXPECT_EQ(sent("/api/v1/transcribe").size(), 1);
    EXPECT_EQ(sent("/api/v1/polish").size(), 1);
    ASSERT_EQ(rig->inserter.texts().size(), 1);
    EXPECT_EQ(rig->lastNotice(), QString());

    // The next dictation goes straight to the separate requests, even with the endpoint back.
    service().configure(QJsonObject{{"dictateAvailable", true}});
    // Only the polish answer is scripted, to recognise the second text; the transcription is
    // answered by the service itself.
    service().script("/api/v1/polish", {QJsonObject{{"status", 200}, {"json", QJsonObject{{"text", "Second one."}}}}});
    ASSERT_TRUE(rig->dictateAndFinish());
    // The log was not cleared in between, so the counts cover both dictations: still one dictate
    // request, but two transcriptions.
    EXPECT_EQ(sent("/api/v1/dictate").size(), 1);
    EXPECT_EQ(sent("/api/v1/transcribe").size(), 2);
    EXPECT_EQ(rig->inserter.texts().last(), QStringLiteral("Second one."));
    // The separate road reports nothing.
    EXPECT_TRUE(rig->events().isEmpty());
}

TEST_F(DictationJobTest, SeparateRequestOutcomes) {
    struct Case {
        const char* name;
        QJsonArray transcribe;
        QJsonArray polish;
        QStringList pasted;
        QString notice;
        int polishRequests;
    };
    // Builds the answer of the transcribe endpoint. The flag alone is enough to discard a
    // transcript, as the "no speech" row shows with a real word in it.
    auto transcript = [](const QString& text, bool noSpeech = false) {
        return QJsonObject{{"status", 200}, {"json", QJsonObject{{"text", text}, {"likelyNoSpeech", noSpeech}}}};
    };
    const QJsonObject rateLimited{{"status", 429}, {"json", QJsonObject{{"error", "rate_limited"}}}};
    // Once there is a transcript, a failed polish does not lose it: the raw words are pasted, with
    // a notice if the service was rate-limited and without one after a 500. A failed transcription
    // ends the job. A 404 here is an ordinary error, since there is nothing further to switch to.
    // A transcript of spaces and punctuation counts as nothing said and is never sent for
    // polishing.
    const Case cases[] = {
        {"polished", {transcript("hello there")}, {QJsonObject{{"status", 200}, {"json", QJsonObject{{"text", "Hello there."}}}}},
         {"Hello there."}, {}, 1},
        {"no speech", {transcript("hello", true)}, {}, {}, kNoSpeech, 0},
        {"only punctuation", {transcript(QStringLiteral(" 。…"))}, {}, {}, kNoSpeech, 0},
        {"polish rate-limited", {transcript("hello there")}, {rateLimited}, {"hello there"}, errorNotice("請求太頻繁，請稍後再試"), 1},
        {"polish failed", {transcript("hello there")}, {QJsonObject{{"status", 500}, {"body", "x"}}}, {"hello there"}, {}, 1},
        {"transcription rate-limited", {rateLimited}, {}, {}, errorNotice("請求太頻繁，請稍後再試"), 0},
        {"transcription 404", {QJsonObject{{"status", 404}, {"body", "gone"}}}, {}, {}, errorNotice("服務拒絕了這個請求（HTTP 404）"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service().reset();
        // Has to follow the reset, which turns the dictate endpoint back on. Each new rig
        // therefore tries that endpoint first and reaches the separate requests by way of the
        // switch.
        service().configure(QJsonObject{{"dictateAvailable", false}});
        auto rig = makeRig({.withStore = true});
        service().script("/api/v1/transcribe", c.transcribe);
        if (!c.polish.isEmpty()) service().script("/api/v1/polish", c.polish);
        ASSERT_TRUE(rig->dictateAndFinish());
        EXPECT_EQ(rig->inserter.texts(), c.pasted);
        EXPECT_EQ(rig->lastNotice(), c.notice);
        EXPECT_EQ(sent("/api/v1/polish").size(), c.polishRequests);
        // Nothing said: no record. A failed transcription: the recording kept with the reason.
        const auto records = rig->container->mainContext().fetch<DictationRecord>().valueOr({});
        if (c.notice == kNoSpeech) {
            EXPECT_TRUE(records.empty());
        } else {
            ASSERT_EQ(records.size(), 1u);
            EXPECT_EQ(records[0]->sttData(), std::optional(rig->recorder.outcome.result.sttData));
            // A reason is stored only where nothing was pasted. The row with the rate-limited
            // polish shows an error notice, yet its record has no failure reason because its text
            // was inserted.
            EXPECT_EQ(records[0]->failureReason().has_value(), c.pasted.isEmpty());
        }
    }
}

TEST_F(DictationJobTest, SeparateRequestsNeverPasteOverASelection) {
    // The refusal is reached in two ways: by a dictation that itself discovers the missing
    // endpoint, and by one whose processor already knew of it.
    for (const bool alreadySwitched : {false, true}) {
        SCOPED_TRACE(alreadySwitched ? "already switched" : "switching now");
        service().reset();
        service().configure(QJsonObject{{"dictateAvailable", false}});
        auto rig = makeRig();
        if (alreadySwitched) {
            // A first dictation without a selection, there just to make this rig's processor
            // switch.
            ASSERT_TRUE(rig->dictateAndFinish());
        }
        // Clears the requests of that first dictation from the log, so the counts below belong to
        // the second. The endpoint has to be turned off again after it.
        service().reset();
        service().configure(QJsonObject{{"dictateAvailable", false}});
        // Otherwise the last notice could be one left by the first dictation.
        rig->panel.calls.clear();

        rig->probe.selection = TargetSelection::ofText(QStringLiteral("keep me"));
        // The inserter still holds the paste of the first dictation, if there was one, so the
        // check is that the number does not grow.
        const size_t pastedBefore = rig->inserter.pastes.size();
        ASSERT_TRUE(rig->dictateAndFinish());
        EXPECT_EQ(rig->inserter.pastes.size(), pastedBefore);
        EXPECT_EQ(rig->lastNotice(), errorNotice(kCannotRewrite));
        EXPECT_TRUE(sent("/api/v1/transcribe").isEmpty());
        // A processor that has switched refuses at once, without a request. Otherwise the endpoint
        // is tried once, and the job stops at its answer instead of going on to transcribe.
        EXPECT_EQ(sent("/api/v1/dictate").size(), alreadySwitched ? 0 : 1);
    }
}

// --- Cancellation --------------------------------------------------------------------------

TEST_F(DictationJobTest, CancelWhileTheRequestIsInFlight) {
    for (const bool missingEndpoint : {false, true}) {
        SCOPED_TRACE(missingEndpoint ? "answered 404" : "answered 200");
        service().reset();
        auto rig = makeRig();
        // The delay of 400 ms leaves time to press Esc while the answer is still due.
        scriptDictate({missingEndpoint ? QJsonObject{{"status", 404}, {"delayMs", 400}} : QJsonObject{{"delayMs", 400}}});
        rig->dictate();
        // Waits until the request is really under way; an earlier Esc would test a cancel before
        // sending.
        ASSERT_TRUE(rig->spin([&] { return rig->session.activeTransfers() > 0; }));
        rig->pressEsc();
        // Waits for the transfer as well as the job: the flow may end at the cancel while the
        // answer is still to come.
        ASSERT_TRUE(rig->spin([&] { return rig->endedJobs > 0 && rig->session.activeTransfers() == 0; }));

        EXPECT_TRUE(rig->inserter.pastes.empty());
        EXPECT_EQ(rig->lastNotice(), QString());
        EXPECT_EQ(rig->state(), RecordingState::Kind::idle);
        // A 404 that arrives after the cancel still teaches the processor that the endpoint is
        // missing, so the next dictation need not ask again.
        EXPECT_EQ(rig->processor->dictateUnavailable(), missingEndpoint);
        // A cancelled dictation asks nothing more of the service, not even after the switch.
        EXPECT_TRUE(sent("/api/v1/transcribe").isEmpty());
        EXPECT_TRUE(rig->events().isEmpty());
    }
}

// --- Results that must not be pasted -------------------------------------------------------

TEST_F(DictationJobTest, EmptyResultIsNeitherPastedNorCounted) {
    // The polished text is a single space, so the job looks to the transcript, which is empty or
    // blank as well. Unlike a "discarded" reply, this gives the no-speech notice without a usage
    // event.
    for (const QString& transcript : {QString(), QStringLiteral("  \n ")}) {
        service().reset();
        auto rig = makeRig();
        scriptDictate({dictateReply("polished", transcript, QStringLiteral(" "))});
        ASSERT_TRUE(rig->dictateAndFinish());
        EXPECT_TRUE(rig->inserter.pastes.empty());
        EXPECT_FALSE(rig->orchestrator->lastInsertAt().has_value());
        EXPECT_EQ(rig->lastNotice(), kNoSpeech);
        EXPECT_TRUE(rig->events().isEmpty());
    }
}

TEST_F(DictationJobTest, InjectedOutputFallsBackToTheTranscript) {
    auto rig = makeRig();
    // The polished text opens like an assistant's answer instead of the dictated words. It is
    // rejected and the transcript is pasted, which a plain dictation can do because the transcript
    // is the user's own text.
    scriptDictate({dictateReply("polished", "send the report", QStringLiteral("Sure, here is your text: send the report"))});
    ASSERT_TRUE(rig->dictateAndFinish());
    EXPECT_EQ(rig->inserter.texts(), QStringList{"send the report"});
}

// --- Insertion -----------------------------------------------------------------------------

TEST_F(DictationJobTest, ThreeOverlappingDictationsInsertInStartOrder) {
    auto rig = makeRig();
    // Told apart by their lengths; the first answer comes last, the last one first.
    rig->recorder.queued = {EncodedRecorder::tone(0.5), EncodedRecorder::tone(1.0), EncodedRecorder::tone(1.5)};
    // The empty third reply adds no delay. The service's own answers name the length of the audio,
    // which is how the pasted texts are matched to their recordings below.
    scriptDictate({QJsonObject{{"delayMs", 900}}, QJsonObject{{"delayMs", 400}}, QJsonObject{}});
    rig->dictate();
    rig->dictate();
    rig->dictate();
    // All three jobs must still be open at this point, or the dictations would not overlap and the
    // order would prove nothing.
    ASSERT_EQ(rig->orchestrator->jobs().size(), 3u);
    ASSERT_TRUE(rig->spin([&] { return rig->endedJobs == 3; }));

    const QStringList texts = rig->inserter.texts();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("0.50 seconds"))) << texts[0].toStdString();
    EXPECT_TRUE(texts[1].contains(QStringLiteral("1.00 seconds"))) << texts[1].toStdString();
    EXPECT_TRUE(texts[2].contains(QStringLiteral("1.50 seconds"))) << texts[2].toStdString();
    for (size_t i = 1; i < 3; ++i) {
        // Ordering alone is not enough: two pastes in a row must also keep the orchestrator's
        // minimum spacing.
        EXPECT_GE(rig->inserter.pastes[i].at - rig->inserter.pastes[i - 1].at, RecordingOrchestrator::insertionSpacing);
    }
    // The later jobs waited for their turn, and say so.
    const QJsonArray events = rig->events();
    ASSERT_EQ(events.size(), 3);
    qint64 waited = 0;
    // Which job waits, and how long, depends on timing, so the waits are summed and only the total
    // has to be above zero.
    for (const auto& e : events) waited += metadata(e).value("turnWaitMs").toInteger();
    EXPECT_GT(waited, 0);
    EXPECT_EQ(rig->state(), RecordingState::Kind::idle);
}

TEST_F(DictationJobTest, FocusAtThePasteDecidesTheClipboard) {
    // A row sets where the focus is at the paste and how the landing check would answer, then
    // names the prompt expected and what becomes of the clipboard.
    struct Case {
        const char* name;
        bool otherAppInFront;
        PasteLanding landing;
        QString notice;
        std::vector<bool> restores;  // keep flags
        bool checked;
        bool unread = false;  // nothing read the pasted text
        bool ownWindow = false;  // the window in front is this program's
    };
    // In the same field the landing is never checked, so its notLanded has no effect and no prompt
    // appears; if nothing read the text, though, the user is told that there was no field. After a
    // change of application the check decides: landed text gives the clipboard back (keep flag
    // false), while text that did not land or cannot be read stays there (true) with a prompt.
    const Case cases[] = {
        {"same field", false, PasteLanding::notLanded, {}, {}, false},
        {"same window, no field took the paste", false, PasteLanding::notLanded, kCopyFallbackNoField, {}, false, true},
        {"other app, landed", true, PasteLanding::landed, {}, {false}, true},
        {"other app, not landed", true, PasteLanding::notLanded, kCopyFallback, {true}, true},
        {"other app, unreadable", true, PasteLanding::unreadable, kCopyFallbackUnsure, {true}, true},
        // This program's fields read the clipboard inside the process: what they hold decides.
        {"own field, landed", false, PasteLanding::landed, {}, {false}, true, false, true},
        {"own field, not landed", false, PasteLanding::notLanded, kCopyFallbackNoField, {true}, true, false, true},
        {"own window, no field", false, PasteLanding::unreadable, kCopyFallbackNoField, {true}, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service().reset();
        auto rig = makeRig();
        rig->insertProbe.landing = c.landing;
        rig->inserter.unread = c.unread;
        rig->insertProbe.valueBefore = QStringLiteral("already typed");
        // Giving the rig's own process the id of the application in front makes that window count
        // as this program's.
        if (c.ownWindow) rig->probe.ownPid = rig->probe.front->processId;
        scriptDictate({dictateReply("polished", "hello", QStringLiteral("Hello."))});
        rig->dictate();
        // Changed after the dictation has stopped, so the target noted at the start and the
        // application found at the paste differ.
        if (c.otherAppInFront) rig->probe.front = FrontApplication{777, QStringLiteral("org.example.chat")};
        ASSERT_TRUE(rig->spin([&] { return rig->endedJobs > 0; }));

        EXPECT_EQ(rig->inserter.texts(), QStringList{"Hello."});
        EXPECT_EQ(rig->lastNotice(), c.notice);
        EXPECT_EQ(rig->inserter.restores, c.restores);
        // One check or none: a needless one in the same field would fail here, as would a missing
        // one elsewhere.
        ASSERT_EQ(rig->insertProbe.landingChecks.size(), c.checked ? 1u : 0u);
        if (c.checked) {
            // The check is given the field's value from before the paste, because only a
            // comparison with it can tell new text from what was already there.
            EXPECT_EQ(rig->insertProbe.landingChecks[0].second, QStringLiteral("already typed"));
        }
        // A paste that went elsewhere still counts as inserted.
        EXPECT_EQ(eventType(rig->events().at(0)), QStringLiteral("dictation_timing"));
    }
}

TEST_F(DictationJobTest, PromptAtInsertTimeKeepsTheTextForCopying) {
    auto rig = makeRig();
    // The delay of 300 ms lets the prompt come up before the text is ready to insert.
    scriptDictate({delayed(dictateReply("polished", "hi", QStringLiteral("Hi.")), 300)});
    rig->dictate();
    rig->account.authenticated = false;
    // Signed out by now, the user cannot start a recording. The refusal puts up a prompt while the
    // first job is still working.
    rig->orchestrator->toggleRecording(rig->clock.monotonicNow());  // refused with the sign-in prompt
    ASSERT_EQ(rig->state(), RecordingState::Kind::prompt);
    ASSERT_TRUE(rig->spin([&] { return rig->endedJobs > 0; }));
    // With a prompt open the text is not pasted, nor counted as an insertion; it is held until the
    // prompt closes.
    EXPECT_TRUE(rig->inserter.pastes.empty());
    EXPECT_FALSE(rig->orchestrator->lastInsertAt().has_value());
    // Closing the prompt brings up the next one, which offers the held text for copying.
    rig->panel.closePrompt();
    ASSERT_TRUE(rig->spin([&] { return rig->lastNotice() == kCopyFallback; }, 2s));
    EXPECT_TRUE(rig->events().isEmpty());
}

// --- The history record --------------------------------------------------------------------

TEST_F(DictationJobTest, HistoryRecordHoldsBothTextsAndTheAudio) {
    for (const bool saveAudio : {true, false}) {
        SCOPED_TRACE(saveAudio ? "audio kept" : "audio not kept");
        service().reset();
        auto rig = makeRig({.withStore = true});
        rig->defaults->setValue(keys::saveAudioRecording, saveAudio);
        rig->modes.defaultMode = QStringLiteral("Writing");
        scriptDictate({dictateReply("polished", "hello there", QStringLiteral("Hello there."))});
        // Taken before the dictation, as the lower bound for the record's timestamp.
        const QDateTime started = rig->clock.wallNow();
        ASSERT_TRUE(rig->dictateAndFinish());

        const auto records = rig->container->mainContext().fetch<DictationRecord>().valueOr({});
        ASSERT_EQ(records.size(), 1u);
        const auto& r = records[0];
        EXPECT_EQ(r->rawTranscript(), QStringLiteral("hello there"));
        EXPECT_EQ(r->polishedText(), QStringLiteral("Hello there."));
        // The count is that of the polished text: "Hello there." has 12 characters, its transcript
        // 11.
        EXPECT_EQ(r->characterCount(), 12);
        EXPECT_DOUBLE_EQ(r->durationSeconds(), 1.0);
        EXPECT_EQ(r->sourceApp(), QStringLiteral("Editor"));
        EXPECT_EQ(r->modeName(), QStringLiteral("Writing"));
        EXPECT_EQ(r->userEmail(), QStringLiteral("speaker@example.com"));
        EXPECT_GE(r->timestamp(), started.addSecs(1));  // made after the recording stopped
        EXPECT_LE(r->timestamp(), rig->clock.wallNow());
        const QByteArray ogg = rig->recorder.outcome.result.sttData;
        // The setting governs both stored copies of the audio; turned off, they are absent rather
        // than empty.
        EXPECT_EQ(r->audioData(), saveAudio ? std::optional(ogg) : std::nullopt);
        EXPECT_EQ(r->sttData(), saveAudio ? std::optional(ogg) : std::nullopt);
        // Saved before the paste, announced once the target has read the text: the pages that
        // follow the history redraw after the paste, not while the target asks for the text.
        EXPECT_EQ(rig->savedNotices, std::vector<size_t>{1});
        EXPECT_EQ(rig->settledAtNotices, std::vector<size_t>{1});
    }
}

// The desktop's answers (focus, selection, paste, landing) come on later turns of the main
// loop, as they do over the accessibility bus: every awaited step of the road then suspends
// and resumes, which the fakes that answer at once never make it do.
TEST_F(DictationJobTest, DesktopAnsweringOnLaterTurns) {
    struct Case {
        const char* name;
        std::optional<QString> selection;
        FocusSnapshot atStart;
        FocusSnapshot atPaste;
        bool otherAppInFront;
        QJsonObject reply;
        QStringList pasted;
        QString notice;
    };
    // Each row is set up so that a landing check would answer "not landed", yet only the change of
    // application brings a prompt. Moving from e1 to e2 within window w1 and document "doc" still
    // counts as staying in place, so the text is pasted without one.
    const Case cases[] = {
        {"same field", std::nullopt, textField("e1"), textField("e1"), false,
         dictateReply("polished", "hello", QStringLiteral("Hello.")), {"Hello."}, {}},
        {"another field of the same page", std::nullopt, textField("e1", "w1", QStringLiteral("doc")),
         textField("e2", "w1", QStringLiteral("doc")), false, dictateReply("polished", "hello", QStringLiteral("Hello.")),
         {"Hello."}, {}},
        {"another application, not landed", std::nullopt, textField("e1"), textField("e1"), true,
         dictateReply("polished", "hello", QStringLiteral("Hello.")), {"Hello."}, kCopyFallback},
        {"rewrite of a selection", QStringLiteral("hey there"), textField("e1"), textField("e1"), false,
         dictateReply("rewritten", "make it formal", QStringLiteral("Good day.")), {"Good day."}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service().reset();
        auto rig = makeRig({.withStore = true});
        // All three fakes have to answer late; one that still answered at once would leave its
        // await without a suspension.
        rig->probe.answerLater = rig->insertProbe.answerLater = rig->inserter.answerLater = true;
        rig->probe.focus = c.atStart;
        rig->insertProbe.current = c.atPaste;
        // Places field e2 in the document "doc", the same one the field at the start belonged to.
        rig->insertProbe.webAreas = {{QStringLiteral("e2"), QStringLiteral("doc")}};
        rig->insertProbe.landing = PasteLanding::notLanded;
        if (c.selection) rig->probe.selection = TargetSelection::ofText(*c.selection);
        scriptDictate({c.reply});
        // Started without waiting for its end, so that the application in front can still change
        // before the paste.
        rig->dictate();
        if (c.otherAppInFront) rig->probe.front = FrontApplication{777, QStringLiteral("org.example.chat")};
        ASSERT_TRUE(rig->spin([&] { return rig->endedJobs > 0; }));

        EXPECT_EQ(rig->inserter.texts(), c.pasted);
        EXPECT_EQ(rig->lastNotice(), c.notice);
        EXPECT_EQ(rig->container->mainContext().fetch<DictationRecord>().valueOr({}).size(), 1u);
        // The history pages hear of the record only once the paste has ended (the target read
        // the text, or its landing was checked): their refresh holds the main thread, which
        // answers the target's clipboard requests.
        EXPECT_EQ(rig->savedNotices, std::vector<size_t>{1});
        EXPECT_EQ(rig->settledAtNotices, std::vector<size_t>{1});
    }
}

TEST_F(DictationJobTest, FailedHistorySaveIsLoggedAndTheTextStillInserted) {
    auto rig = makeRig({.withStore = true});
    {
        // Opens the rig's own store file on a second connection and adds a trigger that aborts
        // each insert into the record table, so the save fails inside the database. The block
        // limits the connection to this step.
        auto db = SqliteDatabase::open(rig->folder.path("murvo.store"));
        ASSERT_TRUE(db);
        ASSERT_TRUE((*db)->exec("CREATE TRIGGER broken BEFORE INSERT ON DictationRecord BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
    }
    scriptDictate({dictateReply("polished", "hello", QStringLiteral("Hello."))});
    LogCapture log;
    ASSERT_TRUE(rig->dictateAndFinish());
    EXPECT_EQ(rig->inserter.texts(), QStringList{"Hello."});
    // No record was saved, so the history pages must not be told of one.
    EXPECT_TRUE(rig->savedNotices.empty());
    EXPECT_TRUE(log.contains(QStringLiteral("Failed to save dictation record")));
    EXPECT_FALSE(log.contains(QStringLiteral("Saved dictation record")));
}

TEST_F(DictationJobTest, RequestCarriesVocabularyAndScreenContext) {
    auto rig = makeRig({.withStore = true});
    auto word = std::make_shared<DictionaryWord>(QStringLiteral("Murvo"), std::nullopt, false);
    rig->container->mainContext().insert(word);
    // Saved before the dictation, so that the word is in the store when the request gathers its
    // vocabulary.
    ASSERT_TRUE(rig->container->mainContext().save());
    // Turned on explicitly, because without the setting the screen text below should not be
    // expected in the request.
    rig->defaults->setValue(keys::screenContextEnabled, true);
    rig->probe.screenText = QStringLiteral("An open editor");
    rig->probe.selection = TargetSelection::ofText(QStringLiteral("old"));
    rig->modes.defaultMode = QStringLiteral("Writing");
    scriptDictate({dictateReply("rewritten", "fix it", QStringLiteral("New."))});
    ASSERT_TRUE(rig->dictateAndFinish());

    const QJsonObject entry = sent("/api/v1/dictate").at(0).toObject();
    // Names and order of the full request with every optional part present; compare the shorter
    // list in the test that follows.
    EXPECT_EQ(partNames(entry), (QStringList{"file", "language", "user_words", "glossary_prefix", "polish_language",
                                             "has_screen_context", "messages_full", "messages_minimal", "selection"}));
    EXPECT_EQ(partValue(entry, "language"), QStringLiteral("en"));
    EXPECT_EQ(partValue(entry, "polish_language"), QStringLiteral("en-US"));
    EXPECT_EQ(partValue(entry, "user_words"), QStringLiteral("Murvo"));
    EXPECT_TRUE(partValue(entry, "glossary_prefix").startsWith(QStringLiteral("Glossary: ")));
    EXPECT_EQ(partValue(entry, "glossary_prefix").size(), 20);
    EXPECT_EQ(partValue(entry, "has_screen_context"), QStringLiteral("true"));
    // The full message list includes the text read from the screen, while the minimal one, sent
    // beside it, must leave it out.
    EXPECT_TRUE(partValue(entry, "messages_full").contains(QStringLiteral("An open editor")));
    EXPECT_FALSE(partValue(entry, "messages_minimal").contains(QStringLiteral("An open editor")));
    EXPECT_EQ(partValue(entry, "selection"), QStringLiteral("old"));
    const QJsonObject file = entry.value("parts").toArray().at(0).toObject();
    EXPECT_EQ(file.value("filename").toString(), QStringLiteral("audio.ogg"));
    // The service has decoded the uploaded audio, so it arrived as a playable file and not merely
    // under the right name.
    EXPECT_TRUE(file.value("audio").toObject().value("decoded").toBool());
    const QString type = entry.value("headers").toObject().value("content-type").toString();
    // The boundary must have the form of an upper-case UUID: groups of 8, 4, 4, 4 and 12
    // hexadecimal digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^multipart/form-data; boundary=[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"))
                    .match(type).hasMatch()) << type.toStdString();
    // Compares the announced length with that of the rebuilt body, which would show a stray or
    // missing line break around a part.
    EXPECT_EQ(entry.value("headers").toObject().value("content-length").toString().toLongLong(),
              rewrittenLength(entry, rig->recorder.outcome.result.sttData));
}

TEST_F(DictationJobTest, RequestWithoutStoreOrContext) {
    auto rig = makeRig();
    scriptDictate({dictateReply("polished", "hi", QStringLiteral("Hi."))});
    ASSERT_TRUE(rig->dictateAndFinish());
    const QJsonObject entry = sent("/api/v1/dictate").at(0).toObject();
    // Without vocabulary, screen context or selection, four parts are left out altogether instead
    // of being sent empty: user_words, glossary_prefix, messages_minimal and selection.
    EXPECT_EQ(partNames(entry), (QStringList{"file", "language", "polish_language", "has_screen_context", "messages_full"}));
    EXPECT_EQ(partValue(entry, "has_screen_context"), QStringLiteral("false"));
    // The whole conversation before the transcript, keys sorted, exactly as built.
    const QString locale = QStringLiteral("en-US");
    // The expected text comes from the same builder the program has, so this checks which inputs
    // went into the messages, not their wording.
    EXPECT_EQ(partValue(entry, "messages_full"),
              DictateRequest::messagesJson(PolishService::buildMessages(PolishService::rulesText(locale, QList<VocabularyGroup>()),
                                                                        locale, std::nullopt, std::nullopt, std::nullopt)));
    EXPECT_EQ(entry.value("headers").toObject().value("content-length").toString().toLongLong(),
              rewrittenLength(entry, rig->recorder.outcome.result.sttData));
}

TEST_F(DictationJobTest, PrivateTextStaysOutOfTheLog) {
    auto rig = makeRig();
    // The mode's instructions and the transcript each hold an unusual word, which could not turn
    // up in a log line by chance.
    ModeSnapshot mode{QStringLiteral("m"), QStringLiteral("Mail"), QStringLiteral("sign as Zebedee"), std::nullopt, std::nullopt};
    rig->orchestrator->setManualOverrideMode(mode);
    // A failed polish makes the job paste the transcript itself, so the private words pass through
    // the whole job.
    scriptDictate({dictateReply("failed", "the quokka password", std::nullopt)});
    LogCapture log;
    ASSERT_TRUE(rig->dictateAndFinish());
    // Asserted first, since a job that never handled the text would keep it out of the log for no
    // good reason.
    ASSERT_EQ(rig->inserter.texts(), QStringList{"the quokka password"});
    for (const auto& line : log.lines()) {
        EXPECT_FALSE(line.message.contains(QStringLiteral("quokka"))) << line.message.toStdString();
        EXPECT_FALSE(line.message.contains(QStringLiteral("Zebedee"))) << line.message.toStdString();
    }
}

// --- Silent input --------------------------------------------------------------------------

TEST_F(DictationJobTest, TypedTextIsPolishedAndInserted) {
    struct Case {
        const char* name;
        QString typed;
        QJsonArray polish;
        QString pasted;
        bool sentContext;
    };
    // Three characters are too few to send the context along. When polishing fails, the typed text
    // is inserted as it was written.
    const Case cases[] = {
        {"polished with context", "please send the file", {QJsonObject{{"status", 200}, {"json", QJsonObject{{"text", "Please send the file."}}}}},
         "Please send the file.", true},
        {"too short for context", "ok!", {QJsonObject{{"status", 200}, {"json", QJsonObject{{"text", "OK!"}}}}}, "OK!", false},
        {"polish failed", "please send the file", {QJsonObject{{"status", 500}, {"body", "x"}}}, "please send the file", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service().reset();
        auto rig = makeRig({.withStore = true});
        service().script("/api/v1/polish", c.polish);
        // The flow is made by hand, since no recording starts one here. It gets an id of its own
        // and the application the text is meant for.
        auto flow = std::make_shared<DictationFlow>(99);
        flow->isTyping = true;
        flow->activeApp = TargetApp{QStringLiteral("org.example.editor"), QStringLiteral("Editor"), 501, std::nullopt};
        // The flow and the typed text are copied into the job. The rig is taken by reference and
        // outlives the wait below.
        rig->orchestrator->enqueueFlow(flow, [&rig, flow, typed = c.typed](CancellationToken token) -> QCoro::Task<void> {
            co_await rig->processor->processTypedText(*rig->orchestrator, flow, typed, QStringLiteral("Inbox"), token);
            // The job ends its flow itself, which is what the wait below looks for.
            rig->orchestrator->endFlow(flow);
        });
        ASSERT_TRUE(rig->spin([&] { return rig->endedJobs > 0; }));
        EXPECT_EQ(rig->inserter.texts(), QStringList{c.pasted});
        const QJsonObject body = sent("/api/v1/polish").at(0).toObject().value("json").toObject();
        // The flag and the messages must agree: "Inbox", handed over as the context, is in the
        // messages exactly when the flag is true.
        EXPECT_EQ(body.value("hasScreenContext").toBool(), c.sentContext);
        EXPECT_EQ(QJsonDocument(body.value("messages").toArray()).toJson().contains("Inbox"), c.sentContext);
        const auto records = rig->container->mainContext().fetch<DictationRecord>().valueOr({});
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0]->rawTranscript(), c.typed);
        // Nothing was recorded, so the record has a duration of zero and no audio, with the typed
        // text in place of a transcript.
        EXPECT_EQ(records[0]->durationSeconds(), 0.0);
        EXPECT_FALSE(records[0]->audioData().has_value());
        // Typed text goes straight to the polish endpoint and, unlike a dictation, sends no usage
        // event.
        EXPECT_TRUE(sent("/api/v1/dictate").isEmpty());
        EXPECT_TRUE(rig->events().isEmpty());
    }
}

}  // namespace
}  // namespace murvo::test
