#include "platform/linux/LocalCrashReporter.h"

#include "platform/Breadcrumbs.h"

#include "platform/Log.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <glib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace murvo {

namespace {

// The crash handler may only write bytes: the report text lives in one of two fixed
// buffers, the path is made at start.
constexpr std::size_t kBufferSize = 64 * 1024;
char reportBuffers[2][kBufferSize];
std::atomic<int> publishedBuffer{-1};
std::atomic<std::size_t> publishedLength{0};
char reportPath[4096];
std::atomic<bool> handlerInstalled{false};

void writeAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        if (written <= 0) return;
        data += written;
        length -= static_cast<std::size_t>(written);
    }
}

void writeNumber(int fd, long value) {
    char digits[24];
    int n = 0;
    bool negative = value < 0;
    unsigned long v = negative ? static_cast<unsigned long>(-value) : static_cast<unsigned long>(value);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0 && n < 22);
    if (negative) digits[n++] = '-';
    char out[24];
    for (int i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
    writeAll(fd, out, static_cast<std::size_t>(n));
}

void onCrashSignal(int signal) {
    const int fd = ::open(reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        static const char header[] = "crash: signal ";
        writeAll(fd, header, sizeof header - 1);
        writeNumber(fd, signal);
        writeAll(fd, "\n", 1);
        const int index = publishedBuffer.load();
        if (index >= 0) writeAll(fd, reportBuffers[index], publishedLength.load());
        ::close(fd);
    }
    // The handler was installed with SA_RESETHAND: the default action ends the process.
    ::raise(signal);
}

const char* levelName(BreadcrumbLevel level) {
    switch (level) {
    case BreadcrumbLevel::Debug: return "debug";
    case BreadcrumbLevel::Info: return "info";
    case BreadcrumbLevel::Warning: return "warning";
    case BreadcrumbLevel::Error: return "error";
    }
    return "info";
}

QString valuesText(const QVariantMap& values) {
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(values)).toJson(QJsonDocument::Compact));
}

}  // namespace

// Sends the folder's reports, one at a time, to the data-source name's endpoint, and moves each
// one the endpoint took into "sent/". Lives on the main thread.
//
// The data-source name is an address whose user part is the project's key:
//   https://<key>@<host>[:port]/<path>
// A report is POSTed as text to the address without its user part, the key in the header
// "X-Murvo-Report-Key". Only https is used, or http on loopback.
class ReportSender final : public QObject {
public:
    ReportSender(LocalCrashReporter& reporter, const QString& dataSourceName) : reporter_(reporter) {
        const QUrl dsn(dataSourceName);
        key_ = dsn.userName().toUtf8();
        endpoint_ = dsn.adjusted(QUrl::RemoveUserInfo);
        network_.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }

    bool usable() const {
        if (!endpoint_.isValid() || endpoint_.host().isEmpty()) return false;
        if (endpoint_.scheme() == QStringLiteral("https")) return true;
        if (endpoint_.scheme() != QStringLiteral("http")) return false;
        QHostAddress address;
        return endpoint_.host() == QStringLiteral("localhost") || (address.setAddress(endpoint_.host()) && address.isLoopback());
    }

    void sendPending() {
        if (busy_ || !usable()) return;
        const QStringList pending = reporter_.pendingReports();
        if (pending.isEmpty()) return;
        const QString path = pending.first();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return;
        QNetworkRequest request(endpoint_);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/plain; charset=utf-8"));
        request.setRawHeader("X-Murvo-Report-Key", key_);
        request.setRawHeader("X-Murvo-Report-Name", QFileInfo(path).fileName().toUtf8());
        request.setTransferTimeout(30'000);
        busy_ = true;
        QNetworkReply* reply = network_.post(request, file.readAll());
        connect(reply, &QNetworkReply::finished, this, [this, reply, path] {
            reply->deleteLater();
            busy_ = false;
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300) {
                // Kept for the next start; the folder stays bounded meanwhile.
                qCWarning(logCategory("CrashReporter")) << "A report was not taken:" << status << reply->errorString();
                return;
            }
            const QString sent = QFileInfo(path).dir().filePath(QStringLiteral("sent"));
            QDir().mkpath(sent);
            QFile::remove(QDir(sent).filePath(QFileInfo(path).fileName()));
            QFile::rename(path, QDir(sent).filePath(QFileInfo(path).fileName()));
            sendPending();
        });
    }

private:
    LocalCrashReporter& reporter_;
    QByteArray key_;
    QUrl endpoint_;
    QNetworkAccessManager network_;
    bool busy_ = false;
};

