/*
 * Builds the indicator's windows from compiled-in QML and shows the mode menu as a native popup.
 * IndicatorWindows owns one QML engine, prepares it with the symbol image provider and the "ui"
 * object, and load() then creates each window in it with its panel passed in as a property. The
 * factory functions wrap the make functions for code that knows only FloatingWindow. ModeMenuPopup
 * works apart from the engine and builds a new QMenu each time it opens.
 */
#include "indicator/IndicatorWindows.h"

#include "data/UiLocalization.h"
#include "indicator/SecureInputAlertPanel.h"
#include "platform/Log.h"
#include "platform/ReduceMotionSetting.h"

#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickImageProvider>
#include <QSvgRenderer>
#include <QUrlQuery>

namespace murvo {

namespace {

const QLoggingCategory& log() {
    static const QLoggingCategory& category = logCategory("IndicatorWindows");
    return category;
}

// "image://symbol/<name>?color=<#rrggbb or #aarrggbb>": our own SVG symbols, drawn in a colour.
class SymbolImageProvider final : public QQuickImageProvider {
public:
    SymbolImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

    // The id arrives with its query still attached, so it is split at the first "?"; without a
    // query the symbol is drawn white.
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override {
        const int q = id.indexOf(QLatin1Char('?'));
        const QString name = q < 0 ? id : id.left(q);
        const QString color = q < 0 ? QStringLiteral("#ffffff") : QUrlQuery(id.mid(q + 1)).queryItemValue(QStringLiteral("color"));
        QFile file(QStringLiteral(":/Murvo/Indicator/icons/%1.svg").arg(name));
        // Without a usable requested size the symbol is drawn at 32 by 32.
        const QSize target = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(32, 32);
        QImage image(target, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels. The fill also makes a missing symbol come out as a
        // fully transparent image.
        image.fill(Qt::transparent);
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(log()) << "No symbol named" << name;
        } else {
            QByteArray svg = file.readAll();
            // The colour is split in two: "#80ff0000" puts "#ff0000" into the SVG and its alpha,
            // 128 of 255, becomes a painter opacity of about 0.5.
            svg.replace("currentColor", QColor(color).name(QColor::HexRgb).toLatin1());
            QSvgRenderer renderer(svg);
            QPainter painter(&image);
            painter.setOpacity(QColor(color).alphaF());
            renderer.render(&painter);
        }
        if (size) *size = target;
        // A copy without the paint engine the drawing left on the image.
        return image.copy();
    }
};

}  // namespace

// Asks for the bundle at every call, so a text evaluated again follows a changed language setting.
QString IndicatorUi::text(const QString& sourceText) const { return uiLocalizationBundle().text(sourceText); }

void IndicatorUi::setReduceMotion(bool reduce) {
    // The signal goes out only for a real change, so bindings are not evaluated again for the same
    // value.
    if (reduce == reduceMotion_) return;
    reduceMotion_ = reduce;
    emit reduceMotionChanged();
}

ModeMenuPopup::ModeMenuPopup() = default;
ModeMenuPopup::~ModeMenuPopup() = default;

// Returns as soon as the menu is shown; the choice arrives later through picked, which is not
// called when the menu is dismissed without one.
void ModeMenuPopup::popUp(const std::vector<ModeMenuItem>& items, QPoint globalPos,
                          std::function<void(const ModeMenuItem&)> picked) {
    // Only one menu exists at a time, so one that is still open is closed and handed over for
    // deletion first.
    close();
    menu_ = std::make_unique<QMenu>();
    for (const ModeMenuItem& item : items) {
        if (item.kind == ModeMenuItem::Kind::separator) {
            menu_->addSeparator();
            continue;
        }
        QAction* action = menu_->addAction(item.title);
        if (!item.icon.isEmpty()) {
            QFile file(QStringLiteral(":/Murvo/Indicator/icons/%1.svg").arg(item.icon));
            // An icon that cannot be opened is left out and the item shows its title alone.
            if (file.open(QIODevice::ReadOnly)) {
                QByteArray svg = file.readAll();
                // The icon takes the menu's text colour as it is now; a later palette change shows
                // the next time the menu is built.
                svg.replace("currentColor", menu_->palette().color(QPalette::Text).name().toLatin1());
                QSvgRenderer renderer(svg);
                QPixmap pixmap(32, 32);
                pixmap.fill(Qt::transparent);
                QPainter painter(&pixmap);
                renderer.render(&painter);
                // Painting has to end before the pixmap is shared with the icon, because copying a
                // pixmap that is still being painted on forces a full copy.
                painter.end();
                action->setIcon(QIcon(pixmap));
            }
        }
        // Portable text is read the same way in every interface language, for example "Ctrl+M".
        if (!item.shortcut.isEmpty()) action->setShortcut(QKeySequence(item.shortcut, QKeySequence::PortableText));
        action->setShortcutVisibleInContextMenu(true);
        action->setEnabled(item.enabled);
        // Comes before setChecked(), which has no effect on an action that is not checkable. Items
        // that are not checked are not made checkable at all.
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        // The callback and the item are captured by value, because the caller's vector may be gone
        // by the time the user clicks.
        QObject::connect(action, &QAction::triggered, [picked, item] {
            if (picked) picked(item);
        });
    }
    const QSize size = menu_->sizeHint();
    const int width = size.width() > 0 ? size.width() : 160;
    // Centres the menu on the point with its bottom edge there: for (500, 800) and a size of 200
    // by 120 the top left corner is (400, 680). Without a usable width, 160 is assumed for the
    // centring.
    menu_->popup(QPoint(globalPos.x() - width / 2, globalPos.y() - size.height()));
}

bool ModeMenuPopup::isOpen() const { return menu_ && menu_->isVisible(); }

void ModeMenuPopup::close() {
    if (menu_) menu_->close();
    // Deleted later: close() may run from inside one of the menu's own signals.
    if (menu_) menu_.release()->deleteLater();
}

IndicatorWindows::IndicatorWindows(WindowSystem* windows, QObject* parent)
    : QObject(parent), engine_(std::make_unique<QQmlEngine>()), windows_(windows) {
    ui_ = new IndicatorUi(this);
    // The provider and "ui" must be in place before load() runs, since its components are created
    // in this engine's root context and can use both by name.
    addSymbolProvider(*engine_);
    engine_->rootContext()->setContextProperty(QStringLiteral("ui"), ui_);
}

// The engine is a member and goes first; ui_ is a child object, deleted afterwards by the QObject
// base, so it outlives the QML that uses it.
IndicatorWindows::~IndicatorWindows() = default;

void IndicatorWindows::addSymbolProvider(QQmlEngine& engine) {
    // The engine takes ownership of the provider. A repeated call on the same engine keeps the one
    // it has.
    if (!engine.imageProvider(QStringLiteral("symbol"))) engine.addImageProvider(QStringLiteral("symbol"), new SymbolImageProvider);
}

void IndicatorWindows::followReduceMotion(ReduceMotionSetting& setting) {
    // Drops the link to an earlier setting, so only the latest one drives ui_. The current value
    // is then applied directly, because the signal reports only later changes.
    disconnect(reduceMotionConnection_);
    ui_->setReduceMotion(setting.reduceMotion());
    reduceMotionConnection_ = connect(&setting, &ReduceMotionSetting::changed, ui_, &IndicatorUi::setReduceMotion);
}

std::unique_ptr<QuickFloatingWindow> IndicatorWindows::load(const char* file, const QVariantMap& properties) {
    QQmlComponent component(engine_.get(), QUrl(QStringLiteral("qrc:/Murvo/Indicator/qml/%1").arg(QLatin1String(file))));
    // The properties are set as part of creation, so the view's bindings find their panel from the
    // start.
    QObject* object = component.createWithInitialProperties(properties);
    auto* window = qobject_cast<QQuickWindow*>(object);
    // Covers both a failed creation, where object is null, and a root item that is not a window.
    // qFatal() ends the program, so callers do not receive null.
    if (!window) {
        qCCritical(log()) << "Cannot load" << file << component.errorString();
        delete object;
        // The views are compiled in: failing to load them is a build fault.
        qFatal("indicator QML failed to load");
    }
    return std::make_unique<QuickFloatingWindow>(window, windows_);
}

std::unique_ptr<QuickFloatingWindow> IndicatorWindows::makeCapsuleWindow(RecordingIndicatorPanel& panel) {
    // The panel's objects are passed as plain QObject pointers without ownership; the panel keeps
    // them.
    return load("CapsuleWindow.qml", {{QStringLiteral("viewModel"), QVariant::fromValue<QObject*>(&panel.viewModel())},
                                      {QStringLiteral("soundWave"), QVariant::fromValue<QObject*>(&panel.soundWave())}});
}

std::unique_ptr<QuickFloatingWindow> IndicatorWindows::makePromptWindow(PromptPanel& panel) {
    return load("PromptWindow.qml", {{QStringLiteral("card"), QVariant::fromValue<QObject*>(&panel)}});
}

std::unique_ptr<QuickFloatingWindow> IndicatorWindows::makeAlertWindow(SecureInputAlertPanel& panel) {
    return load("SecureInputAlertWindow.qml", {{QStringLiteral("alert"), QVariant::fromValue<QObject*>(&panel)}});
}

std::function<std::unique_ptr<FloatingWindow>(RecordingIndicatorPanel&)> IndicatorWindows::capsuleFactory() {
    // Captures this, so the returned function must not be called after this IndicatorWindows is
    // gone. The same holds for the two factories below. Each call creates a new window, which the
    // caller owns.
    return [this](RecordingIndicatorPanel& panel) -> std::unique_ptr<FloatingWindow> { return makeCapsuleWindow(panel); };
}

PromptPanel::WindowFactory IndicatorWindows::promptFactory() {
    return [this](PromptPanel& panel) -> std::unique_ptr<FloatingWindow> { return makePromptWindow(panel); };
}

std::function<std::unique_ptr<FloatingWindow>(SecureInputAlertPanel&)> IndicatorWindows::alertFactory() {
    return [this](SecureInputAlertPanel& panel) -> std::unique_ptr<FloatingWindow> { return makeAlertWindow(panel); };
}

}  // namespace murvo
