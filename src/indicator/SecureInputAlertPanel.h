#pragma once

#include "indicator/FloatingWindow.h"
#include "indicator/ScreenHelpers.h"
#include "input/SecureInputCulpritKind.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace murvo {

// The user-facing explanation for a culprit; only knownApp uses the name and the prolonged flag
// (a second line once the block has lasted long).
QString secureInputMessage(const QString& appName, bool prolonged, SecureInputCulpritKind kind);

// The program's display name: the bundle's display name, else "Murvo Voice".
QString appDisplayName();

// The floating alert shown while another program holds secure keyboard input. The monitor calls
// show() on its polls during a blocking episode and dismiss() when it ends; once the user closed
// the alert it stays away for the rest of the episode. It follows the front window's screen every
// half second. The look is SecureInputAlertView.qml, bound to this object.
class SecureInputAlertPanel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString appName READ appName NOTIFY contentChanged)
    Q_PROPERTY(QString message READ message NOTIFY contentChanged)
    Q_PROPERTY(bool showsGoButton READ showsGoButton NOTIFY contentChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString goLabel READ goLabel CONSTANT)
    Q_PROPERTY(QString displayName READ displayName CONSTANT)

public:
    struct Services {
        Clock* clock = nullptr;
        ScreenLocator* screens = nullptr;
        std::function<std::unique_ptr<FloatingWindow>(SecureInputAlertPanel&)> makeWindow;
        // The culprit's process id, when known.
        std::function<std::optional<qint64>()> blockingAppPID;
        // Brings the program with this process id to the front; false when none runs.
        std::function<bool(qint64)> activateApp;
    };

    static constexpr Duration followInterval = std::chrono::milliseconds(500);

    explicit SecureInputAlertPanel(Services services, QObject* parent = nullptr);
    ~SecureInputAlertPanel() override;

    void show(const QString& appName, SecureInputCulpritKind kind, bool prolonged);
    void dismiss();

    // Set by the user's close or "前往處理"; the monitor clears it when an episode ends.
    bool dismissedThisEpisode = false;

    bool isShown() const { return static_cast<bool>(window_); }
    FloatingWindow* window() { return window_.get(); }
    const std::optional<QString>& shownKey() const { return shownKey_; }
    int contentBuilds() const { return contentBuilds_; }

    QString appName() const { return appName_; }
    QString message() const;
    bool showsGoButton() const { return kind_ == SecureInputCulpritKind::knownApp; }
    QString title() const;
    QString goLabel() const;
    QString displayName() const { return appDisplayName(); }

    Q_INVOKABLE void close();
    Q_INVOKABLE void goToCulprit();

signals:
    void contentChanged();

private:
    void setContent(const QString& appName, SecureInputCulpritKind kind, bool prolonged);
    void startPlacementQuery();
    void applyPlacement(const QRect& screen);

    Services services_;
    std::unique_ptr<FloatingWindow> window_;
    // Dismissed windows waiting for the event loop's next turn to be destroyed.
    std::vector<std::unique_ptr<FloatingWindow>> retired_;
    std::unique_ptr<Timer> followTimer_;
    std::optional<QString> shownKey_;
    bool followQueryInFlight_ = false;
    QString appName_;
    SecureInputCulpritKind kind_ = SecureInputCulpritKind::unknown;
    bool prolonged_ = false;
    int contentBuilds_ = 0;
    // Counts windows, so a placement query that returns after a dismissal does nothing.
    quint64 windowGeneration_ = 0;
};

}  // namespace murvo