// Watches the main thread only while it is awake. Its event loop tells when it goes to wait for
// events and when it wakes from that wait; a loop that waits cannot hang, so then nothing runs
// here. A wake arms a timer for the threshold, and the wait after a short wake disarms it: the
// watchdog's thread sleeps on that timer, and an idle program's watchdog never wakes. A loop that
// keeps turning keeps the timer armed instead of paying two system calls a turn; the watchdog
// then looks once a threshold, and a main thread awake for the whole threshold is one hang,
// reported once until the loop moves again.
//
// Qt's own aboutToBlock/awake signals do not mark the wake: both of its Linux dispatchers run the
// handlers of whatever woke the loop before they emit awake (seen with Qt 6.4 on xcb). With GLib's
// loop, Qt's default, a source of our own at the top priority is asked right before the wait
// (prepare) and right after it (check), before any handler runs. With Qt's own loop (QT_NO_GLIB),
// aboutToBlock marks the wait and the first event delivered after it the wake.
struct LocalCrashReporter::HangWatchdog {
    using Clock = std::chrono::steady_clock;

    struct LoopSource {
        GSource base;
        HangWatchdog* watchdog;
    };

    // Sees the first event delivered after Qt's own loop went to wait.
    class EventWatcher final : public QObject {
    public:
        explicit EventWatcher(HangWatchdog& watchdog) : watchdog_(watchdog) {}
        bool eventFilter(QObject*, QEvent*) override {
            if (watchdog_.loop.load(std::memory_order_relaxed) & kWaiting) watchdog_.woke();
            return false;
        }

    private:
        HangWatchdog& watchdog_;
    };

    static constexpr std::uint64_t kWaiting = 1;
    // The waits that disarm the timer in a run of wakes less than a threshold apart.
    static constexpr int kDisarmingWaits = 8;

