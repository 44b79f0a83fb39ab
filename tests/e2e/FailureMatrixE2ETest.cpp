// The service failing in every way it can, for a dictation and for a rewrite of a selection,
// in one run of the real program: after each fault the field and the clipboard are as they
// should be, the history keeps the recording (and any text) with the reason it failed, the
// capsule says what happened in the interface's language, and the next dictation works.
#include "E2EHarness.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <iostream>

namespace murvo::e2e {
namespace {

using namespace std::chrono_literals;

const QString kUserClipboard = QStringLiteral("the user's clipboard");
const QString kSentence = QStringLiteral("Please make this sentence formal today");
// The program's request time-out in this run: a reply held back longer counts as too slow.
constexpr int kTimeoutMs = 2000;

enum class Target { dictation, rewrite };

struct Case {
    const char* name;
    Target target;
    // Queued once the dictation's warm-up has gone out; may stop the service instead.
    std::function<void(StandInService&)> fault;
    // The capsule's notice; empty when the text lands.
    QString notice;
    // What the field holds afterwards; empty: as it was.
    QString landed;
};

class FailureMatrixE2ETest : public ::testing::Test {
protected:
    static inline std::unique_ptr<Session> session;
    static inline std::optional<SpokenSentence> spoken;

    static void SetUpTestSuite() {
        session = std::make_unique<Session>();
        session->setProgramVariable(QStringLiteral("MURVO_REQUEST_TIMEOUT_MS"), QString::number(kTimeoutMs));
    }
    static void TearDownTestSuite() {
        session.reset();
        spoken.reset();
    }

    static std::string log() { return session ? session->programLog().right(6000).toStdString() : std::string(); }
    FieldProgram& field() { return session->field(); }
    StandInService& service() { return session->service(); }

    void ready() {
        ASSERT_TRUE(session->start()) << session->problem().toStdString();
        ASSERT_TRUE(session->signIn()) << session->problem().toStdString();
        if (!spoken) {
            QString problem;
            spoken = speak(QStringLiteral("Make this sentence a little more formal please."), session->path(QStringLiteral("matrix.wav")), &problem);
            ASSERT_TRUE(spoken) << problem.toStdString();
        }
        if (!waitUntil([] { return !showsOnScreen(kCapsule); })) keyboard::tap(QStringLiteral("Escape"));
        ASSERT_TRUE(waitUntil([] { return !showsOnScreen(kCapsule); })) << "the capsule is still up\n" << log();
    }

    // Speaks into a dictation (or a rewrite of the selection) and lets `fault` shape the reply.
    void dictate(const Case& c) {
        service().dropScripts();
        ASSERT_TRUE(field().set(c.target == Target::rewrite ? kSentence : QString()));
        if (c.target == Target::rewrite) ASSERT_TRUE(field().select(7, 25));  // "make this sentence formal"
        ASSERT_TRUE(field().copy(kUserClipboard));
        ASSERT_TRUE(field().focus()) << "focus is on " << focusedWindow().toStdString();
        const qint64 mark = service().lastSequence();
        keyboard::tap(kHotkey);
        ASSERT_TRUE(waitUntil([] { return showsOnScreen(kCapsule); })) << log();
        // The connection warm-up (a dictate request without audio) is let through first.
        awaitDictateWarmUp(service(), mark);
        c.fault(service());
        pause(300ms);
        ASSERT_TRUE(playIntoMicrophone(spoken->path));
        pause(300ms);
        keyboard::tap(kHotkey);
    }

    // The field's newest selection report.
    QString lastSelection() {
        const QStringList events = field().events();
        for (auto it = events.crbegin(); it != events.crend(); ++it) {
            if (it->startsWith(QLatin1String("selection "))) return *it;
        }
        return {};
    }

    std::optional<HistoryRecord> newestRecord() {
        QString problem;
        const auto history = readHistory(session->storePath(), &problem);
        if (!history || history->empty()) return std::nullopt;
        const HistoryRecord* newest = &history->front();
        for (const auto& r : *history) {
            if (r.key > newest->key) newest = &r;
        }
        return *newest;
    }

