#pragma once

#include "platform/CrashReporter.h"

#include <QPointer>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace murvo {

// The program's own reporter. Breadcrumbs (the last 100), the user, tags and contexts are
// kept in memory; after each change they are rendered into a ready-made text, so the crash
// handler only has to write bytes. A crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT)
// writes "crash-<pid>-<start time>.txt" into the report folder; captured errors and
// messages are written there as "capture-..." files, and, with hang tracking on, a main
// thread that does not turn its event loop for the hang threshold as a "hang-..." file.
//
// The folder keeps the newest kMaxReports reports, each at most kMaxReportBytes; anything
// that looks like a token is blanked out before it is written. With a data-source name the
// reports are sent (see ReportSender) and moved to "sent/", which is bounded the same way.
class LocalCrashReporter final : public CrashReporter {
public:
    static constexpr std::size_t kMaxBreadcrumbs = 100;
    static constexpr int kMaxReports = 20;
    static constexpr qsizetype kMaxReportBytes = 64 * 1024;
    // The main thread has not turned its event loop for this long: a hang.
    static constexpr std::chrono::milliseconds kHangThreshold{2000};

    // `processWide`: whether start() takes over the crash signals and the breadcrumbs left
    // anywhere in the program (only one reporter in a process should).
    LocalCrashReporter(QString reportFolder, bool processWide,
                       std::chrono::milliseconds hangThreshold = kHangThreshold);
    ~LocalCrashReporter() override;

    // "$XDG_DATA_HOME/ai.murvo.app/crash-reports".
    static QString standardReportFolder();

    void start(const std::function<void(CrashReporterOptions&)>& configure) override;
    bool isStarted() const override;
    CrashReporterOptions options() const override;

    void addBreadcrumb(BreadcrumbLevel level, const QString& category, const QString& message) override;
    void setUser(const std::optional<CrashReportUser>& user) override;
    void setContext(const QString& name, const QVariantMap& values) override;
    void setTag(const QString& key, const QString& value) override;
    void captureMessage(const QString& message, const std::function<void(CrashScope&)>& configure = {}) override;
    void captureError(const QString& error, const std::function<void(CrashScope&)>& configure = {}) override;

    // What is kept, for tests and the report text.
    std::vector<CrashBreadcrumb> breadcrumbs() const;
    std::optional<CrashReportUser> user() const;
    QVariantMap context(const QString& name) const;
    QMap<QString, QString> tags() const;
    // The text a crash report would hold right now (after its first line).
    QByteArray reportText() const;
    const QString& reportFolder() const { return folder_; }
    // Files written by captures so far.
    QStringList capturedReports() const;
    // Reports waiting in the folder (not yet sent), oldest first.
    QStringList pendingReports() const;
    // How often the hang watchdog's thread has woken so far, for tests.
    std::uint64_t hangWatchdogWakeups() const;

    // The report text with token-like values blanked out.
    static QByteArray scrubbed(QByteArray text);

private:
    QByteArray renderLocked() const;
    void publishLocked();
    void writeCapture(const char* kind, const QString& text, const std::function<void(CrashScope&)>& configure);
    // Writes one bounded, scrubbed report; answers its path (empty when it could not be written).
    QString writeReport(const QString& prefix, const QByteArray& text);
    void pruneFolder(const QString& folder) const;
    void startHangWatchdog();
    void stopHangWatchdog();
    void sendPendingLater();

    QString folder_;
    bool processWide_;
    mutable std::mutex mutex_;
    bool started_ = false;
    CrashReporterOptions options_;
    std::deque<CrashBreadcrumb> breadcrumbs_;
    std::optional<CrashReportUser> user_;
    QMap<QString, QVariantMap> contexts_;
    QMap<QString, QString> tags_;
    QStringList captured_;
    int captureCount_ = 0;
    std::chrono::milliseconds hangThreshold_;
    struct HangWatchdog;
    std::unique_ptr<HangWatchdog> watchdog_;
    QPointer<QObject> sender_;  // the ReportSender, a child of the application on the main thread
};

}  // namespace murvo
