#include "app/MainWindowManager.h"

#include "app/UpdateBannerModel.h"
#include "app/UpdateManager.h"
#include "app/UpdateOverlayModel.h"
#include "data/SettingsKeys.h"
#include "input/SecureInputMonitor.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/MemoryRelease.h"
#include "platform/UserDefaults.h"
#include "ui/main/MainContentModel.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmapCache>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>

namespace murvo {

namespace {

const QLoggingCategory& lc() { return logCategory("MainWindowManager"); }

const QUrl kPermissionBanner(QStringLiteral("qrc:/Murvo/Update/qml/PermissionBanner.qml"));
const QUrl kUpdateBanner(QStringLiteral("qrc:/Murvo/Update/qml/UpdateReadyBanner.qml"));
const QUrl kUpdateOverlay(QStringLiteral("qrc:/Murvo/Update/qml/ForceUpdateOverlay.qml"));
const QUrl kSecureInputBanner(QStringLiteral("qrc:/Murvo/Indicator/qml/SecureInputBanner.qml"));
const QUrl kOnboardingWindow(QStringLiteral("qrc:/Murvo/Update/qml/OnboardingWindow.qml"));

bool isTextItem(const QQuickItem* item) {
    for (; item; item = item->parentItem())
        if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) return true;
    return false;
}

// The innermost visible item under `position` (window coordinates).
QQuickItem* itemAt(QQuickItem* root, const QPointF& position) {
    QQuickItem* item = root;
    while (item) {
        const QPointF local = item->mapFromScene(position);
        QQuickItem* child = item->childAt(local.x(), local.y());
        if (!child) break;
        item = child;
    }
    return item;
}

// One engine serves both windows, with the kit installed.
QQmlEngine* ensureEngine(std::unique_ptr<QQmlEngine>& engine, KitUi& kit,
                         const std::function<void(QQmlEngine&)>& prepare, MemoryRelease* memory) {
    if (!engine) {
        if (memory) memory->partLoading();
        engine = std::make_unique<QQmlEngine>();
        KitUi::install(*engine, kit);
        if (prepare) prepare(*engine);
    }
    return engine.get();
}

}  // namespace

// ---- MainWindowShell ----

MainWindowShell::MainWindowShell(Sources sources, QObject* parent)
    : MainContentShell(parent),
      sources_(std::move(sources)),
      permissions_(*sources_.permissions, *sources_.clock, sources_.panels),
      secureBanner_(sources_.secureInputServices) {
    Q_ASSERT(sources_.defaults);
    for (auto signal : {&PermissionBannerState::micGrantedChanged, &PermissionBannerState::accessibilityGrantedChanged,
                        &PermissionBannerState::screenRecordingGrantedChanged}) {
        connect(&permissions_, signal, this, &MainContentShell::permissionsChanged);
        connect(&permissions_, signal, this, &MainWindowShell::rowsChanged);
    }
    connect(sources_.defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String(keys::screenContextEnabled)) emit rowsChanged();
    });
    if (UpdateManager* updates = sources_.updates) {
        updateBanner_ = std::make_unique<UpdateBannerModel>(*updates);
        updateOverlay_ = std::make_unique<UpdateOverlayModel>(*updates);
        connect(updateBanner_.get(), &UpdateBannerModel::changed, this, &MainContentShell::updateStateChanged);
        connect(updates, &UpdateManager::isUpdateRequiredChanged, this, &MainContentShell::updateRequiredChanged);
    }
    if (sources_.secureInput) secureBanner_.follow(*sources_.secureInput);
    connect(&secureBanner_, &SecureInputBannerModel::contentChanged, this, &MainContentShell::secureInputChanged);
}

MainWindowShell::~MainWindowShell() = default;

bool MainWindowShell::isUpdateRequired() const { return sources_.updates && sources_.updates->isUpdateRequired(); }

bool MainWindowShell::hasUpdateBanner() const { return updateBanner_ && updateBanner_->visible(); }

MainShellView MainWindowShell::permissionBanner() const {
    return {kPermissionBanner, QStringLiteral("model"), const_cast<MainWindowShell*>(this)};
}

