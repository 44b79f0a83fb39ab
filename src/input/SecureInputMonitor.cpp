/*
 * Polls whether secure keyboard input is held, works out who holds it, and tells the user once the
 * hold has lasted 10 seconds and the hotkey is affected. Each poll that finds it held feeds the
 * holder and the front process into the attribution and classifies the culprit from that; only
 * past the threshold does it publish the blocked state, call the hooks and ask the notify gate
 * whether to post. An episode ends at the first poll that finds secure input off, which resets the
 * attribution, the gate and the other per-episode fields. Holder changes and the release of longer
 * holds also go to a size-limited log.
 */
#include "input/SecureInputMonitor.h"

#include "data/SettingsKeys.h"
#include "data/UiLocalization.h"
#include "input/KeyShortcut.h"
#include "platform/Breadcrumbs.h"
#include "platform/BundleInfo.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "SecureInputMonitor")

using namespace std::chrono_literals;
constexpr Duration kPollInterval = 5s;
constexpr Duration kWarnAfter = 10s;
constexpr Duration kProlongedAfter = 60s;
// Both are in bytes: past 262,144 the log is cut to its last 131,072, so trimming does not recur
// on each append.
constexpr qint64 kLogLimit = 262144;
constexpr qint64 kLogKeep = 131072;

QString localized(const char* text) { return UiLocalization::shared().text(text); }

QString pidText(std::optional<ProcessID> pid) { return pid ? QString::number(*pid) : QStringLiteral("?"); }

QString aliveText(std::optional<bool> alive) {
    if (!alive) return QStringLiteral("n/a");
    return *alive ? QStringLiteral("true") : QStringLiteral("false");
}

// Returns whether the value changed, so callers can gather several writes into a single changed
// signal.
template <typename T>
bool assign(T& field, const T& value) {
    if (field == value) return false;
    field = value;
    return true;
}

}  // namespace

// A run is a stretch of polls with the same holder. A new or missing holder zeroes the divergent
// count, while the seen set keeps every holder of the episode, with a missing one as an entry of
// its own. Going from holder 40 to 41 restarts the count, and that same poll already scores 1 if
// another process is in front.
void SecureInputAttribution::update(std::optional<ProcessID> holderPID, std::optional<ProcessID> frontPID) {
    seen.insert(holderPID);
    if (!runPID) {
        if (!holderPID) return;
        runPID = holderPID;
        runDivergentTicks = 0;
    } else if (!holderPID) {
        runPID.reset();
        runDivergentTicks = 0;
        return;
    } else if (*holderPID != *runPID) {
        runPID = holderPID;
        runDivergentTicks = 0;
    }
    // Polls with an unknown front process, or with the holder itself in front, neither add nor
    // reset, so the counted polls need not be consecutive.
    if (frontPID && frontPID != holderPID) ++runDivergentTicks;
}

// A change of kind counts as a first notice again, even back to an earlier kind, since only the
// latest is remembered. Recording prolonged with it keeps a notice that already said so from being
// repeated: false, true, true gives first, prolonged, none, while true from the start gives first,
// then none.
SecureInputNotifyGate::Outcome SecureInputNotifyGate::evaluate(SecureInputCulpritKind kind, bool prolonged) {
    if (!notifiedKind || *notifiedKind != kind) {
        notifiedKind = kind;
        notifiedProlonged = prolonged;
        return Outcome::first;
    }
    if (prolonged && !notifiedProlonged) {
        notifiedProlonged = true;
        return Outcome::prolonged;
    }
    return Outcome::none;
}

SecureInputMonitor::SecureInputMonitor(SecureInputSource& source, DesktopNotifier& notifier,
                                       std::optional<QString> logFilePath, UserDefaults& defaults,
                                       NotificationCenter& center, Clock& clock, QObject* parent)
    : QObject(parent), source_(source), notifier_(notifier), logFilePath_(std::move(logFilePath)),
      defaults_(defaults), center_(center), clock_(clock) {}

SecureInputMonitor::~SecureInputMonitor() = default;

SecureInputMonitor& SecureInputMonitor::shared() {
    // Lives until exit with the desktop's source and notifier.
    static SecureInputSource* source = createDesktopSecureInputSource().release();
    static DesktopNotifier* notifier = createDesktopNotifier().release();
    static auto* instance = new SecureInputMonitor(*source, *notifier, defaultLogFilePath(), UserDefaults::standard(),
                                                   NotificationCenter::defaultCenter());
    return *instance;
}