    // Runs one case and checks what it left behind.
    void check(const Case& c) {
        const QString before = c.target == Target::rewrite ? kSentence : QString();
        const qsizetype notices = session->programLog().count(QLatin1String("Capsule notice:"));
        const auto previous = newestRecord();
        dictate(c);
        if (HasFatalFailure()) return;

        if (c.notice.isEmpty()) {
            EXPECT_TRUE(waitUntil([&] { return field().text() == c.landed; }, 20s))
                << "field: " << field().text().toStdString() << "\n" << log();
        } else {
            const QString line = QStringLiteral("Capsule notice: ") + c.notice;
            EXPECT_TRUE(waitUntil([&] { return session->programLog().count(QLatin1String("Capsule notice:")) > notices; }, 20s))
                << "no notice\n" << log();
            EXPECT_TRUE(session->programLog().contains(line)) << "expected \"" << line.toStdString() << "\"\n" << log();
            // A page of markup is never shown.
            EXPECT_FALSE(session->programLog().contains(QLatin1String("Capsule notice: HTTP"))) << log();
            EXPECT_EQ(field().text(), before);
            // A failed rewrite leaves the user's selection as it was.
            if (c.target == Target::rewrite) EXPECT_EQ(lastSelection(), QStringLiteral("selection 7 25"));
        }
        EXPECT_TRUE(waitUntil([&] { return field().clipboard() == kUserClipboard; }, 5s))
            << "clipboard: " << field().clipboard().value_or(QStringLiteral("<none>")).toStdString();

        // The history keeps the recording: the text when it landed, else the reason.
        std::optional<HistoryRecord> record;
        EXPECT_TRUE(waitUntil([&] {
            record = newestRecord();
            return record && (!previous || record->key > previous->key) &&
                   (c.notice.isEmpty() ? !record->failureReason.has_value() : record->failureReason.has_value());
        }, 10s)) << "no history record for the dictation";
        if (!record) return;
        EXPECT_GT(record->sttBytes, 0) << "the recording was not kept";
        if (c.notice.isEmpty()) {
            EXPECT_EQ(record->polishedText, c.target == Target::rewrite ? c.landed.mid(7, c.landed.size() - 13) : c.landed);
        } else {
            EXPECT_EQ(record->failureReason.value_or(QString()), c.notice);
        }
        std::cout << "[ matrix   ] " << c.name << ": done\n";
    }
};

TEST_F(FailureMatrixE2ETest, EveryServiceFaultKeepsTheWordsAndTheNextDictationWorks) {
    ready();
    if (HasFatalFailure()) return;

    const QString rewritten = QStringLiteral("Please make this sentence more formal today");
    const QJsonObject html{{QStringLiteral("status"), 500},
                           {QStringLiteral("body"), QStringLiteral("<!DOCTYPE html><html><head><title>Internal Server Error</title></head>"
                                                                    "<body><h1>Internal Server Error</h1></body></html>")},
                           {QStringLiteral("contentType"), QStringLiteral("text/html")}};
    const QJsonObject malformed{{QStringLiteral("status"), 200}, {QStringLiteral("body"), QStringLiteral(R"({"outcome":"polished","tra)")}};
    QJsonObject cutShort = dictated(QStringLiteral("never complete"));
    cutShort.insert(QStringLiteral("dropAfterBytes"), 20);
    QJsonObject dropped = dictated(QStringLiteral("never sent"));
    dropped.insert(QStringLiteral("dropAfterBytes"), 0);
    QJsonObject slow = dictated(QStringLiteral("too late"));
    slow.insert(QStringLiteral("delayMs"), kTimeoutMs * 3);
    const QJsonObject unauthorized{{QStringLiteral("status"), 401}};
    const QJsonObject limited{{QStringLiteral("status"), 429}, {QStringLiteral("json"), QJsonObject{{QStringLiteral("error"), QStringLiteral("rate_limited")}}}};

    auto queue = [](QJsonArray replies) {
        return [replies](StandInService& s) { s.script(kDictatePath, replies); };
    };
    const QString unavailable = QStringLiteral("服務暫時無法使用（HTTP 500）");
    const QString unreadable = QStringLiteral("服務回覆無法解讀");
    const QString lost = QStringLiteral("與服務的連線中斷");
    const Case cases[] = {
        {"401 then success: one renewal", Target::dictation, queue({unauthorized, dictated(QStringLiteral("Renewed and landed."))}), {},
         QStringLiteral("Renewed and landed.")},
        {"rewrite: 401 then success", Target::rewrite,
         queue({unauthorized, dictated(QStringLiteral("make this sentence more formal"), "rewritten")}), {}, rewritten},
        {"429", Target::dictation, queue({limited}), QStringLiteral("請求太頻繁，請稍後再試"), {}},
        {"rewrite: 429", Target::rewrite, queue({limited}), QStringLiteral("請求太頻繁，請稍後再試"), {}},
        {"500 with an HTML page", Target::dictation, queue({html}), unavailable, {}},
        {"rewrite: 500 with an HTML page", Target::rewrite, queue({html}), unavailable, {}},
        {"malformed JSON", Target::dictation, queue({malformed}), unreadable, {}},
        {"rewrite: malformed JSON", Target::rewrite, queue({malformed}), unreadable, {}},
        {"body cut short", Target::dictation, queue({cutShort}), lost, {}},
        {"rewrite: body cut short", Target::rewrite, queue({cutShort}), lost, {}},
        {"connection dropped before the body", Target::dictation, queue({dropped}), lost, {}},
        {"rewrite: connection dropped before the body", Target::rewrite, queue({dropped}), lost, {}},
        {"slower than the time-out", Target::dictation, queue({slow}), QStringLiteral("服務回應逾時"), {}},
        {"rewrite: slower than the time-out", Target::rewrite, queue({slow}), QStringLiteral("服務回應逾時"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        check(c);
        if (HasFatalFailure()) return;
        ready();
        if (HasFatalFailure()) return;
    }

    // Connection refused: the service is down while the dictation is sent.
    for (const Target target : {Target::dictation, Target::rewrite}) {
        SCOPED_TRACE(target == Target::dictation ? "connection refused" : "rewrite: connection refused");
        const Case refused{"connection refused", target, [](StandInService&) {}, QStringLiteral("無法連線到服務"), {}};
        service().stop();
        check(refused);
        QString problem;
        ASSERT_TRUE(service().restart(&problem)) << problem.toStdString();
        service().configure(QJsonObject{{QStringLiteral("autoSignInEmail"), QString::fromLatin1(Session::accountEmail)}});
        ready();
        if (HasFatalFailure()) return;
    }

    // After all that, a plain dictation lands.
    check({"the next dictation", Target::dictation, queue({dictated(QStringLiteral("Still working."))}), {}, QStringLiteral("Still working.")});
    ready();
    if (HasFatalFailure()) return;

    // Last, since it switches the program to separate requests for the rest of its run: 404.
    const Case missing{"404: separate requests", Target::dictation,
                       [](StandInService& s) { s.script(kDictatePath, QJsonArray{QJsonObject{{QStringLiteral("status"), 404}}}); },
                       {}, {}};
    {
        SCOPED_TRACE(missing.name);
        const qint64 mark = service().lastSequence();
        const auto previous = newestRecord();
        dictate(missing);
        ASSERT_TRUE(waitUntil([&] { return !field().text().isEmpty(); }, 20s)) << log();
        EXPECT_FALSE(service().log(QStringLiteral("/api/v1/transcribe"), mark).isEmpty());
        EXPECT_FALSE(service().log(QStringLiteral("/api/v1/polish"), mark).isEmpty());
        EXPECT_TRUE(waitUntil([&] {
            const auto record = newestRecord();
            return record && (!previous || record->key > previous->key) && !record->failureReason && record->sttBytes > 0 &&
                   record->polishedText == field().text();
        }, 10s));
        EXPECT_TRUE(waitUntil([&] { return field().clipboard() == kUserClipboard; }, 5s));
    }
    ready();
    if (HasFatalFailure()) return;
    check({"rewrite after a 404", Target::rewrite, [](StandInService&) {}, QStringLiteral("伺服器尚未支援改寫，原文未變更"), {}});
    // The next scenarios need a program that still sends dictate requests.
    session->stopProgram();
}

}  // namespace
}  // namespace murvo::e2e

namespace murvo::e2e {
namespace {

// Killed outright while the service still works on a dictation: the records saved before stay,
// the store opens at the next start, and the interrupted dictation is in the history with its
// recording, marked unfinished.
TEST_F(FailureMatrixE2ETest, KilledWhileProcessingLosesNothing) {
    ready();
    if (HasFatalFailure()) return;
    check({"a dictation saved before", Target::dictation, [](StandInService& s) {
               s.script(kDictatePath, QJsonArray{dictated(QStringLiteral("Saved before the kill."))});
           }, {}, QStringLiteral("Saved before the kill.")});
    QString problem;
    const auto before = readHistory(session->storePath(), &problem);
    ASSERT_TRUE(before) << problem.toStdString();

    const Case slow{"killed while processing", Target::dictation, [](StandInService& s) {
                        QJsonObject held = dictated(QStringLiteral("never arrives"));
                        held.insert(QStringLiteral("delayMs"), 60000);
                        s.script(kDictatePath, QJsonArray{held});
                    }, {}, {}};
    const qint64 mark = service().lastSequence();
    dictate(slow);
    ASSERT_TRUE(waitUntil([&] {
        for (const auto& entry : service().log(kDictatePath, mark)) {
            if (entry.toObject().contains(QStringLiteral("parts"))) return true;
        }
        return false;
    })) << "the dictation was never sent\n" << log();
    ::kill(static_cast<pid_t>(session->programPid()), SIGKILL);
    ASSERT_TRUE(waitUntil([&] { return !session->programRunning(); }));

    // The store opens and holds everything saved before, and the interrupted recording.
    const auto after = readHistory(session->storePath(), &problem);
    ASSERT_TRUE(after) << problem.toStdString();
    ASSERT_EQ(after->size(), before->size() + 1);
    for (size_t i = 0; i < before->size(); ++i) EXPECT_EQ((*after)[i].polishedText, (*before)[i].polishedText);
    const HistoryRecord& interrupted = after->back();
    EXPECT_GT(interrupted.sttBytes, 0);
    EXPECT_EQ(interrupted.failureReason.value_or(QString()), QStringLiteral("處理未完成"));

    // The program starts again on that store, and dictates.
    session->stopProgram();
    ready();
    if (HasFatalFailure()) return;
    check({"the next dictation", Target::dictation, [](StandInService& s) {
               s.script(kDictatePath, QJsonArray{dictated(QStringLiteral("After the kill."))});
           }, {}, QStringLiteral("After the kill.")});
}

// Last, since it ends the session: the renewal refused too signs the program out with the
// sign-in prompt, for a dictation and for a rewrite (signed in again through the prompt between
// them); the words are kept, and the next start finds no saved session.
TEST_F(FailureMatrixE2ETest, RefusedRenewalSignsOutAndKeepsTheWords) {
    for (const Target target : {Target::dictation, Target::rewrite}) {
        const char* name = target == Target::dictation ? "401 on renewal" : "rewrite: 401 on renewal";
        SCOPED_TRACE(name);
        ready();
        if (HasFatalFailure()) return;
        const qint64 mark = service().lastSequence();
        const qsizetype signOuts = session->programLog().count(QLatin1String("[AuthManager] Signed out"));
        check({name, target,
               [](StandInService& s) {
                   s.script(kDictatePath, QJsonArray{QJsonObject{{QStringLiteral("status"), 401}}});
                   s.script(QStringLiteral("/api/v1/auth/refresh"), QJsonArray{QJsonObject{{QStringLiteral("status"), 401}}});
               },
               QStringLiteral("登入已過期，請重新登入"), {}});
        EXPECT_GE(service().log(QStringLiteral("/api/v1/auth/refresh"), mark).size(), 1) << "no renewal";
        EXPECT_TRUE(waitUntil([&] { return session->programLog().count(QLatin1String("[AuthManager] Signed out")) > signOuts; }))
            << log();
        // Signed out, the next press of the hotkey asks for a sign-in.
        session->noteSignedOut();
        ASSERT_TRUE(waitUntil([] { return !showsOnScreen(kCapsule); })) << log();
        ASSERT_TRUE(field().focus());
        keyboard::tap(kHotkey);
        EXPECT_TRUE(waitUntil([] { return showsOnScreen(QStringLiteral("Murvo prompt")); })) << "no sign-in prompt\n" << log();
        keyboard::tap(QStringLiteral("Escape"));
        ASSERT_TRUE(waitUntil([] { return !showsOnScreen(QStringLiteral("Murvo prompt")); })) << log();
    }
    session->stopProgram();
    ASSERT_TRUE(session->start()) << session->problem().toStdString();
    EXPECT_TRUE(waitUntil([] { return session->programLog().contains(QLatin1String("No saved session")); }));
}

}  // namespace
}  // namespace murvo::e2e
