/*
 * Shows the tray icon, builds its menu and carries out what the user picks. The menu exists from
 * construction, but the icon appears only when setup() runs with a view model set. Each opening
 * calls rebuildMenu(), which turns a fresh currentMenu() into actions that lead to perform(). The
 * icon takes a separate path: a change in the secure-input block calls refreshIcon(), which
 * redraws only if iconName() gives a new name.
 */
#include "app/StatusItemController.h"

#include "app/MenuBarViewModel.h"
#include "app/SecureInputPort.h"
#include "app/UpdatePort.h"
#include "app/WindowPort.h"
#include "platform/Log.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QSystemTrayIcon>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "StatusItemController")

// The glyph on an 18-unit grid: a microphone capsule, its cradle and stand; `widen` thickens
// its strokes on each side.
void drawGlyph(QPainter& painter, const QColor& color, qreal widen = 0) {
    // Widening acts on both sides, hence the factor 2: the rim's 0.9 gives a pen of 1.6 + 1.8 =
    // 3.4 units.
    QPen pen(color, 1.6 + 2 * widen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(6.5, 1.5, 5, 9), 2.5, 2.5);
    // Without this the cradle's open curve would be filled like the capsule.
    painter.setBrush(Qt::NoBrush);
    QPainterPath cradle;
    cradle.moveTo(4, 8);
    // The curve's lowest point is at y = 12.5, so its stroke overlaps the stand, which starts at
    // 13.
    cradle.cubicTo(4, 14, 14, 14, 14, 8);
    painter.drawPath(cradle);
    painter.drawLine(QPointF(9, 13), QPointF(9, 16));
    painter.drawLine(QPointF(6.5, 16.5), QPointF(11.5, 16.5));
}

QPixmap drawIcon(int size, const std::optional<QColor>& dot) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Lets the drawing below stay in grid units: at 24 pixels the factor is 1.33, so the grid's
    // centre 9 lands on pixel 12.
    painter.scale(size / 18.0, size / 18.0);
    // A panel is dark or light whatever the program's own theme is (a light theme's black glyph
    // vanishes on a black top bar): a rim in the theme's other tone keeps the glyph readable on both.
    const QPalette palette = QGuiApplication::palette();
    const QColor label = palette.color(QPalette::WindowText);
    const QColor rim = palette.color(QPalette::Window);
    // The wider rim goes first; in the other order it would cover the glyph.
    drawGlyph(painter, rim, 0.9);
    drawGlyph(painter, label);
    if (dot) {
        // Drawn last so that it sits on top of the glyph at the lower right, with the rim colour
        // as a gap between them.
        painter.setPen(QPen(rim, 1.2));
        painter.setBrush(*dot);
        painter.drawEllipse(QRectF(9.5, 9.5, 7, 7));
    }
    return pixmap;
}

}  // namespace

StatusItemController::StatusItemController(Dependencies dependencies, QObject* parent)
    : QObject(parent), deps_(std::move(dependencies)), menu_(std::make_unique<QMenu>()) {
    connect(menu_.get(), &QMenu::aboutToShow, this, &StatusItemController::rebuildMenu);
}

// Defined here because the header only declares QMenu and QSystemTrayIcon, and the unique pointers
// need the full types to delete them. The tray icon is destroyed before the menu it points to.
StatusItemController::~StatusItemController() = default;

void StatusItemController::setup() {
    // A call before the view model is set has no effect and can be repeated later; once the icon
    // exists, further calls do nothing.
    if (tray_ || !viewModel_) return;
    tray_ = std::make_unique<QSystemTrayIcon>();
    tray_->setToolTip(deps_.productName);
    tray_->setContextMenu(menu_.get());
    // A plain click opens the menu too: the icon has no action of its own.
    connect(tray_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) menu_->popup(QCursor::pos());
    });
    // The port takes a bare function with no owner object, so the weak pointer makes a call after
    // this controller is gone do nothing.
    if (deps_.secureInput) deps_.secureInput->setBlockChanged([self = QPointer(this)] {
        if (self) self->refreshIcon();
    });
    // Needs tray_ and comes before show(), so the tray entry never appears without a picture.
    refreshIcon();
    tray_->show();
    qCInfo(lc()) << "Status item shown; tray available:" << QSystemTrayIcon::isSystemTrayAvailable();
}

QString StatusItemController::iconName() const {
    // Tested first, so a beta build shows the alert icon while input is held.
    if (deps_.secureInput && deps_.secureInput->block()) return QStringLiteral("MenuBarIcon-Alert");
    if (deps_.bundleIdentifier == QLatin1String(kBetaBundleIdentifier)) return QStringLiteral("MenuBarIcon-Beta");
    return QStringLiteral("MenuBarIcon");
}