std::optional<QString> SecureInputMonitor::defaultLogFilePath() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // No data folder means no log file; appendLog then drops its messages.
    if (base.isEmpty()) return std::nullopt;
    return base + QLatin1Char('/') + bundleIdentifier() + QStringLiteral("/secure-input.log");
}

const QStringList& SecureInputMonitor::candidateBundleIDs() {
    static const QStringList ids = {
        "com.google.Chrome",   "com.google.Chrome.beta", "com.apple.Safari",
        "company.thebrowser.Browser", "com.microsoft.edgemac", "org.mozilla.firefox",
        "com.brave.Browser",   "com.1password.1password", "com.agilebits.onepassword7",
    };
    return ids;
}

void SecureInputMonitor::start() {
    // A desktop that cannot tell secure input has nothing to poll: a timer would only wake the
    // program every few seconds for ever.
    if (timer_ || !source_.reportsSecureInput()) return;
    timer_ = clock_.createTimer();
    timer_->setCallback([this] { pollSecureInput(); });
    timer_->startRepeating(kPollInterval);
}

SecureInputCulpritKind SecureInputMonitor::classifyCulprit(std::optional<ProcessID> pid,
                                                           const std::optional<QString>& bundleID,
                                                           std::optional<bool> alive,
                                                           const std::set<std::optional<ProcessID>>& seen,
                                                           int runDivergentTicks) {
    // Comes first, so a dead holder is a stale lock whatever its bundle; an unknown alive state is
    // taken as alive.
    if (pid && !alive.value_or(true)) return SecureInputCulpritKind::staleLock;
    if (bundleID == QStringLiteral("com.apple.loginwindow")) return SecureInputCulpritKind::loginWindow;
    if (!pid) return SecureInputCulpritKind::unknown;
    // Several holders in one episode make the name doubtful until the current one has been held
    // for three polls with another process in front. With 40 and 41 seen, two such polls give
    // unknown and the third knownApp; a missing id counts as a holder here too.
    if (seen.size() >= 2 && runDivergentTicks < 3) return SecureInputCulpritKind::unknown;
    return SecureInputCulpritKind::knownApp;
}

QString SecureInputMonitor::noticeTitle() { return localized("快捷鍵暫時失效"); }

QString SecureInputMonitor::noticeBody(const QString& name, SecureInputCulpritKind kind, bool prolonged) {
    switch (kind) {
    case SecureInputCulpritKind::knownApp: {
        QString body = localized("「%1」正在使用安全鍵盤輸入，關閉它的密碼視窗即可恢復。點擊前往處理。").arg(name);
        if (prolonged) body += QLatin1Char(' ') + localized("請把游標點離密碼欄，或重啟該 App。");
        return body;
    }
    case SecureInputCulpritKind::loginWindow:
        return localized("登入視窗佔著安全鍵盤輸入，快捷鍵暫時失效。鎖定螢幕再解鎖即可恢復；還是不行就登出再登入。");
    case SecureInputCulpritKind::staleLock:
        return localized("佔用者已結束，系統殘留鎖，請鎖定螢幕再解鎖；還在就登出再登入。");
    case SecureInputCulpritKind::unknown: break;
    }
    return localized("有 App 正在背景使用安全鍵盤輸入（系統無法正確指名）。依序試試：① 關掉 Chrome 等瀏覽器裡有密碼欄的分頁，或密碼管理器的填入框 ② 結束瀏覽器再重新打開 ③ 鎖定螢幕後重新解鎖。");
}

bool SecureInputMonitor::hotkeyWorksUnderSecureInput() const {
    const KeyShortcut hotkey =
        KeyShortcut::load(QString::fromLatin1(keys::globalHotkeyShortcut), KeyShortcut::recordingDefault(), defaults_, center_);
    // Modifier-only hotkeys still arrive as flag changes.
    if (hotkey.keyCode == keycodes::fn && (hotkey.modifiers & modifiers::mask).empty()) return true;
    return KeyShortcut::isModifierKeyCode(hotkey.keyCode);
}

