#pragma once

#include <QByteArray>
#include <QObject>
#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace murvo {

// What the desktop tells about one top-level window of an application.
struct DesktopWindow {
    std::uint64_t id = 0;
    std::int32_t pid = 0;  // 0 when the window does not say
    QString wmClassInstance;  // WM_CLASS, first part
    QString wmClass;          // WM_CLASS, second part (the class)
    QString gtkApplicationId;  // _GTK_APPLICATION_ID
    QString kdeDesktopFile;    // _KDE_NET_WM_DESKTOP_FILE
    QString title;
    // Frame in desktop pixels, origin at the top-left corner of the desktop, y growing downwards.
    QRect bounds;
};

// A window's picture: 32-bit pixels 0xAARRGGBB, rows without padding.
struct WindowImage {
    int width = 0;
    int height = 0;
    QByteArray pixels;
    bool isNull() const { return width <= 0 || height <= 0; }
};

// The desktop's windows (X11 with an EWMH window manager). Queries may be made from any
// thread; signals come on the main thread.
class WindowSystem : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The window the desktop calls active, when there is one and it is an application's.
    virtual std::optional<DesktopWindow> activeWindow() = 0;
    // Application windows on screen, front to back. Panels, docks and the desktop's
    // background are never among them, nor the active window.
    virtual std::vector<DesktopWindow> windowsFrontToBack() = 0;
    // The monitors' frames in the same coordinates as window bounds; the primary one first.
    virtual std::vector<QRect> screens() = 0;
    // For each monitor of screens() (same order), the part that panels and docks leave free.
    virtual std::vector<QRect> workAreas() = 0;
    // Whether pictures of other programs' windows can be taken at all.
    virtual bool canCaptureWindows() = 0;
    virtual std::optional<WindowImage> captureWindow(std::uint64_t windowId) = 0;

    // Start and stop watching the active window (activeWindowChanged).
    virtual void setWatching(bool watching) = 0;

    // Keeps one of the program's own windows, about to be mapped as a managed window, out of the
    // taskbar and the pager: a panel that only borrows the keyboard is no application window.
    virtual void keepOffTaskbar(std::uint64_t windowId) = 0;

    // Brings one of the program's own mapped windows to the front with the keyboard, asked the
    // way the desktop's taskbar asks: the program does so for the user (the sign-in they finished
    // in the browser, a second launch), which a manager that prevents focus stealing would
    // otherwise turn into a mere request for attention.
    virtual void bringToFront(std::uint64_t windowId) = 0;

signals:
    void activeWindowChanged();
};

// The desktop's windows; one instance for the program, created on first use on the main thread.
WindowSystem& desktopWindowSystem();

}  // namespace murvo