    explicit HangWatchdog(std::chrono::milliseconds threshold)
        : threshold(threshold),
          timer(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)),
          stop(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

    ~HangWatchdog() {
        if (timer >= 0) ::close(timer);
        if (stop >= 0) ::close(stop);
    }

    // Main thread: the loop is about to wait for events.
    void waiting() {
        loop.store((++moves << 1) | kWaiting);
        if (disarmingWaits > 0 && armed.load()) {
            --disarmingWaits;
            armed.store(false);
            setTimer({});
        }
    }

    // Main thread: the loop woke and is about to run handlers.
    void woke() {
        const Clock::time_point now = Clock::now();
        if (now - lastWake >= threshold) disarmingWaits = kDisarmingWaits;
        lastWake = now;
        wokeAt.store(now.time_since_epoch().count());
        loop.store(++moves << 1);
        if (!armed.load()) {
            armed.store(true);
            setTimer(now + threshold);
        }
    }

    Clock::time_point lastWokeAt() const { return Clock::time_point(Clock::duration(wokeAt.load())); }

    // At `due` on the monotonic clock (steady_clock's), or never when it is zero.
    void setTimer(Clock::time_point due) const {
        itimerspec when{};
        if (due != Clock::time_point{}) {
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(due.time_since_epoch()).count();
            when.it_value.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
            when.it_value.tv_nsec = static_cast<long>(ns % 1'000'000'000);
        }
        ::timerfd_settime(timer, TFD_TIMER_ABSTIME, &when, nullptr);
    }

    static gboolean prepareSource(GSource* source, gint* timeout) {
        *timeout = -1;
        HangWatchdog* w = reinterpret_cast<LoopSource*>(source)->watchdog;
        // Another thread may iterate the main context while the main thread does not.
        if (std::this_thread::get_id() == w->mainThread) w->waiting();
        return FALSE;
    }
    static gboolean checkSource(GSource* source) {
        HangWatchdog* w = reinterpret_cast<LoopSource*>(source)->watchdog;
        if (std::this_thread::get_id() == w->mainThread) w->woke();
        return FALSE;
    }
    static gboolean dispatchSource(GSource*, GSourceFunc, gpointer) { return G_SOURCE_CONTINUE; }

    // Main thread: hooks the loop that runs it.
    void watch(QCoreApplication* app) {
        mainThread = std::this_thread::get_id();
        woke();  // a main thread that never reaches its loop hangs too
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        if (dispatcher && dispatcher->inherits("QEventDispatcherGlib")) {
            static GSourceFuncs funcs{prepareSource, checkSource, dispatchSource, nullptr, nullptr, nullptr};
            source = g_source_new(&funcs, sizeof(LoopSource));
            reinterpret_cast<LoopSource*>(source)->watchdog = this;
            g_source_set_priority(source, G_MININT);
            GMainContext* context = g_main_context_ref_thread_default();
            g_source_attach(source, context);
            g_main_context_unref(context);
            return;
        }
        if (!dispatcher) return;
        events = std::make_unique<EventWatcher>(*this);
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, events.get(), [this] { waiting(); },
                         Qt::DirectConnection);
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, events.get(), [this] { woke(); },
                         Qt::DirectConnection);
        app->installEventFilter(events.get());
    }

    void unwatch() {
        if (source) {
            g_source_destroy(source);
            g_source_unref(source);
            source = nullptr;
        }
        events.reset();  // its connections and its place among the event filters go with it
    }

    const std::chrono::milliseconds threshold;
    const int timer;  // timerfd, armed while the main thread is awake
    const int stop;   // eventfd that ends the thread
    std::thread thread;
    std::thread::id mainThread;
    // Written by the main thread: kWaiting while it waits for events, and above it a count of
    // its waits and wakes, so that one stall is told from the next.
    std::atomic<std::uint64_t> loop{0};
    std::atomic<Clock::rep> wokeAt{0};
    std::atomic<std::uint64_t> wakeups{0};
    std::atomic<bool> armed{false};  // whether the timer is set, as far as the two threads know
    std::uint64_t moves = 0;         // main thread only
    int disarmingWaits = 0;          // main thread only
    Clock::time_point lastWake;      // main thread only
    GSource* source = nullptr;
    std::unique_ptr<EventWatcher> events;
    std::unique_ptr<QObject> context;  // on the main thread: ends the watch when the program quits
};

LocalCrashReporter::LocalCrashReporter(QString reportFolder, bool processWide, std::chrono::milliseconds hangThreshold)
    : folder_(std::move(reportFolder)), processWide_(processWide), hangThreshold_(hangThreshold) {}

LocalCrashReporter::~LocalCrashReporter() {
    stopHangWatchdog();
    watchdog_.reset();
    delete sender_.data();
    if (processWide_ && isStarted()) setBreadcrumbSink({});
}