void SecureInputMonitor::pollSecureInput() {
    const MonoTime now = clock_.monotonicNow();
    if (!source_.secureInputEnabled()) {
        // Set only while the blocked state is published, so a short hold ends without touching the
        // hooks.
        if (blockingAppName_) {
            qCInfo(lc()) << "Secure Input released — hotkeys restored";
            clearBlockedState();
        }
        // Must run before the resets below, which clear the last holder and the start time it
        // reads. A hold of 5 s leaves no release line.
        if (blockedSince_ && now - *blockedSince_ >= kWarnAfter) {
            const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - *blockedSince_).count();
            appendLog(QStringLiteral("released %1 duration=%2s").arg(describeLastSeen()).arg(seconds));
        }
        lastSeen_.reset();
        blockedSince_.reset();
        notifyGate_ = {};
        suppressedThisEpisode_ = false;
        attribution_ = {};
        seenApps_.clear();
        return;
    }
    // Keeps the first poll's time for the whole episode, even when the holder changes, so both
    // thresholds measure the total hold.
    if (!blockedSince_) blockedSince_ = now;

    const SecureInputHolder holder = source_.holder();
    const std::optional<ProcessID> front = source_.frontProcessID();
    if (lastSeen_ && lastSeen_->pid != holder.pid) {
        appendLog(QStringLiteral("pid %1 -> %2 alive=%3 front=%4")
                      .arg(pidText(lastSeen_->pid), pidText(holder.pid), aliveText(holder.alive), pidText(front)));
    }
    attribution_.update(holder.pid, front);
    // Kept once per process, as candidates for naming a later unknown culprit; an unknown alive
    // state is not enough to be listed.
    if (holder.pid && holder.name && holder.bundleID && holder.alive == true &&
        std::none_of(seenApps_.begin(), seenApps_.end(), [&](const SeenApp& app) { return app.pid == *holder.pid; })) {
        seenApps_.push_back({*holder.pid, *holder.name, *holder.bundleID});
    }
    const SecureInputCulpritKind kind =
        classifyCulprit(holder.pid, holder.bundleID, holder.alive, attribution_.seen, attribution_.runDivergentTicks);
    lastSeen_ = LastSeen{holder.pid, holder.name, kind, holder.alive};

    if (now - *blockedSince_ < kWarnAfter) return;
    if (hotkeyWorksUnderSecureInput()) {
        clearBlockedState();
        return;
    }
    if (orchestratorStateProvider && orchestratorStateProvider()) {
        // Once suppressed with nothing published there is nothing left to retract, so later polls
        // skip the log line and the hooks.
        if (!blockingAppName_ && suppressedThisEpisode_) return;
        qCInfo(lc()) << "Recording active while Secure Input held — hotkey evidently works, retracting alert";
        suppressedThisEpisode_ = true;
        clearBlockedState();
        return;
    }
    // Stays in force after recording stops, until secure input is released.
    if (suppressedThisEpisode_) return;

    QString name;
    std::optional<ProcessID> pid;
    switch (kind) {
    case SecureInputCulpritKind::knownApp:
        name = holder.name.value_or(localized("另一個 App"));
        pid = holder.pid;
        break;
    case SecureInputCulpritKind::loginWindow: name = localized("登入視窗"); break;
    case SecureInputCulpritKind::staleLock: name = localized("系統殘留鎖"); break;
    case SecureInputCulpritKind::unknown: name = localized("另一個 App"); break;
    }
    bool changedAny = assign(blockingAppPID_, pid);
    // The |= operator evaluates its right side every time; a short-circuiting || would skip the
    // writes after the first change.
    changedAny |= assign(culpritKind_, kind);
    // Drops apps that have exited before the candidate is chosen, so a process already gone is not
    // suggested.
    std::erase_if(seenApps_, [this](const SeenApp& app) { return !source_.processExists(app.pid); });
    changedAny |= assign(unknownCandidateName_,
                         kind == SecureInputCulpritKind::unknown ? unknownCandidate() : std::optional<QString>());
    const bool prolonged = kind == SecureInputCulpritKind::knownApp && now - *blockedSince_ >= kProlongedAfter;
    changedAny |= assign(isProlonged_, prolonged);
    changedAny |= assign(blockingAppName_, std::optional<QString>(name));
    if (changedAny) emit changed();

    // The hooks run on each poll that gets this far, changed or not; only the notification, its
    // log line and the breadcrumb go through the gate below.
    if (hooks.refreshIcon) hooks.refreshIcon();
    if (hooks.showAlert) hooks.showAlert(name, kind, prolonged);

    switch (notifyGate_.evaluate(kind, prolonged)) {
    case SecureInputNotifyGate::Outcome::first: {
        QString tag;
        switch (kind) {
        case SecureInputCulpritKind::knownApp: tag = holder.name.value_or(QStringLiteral("unknown")); break;
        case SecureInputCulpritKind::loginWindow: tag = QStringLiteral("loginwindow"); break;
        case SecureInputCulpritKind::staleLock: tag = QStringLiteral("stale-lock"); break;
        case SecureInputCulpritKind::unknown: tag = QStringLiteral("unknown"); break;
        }
        qCInfo(lc()).noquote() << QStringLiteral("Secure Input held > %1s by %2 (pid %3) — hotkeys blocked")
                                      .arg(10).arg(tag, pidText(holder.pid));
        leaveBreadcrumb(QStringLiteral("hotkey"), QStringLiteral("Secure Input blocked by ") + tag);
        postBlockedNotification(name, kind, prolonged);
        break;
    }
    case SecureInputNotifyGate::Outcome::prolonged: postBlockedNotification(name, kind, true); break;
    case SecureInputNotifyGate::Outcome::none: break;
    }
}

