#pragma once

#include <QObject>
#include <QString>

namespace murvo {

class UpdateManager;

// The blocking card over the main window while the service requires a newer version: it waits
// for the update with a spinner, then offers the restart.
class UpdateOverlayModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool visible READ visible NOTIFY changed)
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString waitingText READ waitingText CONSTANT)
    Q_PROPERTY(QString restartLabel READ restartLabel CONSTANT)
public:
    explicit UpdateOverlayModel(UpdateManager& manager, QObject* parent = nullptr);

    bool visible() const;
    bool ready() const;
    QString title() const;
    // Empty while waiting without a known minimum version.
    QString message() const;
    QString waitingText() const;
    QString restartLabel() const;

    // "—" without a readable version.
    static QString currentVersion();

    // The overlay came on screen: without a ready update, the updater looks for one now.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void restart();

signals:
    void changed();

private:
    UpdateManager& manager_;
};

}  // namespace murvo
