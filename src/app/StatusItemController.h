#pragma once

#include "app/StatusMenuModel.h"

#include <QIcon>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QSystemTrayIcon;

namespace murvo {

class MenuBarViewModel;
class SecureInputPort;
class UpdatePort;
class WindowPort;

// The program's tray icon and its menu. The menu is rebuilt from buildStatusMenu() every
// time it is about to open, so it observes nothing. Main thread.
class StatusItemController : public QObject {
    Q_OBJECT
public:
    static constexpr char kBetaBundleIdentifier[] = "ai.murvo.app.beta";

    struct Dependencies {
        UpdatePort* updates = nullptr;
        SecureInputPort* secureInput = nullptr;
        WindowPort* windows = nullptr;
        QString bundleIdentifier = QStringLiteral("ai.murvo.app");
        QString productName = QStringLiteral("Murvo Voice");
        QString version;
        // The silent-input shortcut's key labels, joined.
        std::function<QString()> silentInputShortcut;
        // Ends the program (the quit item).
        std::function<void()> quit;
    };

    explicit StatusItemController(Dependencies dependencies, QObject* parent = nullptr);
    ~StatusItemController() override;

    // Set by the application object before launch finishes.
    void setViewModel(MenuBarViewModel* viewModel) { viewModel_ = viewModel; }

    // Creates the tray icon once, and only once the view model is set.
    void setup();
    // Puts the icon for the current state on the tray, when its name changed.
    void refreshIcon();

    // The menu's items for an opening now.
    std::vector<StatusMenuItem> currentMenu() const;
    // Runs what an item does.
    void perform(StatusMenuItem::Command command);

    QSystemTrayIcon* trayIcon() const { return tray_.get(); }
    QMenu* menu() const { return menu_.get(); }
    const std::optional<QString>& appliedIconName() const { return appliedIconName_; }

    // "MenuBarIcon", "MenuBarIcon-Beta" or "MenuBarIcon-Alert".
    QString iconName() const;
    // The drawn icon: a microphone glyph, with an orange (beta) or red (alert) dot.
    static QIcon iconImage(const QString& name);

signals:
    void menuRebuilt();

private:
    void rebuildMenu();

    Dependencies deps_;
    QPointer<MenuBarViewModel> viewModel_;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> tray_;
    std::optional<QString> appliedIconName_;
};

}  // namespace murvo
