/*
 * Routes Qt's log messages through one handler, which first copies each message to the live
 * LogCapture objects and then writes it as a formatted line to stderr. Categories come from a
 * registry that creates them on first request. Two separate mutexes guard the registry and the
 * capture list, and each capture has its own for its lines. The handler takes effect only after
 * installLogFormat, which constructing a LogCapture also calls.
 */
#include "platform/Log.h"

#include <QByteArray>
#include <QDateTime>

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace murvo {

void deliverToCaptures(QtMsgType type, const QString& category, const QString& message);

namespace {

std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}

// -1 means the environment has not been consulted yet; afterwards it holds 0 or 1.
std::atomic<int> privateLogging{-1};

std::mutex& captureMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<LogCapture*>& captures() {
    static std::vector<LogCapture*> list;
    return list;
}

char levelLetter(QtMsgType type) {
    switch (type) {
    case QtDebugMsg: return 'D';
    case QtInfoMsg: return 'I';
    case QtWarningMsg: return 'W';
    case QtCriticalMsg: return 'E';
    case QtFatalMsg: return 'F';
    }
    return '?';
}

// Category and message go into one arg call, so a "%4" inside the category text is not taken for a
// placeholder. A fatal message aborts only after it has been captured and written.
void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QString category = QString::fromUtf8(context.category ? context.category : "default");
    deliverToCaptures(type, category, message);
    const QByteArray line = QStringLiteral("%1 %2 [%3] %4\n")
                                .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs))
                                .arg(QLatin1Char(levelLetter(type)))
                                .arg(category, message)
                                .toUtf8();
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    if (type == QtFatalMsg) std::abort();
}

}  // namespace

// Locks the list first, then each capture. Nothing in here may log: the handler would come back
// for the list mutex this thread already holds.
void deliverToCaptures(QtMsgType type, const QString& category, const QString& message) {
    std::lock_guard lock(captureMutex());
    for (LogCapture* capture : captures()) {
        std::lock_guard inner(capture->mutex_);
        capture->lines_.push_back(LogLine{type, category, message});
    }
}

// The returned reference stays valid as the map grows, because each category is a heap object and
// no entry is erased.
const QLoggingCategory& logCategory(const char* name) {
    // QLoggingCategory keeps the pointer to its name, so the names live in the map too.
    static std::map<std::string, std::pair<std::unique_ptr<std::string>, std::unique_ptr<QLoggingCategory>>> registry;
    std::lock_guard lock(registryMutex());
    auto it = registry.find(name);
    if (it == registry.end()) {
        auto stored = std::make_unique<std::string>(name);
        auto category = std::make_unique<QLoggingCategory>(stored->c_str(), QtDebugMsg);
        it = registry.emplace(name, std::make_pair(std::move(stored), std::move(category))).first;
    }
    return *it->second.second;
}

void installLogFormat() {
    qInstallMessageHandler(handleMessage);
}

bool privateLoggingEnabled() {
    int value = privateLogging.load();
    if (value < 0) {
        // Only the integer 1 switches it on: unset, "yes" or "2" all give 0.
        value = qEnvironmentVariableIntValue("MURVO_LOG_PRIVATE") == 1 ? 1 : 0;
        privateLogging.store(value);
    }
    return value == 1;
}

void setPrivateLoggingEnabled(bool enabled) { privateLogging.store(enabled ? 1 : 0); }

LogCapture::LogCapture() {
    installLogFormat();
    std::lock_guard lock(captureMutex());
    captures().push_back(this);
}

// Waits for a delivery in progress, so no thread can still be appending to this object once it has
// left the list.
LogCapture::~LogCapture() {
    std::lock_guard lock(captureMutex());
    std::erase(captures(), this);
}

std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::contains(const QString& text, const QString& category) const {
    std::lock_guard lock(mutex_);
    for (const LogLine& line : lines_) {
        if ((category.isEmpty() || line.category == category) && line.message.contains(text)) return true;
    }
    return false;
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace murvo
