/*
 * Watches the whole application for a left press outside the field and ends the edit when one
 * comes. start installs the event filter; end or destruction removes it. Since `ended_` is never
 * reset, a session serves a single edit, and start does nothing after the end.
 */
#include "ui/kit/InlineEditSession.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QTimer>

namespace murvo {

InlineEditSession::InlineEditSession(QObject* parent) : QObject(parent) {}

InlineEditSession::~InlineEditSession() { stopWatching(); }

void InlineEditSession::setField(QQuickItem* field) {
    if (field == field_) return;
    field_ = field;
    emit fieldChanged();
}

void InlineEditSession::setSuppressDismiss(bool suppress) {
    if (suppress == suppressDismiss_) return;
    suppressDismiss_ = suppress;
    emit suppressDismissChanged();
}

void InlineEditSession::start() {
    if (watching_ || ended_) return;
    watching_ = true;
    QCoreApplication::instance()->installEventFilter(this);
}

void InlineEditSession::stopWatching() {
    if (!watching_) return;
    watching_ = false;
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

void InlineEditSession::end() {
    if (ended_) return;
    // Set before anything is emitted, so a handler that calls end again returns at once.
    ended_ = true;
    stopWatching();
    emit endedChanged();
    // After the event that ended the editing, so the caller may remove the field.
    QTimer::singleShot(0, this, [this] { emit committed(); });
}

bool InlineEditSession::eventFilter(QObject* watched, QEvent* event) {
    // Window-level presses only: the same click also reaches items and widgets afterwards.
    if (event->type() != QEvent::MouseButtonPress || !watched->isWindowType()) return false;
    const auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() != Qt::LeftButton || !field_ || suppressDismiss_) return false;
    bool inside = false;
    // A press in another window has coordinates that mean nothing to the field, so it counts as
    // outside without mapping.
    if (watched == field_->window()) {
        const QPointF local = field_->mapFromScene(press->scenePosition());
        inside = QRectF(0, 0, field_->width(), field_->height()).contains(local);
    }
    if (!inside) {
        // If losing the focus makes the owner call end, the call below does nothing.
        field_->setFocus(false);
        end();
    }
    return false;  // the click goes on to its target
}

}  // namespace murvo