MainShellView MainWindowShell::updateBanner() const {
    if (!updateBanner_) return {};
    return {kUpdateBanner, QStringLiteral("model"), updateBanner_.get()};
}

MainShellView MainWindowShell::secureInputBanner() const {
    return {kSecureInputBanner, QStringLiteral("banner"), const_cast<SecureInputBannerModel*>(&secureBanner_)};
}

MainShellView MainWindowShell::updateOverlay() const {
    if (!updateOverlay_) return {};
    return {kUpdateOverlay, QStringLiteral("model"), updateOverlay_.get()};
}

QStringList MainWindowShell::rows() const {
    QStringList rows;
    for (const auto& row : permissions_.rows(readBool(*sources_.defaults, keys::screenContextEnabled)))
        rows << row.text();
    return rows;
}

void MainWindowShell::requestMissingPermissions() {
    permissions_.requestMissingPermissions(readBool(*sources_.defaults, keys::screenContextEnabled));
}

// ---- MainWindowManager ----

MainWindowManager::MainWindowManager(Dependencies dependencies, QObject* parent)
    : QObject(parent), deps_(std::move(dependencies)), kit_(*deps_.defaults, deps_.bundle) {
    Q_ASSERT(deps_.defaults);
    connect(deps_.defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String(keys::appearanceMode)) applyAppearance();
    });
    // The windows' pages read services that the program destroys once its event loop has ended.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &MainWindowManager::closeAll);
}

MainWindowManager::~MainWindowManager() { closeAll(); }

void MainWindowManager::closeAll() {
    closed_ = true;
    // A window open at quit closes as the user's closing does (its frame is remembered, and a
    // new mode left blank in its editor is deleted).
    if (window_ && window_->isVisible()) mainWindowHidden();
    window_.clear();
    content_.clear();
    onboardingWindow_.clear();
    // The windows first: their items and page models go while the engine that made them is alive.
    for (const QPointer<QQuickView>& view : views_) {
        if (!view) continue;
        view->disconnect(this);
        delete view.data();
    }
    views_.clear();
    engine_.reset();
}

QQuickView* MainWindowManager::makeView() {
    QQmlEngine* engine = ensureEngine(engine_, kit_, deps_.prepareEngine, deps_.memory.get());
    std::erase_if(views_, [](const QPointer<QQuickView>& view) { return view.isNull(); });
    auto* view = new QQuickView(engine, nullptr);
    // Both windows keep one size: a maximize button would do nothing.
    view->setFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    views_.emplace_back(view);
    // Once a closed window is gone, the engine goes too if no other window needs it.
    // (Watched from an object of its own: a replaced view is disconnected from this one.)
    connect(view, &QObject::destroyed, &viewWatch_, [this] { runLater(this, [this] { releaseUnusedEngine(); }); });
    return view;
}

void MainWindowManager::releaseUnusedEngine() {
    std::erase_if(views_, [](const QPointer<QQuickView>& view) { return view.isNull(); });
    if (!views_.empty() || !engine_) return;
    engine_.reset();
    // What the pages held is free now: hand it back to the system, so a program that waits in
    // the tray weighs again what it weighed before the window opened. The pixmaps the pages'
    // icons left in Qt's cache go first (the tray's own icon is drawn again should it need one).
    QPixmapCache::clear();
    // The engine's end leaves deletions for the event loop's next pass; what they free goes back
    // with the rest (about a megabyte more than at once). A window opened meanwhile has its own
    // engine loading: what the process holds is then the windows' again.
    runLater(this, [this] {
        if (engine_) return;
        if (deps_.memory) deps_.memory->partUnloaded();
        qCInfo(lc()) << "Window engine released";
    });
}

void MainWindowManager::showUpdateWindow() {
    if (deps_.showUpdateWindow) deps_.showUpdateWindow();
}

bool MainWindowManager::isMainWindowVisible() const { return window_ && window_->isVisible(); }

bool MainWindowManager::isOnboardingWindow(const QWindow* window) const {
    return window && onboardingWindow_ && window == onboardingWindow_.data();
}

bool MainWindowManager::isOnboardingWindowVisible() const { return onboardingWindow_ && onboardingWindow_->isVisible(); }

