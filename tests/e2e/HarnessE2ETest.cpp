// The end-to-end harness itself: everything the dictation scenarios stand on, checked on its own,
// so a failing scenario points at the program and not at its surroundings.
#include "E2EHarness.h"

#include "data/SettingsKeys.h"
#include "input/KeyShortcut.h"
#include "platform/UserDefaults.h"

#include <httplib.h>

#include <QFileInfo>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace murvo::e2e {
namespace {

// All tests here share one Session, so the program, its log, the service's request log and the
// field carry over from test to test. A check that counts or searches must therefore take a mark
// first or allow for what earlier tests left behind.
class HarnessE2ETest : public ::testing::Test {
protected:
    // Held by pointer so that the session is built in SetUpTestSuite and torn down in
    // TearDownTestSuite, not during static initialisation and destruction.
    static inline std::unique_ptr<Session> session;

    static void SetUpTestSuite() { session = std::make_unique<Session>(); }
    static void TearDownTestSuite() { session.reset(); }

    // Runs before each test on the same session, so start() is called repeatedly. A fatal failure
    // here makes gtest skip the test body, which may then rely on a started session.
    void SetUp() override { ASSERT_TRUE(session->start()) << session->problem().toStdString(); }

    std::string log() const { return session->programLog().toStdString(); }
};

TEST_F(HarnessE2ETest, StandInServiceAnswersAndLogsEachRequest) {
    StandInService& service = session->service();
    // Entries up to this sequence number are left out below, so pings logged earlier do not upset
    // the count of one.
    const qint64 mark = service.lastSequence();
    httplib::Client client("127.0.0.1", QUrl(service.baseURL()).port());
    const auto reply = client.Post("/api/v1/ping", R"({"product":"voice","device":"e2e","version":"0"})", "application/json");
    // An httplib result is empty when the connection fails, so this has to hold before reply is
    // dereferenced.
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    const QJsonArray entries = service.log(QStringLiteral("/api/v1/ping"), mark);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].toObject().value(QStringLiteral("json")).toObject().value(QStringLiteral("device")).toString(), "e2e");

    // A scripted reply is served once, then the service answers as usual again.
    service.script(QStringLiteral("/api/v1/ping"), QJsonArray{QJsonObject{{QStringLiteral("status"), 503}}});
    EXPECT_EQ(client.Post("/api/v1/ping", R"({"product":"voice","device":"e2e","version":"0"})", "application/json")->status, 503);
    EXPECT_EQ(client.Post("/api/v1/ping", R"({"product":"voice","device":"e2e","version":"0"})", "application/json")->status, 200);
}

TEST_F(HarnessE2ETest, ProgramRunsInFoldersOfItsOwnWithTheHotkeyStoredAndShowsItsTrayIcon) {
    ChildProcess* murvo = session->program();
    ASSERT_TRUE(murvo && murvo->running()) << log();
    EXPECT_TRUE(QFileInfo::exists(session->storePath())) << log();
    EXPECT_TRUE(QFileInfo::exists(session->path(QStringLiteral("runtime/ai.murvo.app.socket")))) << log();

    // The dictation hotkey as the program reads it back: Right Ctrl.
    UserDefaults defaults(session->path(QStringLiteral("config/ai.murvo.app/defaults.json")));
    // Onboarding counts as done, so the program started to its tray alone.
    EXPECT_TRUE(defaults.boolValue(QString::fromLatin1(murvo::keys::onboardingCompleted))) << log();
    const auto stored = KeyShortcut::fromJson(defaults.dataValue(QString::fromLatin1(murvo::keys::globalHotkeyShortcut)));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->keyCode, keycodes::rightCommand);
    // The key stands alone: the stored modifiers must equal a default-constructed ModifierFlags.
    EXPECT_EQ(stored->modifiers.bits, ModifierFlags().bits);

    // The log line comes first, then the icon is polled for, since it may turn up on the desktop a
    // little later than the program reports it.
    ASSERT_TRUE(murvo->waitForErr(QStringLiteral("Status item shown; tray available: true"))) << log();
    EXPECT_TRUE(waitUntil([&] { return !session->trayIcon().isEmpty(); })) << log();
}

TEST_F(HarnessE2ETest, FieldProgramReportsTypedTextSelectionAndClipboard) {
    FieldProgram& field = session->field();
    ASSERT_TRUE(field.set(QString()));
    // Synthetic keys go to whichever window has the focus, so typing without it would land
    // elsewhere.
    ASSERT_TRUE(field.focus()) << "focus is on " << focusedWindow().toStdString();
    keyboard::type(QStringLiteral("typed by xtest"));
    EXPECT_TRUE(field.waitForText(QStringLiteral("typed by xtest"))) << field.text().toStdString();

    // Counted before the key is pressed, so only a Return that arrives afterwards satisfies the
    // wait.
    const qsizetype from = field.eventCount();
    keyboard::tap(QStringLiteral("Return"));
    EXPECT_TRUE(waitUntil([&] { return field.eventsSince(from).contains(QStringLiteral("key Return")); }));

    ASSERT_TRUE(field.select(6, 2));
    EXPECT_TRUE(field.events().contains(QStringLiteral("selection 6 2")));

    // Each row: what goes on the clipboard and what the field reads back.
    for (const QString& text : {QStringLiteral("user clipboard"), QStringLiteral("兩行\n文字")}) {
        ASSERT_TRUE(field.copy(text));
        EXPECT_EQ(field.clipboard().value_or(QStringLiteral("<none>")), text);
    }
}

