#pragma once

#include "input/SecureInputCulpritKind.h"
#include "platform/Clock.h"
#include "platform/DesktopNotifier.h"
#include "platform/SecureInputSource.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace murvo {

class UserDefaults;
class NotificationCenter;


using ProcessID = std::int32_t;

// Holder history of one hold: which holders were seen and how long the current one has held
// it while another application was in front.
struct SecureInputAttribution {
    std::set<std::optional<ProcessID>> seen;
    std::optional<ProcessID> runPID;
    int runDivergentTicks = 0;
    void update(std::optional<ProcessID> holderPID, std::optional<ProcessID> frontPID);
};

// Which notifications a hold has had.
struct SecureInputNotifyGate {
    std::optional<SecureInputCulpritKind> notifiedKind;
    bool notifiedProlonged = false;
    enum class Outcome { none, first, prolonged };
    Outcome evaluate(SecureInputCulpritKind kind, bool prolonged);
};

// Watches secure keyboard input every 5 seconds, names who holds it and, once a hold has
// lasted 10 seconds and the dictation hotkey is one it silences, warns the user (status icon,
// menu, banner, floating alert, a notification per holder kind). Main thread only.
class SecureInputMonitor : public QObject {
    Q_OBJECT
public:
    // What the monitor drives elsewhere; each may be empty.
    struct Hooks {
        std::function<void()> refreshIcon;
        std::function<void(const QString& name, SecureInputCulpritKind kind, bool prolonged)> showAlert;
        std::function<void()> dismissAlert;
        // Clears the alert's "closed by the user during this hold" flag.
        std::function<void()> resetAlertDismissal;
    };

    SecureInputMonitor(SecureInputSource& source, DesktopNotifier& notifier, std::optional<QString> logFilePath,
                       UserDefaults& defaults, NotificationCenter& center, Clock& clock = defaultClock(),
                       QObject* parent = nullptr);
    ~SecureInputMonitor() override;

    // The program's instance on the desktop's source and notifier.
    static SecureInputMonitor& shared();
    // "<data home>/<bundle id>/secure-input.log", beside the store; none without a data home.
    static std::optional<QString> defaultLogFilePath();

    static const QStringList& candidateBundleIDs();

    // Starts polling (first poll 5 s from now) when the source can report secure input at all;
    // a second call does nothing.
    void start();

    // Observable state; changed() follows every change.
    const std::optional<QString>& blockingAppName() const { return blockingAppName_; }
    std::optional<ProcessID> blockingAppPID() const { return blockingAppPID_; }
    // Whether the desktop's source can report secure input at all.
    bool canReport() const { return source_.reportsSecureInput(); }
    SecureInputCulpritKind culpritKind() const { return culpritKind_; }
    const std::optional<QString>& unknownCandidateName() const { return unknownCandidateName_; }
    bool isProlonged() const { return isProlonged_; }

    // Whether the dictation pipeline is recording or processing right now (the hotkey
    // evidently works then). Set by the shell.
    std::function<bool()> orchestratorStateProvider;
    Hooks hooks;

    static SecureInputCulpritKind classifyCulprit(std::optional<ProcessID> pid, const std::optional<QString>& bundleID,
                                                  std::optional<bool> alive,
                                                  const std::set<std::optional<ProcessID>>& seen, int runDivergentTicks);
    // The notification text for a kind.
    static QString noticeTitle();
    static QString noticeBody(const QString& name, SecureInputCulpritKind kind, bool prolonged);

    // One poll; public for tests and the timer.
    void pollSecureInput();

    // Appends one line to the log file, cutting an oversized file to its last whole lines first.
    static void appendSecureInputLog(const QString& path, const QDateTime& now, const QString& message);

signals:
    void changed();

private:
    struct SeenApp {
        ProcessID pid;
        QString name;
        QString bundleID;
    };
    struct LastSeen {
        std::optional<ProcessID> pid;
        std::optional<QString> name;
        SecureInputCulpritKind kind = SecureInputCulpritKind::unknown;
        std::optional<bool> alive;
    };

    void clearBlockedState();
    void postBlockedNotification(const QString& name, SecureInputCulpritKind kind, bool prolonged);
    void appendLog(const QString& message);
    std::optional<QString> unknownCandidate() const;
    QString describeLastSeen() const;
    bool hotkeyWorksUnderSecureInput() const;

    SecureInputSource& source_;
    DesktopNotifier& notifier_;
    std::optional<QString> logFilePath_;
    UserDefaults& defaults_;
    NotificationCenter& center_;
    Clock& clock_;

    std::optional<QString> blockingAppName_;
    std::optional<ProcessID> blockingAppPID_;
    SecureInputCulpritKind culpritKind_ = SecureInputCulpritKind::unknown;
    std::optional<QString> unknownCandidateName_;
    bool isProlonged_ = false;

    std::unique_ptr<Timer> timer_;
    std::optional<MonoTime> blockedSince_;
    SecureInputNotifyGate notifyGate_;
    bool suppressedThisEpisode_ = false;
    SecureInputAttribution attribution_;
    std::vector<SeenApp> seenApps_;
    std::optional<LastSeen> lastSeen_;
};

}  // namespace murvo
