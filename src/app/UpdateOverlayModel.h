#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace murvo {

class UpdateManager;

// The blocking card over the main window while the service requires a newer version: it waits
// for the update with a spinner, then offers the restart. An install without an updater says how
// to update instead and offers to quit.
class UpdateOverlayModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool visible READ visible NOTIFY changed)
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString waitingText READ waitingText CONSTANT)
    Q_PROPERTY(QString restartLabel READ restartLabel CONSTANT)
    // Without an updater nothing will arrive: no waiting, the way to update and a way out.
    Q_PROPERTY(bool canUpdateItself READ canUpdateItself CONSTANT)
    Q_PROPERTY(QString manualUpdateText READ manualUpdateText CONSTANT)
    Q_PROPERTY(QString quitLabel READ quitLabel CONSTANT)
public:
    // `quit` ends the program; none: the application quits.
    explicit UpdateOverlayModel(UpdateManager& manager, std::function<void()> quit = {}, QObject* parent = nullptr);

    bool visible() const;
    bool ready() const;
    QString title() const;
    // Empty while waiting without a known minimum version.
    QString message() const;
    QString waitingText() const;
    QString restartLabel() const;
    bool canUpdateItself() const;
    QString manualUpdateText() const;
    QString quitLabel() const;

    // "—" without a readable version.
    static QString currentVersion();

    // The overlay came on screen: without a ready update, the updater looks for one now.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void restart();
    Q_INVOKABLE void quit();

signals:
    void changed();

private:
    UpdateManager& manager_;
    std::function<void()> quit_;
};

}  // namespace murvo
