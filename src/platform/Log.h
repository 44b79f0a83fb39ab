#pragma once

#include <QDebug>
#include <QLoggingCategory>
#include <QString>

#include <functional>
#include <mutex>
#include <vector>

namespace murvo {

// The subsystem that every log line belongs to.
inline constexpr char kLogSubsystem[] = "ai.murvo.app";

// One category per component, named as the component ("Orchestrator", "MicPreview", ...).
// Created on first use and kept until exit; cache the reference in hot paths.
const QLoggingCategory& logCategory(const char* name);

// Defines `const QLoggingCategory& function()` answering one component's category, looked
// up once: MURVO_LOG_CATEGORY(lc, "Orchestrator") then qCInfo(lc()) << ...
#define MURVO_LOG_CATEGORY(function, name)                                          \
    const QLoggingCategory& function() {                                           \
        static const QLoggingCategory& category = ::murvo::logCategory(name);      \
        return category;                                                           \
    }

// Installs the program's line format on stderr: time, level, [category] message.
void installLogFormat();

// Private values (e-mail addresses, dictated text, window titles) print as "<private>"
// unless private logging was switched on for local debugging (MURVO_LOG_PRIVATE=1).
bool privateLoggingEnabled();
void setPrivateLoggingEnabled(bool enabled);

template <typename T>
struct PrivateValue {
    const T& value;
};

template <typename T>
PrivateValue<T> redacted(const T& value) {
    return PrivateValue<T>{value};
}

template <typename T>
QDebug operator<<(QDebug debug, const PrivateValue<T>& p) {
    if (!privateLoggingEnabled()) {
        QDebugStateSaver saver(debug);
        debug.noquote() << "<private>";
        return debug;
    }
    return debug << p.value;
}

// A secret (access token, refresh token, provider key). It prints as "<redacted>" in every
// mode, so passing one to a log line by mistake leaks nothing.
class Secret {
public:
    Secret() = default;
    explicit Secret(QString value) : value_(std::move(value)) {}
    const QString& reveal() const { return value_; }
    bool isEmpty() const { return value_.isEmpty(); }
    friend bool operator==(const Secret&, const Secret&) = default;

private:
    QString value_;
};

inline QDebug operator<<(QDebug debug, const Secret&) {
    QDebugStateSaver saver(debug);
    debug.noquote() << "<redacted>";
    return debug;
}

// One captured log line.
struct LogLine {
    QtMsgType type;
    QString category;
    QString message;
};

// Collects every log line while alive (for tests that check what was logged); lines are
// still printed. Captures nest: the innermost one sees each line first, all of them see it.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    // True when some line of `category` (any, if empty) contains `text`.
    bool contains(const QString& text, const QString& category = {}) const;
    void clear();

private:
    friend void deliverToCaptures(QtMsgType, const QString&, const QString&);
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

}  // namespace murvo