void LocalCrashReporter::startHangWatchdog() {
    QCoreApplication* app = QCoreApplication::instance();
    if (watchdog_ || !app || QThread::currentThread() != app->thread()) return;
    watchdog_ = std::make_unique<HangWatchdog>(hangThreshold_);
    HangWatchdog* w = watchdog_.get();
    if (w->timer < 0 || w->stop < 0) {
        qCWarning(logCategory("CrashReporter")) << "No hang tracking: no timer for it:" << std::strerror(errno);
        return;
    }
    w->context = std::make_unique<QObject>();
    // Quitting drains on purpose; by then nobody waits for the event loop.
    QObject::connect(app, &QCoreApplication::aboutToQuit, w->context.get(), [this] { stopHangWatchdog(); });
    w->watch(app);
    w->thread = std::thread([this, w] {
        using Clock = HangWatchdog::Clock;
        std::uint64_t reported = 0;
        const auto report = [&](std::uint64_t loop, std::chrono::milliseconds waited) {
            reported = loop;
            QByteArray text;
            {
                std::lock_guard reportLock(mutex_);
                text = QByteArray("hang: the main thread did not turn its event loop for ") +
                       QByteArray::number(qint64(waited.count())) + " ms\n" + renderLocked();
            }
            writeReport(QStringLiteral("hang"), text);
            sendPendingLater();
        };
        pollfd fds[2] = {{w->timer, POLLIN, 0}, {w->stop, POLLIN, 0}};
        for (;;) {
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            w->wakeups.fetch_add(1, std::memory_order_relaxed);
            if (fds[1].revents) return;
            std::uint64_t expirations = 0;
            if (::read(w->timer, &expirations, sizeof expirations) < 0 && errno != EAGAIN) return;
            const std::uint64_t loop = w->loop.load();
            if (!(loop & HangWatchdog::kWaiting)) {
                const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - w->lastWokeAt());
                if (waited < w->threshold) {
                    // Turning: look again a threshold after its latest wake.
                    w->setTimer(w->lastWokeAt() + w->threshold);
                    continue;
                }
                if (loop != reported) report(loop, waited);
            }
            // Waiting, or stalled and reported: the main thread's next wake arms the timer. A wake
            // that saw it still armed, just before, is armed for here.
            w->armed.store(false);
            const std::uint64_t moved = w->loop.load();
            if (moved != loop && !(moved & HangWatchdog::kWaiting)) {
                w->armed.store(true);
                w->setTimer(w->lastWokeAt() + w->threshold);
            }
        }
    });
}

// Ends the watchdog's thread; its context goes with the reporter.
void LocalCrashReporter::stopHangWatchdog() {
    if (!watchdog_) return;
    watchdog_->unwatch();
    if (watchdog_->thread.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(watchdog_->stop, &one, sizeof one);
        watchdog_->thread.join();
    }
}

std::uint64_t LocalCrashReporter::hangWatchdogWakeups() const {
    return watchdog_ ? watchdog_->wakeups.load() : 0;
}

QByteArray LocalCrashReporter::scrubbed(QByteArray text) {
    static const QRegularExpression keyed(
        QStringLiteral(R"((?i)([A-Za-z_-]*(?:token|password|passwd|secret|api_?key|authorization|refresh))(\\?["']?\s*[:=]\s*\\?["']?)(?:Bearer\s+)?[^\s"'&,;}\\]+)"));
    static const QRegularExpression bearer(QStringLiteral(R"((?i)\bBearer\s+[A-Za-z0-9._~+/=-]+)"));
    static const QRegularExpression jwt(QStringLiteral(R"(\beyJ[A-Za-z0-9_-]{4,}\.[A-Za-z0-9_-]{4,}\.[A-Za-z0-9_-]*)"));
    QString value = QString::fromUtf8(text);
    value.replace(keyed, QStringLiteral("\\1\\2<redacted>"));
    value.replace(bearer, QStringLiteral("Bearer <redacted>"));
    value.replace(jwt, QStringLiteral("<redacted>"));
    return value.toUtf8();
}

QString LocalCrashReporter::writeReport(const QString& prefix, const QByteArray& raw) {
    QByteArray text = scrubbed(raw);
    if (text.size() > kMaxReportBytes) {
        // The head names what happened, the tail holds the newest breadcrumbs.
        const qsizetype head = kMaxReportBytes / 4;
        static const QByteArray cut("\n[… cut to fit the report size …]\n");
        text = text.left(head) + cut + text.right(kMaxReportBytes - head - cut.size());
    }
    QDir().mkpath(folder_);
    QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    int number = 0;
    {
        std::lock_guard lock(mutex_);
        number = ++captureCount_;
    }
    const QString path = QDir(folder_).filePath(QStringLiteral("%1-%2-%3-%4.txt")
                                                    .arg(prefix)
                                                    .arg(QCoreApplication::applicationPid())
                                                    .arg(QDateTime::currentMSecsSinceEpoch())
                                                    .arg(number));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(text);
    file.close();
    pruneFolder(folder_);
    return path;
}