void MainWindowManager::bringOpenWindowsForward() {
    if (closed_) return;
    // Minimized windows stay down: the user put them there.
    const auto openAndUp = [](QQuickView* view) { return view && view->isVisible() && view->windowState() != Qt::WindowMinimized; };
    if (openAndUp(window_)) bringForward(window_);
    if (openAndUp(onboardingWindow_)) bringForward(onboardingWindow_);
}

void MainWindowManager::showMainWindow() {
    if (closed_) return;
    if (!readBool(*deps_.defaults, keys::onboardingCompleted)) {
        showOnboardingWindow();
        return;
    }
    if (window_ && (window_->isVisible() || window_->windowState() == Qt::WindowMinimized)) {
        bringForward(window_);
        return;
    }
    buildMainWindow();
}

void MainWindowManager::finishOnboarding() {
    if (closed_) return;
    if (onboardingWindow_) {
        QQuickView* onboarding = onboardingWindow_;
        onboardingWindow_.clear();
        onboarding->disconnect(this);
        onboarding->close();
        onboarding->deleteLater();
    }
    if (readBool(*deps_.defaults, keys::alwaysListening) && deps_.startStandby) deps_.startStandby();
    buildMainWindow();
}

void MainWindowManager::bringForward(QQuickView* view) {
    if (view->windowState() == Qt::WindowMinimized) view->showNormal();
    view->show();
    view->raise();
    view->requestActivate();
    // Qt asks as the application, which a manager preventing focus stealing answers by marking
    // the window as wanting attention: the sign-in finished in the browser would leave
    // onboarding behind it.
    if (deps_.desktop) deps_.desktop->bringToFront(view->winId());
}

void MainWindowManager::buildMainWindow() {
    // A closed window is replaced; its frame comes back from the defaults.
    if (window_) {
        QQuickView* old = window_;
        window_.clear();
        old->disconnect(this);
        old->deleteLater();
    }
    auto* view = makeView();
    QQmlEngine* engine = engine_.get();
    MainContentModel* content = deps_.makeContent ? deps_.makeContent(context_, view) : nullptr;
    content_ = content;
    view->setTitle(QString::fromUtf8(kTitle));
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->setMinimumSize(kMainSize);
    view->setMaximumSize(kMainSize);
    view->resize(kMainSize);
    view->setInitialProperties({{QStringLiteral("model"), QVariant::fromValue<QObject*>(content)}});
    view->setSource(deps_.contentQml);
    if (view->status() == QQuickView::Error) qCWarning(lc()) << "Main window content could not be built:" << view->errors();
    view->installEventFilter(this);
    window_ = view;
    applyAppearance();
    if (content) {
        connect(content, &MainContentModel::localeChanged, this, [this] {
            if (engine_ && content_) engine_->setUiLanguage(content_->locale());
        });
        engine->setUiLanguage(content->locale());
    }
    connect(view, &QWindow::visibleChanged, this, [this, view](bool visible) {
        if (view != window_) return;
        if (visible) {
            if (content_) content_->appeared();
        } else {
            mainWindowHidden();
            // A closed window is not kept: the next one is built afresh, where this one was.
            window_.clear();
            content_.clear();
            view->disconnect(this);
            view->deleteLater();
        }
    });
    connect(view, &QWindow::xChanged, this, &MainWindowManager::rememberFrame);
    connect(view, &QWindow::yChanged, this, &MainWindowManager::rememberFrame);
    placeMainWindow(view);
    view->show();
    view->raise();
    view->requestActivate();
    qCInfo(lc()) << "Main window shown";
}

void MainWindowManager::mainWindowHidden() {
    rememberFrame();
    if (content_) content_->disappeared();
}

