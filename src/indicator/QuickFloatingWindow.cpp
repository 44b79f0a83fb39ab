#include "indicator/QuickFloatingWindow.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QQuickItem>
#include <QRegion>

#include <chrono>

namespace murvo {

namespace {

int milliseconds(Duration d) { return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()); }

// A pill (or a rounded rectangle with `radius`) as a window region.
QRegion roundedRegion(const QRect& r, int radius) {
    radius = std::min({radius, r.width() / 2, r.height() / 2});
    if (radius <= 0) return QRegion(r);
    QPainterPath path;
    path.addRoundedRect(QRectF(r), radius, radius);
    return QRegion(path.toFillPolygon().toPolygon());
}

void polishTree(QQuickItem* item) {
    for (QQuickItem* child : item->childItems()) polishTree(child);
    item->ensurePolished();
}

}  // namespace

QuickFloatingWindow::QuickFloatingWindow(QQuickWindow* window, WindowSystem* windows) : window_(window), windows_(windows) {
    // Out of the window manager's hands: a managed window, even one kept above the others, goes
    // under a program in full screen, while the panels must show over whatever is in front.
    // This program places them itself and raises them as they show.
    window_->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                      Qt::BypassWindowManagerHint);
    window_->setColor(Qt::transparent);
    frame_ = window_->geometry();
    connect(window_, &QQuickWindow::frameSwapped, this, &QuickFloatingWindow::updateMask, Qt::QueuedConnection);
    connect(window_, &QWindow::xChanged, this, &QuickFloatingWindow::keepPlace);
    connect(window_, &QWindow::yChanged, this, &QuickFloatingWindow::keepPlace);
}

QuickFloatingWindow::~QuickFloatingWindow() {
    animation_.reset();
    shakeAnimation_.reset();
    if (window_) {
        delete window_.data();
    }
}

QRect QuickFloatingWindow::frame() const { return frame_; }

void QuickFloatingWindow::applyFrame(const QRect& frame) {
    if (window_) window_->setGeometry(frame);
}

void QuickFloatingWindow::setFrame(const QRect& frame) {
    frame_ = frame;
    applyFrame(frame);
}

void QuickFloatingWindow::setOpacity(double opacity) {
    opacity_ = opacity;
    if (!window_) return;
    window_->setProperty("contentOpacity", opacity);
    if (opacity > 0 && !window_->isVisible()) {
        window_->setGeometry(frame_);
        showWindow();
        window_->raise();
    } else if (opacity <= 0 && window_->isVisible()) {
        window_->hide();
    }
}

void QuickFloatingWindow::setAcceptsMouse(bool accepts) {
    acceptsMouse_ = accepts;
    if (window_) window_->setFlag(Qt::WindowTransparentForInput, !accepts);
}

void QuickFloatingWindow::animate(const QRect& frame, double opacity, Duration duration, const QEasingCurve& curve,
                                  std::function<void()> onFinished) {
    animation_.reset();
    const QRect from = frame_;
    const double fromOpacity = opacity_;
    frame_ = frame;
    auto animation = std::make_unique<QVariantAnimation>();
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(milliseconds(duration));
    animation->setEasingCurve(curve);
    if (opacity > 0 && !window_->isVisible()) setOpacity(std::max(fromOpacity, 0.001));
    connect(animation.get(), &QVariantAnimation::valueChanged, this, [this, from, frame, fromOpacity, opacity](const QVariant& v) {
        const double t = v.toDouble();
        const auto mix = [t](int a, int b) { return a + qRound((b - a) * t); };
        applyFrame(QRect(mix(from.x(), frame.x()), mix(from.y(), frame.y()), mix(from.width(), frame.width()),
                         mix(from.height(), frame.height())));
        if (window_) window_->setProperty("contentOpacity", fromOpacity + (opacity - fromOpacity) * t);
    });
    connect(animation.get(), &QVariantAnimation::finished, this, [this, frame, opacity, onFinished] {
        applyFrame(frame);
        setOpacity(opacity);
        if (onFinished) onFinished();
    });
    animation_ = std::move(animation);
    animation_->start();
}

void QuickFloatingWindow::stopAnimations() {
    if (animation_) {
        // Leave the window where the animation had brought it.
        animation_->disconnect(this);
        animation_.reset();
        if (window_) {
            frame_ = window_->geometry();
            const double reached = window_->property("contentOpacity").toDouble();
            setOpacity(reached);
        }
    }
    if (shakeAnimation_) {
        shakeAnimation_->disconnect(this);
        shakeAnimation_.reset();
        applyFrame(frame_);
    }
}