void LocalCrashReporter::pruneFolder(const QString& folder) const {
    QDir dir(folder);
    // Newest first: everything past the limit goes.
    const QFileInfoList reports = dir.entryInfoList({QStringLiteral("crash-*.txt"), QStringLiteral("capture-*.txt"),
                                                     QStringLiteral("hang-*.txt")},
                                                    QDir::Files, QDir::Time);
    for (qsizetype i = kMaxReports; i < reports.size(); ++i) QFile::remove(reports[i].absoluteFilePath());
}

QStringList LocalCrashReporter::pendingReports() const {
    QStringList paths;
    const QFileInfoList reports = QDir(folder_).entryInfoList(
        {QStringLiteral("crash-*.txt"), QStringLiteral("capture-*.txt"), QStringLiteral("hang-*.txt")}, QDir::Files,
        QDir::Time | QDir::Reversed);
    for (const QFileInfo& info : reports) paths << info.absoluteFilePath();
    return paths;
}

void LocalCrashReporter::sendPendingLater() {
    QPointer<QObject> sender;
    {
        std::lock_guard lock(mutex_);
        sender = sender_;
    }
    if (sender) {
        QMetaObject::invokeMethod(sender, [sender] {
            if (sender) static_cast<ReportSender*>(sender.data())->sendPending();
        }, Qt::QueuedConnection);
    }
}

QString LocalCrashReporter::standardReportFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/ai.murvo.app/crash-reports");
}

void LocalCrashReporter::start(const std::function<void(CrashReporterOptions&)>& configure) {
    std::unique_lock lock(mutex_);
    if (started_) return;
    if (configure) configure(options_);
    started_ = true;
    QDir().mkpath(folder_);
    if (processWide_ && !handlerInstalled.exchange(true)) {
        const QByteArray path = QDir(folder_)
                                    .filePath(QStringLiteral("crash-%1-%2.txt")
                                                  .arg(QCoreApplication::applicationPid())
                                                  .arg(QDateTime::currentDateTimeUtc().toString("yyyyMMdd'T'HHmmss")))
                                    .toLocal8Bit();
        std::strncpy(reportPath, path.constData(), sizeof reportPath - 1);
        struct sigaction action {};
        action.sa_handler = onCrashSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(signal, &action, nullptr);
    }
    publishLocked();
    if (processWide_) {
        setBreadcrumbSink([this](const Breadcrumb& crumb) {
            QString message = crumb.message;
            if (!crumb.data.isEmpty()) message += QLatin1Char(' ') + valuesText(crumb.data);
            addBreadcrumb(BreadcrumbLevel::Info, crumb.category, message);
        });
    }
    lock.unlock();
    // Reports of earlier runs (a crash's among them) are kept bounded and sent now.
    pruneFolder(folder_);
    pruneFolder(QDir(folder_).filePath(QStringLiteral("sent")));
    QCoreApplication* app = QCoreApplication::instance();
    if (!options_.dataSourceName.isEmpty() && app && QThread::currentThread() == app->thread()) {
        auto* sender = new ReportSender(*this, options_.dataSourceName);
        sender->setParent(app);  // goes with the application, whatever outlives it
        if (!sender->usable()) qCWarning(logCategory("CrashReporter")) << "Report address refused: reports stay local";
        {
            std::lock_guard senderLock(mutex_);
            sender_ = sender;
        }
        sendPendingLater();
    }
    if (options_.appHangTracking) startHangWatchdog();
}

bool LocalCrashReporter::isStarted() const {
    std::lock_guard lock(mutex_);
    return started_;
}

CrashReporterOptions LocalCrashReporter::options() const {
    std::lock_guard lock(mutex_);
    return options_;
}

void LocalCrashReporter::addBreadcrumb(BreadcrumbLevel level, const QString& category, const QString& message) {
    std::lock_guard lock(mutex_);
    breadcrumbs_.push_back({QDateTime::currentDateTimeUtc(), level, category, message});
    while (breadcrumbs_.size() > kMaxBreadcrumbs) breadcrumbs_.pop_front();
    publishLocked();
}

void LocalCrashReporter::setUser(const std::optional<CrashReportUser>& user) {
    std::lock_guard lock(mutex_);
    user_ = user;
    publishLocked();
}

void LocalCrashReporter::setContext(const QString& name, const QVariantMap& values) {
    std::lock_guard lock(mutex_);
    contexts_.insert(name, values);
    publishLocked();
}

