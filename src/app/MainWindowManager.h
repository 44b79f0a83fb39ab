#pragma once

#include "app/PermissionBannerState.h"
#include "app/WindowPort.h"
#include "indicator/SecureInputBannerModel.h"
#include "platform/WindowSystem.h"
#include "ui/kit/KitUi.h"
#include "ui/main/MainContentModel.h"
#include "ui/main/MainPageSource.h"

#include <QObject>
#include <QPointer>
#include <QQuickView>
#include <QRect>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QQmlEngine;

namespace murvo {

class Clock;
class DesktopPanels;
class MemoryRelease;
class ModelContext;
class PermissionManager;
class SecureInputMonitor;
class UpdateBannerModel;
class UpdateManager;
class UpdateOverlayModel;
class UserDefaults;

// What one main window's content reads of the shell: its own permission state (polled while the
// content is on screen), the update banner and blocking screen over the update manager, and the
// secure-input banner over the monitor. It is also the permission banner's model.
class MainWindowShell final : public MainContentShell {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString buttonTitle READ buttonTitle CONSTANT)
    // "麥克風 — 錄音需要", ... for each missing permission, in order.
    Q_PROPERTY(QStringList rows READ rows NOTIFY rowsChanged)
public:
    struct Sources {
        PermissionManager* permissions = nullptr;     // required
        Clock* clock = nullptr;                       // required
        UserDefaults* defaults = nullptr;             // required: "screenContextEnabled"
        UpdateManager* updates = nullptr;             // none: no update banner, never blocked
        SecureInputMonitor* secureInput = nullptr;    // none: no secure-input banner
        DesktopPanels* panels = nullptr;              // none: the strip's button opens no sound settings
        SecureInputBannerModel::Services secureInputServices;
    };

    explicit MainWindowShell(Sources sources, QObject* parent = nullptr);
    ~MainWindowShell() override;

    bool micGranted() const override { return permissions_.micGranted(); }
    bool accessibilityGranted() const override { return permissions_.accessibilityGranted(); }
    bool screenRecordingGranted() const override { return permissions_.screenRecordingGranted(); }
    void startPermissionPolling() override { permissions_.startPolling(); }
    void stopPermissionPolling() override { permissions_.stopPolling(); }
    bool isUpdateRequired() const override;
    bool hasUpdateBanner() const override;
    bool hasSecureInputBanner() const override { return secureBanner_.shown(); }
    MainShellView permissionBanner() const override;
    MainShellView updateBanner() const override;
    MainShellView secureInputBanner() const override;
    MainShellView updateOverlay() const override;

    PermissionBannerState& permissionState() { return permissions_; }
    QString title() const { return PermissionBannerState::title(); }
    QString buttonTitle() const { return PermissionBannerState::buttonTitle(); }
    QStringList rows() const;
    Q_INVOKABLE void requestMissingPermissions();

signals:
    void rowsChanged();

private:
    Sources sources_;
    PermissionBannerState permissions_;
    std::unique_ptr<UpdateBannerModel> updateBanner_;
    std::unique_ptr<UpdateOverlayModel> updateOverlay_;
    SecureInputBannerModel secureBanner_;
};

// The program's main window and, while onboarding is not complete, the onboarding window in its
// place. A closed window is deleted, and with the last one the engine that built it. The main
// window is 1050×650 and fixed; it opens centred on the screen under the pointer
// the first time and where it was left afterwards. Both follow the appearance setting. A click
// outside a text field ends the editing in the main window.
class MainWindowManager final : public QObject, public WindowPort {
    Q_OBJECT
public:
    static constexpr QSize kMainSize{1050, 650};
    static constexpr QSize kOnboardingSize{880, 640};
    static constexpr char kFrameKey[] = "NSWindow Frame MainWindow";
    static constexpr char kTitle[] = "Murvo Voice";

