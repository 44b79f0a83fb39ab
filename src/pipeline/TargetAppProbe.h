#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace murvo {

// The application a dictation is aimed at. An empty bundle identifier means none is known.
struct TargetApp {
    QString bundleID;
    QString displayName;
    qint64 processId = 0;
    std::optional<QString> browserURL;

    friend bool operator==(const TargetApp&, const TargetApp&) = default;
};

// The frontmost running application as the desktop reports it.
struct FrontApplication {
    qint64 processId = 0;
    QString bundleID;
};

// An accessibility element, compared by identity; empty when unknown.
struct AccessibleRef {
    QString id;
    bool isValid() const { return !id.isEmpty(); }
    friend bool operator==(const AccessibleRef&, const AccessibleRef&) = default;
};

// Where the focus was when a dictation started.
struct FocusSnapshot {
    std::optional<AccessibleRef> window;
    std::optional<AccessibleRef> element;
    std::optional<QString> elementRole;
    std::optional<AccessibleRef> webArea;

    friend bool operator==(const FocusSnapshot&, const FocusSnapshot&) = default;
};

// The text selected in the target: none, the text as read (untrimmed), or too long, with its
// length in Unicode scalar values (over 1000).
struct TargetSelection {
    enum class Kind { none, text, tooLong };
    Kind kind = Kind::none;
    QString text;
    qsizetype length = 0;

    static TargetSelection none() { return {}; }
    static TargetSelection ofText(QString text) { return {Kind::text, std::move(text), 0}; }
    static TargetSelection tooLong(qsizetype length) { return {Kind::tooLong, {}, length}; }

    bool isNone() const { return kind == Kind::none; }
    // The text, or "tooLong(<count>)".
    QString describe() const {
        switch (kind) {
        case Kind::text:
            return text;
        case Kind::tooLong:
            return QStringLiteral("tooLong(%1)").arg(length);
        case Kind::none:
            break;
        }
        return QStringLiteral("none");
    }

    friend bool operator==(const TargetSelection&, const TargetSelection&) = default;
};

// The front application, its focus and selection, its browser address and window text. The
// asynchronous reads run their blocking work off the main thread and resume on it; each
// answers nothing (or none) when it cannot read.
class TargetAppProbe {
public:
    virtual ~TargetAppProbe() = default;

    // The front application (never this program); synchronous, no browser address.
    virtual std::optional<TargetApp> currentActiveApp() = 0;
    // The desktop's frontmost application, which may be this program.
    virtual std::optional<FrontApplication> frontmostApplication() = 0;
    virtual qint64 ownProcessId() const = 0;

    virtual QCoro::Task<FocusSnapshot> captureFocus(qint64 processId, bool includeWebArea) = 0;
    virtual QCoro::Task<TargetSelection> readSelection(qint64 processId) = 0;
    virtual QCoro::Task<std::optional<QString>> browserURL(QString bundleID) = 0;
    // Text recognised in the application's front window.
    virtual QCoro::Task<std::optional<QString>> captureScreenText(TargetApp app) = 0;
    // Counts a screen-context use for the application (shown in settings).
    virtual void recordScreenTextUsage(const QString& bundleID, const QString& displayName) = 0;
};

}  // namespace murvo