void LocalCrashReporter::setTag(const QString& key, const QString& value) {
    std::lock_guard lock(mutex_);
    tags_.insert(key, value);
    publishLocked();
}

void LocalCrashReporter::captureMessage(const QString& message, const std::function<void(CrashScope&)>& configure) {
    writeCapture("message", message, configure);
}

void LocalCrashReporter::captureError(const QString& error, const std::function<void(CrashScope&)>& configure) {
    writeCapture("error", error, configure);
}

void LocalCrashReporter::writeCapture(const char* kind, const QString& text,
                                      const std::function<void(CrashScope&)>& configure) {
    CrashScope scope;
    if (configure) configure(scope);
    QByteArray report = QByteArray(kind) + ": " + text.toUtf8() + "\n";
    for (auto it = scope.tags.cbegin(); it != scope.tags.cend(); ++it) {
        report += "scope tag " + it.key().toUtf8() + ": " + it.value().toUtf8() + "\n";
    }
    for (auto it = scope.contexts.cbegin(); it != scope.contexts.cend(); ++it) {
        report += "scope context " + it.key().toUtf8() + ": " + valuesText(it.value()).toUtf8() + "\n";
    }
    {
        std::lock_guard lock(mutex_);
        report += renderLocked();
    }
    const QString path = writeReport(QStringLiteral("capture"), report);
    if (path.isEmpty()) return;
    {
        std::lock_guard lock(mutex_);
        captured_ << path;
    }
    sendPendingLater();
}

std::vector<CrashBreadcrumb> LocalCrashReporter::breadcrumbs() const {
    std::lock_guard lock(mutex_);
    return {breadcrumbs_.begin(), breadcrumbs_.end()};
}

std::optional<CrashReportUser> LocalCrashReporter::user() const {
    std::lock_guard lock(mutex_);
    return user_;
}

QVariantMap LocalCrashReporter::context(const QString& name) const {
    std::lock_guard lock(mutex_);
    return contexts_.value(name);
}

QMap<QString, QString> LocalCrashReporter::tags() const {
    std::lock_guard lock(mutex_);
    return tags_;
}

QByteArray LocalCrashReporter::reportText() const {
    std::lock_guard lock(mutex_);
    return renderLocked();
}

QStringList LocalCrashReporter::capturedReports() const {
    std::lock_guard lock(mutex_);
    return captured_;
}

QByteArray LocalCrashReporter::renderLocked() const {
    QByteArray text;
    text += "release: " + options_.releaseName.value_or(QString()).toUtf8() + "\n";
    if (user_) text += "user: " + user_->email.toUtf8() + " (" + user_->name.toUtf8() + ")\n";
    for (auto it = tags_.cbegin(); it != tags_.cend(); ++it) {
        text += "tag " + it.key().toUtf8() + ": " + it.value().toUtf8() + "\n";
    }
    for (auto it = contexts_.cbegin(); it != contexts_.cend(); ++it) {
        text += "context " + it.key().toUtf8() + ": " + valuesText(it.value()).toUtf8() + "\n";
    }
    for (const CrashBreadcrumb& crumb : breadcrumbs_) {
        text += "breadcrumb " + crumb.time.toString(Qt::ISODateWithMs).toUtf8() + " " + levelName(crumb.level) +
                " [" + crumb.category.toUtf8() + "] " + crumb.message.toUtf8() + "\n";
    }
    return text;
}

void LocalCrashReporter::publishLocked() {
    if (!processWide_ || !started_) return;
    // Write into the buffer the handler is not reading, then switch it over.
    const QByteArray text = scrubbed(renderLocked());
    const int next = publishedBuffer.load() == 0 ? 1 : 0;
    // Keep the newest part when the text outgrows the buffer: breadcrumbs come last.
    const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(text.size()), kBufferSize);
    std::memcpy(reportBuffers[next], text.constData() + (text.size() - static_cast<qsizetype>(length)), length);
    publishedLength.store(0);
    publishedBuffer.store(next);
    publishedLength.store(length);
}

}  // namespace murvo