void MainWindowManager::showOnboardingWindow() {
    if (onboardingWindow_ && onboardingWindow_->isVisible()) {
        bringForward(onboardingWindow_);
        return;
    }
    if (onboardingWindow_) onboardingWindow_->deleteLater();

    auto* view = makeView();
    QObject* model = deps_.makeOnboardingModel
                         ? deps_.makeOnboardingModel([self = QPointer(this)] { if (self) self->finishOnboarding(); }, view)
                         : nullptr;
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->setMinimumSize(kOnboardingSize);
    view->setMaximumSize(kOnboardingSize);
    view->resize(kOnboardingSize);
    view->setInitialProperties({{QStringLiteral("content"), deps_.onboardingQml},
                                {QStringLiteral("backdrop"), deps_.backdropQml},
                                {QStringLiteral("model"), QVariant::fromValue(model)}});
    view->setSource(kOnboardingWindow);
    if (view->status() == QQuickView::Error) qCWarning(lc()) << "Onboarding window could not be built:" << view->errors();
    onboardingWindow_ = view;
    applyAppearance();
    connect(view, &QWindow::visibleChanged, this, [this, view](bool visible) {
        if (!visible && view == onboardingWindow_) {
            onboardingWindow_.clear();
            view->deleteLater();
        }
    });
    centerOnPointerScreen(view);
    view->show();
    view->raise();
    view->requestActivate();
}

QPoint MainWindowManager::centeredOrigin(const QRect& area, const QSize& size) {
    return {area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2};
}

std::optional<QRect> MainWindowManager::parseFrame(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 4) return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok) return std::nullopt;
    }
    if (values[2] <= 0 || values[3] <= 0) return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}

QString MainWindowManager::frameText(const QRect& frame) {
    return QStringLiteral("%1 %2 %3 %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
}

void MainWindowManager::placeMainWindow(QQuickView* view) {
    const auto saved = parseFrame(deps_.defaults->stringValue(QString::fromLatin1(kFrameKey)));
    if (saved) {
        // A frame left on a screen that is gone no longer counts.
        bool onScreen = false;
        for (QScreen* screen : QGuiApplication::screens())
            onScreen = onScreen || screen->geometry().intersects(QRect(saved->topLeft(), kMainSize));
        if (onScreen || QGuiApplication::screens().isEmpty()) {
            // The frame's corner, as remembered: a window manager places a new window's frame there.
            view->setFramePosition(saved->topLeft());
            return;
        }
    }
    centerOnPointerScreen(view);
}

void MainWindowManager::centerOnPointerScreen(QQuickView* view) {
    std::optional<QRect> area;
    if (deps_.pointerScreenArea) {
        area = deps_.pointerScreenArea();
    } else {
        QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
        if (!screen) screen = QGuiApplication::primaryScreen();
        if (screen) area = screen->availableGeometry();
    }
    if (!area) return;
    view->setPosition(centeredOrigin(*area, view->size()));
}

void MainWindowManager::rememberFrame() {
    if (!window_ || !window_->isVisible()) return;
    deps_.defaults->setValue(QString::fromLatin1(kFrameKey), frameText(QRect(window_->framePosition(), window_->size())));
}

bool MainWindowManager::isDark(const QString& appearanceMode, bool systemDark) {
    if (appearanceMode == QStringLiteral("深色")) return true;
    if (appearanceMode == QStringLiteral("淺色")) return false;
    return systemDark;
}

bool MainWindowManager::resolvedDark() const {
    const bool systemDark = deps_.systemIsDark ? deps_.systemIsDark()
                                               : QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    return isDark(readText(*deps_.defaults, keys::appearanceMode), systemDark);
}

void MainWindowManager::applyAppearance() {
    kit_.setDark(resolvedDark());
    if (window_) window_->setColor(kit_.pageBackground());
    if (onboardingWindow_) onboardingWindow_->setColor(kit_.pageBackground());
}

bool MainWindowManager::eventFilter(QObject* watched, QEvent* event) {
    // The type first: the window may be half torn down when its last events arrive.
    if (event->type() == QEvent::MouseButtonPress && watched == window_.data()) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) endTextEditing(mouse->scenePosition());
    }
    return QObject::eventFilter(watched, event);  // the click goes on unchanged
}

void MainWindowManager::endTextEditing(const QPointF& position) {
    if (!window_) return;
    QQuickItem* focused = window_->activeFocusItem();
    if (!isTextItem(focused)) return;
    if (isTextItem(itemAt(window_->contentItem(), position))) return;
    // The field lets go of the focus, which ends its editing.
    focused->setFocus(false, Qt::MouseFocusReason);
}

}  // namespace murvo
