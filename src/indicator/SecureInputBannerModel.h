#pragma once

#include "input/SecureInputCulpritKind.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace murvo {

class SecureInputMonitor;

// The in-window banner that tells the user which program holds secure keyboard input: the same
// title, message and "前往處理" as the floating alert, but no close button, and it never hides
// itself: it shows while the monitor names a blocker, whatever the user did with the alert.
// The look is SecureInputBanner.qml, bound to this object; the program's windows embed it.
class SecureInputBannerModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY contentChanged)
    Q_PROPERTY(QString appName READ appName NOTIFY contentChanged)
    Q_PROPERTY(QString kind READ kindName NOTIFY contentChanged)
    Q_PROPERTY(bool prolonged READ prolonged NOTIFY contentChanged)
    Q_PROPERTY(QString message READ message NOTIFY contentChanged)
    Q_PROPERTY(bool showsGoButton READ showsGoButton NOTIFY contentChanged)
    Q_PROPERTY(bool messageHasFixedHeight READ messageHasFixedHeight NOTIFY contentChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString goLabel READ goLabel CONSTANT)

public:
    struct Services {
        // The culprit's process id, when known.
        std::function<std::optional<qint64>()> blockingAppPID;
        // Brings the program with this process id to the front; false when none runs.
        std::function<bool(qint64)> activateApp;
    };

    explicit SecureInputBannerModel(Services services = {}, QObject* parent = nullptr);
    ~SecureInputBannerModel() override;

    // Shows the banner for this culprit, or hides it when there is none.
    void setContent(const std::optional<QString>& appName, SecureInputCulpritKind kind, bool prolonged);
    // Keeps the banner in step with the monitor: shown while it names a blocker, with its name,
    // kind and prolonged flag; "前往處理" goes to the process it names. Replaces an earlier monitor.
    void follow(SecureInputMonitor& monitor);

    bool shown() const { return shown_; }
    QString appName() const { return appName_; }
    SecureInputCulpritKind kind() const { return kind_; }
    QString kindName() const { return caseName(kind_); }
    bool prolonged() const { return prolonged_; }
    QString message() const;
    bool showsGoButton() const { return kind_ == SecureInputCulpritKind::knownApp; }
    // A named culprit's message may give way (it ends in an ellipsis) when the banner is given
    // less height than it wants; the fixed guidance of the other kinds is always shown whole.
    bool messageHasFixedHeight() const { return kind_ != SecureInputCulpritKind::knownApp; }
    QString title() const;
    QString goLabel() const;

    // "前往處理": brings the culprit to the front when its process is known; nothing else.
    Q_INVOKABLE void goToCulprit();

signals:
    void contentChanged();

private:
    void readMonitor();

    Services services_;
    QPointer<SecureInputMonitor> monitor_;
    QMetaObject::Connection monitorConnection_;
    bool shown_ = false;
    QString appName_;
    SecureInputCulpritKind kind_ = SecureInputCulpritKind::unknown;
    bool prolonged_ = false;
};

}  // namespace murvo