TEST_F(HarnessE2ETest, VirtualMicrophoneHearsTheSpokenSentence) {
    QString problem;
    const auto sentence = speak(QStringLiteral("Please check the harness microphone."), session->path(QStringLiteral("check.wav")), &problem);
    ASSERT_TRUE(sentence) << problem.toStdString();
    EXPECT_GT(sentence->speechSeconds, 1.0);
    EXPECT_LE(sentence->speechSeconds, sentence->fileSeconds);
    const auto peak = peakHeardWhilePlaying(sentence->path, &problem);
    ASSERT_TRUE(peak) << problem.toStdString();
    // Silence would give a peak of about zero, so playing the file without error is not enough to
    // pass.
    EXPECT_GT(*peak, 0.05);
}

TEST_F(HarnessE2ETest, SecondLaunchHandsTheCallbackToTheRunningProgram) {
    QString output;
    EXPECT_EQ(session->launchAgain({QStringLiteral("murvo://auth/callback?token=e2e-SECRET&state=none")}, &output), 0) << output.toStdString();
    // Waiting for this line also orders the checks below: the log is searched for the token and
    // for a sign-in only once the callback has been accepted.
    EXPECT_TRUE(session->program()->waitForErr(QStringLiteral("Accepted callback URL: murvo://auth/callback"))) << log();
    EXPECT_FALSE(session->programLog().contains(QLatin1String("e2e-SECRET"))) << log();
    // The stray callback signed nobody in: no sign-in was pending.
    EXPECT_FALSE(session->programLog().contains(QLatin1String("Sign-in successful"))) << log();
}

TEST_F(HarnessE2ETest, TrayMenuReachesSilentInput) {
    ASSERT_TRUE(session->chooseSilentInputFromTrayMenu()) << session->problem().toStdString();
    // Whichever answer this build gives: asked for, started, or refused for want of a sign-in.
    EXPECT_TRUE(waitUntil([&] {
        const QString log = session->programLog();
        return log.contains(QLatin1String("Silent input asked for")) || log.contains(QLatin1String("Silent input started")) ||
               log.contains(QLatin1String("Silent input is not available")) || log.contains(QLatin1String("Not authenticated"));
    })) << log();
    // Leave nothing open for the next check.
    if (showsOnScreen(kCapsule)) keyboard::tap(QStringLiteral("Escape"));
}

TEST_F(HarnessE2ETest, StandInSignInPageSendsTheBrowserToTheCallbackWithItsState) {
    // The path is appended without a leading slash because baseURL() already ends in one.
    QUrl page(session->service().baseURL() + QStringLiteral("login/app"));
    page.setQuery(QStringLiteral("refresh=1&state=e2e-state"));
    const auto callback = session->followSignInPage(page);
    ASSERT_TRUE(callback) << session->problem().toStdString();
    const QUrl url(*callback);
    EXPECT_EQ(url.scheme(), "murvo");
    EXPECT_EQ(url.host(), "auth");
    EXPECT_EQ(url.path(), "/callback");
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("state")), "e2e-state");
    EXPECT_EQ(query.queryItemValue(QStringLiteral("email"), QUrl::FullyDecoded), QString::fromLatin1(Session::accountEmail));
    EXPECT_FALSE(query.queryItemValue(QStringLiteral("token")).isEmpty());
}

// Keep this after SecondLaunchHandsTheCallbackToTheRunningProgram: that test expects no "Sign-in
// successful" in the shared session's log, and this one puts it there. By default gtest runs the
// tests in the order they are defined.
TEST_F(HarnessE2ETest, SignInThroughTheStandInPageLandsInTheProgram) {
    if (!session->signIn()) {
        // Only a problem that starts with this text skips the test; any other reason for a failed
        // sign-in fails it.
        if (session->problem().startsWith(QLatin1String("not in this build"))) GTEST_SKIP() << session->problem().toStdString();
        FAIL() << session->problem().toStdString();
    }
    EXPECT_TRUE(session->programLog().contains(QLatin1String("Sign-in successful"))) << log();
    // The page opened carried the pending sign-in's state, and the service saw it come back.
    const QUrl page(session->openedPages().value(0));
    // If no page was opened, value(0) gives an empty string, so the path is empty and this check
    // fails instead of reading past the list.
    EXPECT_EQ(page.path(), "/login/app");
    EXPECT_FALSE(QUrlQuery(page).queryItemValue(QStringLiteral("state")).isEmpty());
}

}  // namespace
}  // namespace murvo::e2e