void QuickFloatingWindow::shake(int distance, Duration duration) {
    shakeAnimation_.reset();
    auto animation = std::make_unique<QVariantAnimation>();
    animation->setDuration(milliseconds(duration));
    animation->setStartValue(0);
    const int offsets[] = {-distance, distance, -distance, distance, -distance, distance};
    for (int i = 0; i < 6; ++i) animation->setKeyValueAt((i + 1) / 7.0, offsets[i]);
    animation->setEndValue(0);
    connect(animation.get(), &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { applyFrame(frame_.translated(v.toInt(), 0)); });
    connect(animation.get(), &QVariantAnimation::finished, this, [this] { applyFrame(frame_); });
    shakeAnimation_ = std::move(animation);
    shakeAnimation_->start();
}

void QuickFloatingWindow::polishNow() {
    if (!window_) return;
    // Twice: a parent's new size can change a child's layout again.
    polishTree(window_->contentItem());
    polishTree(window_->contentItem());
}

QSize QuickFloatingWindow::fittingSize() {
    polishNow();
    const double w = window_->property("fittingWidth").toDouble();
    const double h = window_->property("fittingHeight").toDouble();
    return QSize(qCeil(w), qCeil(h));
}

void QuickFloatingWindow::takeKeyboardFocus() {
    if (!window_ || focusTaken_) return;
    focusReturn_.reset();
    if (windows_) {
        if (const auto active = windows_->activeWindow()) focusReturn_ = WId(active->id);
    }
    focusTaken_ = true;
    // The keyboard goes through the window manager, which then hands it back when the window
    // goes: managed while it holds the keyboard (taking it puts a full-screen program under it).
    // A window takes the change when it is mapped next.
    const bool wasVisible = window_->isVisible();
    if (wasVisible) window_->hide();
    window_->setFlag(Qt::BypassWindowManagerHint, false);
    window_->setFlag(Qt::WindowDoesNotAcceptFocus, false);
    if (wasVisible) showWindow();
    window_->requestActivate();
}

void QuickFloatingWindow::showWindow() {
    // A managed window is listed in the taskbar unless it says otherwise; the manager reads
    // that as the window is mapped, and forgets it when the window goes.
    if (focusTaken_ && windows_) windows_->keepOffTaskbar(window_->winId());
    placeAgain_ = focusTaken_;
    window_->show();
}

void QuickFloatingWindow::keepPlace() {
    // A tiling manager places a floating window by rules of its own as it maps it; asked once
    // more, it leaves the window where this program put it. (Once: a manager that insists wins.)
    if (!placeAgain_ || !window_ || !focusTaken_ || !window_->isVisible()) return;
    const auto running = [](const std::unique_ptr<QVariantAnimation>& a) { return a && a->state() == QAbstractAnimation::Running; };
    if (running(animation_) || running(shakeAnimation_) || window_->position() == frame_.topLeft()) return;
    placeAgain_ = false;
    window_->setPosition(frame_.topLeft());
}

void QuickFloatingWindow::releaseKeyboardFocus() {
    if (!window_ || !focusTaken_) return;
    focusTaken_ = false;
    placeAgain_ = false;
    window_->setFlag(Qt::WindowDoesNotAcceptFocus, true);
    // Unmapping gives up the focus; the window manager hands it to the window below, and the
    // window that had it before typing is asked for by name as well.
    const bool wasVisible = window_->isVisible();
    window_->hide();
    if (focusReturn_ && *focusReturn_ != window_->winId()) {
        std::unique_ptr<QWindow> previous(QWindow::fromWinId(*focusReturn_));
        if (previous) previous->requestActivate();
    }
    focusReturn_.reset();
    window_->setFlag(Qt::BypassWindowManagerHint, true);
    if (wasVisible) {
        window_->show();
        window_->raise();
    }
}

void QuickFloatingWindow::updateMask() {
    if (!window_ || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    const QVariantList items = window_->property("maskItems").toList();
    QRegion region;
    for (const QVariant& v : items) {
        auto* item = v.value<QQuickItem*>();
        if (!item || !item->isVisible() || item->opacity() <= 0 || item->width() <= 0) continue;
        const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const int radius = item->property("maskRadius").isValid() ? item->property("maskRadius").toInt()
                                                                   : qRound(r.height() / 2);
        region += roundedRegion(r.toAlignedRect(), radius);
    }
    if (region.isEmpty()) region = QRegion(0, 0, 1, 1);
    if (window_->mask() != region) window_->setMask(region);
}

}  // namespace murvo
