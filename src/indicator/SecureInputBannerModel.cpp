/*
 * Holds the state behind the banner and signals when that state really changes. Content arrives
 * through setContent(), either directly or from a followed monitor, whose change signal leads to
 * readMonitor(). The message text is computed on demand from the stored name, kind and flag.
 */
#include "indicator/SecureInputBannerModel.h"

#include "data/UiLocalization.h"
#include "indicator/SecureInputAlertPanel.h"
#include "input/SecureInputMonitor.h"

namespace murvo {

SecureInputBannerModel::SecureInputBannerModel(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {}

SecureInputBannerModel::~SecureInputBannerModel() = default;

QString SecureInputBannerModel::message() const {
    // The check on shown_ matters because a hidden banner still has a kind, and unknown would
    // yield the general guidance.
    return shown_ ? secureInputMessage(appName_, prolonged_, kind_) : QString();
}
QString SecureInputBannerModel::title() const { return uiText("快捷鍵暫時失效"); }
QString SecureInputBannerModel::goLabel() const { return uiText("前往處理"); }

void SecureInputBannerModel::setContent(const std::optional<QString>& appName, SecureInputCulpritKind kind,
                                        bool prolonged) {
    const bool shown = appName.has_value();
    const QString name = appName.value_or(QString());
    if (shown == shown_ && name == appName_ && kind == kind_ && prolonged == prolonged_) return;
    shown_ = shown;
    appName_ = name;
    kind_ = kind;
    prolonged_ = prolonged;
    emit contentChanged();
}

void SecureInputBannerModel::follow(SecureInputMonitor& monitor) {
    // Drops the earlier monitor's connection first, or its changes would go on triggering reads.
    // On the first call the connection is empty and this does nothing.
    disconnect(monitorConnection_);
    monitor_ = &monitor;
    monitorConnection_ = connect(&monitor, &SecureInputMonitor::changed, this, &SecureInputBannerModel::readMonitor);
    // Takes over the monitor's present state at once instead of waiting for its next signal.
    readMonitor();
}

void SecureInputBannerModel::readMonitor() {
    if (!monitor_) return;
    setContent(monitor_->blockingAppName(), monitor_->culpritKind(), monitor_->isProlonged());
}

void SecureInputBannerModel::goToCulprit() {
    std::optional<qint64> pid;
    // An injected lookup wins outright: when it returns nothing, the monitor isn't asked.
    if (services_.blockingAppPID) {
        pid = services_.blockingAppPID();
    } else if (monitor_) {
        if (auto known = monitor_->blockingAppPID()) pid = *known;
    }
    if (pid && services_.activateApp) services_.activateApp(*pid);
}

}  // namespace murvo
