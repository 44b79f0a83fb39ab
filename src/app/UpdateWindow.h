#pragma once

#include "app/UpdateDialogModel.h"

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <memory>

class QQmlEngine;


namespace murvo {

class UpdateManager;
class UserDefaults;

// Owns the update dialog's window: opens it or brings the open one forward, marks the dialog
// visible in the manager while it is open, and resets a finished outcome when it closes.
class UpdateWindow final : public QObject {
    Q_OBJECT
public:
    UpdateWindow(UpdateManager& manager, UserDefaults& defaults, QObject* parent = nullptr);
    ~UpdateWindow() override;

    void show();
    void close();
    QWindow* window() const { return window_; }
    UpdateDialogModel& model() { return model_; }

    // "深色" dark, "淺色" light, anything else follows the desktop's palette.
    static bool isDark(const QString& appearanceMode);

private:
    void windowClosed();

    UpdateManager& manager_;
    UserDefaults& defaults_;
    UpdateDialogModel model_;
    std::unique_ptr<QQmlEngine> engine_;
    QPointer<QWindow> window_;
};

}  // namespace murvo