    struct Dependencies {
        UserDefaults* defaults = nullptr;  // required
        // The window's content; `context` is the store's main context once it is open.
        std::function<MainContentModel*(ModelContext* context, QObject* parent)> makeContent;
        QUrl contentQml = QUrl(QStringLiteral("qrc:/Murvo/Main/qml/MainContentView.qml"));
        // The onboarding view (`property var model`) and its model, which calls `onComplete` once
        // it has stored "onboardingCompleted". Empty: a placeholder.
        QUrl onboardingQml;
        std::function<QObject*(std::function<void()> onComplete, QObject* parent)> makeOnboardingModel;
        QUrl backdropQml;                        // drawn behind the onboarding view; empty: none
        std::function<void()> startStandby;      // the standby input stream ("alwaysListening")
        std::function<void()> showUpdateWindow;  // the update dialog
        // The available area of the screen under the pointer; none: Qt's screens decide.
        std::function<std::optional<QRect>()> pointerScreenArea;
        std::function<bool()> systemIsDark;      // none: the desktop palette decides
        KitUi::BundleSource bundle;              // none: the program's interface texts
        // What the pages' QML needs of the windows' engine besides the kit (image providers,
        // QML modules), once when the engine is made.
        std::function<void(QQmlEngine&)> prepareEngine;
        // The desktop's windows, which bring a window forward for the user; none: Qt asks.
        WindowSystem* desktop = nullptr;
        // Told when the windows' engine is made and once it is gone, to hand back what only the
        // windows used; none: nothing is handed back.
        std::shared_ptr<MemoryRelease> memory;
    };

    explicit MainWindowManager(Dependencies dependencies, QObject* parent = nullptr);
    ~MainWindowManager() override;

    // The store is open: windows built from now on find its main context.
    void setModelContext(ModelContext* context) { context_ = context; }
    ModelContext* modelContext() const { return context_; }

    // WindowPort
    void showMainWindow() override;
    void showUpdateWindow() override;
    bool isOnboardingWindow(const QWindow* window) const override;

    // Onboarding is complete: its window closes, the standby stream starts when asked for, and
    // the main window opens.
    void finishOnboarding();

    // The program is quitting: every window goes, also those closed and waiting for deletion,
    // and then their engine, while all the pages read is still there. No window opens after it.
    // Runs when the application's event loop ends.
    void closeAll();

    QQuickView* window() const { return window_; }
    QQuickView* onboardingWindow() const { return onboardingWindow_; }
    MainContentModel* content() const { return content_; }
    bool isMainWindowVisible() const;
    bool isOnboardingWindowVisible() const override;
    void bringOpenWindowsForward() override;
    KitUi& kit() { return kit_; }

    // Where a window of `size` sits centred in `area`.
    static QPoint centeredOrigin(const QRect& area, const QSize& size);
    // The "x y w h" text of a remembered frame; none for anything else.
    static std::optional<QRect> parseFrame(const QString& text);
    static QString frameText(const QRect& frame);
    // "深色" dark, "淺色" light, anything else as the desktop.
    static bool isDark(const QString& appearanceMode, bool systemDark);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMainWindow();
    void showOnboardingWindow();
    void bringForward(QQuickView* view);
    void placeMainWindow(QQuickView* view);
    void centerOnPointerScreen(QQuickView* view);
    void rememberFrame();
    void applyAppearance();
    bool resolvedDark() const;
    void mainWindowHidden();
    void endTextEditing(const QPointF& position);
    QQuickView* makeView();
    void releaseUnusedEngine();

    Dependencies deps_;
    KitUi kit_;
    std::unique_ptr<QQmlEngine> engine_;
    ModelContext* context_ = nullptr;
    QPointer<QQuickView> window_;
    QPointer<MainContentModel> content_;
    QPointer<QQuickView> onboardingWindow_;
    // Every view made and not yet deleted: a replaced window is deleted later, and must still go
    // before the engine.
    std::vector<QPointer<QQuickView>> views_;
    QObject viewWatch_;
    bool closed_ = false;
};

}  // namespace murvo
