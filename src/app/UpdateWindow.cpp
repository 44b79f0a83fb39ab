/*
 * Builds the update dialog from QML on request and discards the window once it is hidden, so each
 * opening gets a fresh one while the model and the QML engine are kept. A request while the dialog
 * is up only raises it. The window turning invisible leads to windowClosed(), whether close() or
 * the user caused it, and that is where the model is told.
 */
#include "app/UpdateWindow.h"

#include "app/UpdateManager.h"
#include "data/SettingsKeys.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"

#include <QGuiApplication>
#include <QPalette>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScreen>
#include <QWindow>

namespace murvo {

namespace {
const QLoggingCategory& lc() { return logCategory("UpdateManager"); }
}  // namespace

UpdateWindow::UpdateWindow(UpdateManager& manager, UserDefaults& defaults, QObject* parent)
    : QObject(parent), manager_(manager), defaults_(defaults), model_(manager) {
    connect(&model_, &UpdateDialogModel::closeRequested, this, &UpdateWindow::close);
}

// The signal is cut first because deleting a visible window hides it, which would call
// windowClosed() on an object being destroyed. The window goes before the engine that created it,
// a member that dies after this body.
UpdateWindow::~UpdateWindow() {
    if (window_) {
        window_->disconnect(this);
        delete window_.data();
    }
}

bool UpdateWindow::isDark(const QString& appearanceMode) {
    if (appearanceMode == QStringLiteral("深色")) return true;
    if (appearanceMode == QStringLiteral("淺色")) return false;
    // Lightness runs from 0 to 255: a window colour of 32 counts as dark, 240 as light.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

void UpdateWindow::show() {
    manager_.setDialogVisible(true);
    if (window_ && window_->isVisible()) {
        window_->raise();
        window_->requestActivate();
        return;
    }
    if (!engine_) engine_ = std::make_unique<QQmlEngine>();
    QQmlComponent component(engine_.get(), QUrl(QStringLiteral("qrc:/Murvo/Update/qml/UpdateDialog.qml")));
    const QString mode = defaults_.stringValue(QString::fromLatin1(keys::appearanceMode), QStringLiteral("系統"));
    // The appearance is read once, when the window is built.
    QObject* object = component.createWithInitialProperties(
        {{QStringLiteral("dialog"), QVariant::fromValue<QObject*>(&model_)}, {QStringLiteral("dark"), isDark(mode)}});
    auto* window = qobject_cast<QWindow*>(object);
    if (!window) {
        qCWarning(lc()) << "Update dialog could not be built:" << component.errorString();
        delete object;
        manager_.setDialogVisible(false);
        return;
    }
    window_ = window;
    connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible) windowClosed();
    });
    if (QScreen* screen = window->screen()) {
        const QRect area = screen->availableGeometry();
        window->setPosition(area.center() - QPoint(window->width() / 2, window->height() / 2));
    }
    window->show();
    window->requestActivate();
}

void UpdateWindow::close() {
    if (window_) window_->close();
}

void UpdateWindow::windowClosed() {
    if (!window_) return;
    QWindow* closing = window_;
    // Cleared before the model is told, so a further hide report returns at once. Deletion is
    // deferred because this runs inside the window's own signal.
    window_.clear();
    closing->deleteLater();
    model_.windowDidClose();
}

}  // namespace murvo