void StatusItemController::refreshIcon() {
    if (!tray_) return;
    const QString name = iconName();
    // Avoids drawing all sizes again when the block changes in a way that leaves the name the
    // same.
    if (appliedIconName_ == name) return;
    appliedIconName_ = name;
    tray_->setIcon(iconImage(name));
}

QIcon StatusItemController::iconImage(const QString& name) {
    std::optional<QColor> dot;
    if (name == QLatin1String("MenuBarIcon-Beta")) dot = QColor(232, 147, 68);
    if (name == QLatin1String("MenuBarIcon-Alert")) dot = QColor(239, 68, 68);
    QIcon icon;
    // Each size is drawn from the shapes, so the tray can pick a close match instead of stretching
    // one picture. A name other than the two above gives the plain glyph.
    for (int size : {16, 18, 22, 24, 32, 48}) icon.addPixmap(drawIcon(size, dot));
    return icon;
}

// Reads everything at the time of the call. A missing dependency, or a view model that has been
// destroyed, leaves its field at the default.
std::vector<StatusMenuItem> StatusItemController::currentMenu() const {
    StatusMenuInput input;
    input.productName = deps_.productName;
    input.version = deps_.version;
    input.betaBuild = deps_.bundleIdentifier == QLatin1String(kBetaBundleIdentifier);
    if (viewModel_) input.pipelineState = viewModel_->orchestrator().state();
    if (deps_.updates) input.updateEntry = deps_.updates->menuEntry();
    if (deps_.secureInput) input.secureInput = deps_.secureInput->block();
    if (deps_.silentInputShortcut) input.silentInputShortcut = deps_.silentInputShortcut();
    return buildStatusMenu(input);
}

void StatusItemController::rebuildMenu() {
    // Deletes the previous actions and, with them, their connections to perform().
    menu_->clear();
    const auto items = currentMenu();
    for (const StatusMenuItem& item : items) {
        if (item.kind == StatusMenuItem::Kind::Separator) {
            menu_->addSeparator();
            continue;
        }
        QAction* action = menu_->addAction(item.title);
        action->setEnabled(item.enabled);
        if (item.kind == StatusMenuItem::Kind::Info) {
            QFont font = action->font();
            font.setPointSize(item.fontSize);
            action->setFont(font);
        }
        if (item.command != StatusMenuItem::Command::None) {
            // The command is copied because the item belongs to a local list that is gone by the
            // time of the click.
            connect(action, &QAction::triggered, this, [this, command = item.command] { perform(command); });
        }
    }
    QStringList titles;
    for (const StatusMenuItem& item : items) {
        // The log counts all entries but names just the actions: three actions, one info line and
        // two separators give 6 entries and three titles.
        if (item.kind == StatusMenuItem::Kind::Action) titles << item.title;
    }
    qCInfo(lc()).noquote() << "Status menu opened with" << items.size() << "entries:" << titles.join(QStringLiteral(" | "));
    emit menuRebuilt();
}

void StatusItemController::perform(StatusMenuItem::Command command) {
    using Command = StatusMenuItem::Command;
    switch (command) {
    case Command::None:
        break;
    case Command::ResolveSecureInput:
        if (deps_.secureInput) {
            // Asked again at the click, since the block may have ended while the menu was open.
            // Without a block or a process id nothing happens.
            if (const auto block = deps_.secureInput->block(); block && block->pid) {
                deps_.secureInput->activateApplication(*block->pid);
            }
        }
        break;
    case Command::StartSilentInput:
        qCInfo(lc()) << "Silent input chosen from the status menu";
        if (viewModel_) viewModel_->orchestrator().startSilentInput();
        break;
    case Command::OpenMainWindow:
        if (deps_.windows) deps_.windows->showMainWindow();
        break;
    case Command::InstallUpdateNow:
        if (deps_.updates) deps_.updates->installAndRelaunch(true);
        break;
    case Command::CheckForUpdates:
        if (deps_.updates) deps_.updates->checkForUpdatesManually();
        // Opens even when there is no updater to ask, as the two checks are independent.
        if (deps_.windows) deps_.windows->showUpdateWindow();
        break;
    case Command::Quit:
        qCInfo(lc()) << "Quit chosen from the status menu";
        if (deps_.quit) deps_.quit();
        break;
    }
}

}  // namespace murvo
