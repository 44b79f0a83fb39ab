#include "platform/linux/LocalCrashReporter.h"

#include "platform/Breadcrumbs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <atomic>
#include <cstring>
#include <csignal>
#include <fcntl.h>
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

LocalCrashReporter::LocalCrashReporter(QString reportFolder, bool processWide)
    : folder_(std::move(reportFolder)), processWide_(processWide) {}

LocalCrashReporter::~LocalCrashReporter() {
    if (processWide_ && isStarted()) setBreadcrumbSink({});
}

QString LocalCrashReporter::standardReportFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/ai.murvo.app/crash-reports");
}

void LocalCrashReporter::start(const std::function<void(CrashReporterOptions&)>& configure) {
    std::lock_guard lock(mutex_);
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
    std::lock_guard lock(mutex_);
    QByteArray report = QByteArray(kind) + ": " + text.toUtf8() + "\n";
    for (auto it = scope.tags.cbegin(); it != scope.tags.cend(); ++it) {
        report += "scope tag " + it.key().toUtf8() + ": " + it.value().toUtf8() + "\n";
    }
    for (auto it = scope.contexts.cbegin(); it != scope.contexts.cend(); ++it) {
        report += "scope context " + it.key().toUtf8() + ": " + valuesText(it.value()).toUtf8() + "\n";
    }
    report += renderLocked();
    QDir().mkpath(folder_);
    const QString path = QDir(folder_).filePath(QStringLiteral("capture-%1-%2-%3.txt")
                                                    .arg(QCoreApplication::applicationPid())
                                                    .arg(QDateTime::currentMSecsSinceEpoch())
                                                    .arg(++captureCount_));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(report);
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        captured_ << path;
    }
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
    const QByteArray text = renderLocked();
    const int next = publishedBuffer.load() == 0 ? 1 : 0;
    // Keep the newest part when the text outgrows the buffer: breadcrumbs come last.
    const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(text.size()), kBufferSize);
    std::memcpy(reportBuffers[next], text.constData() + (text.size() - static_cast<qsizetype>(length)), length);
    publishedLength.store(0);
    publishedBuffer.store(next);
    publishedLength.store(length);
}

}  // namespace murvo