void SecureInputMonitor::clearBlockedState() {
    // The signal is emitted after all the fields are written, so a listener sees no half-cleared
    // state. The hooks run even when nothing changed.
    bool changedAny = assign(blockingAppName_, std::optional<QString>());
    changedAny |= assign(blockingAppPID_, std::optional<ProcessID>());
    changedAny |= assign(culpritKind_, SecureInputCulpritKind::unknown);
    changedAny |= assign(unknownCandidateName_, std::optional<QString>());
    changedAny |= assign(isProlonged_, false);
    if (changedAny) emit changed();
    if (hooks.refreshIcon) hooks.refreshIcon();
    if (hooks.resetAlertDismissal) hooks.resetAlertDismissal();
    if (hooks.dismissAlert) hooks.dismissAlert();
}

void SecureInputMonitor::postBlockedNotification(const QString& name, SecureInputCulpritKind kind, bool prolonged) {
    notifier_.post({QStringLiteral("secure-input-blocked"), noticeTitle(), noticeBody(name, kind, prolonged), true});
}

std::optional<QString> SecureInputMonitor::unknownCandidate() const {
    // Goes in order of first sighting, so with two candidates seen the earlier one is named.
    for (const SeenApp& app : seenApps_) {
        if (candidateBundleIDs().contains(app.bundleID)) return app.name;
    }
    return std::nullopt;
}

QString SecureInputMonitor::describeLastSeen() const {
    if (!lastSeen_) return QStringLiteral("unknown");
    return QStringLiteral("%1 pid=%2 alive=%3 %4")
        .arg(lastSeen_->name.value_or(QStringLiteral("unknown")), pidText(lastSeen_->pid), aliveText(lastSeen_->alive),
             caseName(lastSeen_->kind));
}

void SecureInputMonitor::appendLog(const QString& message) {
    if (logFilePath_) appendSecureInputLog(*logFilePath_, clock_.wallNow(), message);
}

void SecureInputMonitor::appendSecureInputLog(const QString& path, const QDateTime& now, const QString& message) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray line = (now.toUTC().toString(Qt::ISODate) + QLatin1Char(' ') + message + QLatin1Char('\n')).toUtf8();
    QFileInfo info(path);
    // Checked before the new line is added, so the file may pass the limit by that line until the
    // next append.
    if (info.exists() && info.size() > kLogLimit) {
        QFile in(path);
        if (in.open(QIODevice::ReadOnly)) {
            QByteArray tail = in.readAll().right(kLogKeep);
            in.close();
            // Keep whole lines only.
            const qsizetype newline = tail.indexOf('\n');
            // The cut usually falls inside a line, so everything up to the first line feed goes;
            // with no line feed the tail is kept as it is.
            if (newline >= 0) tail.remove(0, newline + 1);
            // Written to a temporary file and swapped in on commit, so a failed trim leaves the
            // old log in place.
            QSaveFile out(path);
            if (out.open(QIODevice::WriteOnly)) {
                out.write(tail);
                out.commit();
            }
        }
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) file.write(line);
}

}  // namespace murvo
