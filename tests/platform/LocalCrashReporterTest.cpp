#include "platform/Breadcrumbs.h"
#include "platform/linux/LocalCrashReporter.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

namespace murvo {
namespace {

TEST(LocalCrashReporterTest, StartsOnceWithTheOptionsItWasGiven) {
    test::TempFolder folder;
    LocalCrashReporter reporter(folder.path("reports"), false);
    EXPECT_FALSE(reporter.isStarted());
    int configured = 0;
    reporter.start([&](CrashReporterOptions& options) {
        ++configured;
        options.tracesSampleRate = 0.1;
        options.releaseName = "ai.murvo.app@1.0";
    });
    reporter.start([&](CrashReporterOptions& options) {
        ++configured;
        options.releaseName.reset();
    });
    EXPECT_EQ(configured, 1);
    EXPECT_TRUE(reporter.isStarted());
    EXPECT_EQ(reporter.options().releaseName, std::optional<QString>("ai.murvo.app@1.0"));
}

TEST(LocalCrashReporterTest, KeepsTheNewestBreadcrumbsTheUserAndContexts) {
    test::TempFolder folder;
    LocalCrashReporter reporter(folder.path("reports"), false);
    reporter.start({});
    for (int i = 0; i < 130; ++i) reporter.addBreadcrumb(BreadcrumbLevel::Info, "update", QString("step %1").arg(i));
    const auto crumbs = reporter.breadcrumbs();
    ASSERT_EQ(crumbs.size(), LocalCrashReporter::kMaxBreadcrumbs);
    EXPECT_EQ(crumbs.front().message, "step 30");
    EXPECT_EQ(crumbs.back().message, "step 129");

    reporter.setUser(CrashReportUser{"a@b.c", "A"});
    EXPECT_TRUE(reporter.reportText().contains("user: a@b.c (A)"));
    reporter.setUser(std::nullopt);
    EXPECT_FALSE(reporter.user().has_value());
    EXPECT_FALSE(reporter.reportText().contains("user:"));

    reporter.setContext("audio", {{"component", "AudioStreamHub"}, {"requestedDeviceAlive", false}});
    EXPECT_EQ(reporter.context("audio").value("component"), "AudioStreamHub");
    EXPECT_TRUE(reporter.reportText().contains("context audio: {\"component\":\"AudioStreamHub\""));
}

TEST(LocalCrashReporterTest, CaptureWritesAReportWithItsOwnScope) {
    test::TempFolder folder;
    LocalCrashReporter reporter(folder.path("reports"), false);
    reporter.start({});
    reporter.addBreadcrumb(BreadcrumbLevel::Warning, "audio.hub", "start failed");
    reporter.captureError("stream start failed", [](CrashScope& scope) {
        scope.contexts.insert("audio", {{"deviceID", 7}});
        scope.tags.insert("auth_code", "401");
    });
    // A scope belongs to its capture only.
    EXPECT_TRUE(reporter.context("audio").isEmpty());
    EXPECT_TRUE(reporter.tags().isEmpty());

    ASSERT_EQ(reporter.capturedReports().size(), 1);
    QFile file(reporter.capturedReports().first());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("error: stream start failed\n"));
    EXPECT_TRUE(text.contains("scope context audio: {\"deviceID\":7}"));
    EXPECT_TRUE(text.contains("scope tag auth_code: 401"));
    EXPECT_TRUE(text.contains("[audio.hub] start failed"));
    EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

TEST(LocalCrashReporterTest, AudioContextGoesOnTheScopeOnlyWhenGiven) {
    CrashScope without;
    setAudioContext(without, std::nullopt);
    EXPECT_TRUE(without.contexts.isEmpty());
    CrashScope with;
    setAudioContext(with, QVariantMap{{"component", "AudioStreamHub"}, {"attemptedDeviceIDs", "3,7"}});
    EXPECT_EQ(with.contexts.value("audio").value("attemptedDeviceIDs"), "3,7");
}

// A main thread that does not turn its event loop past the threshold leaves one hang report; a
// responsive one leaves none, and tracking stays off unless asked for.
TEST(LocalCrashReporterTest, MainThreadBlockedPastTheThresholdLeavesOneHangReport) {
    test::TempFolder folder;
    LocalCrashReporter reporter(folder.path("reports"), false, std::chrono::milliseconds(400));
    reporter.start([](CrashReporterOptions& options) {
        options.appHangTracking = true;
        options.releaseName = "ai.murvo.app@1.2";
    });
    reporter.addBreadcrumb(BreadcrumbLevel::Info, "update", "before the hang");
    const auto hangs = [&] { return QDir(folder.path("reports")).entryList({"hang-*.txt"}); };

    // Responsive for well over the threshold: nothing.
    test::spinUntil([] { return false; }, std::chrono::milliseconds(1000));
    EXPECT_TRUE(hangs().isEmpty());

    // Blocked for three times the threshold: one report, however many ticks passed.
    QThread::msleep(1200);
    test::drainEvents();
    ASSERT_EQ(hangs().size(), 1);
    QFile file(QDir(folder.path("reports")).filePath(hangs().first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("hang: the main thread did not turn its event loop for ")) << text.toStdString();
    EXPECT_TRUE(text.contains("release: ai.murvo.app@1.2"));
    EXPECT_TRUE(text.contains("[update] before the hang"));

    // Answering again re-arms it: a second hang is a second report.
    test::spinUntil([] { return false; }, std::chrono::milliseconds(500));
    QThread::msleep(1000);
    test::drainEvents();
    EXPECT_EQ(hangs().size(), 2);

    test::TempFolder quiet;
    LocalCrashReporter untracked(quiet.path("reports"), false, std::chrono::milliseconds(100));
    untracked.start({});
    QThread::msleep(400);
    test::drainEvents();
    EXPECT_TRUE(QDir(quiet.path("reports")).entryList({"hang-*.txt"}).isEmpty());
}

// What the main thread does inside a running event loop while the watchdog watches it, in
// multiples of the threshold T; each scenario quits the loop at its end. The watchdog's thread
// may wake for each hang, and once a threshold while the loop keeps turning, and one more time
// for a loop that went back to waiting just as a threshold ran out.
struct LoopScenario {
    const char* name;
    void (*schedule)(QEventLoop& loop, std::chrono::milliseconds threshold);
    int hangs;
    int wakeups;
};

void PrintTo(const LoopScenario& scenario, std::ostream* out) { *out << scenario.name; }

void stallAt(std::chrono::milliseconds at, std::chrono::milliseconds length) {
    QTimer::singleShot(at, [length] { QThread::msleep(static_cast<unsigned long>(length.count())); });
}

// Queued calls of 10 ms, each queueing the next, until the time is up.
struct BusyChain {
    QEventLoop* loop;
    QDeadlineTimer left;
};

void busyStep(const std::shared_ptr<BusyChain>& chain) {
    QMetaObject::invokeMethod(chain->loop, [chain] {
        QThread::msleep(10);
        if (chain->left.hasExpired()) {
            chain->loop->quit();
        } else {
            busyStep(chain);
        }
    }, Qt::QueuedConnection);
}

const LoopScenario loopScenarios[] = {
    {"Idle",
     [](QEventLoop& loop, std::chrono::milliseconds t) { QTimer::singleShot(6 * t, &loop, &QEventLoop::quit); }, 0, 1},
    // One report however many thresholds the stall lasts.
    {"OneHandlerStalls",
     [](QEventLoop& loop, std::chrono::milliseconds t) {
         stallAt(t, 4 * t);
         QTimer::singleShot(6 * t, &loop, &QEventLoop::quit);
     },
     1, 2},
    // The loop turning between them re-arms it.
    {"TwoHandlersStall",
     [](QEventLoop& loop, std::chrono::milliseconds t) {
         stallAt(t, 2 * t);
         stallAt(4 * t, 2 * t);
         QTimer::singleShot(7 * t, &loop, &QEventLoop::quit);
     },
     2, 3},
    // Never waiting for events, yet turning all the time: not hung.
    {"BusyWithShortEvents",
     [](QEventLoop& loop, std::chrono::milliseconds t) {
         busyStep(std::make_shared<BusyChain>(BusyChain{&loop, QDeadlineTimer(5 * t)}));
     },
     0, 6},
    // A handler that runs a loop of its own, as a modal dialog does, keeps the thread responsive.
    {"HandlerRunsANestedLoop",
     [](QEventLoop& loop, std::chrono::milliseconds t) {
         QTimer::singleShot(t, [t] {
             QEventLoop nested;
             QTimer::singleShot(4 * t, &nested, &QEventLoop::quit);
             nested.exec();
         });
         QTimer::singleShot(6 * t, &loop, &QEventLoop::quit);
     },
     0, 1},
};

class LocalCrashReporterHangTest : public ::testing::TestWithParam<LoopScenario> {};

// Hangs are reported once per stall of a handler inside the loop, and the watchdog's thread
// sleeps while the loop waits for events.
TEST_P(LocalCrashReporterHangTest, ReportsEachStallOnceAndSleepsWhileTheLoopWaits) {
    const LoopScenario& scenario = GetParam();
    const std::chrono::milliseconds threshold(200);
    test::TempFolder folder;
    std::optional<LocalCrashReporter> reporter(std::in_place, folder.path("reports"), false, threshold);
    reporter->start([](CrashReporterOptions& options) { options.appHangTracking = true; });
    QEventLoop loop;
    scenario.schedule(loop, threshold);
    loop.exec();
    const std::uint64_t wakeups = reporter->hangWatchdogWakeups();
    reporter.reset();

    const QStringList hangs = QDir(folder.path("reports")).entryList({"hang-*.txt"});
    EXPECT_EQ(hangs.size(), scenario.hangs);
    EXPECT_LE(wakeups, std::uint64_t(scenario.wakeups));
    for (const QString& name : hangs) {
        QFile file(QDir(folder.path("reports")).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().startsWith("hang: the main thread did not turn its event loop for "));
    }
}

INSTANTIATE_TEST_SUITE_P(Loops, LocalCrashReporterHangTest, ::testing::ValuesIn(loopScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

// The folder keeps a bounded number of reports of bounded size, and no tokens.
TEST(LocalCrashReporterTest, ReportsStayBoundedAndCarryNoTokens) {
    test::TempFolder folder;
    LocalCrashReporter reporter(folder.path("reports"), false);
    reporter.start({});
    // A breadcrumb too long for one report, and values that are secrets.
    reporter.addBreadcrumb(BreadcrumbLevel::Info, "audio.hub", QString(200 * 1024, QLatin1Char('x')));
    reporter.addBreadcrumb(BreadcrumbLevel::Info, "auth",
                           "callback murvo://auth/callback?token=tok-SECRET&refresh=ref-SECRET&email=a%40b.c");
    reporter.setContext("request", {{"Authorization", "Bearer bear-SECRET"}, {"refresh_token", "json-SECRET"}});
    for (int i = 0; i < LocalCrashReporter::kMaxReports + 5; ++i) {
        reporter.captureMessage(QString("renewal failed %1, jwt eyJhbGciOi.eyJzdWIiOiJ4.c2lnbmF0dXJl").arg(i),
                                [](CrashScope& scope) { scope.tags.insert("auth_code", "401"); });
        QThread::msleep(5);  // distinct modification times
    }
    const QFileInfoList kept = QDir(folder.path("reports")).entryInfoList({"capture-*.txt"}, QDir::Files, QDir::Time);
    ASSERT_EQ(kept.size(), LocalCrashReporter::kMaxReports);
    for (const QFileInfo& info : kept) {
        EXPECT_LE(info.size(), LocalCrashReporter::kMaxReportBytes) << info.fileName().toStdString();
        QFile file(info.absoluteFilePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        EXPECT_FALSE(text.contains("SECRET")) << text.right(600).toStdString();
        EXPECT_FALSE(text.contains("c2lnbmF0dXJl"));
        EXPECT_TRUE(text.contains("scope tag auth_code: 401"));
        EXPECT_TRUE(text.contains("email=a%40b.c"));  // what is no secret stays readable
    }
    // The newest survive.
    QFile newest(kept.first().absoluteFilePath());
    ASSERT_TRUE(newest.open(QIODevice::ReadOnly));
    EXPECT_TRUE(newest.readAll().startsWith("message: renewal failed 24,"));
}

void crashWithAReporter(const QString& folder) {
    static LocalCrashReporter reporter(folder, true);
    reporter.start([](CrashReporterOptions& options) { options.releaseName = "ai.murvo.app@9.9"; });
    reporter.addBreadcrumb(BreadcrumbLevel::Info, "update", "about to crash");
    // Breadcrumbs left anywhere reach the program's reporter.
    leaveBreadcrumb("audio.hub", "stream stopped", {{"deviceID", 7}});
    std::raise(SIGABRT);
}

TEST(LocalCrashReporterDeathTest, CrashWritesAReportFileAndStillEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs this test again from the start: it finds the folder in the environment.
    std::optional<test::TempFolder> folder;
    QString reports = qEnvironmentVariable("MURVO_TEST_CRASH_REPORTS");
    if (reports.isEmpty()) {
        folder.emplace();
        reports = folder->path("reports");
        qputenv("MURVO_TEST_CRASH_REPORTS", reports.toLocal8Bit());
    }
    EXPECT_EXIT(crashWithAReporter(reports), ::testing::KilledBySignal(SIGABRT), "");
    qunsetenv("MURVO_TEST_CRASH_REPORTS");

    const QStringList files = QDir(reports).entryList({"crash-*.txt"});
    ASSERT_EQ(files.size(), 1);
    QFile file(QDir(reports).filePath(files.first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("crash: signal 6\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("release: ai.murvo.app@9.9"));
    EXPECT_TRUE(text.contains("[update] about to crash"));
    EXPECT_TRUE(text.contains("[audio.hub] stream stopped {\"deviceID\":7}")) << text.toStdString();
}

}  // namespace
}  // namespace murvo
