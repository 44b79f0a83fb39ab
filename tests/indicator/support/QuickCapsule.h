#pragma once

#include "FakeFloatingWindow.h"
#include "TestSupport.h"
#include "indicator/IndicatorWindows.h"
#include "indicator/RecordingIndicatorPanel.h"
#include "platform/fake/FakeClock.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QScreen>

#include <memory>

namespace murvo::test {

// The real capsule window and prompt card from their QML, driven by the real panel.
struct QuickCapsule {
    explicit QuickCapsule(ScreenLocator* locator = nullptr, WindowSystem* desktop = nullptr) : windows(desktop) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) screens.front = screen->geometry();
        screens.underMouse = screens.front;
        RecordingIndicatorPanel::Services s;
        s.clock = &clock;
        s.defaults = &defaults;
        s.screens = locator ? locator : &screens;
        s.makeWindow = windows.capsuleFactory();
        s.makePromptWindow = windows.promptFactory();
        s.microphoneInfo = [] { return RecordingIndicatorPanel::MicrophoneInfo{QStringLiteral("USB 麥克風"), false}; };
        s.randomNoiseTime = [] { return 7.0; };
        panel = std::make_unique<RecordingIndicatorPanel>(std::move(s));
        panel->prime();
    }

    ~QuickCapsule() {
        panel.reset();
        // The scene graph hands its textures to deleteLater().
        flushDeletes();
    }
    static void flushDeletes() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    QuickFloatingWindow& window() { return static_cast<QuickFloatingWindow&>(panel->window()); }
    QQuickWindow* quick() { return window().quickWindow(); }
    QuickFloatingWindow& cardWindow() { return static_cast<QuickFloatingWindow&>(panel->promptPanel().window()); }

    QQuickItem* item(const char* name) { return quick()->findChild<QQuickItem*>(QString::fromLatin1(name)); }
    QQuickItem* cardItem(const char* name) {
        return cardWindow().quickWindow()->findChild<QQuickItem*>(QString::fromLatin1(name));
    }
    // Shown to the user: visible, and neither it nor an ancestor fully transparent.
    static bool shows(QQuickItem* item) {
        if (!item || !item->isVisible()) return false;
        for (QQuickItem* i = item; i; i = i->parentItem())
            if (i->opacity() <= 0) return false;
        return true;
    }

    // Writes the window's picture to the build folder.
    static void screenshot(QQuickWindow* window, const QString& name) {
        const QString dir = QStringLiteral(MURVO_SCREENSHOT_DIR);
        QDir().mkpath(dir);
        // Let a freshly shown or resized window lay itself out first.
        spinUntil([window] { return window->isExposed(); }, std::chrono::seconds(2));
        spinUntil([] { return false; }, std::chrono::milliseconds(100));
        window->grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    FakeClock clock;
    TempFolder folder;
    UserDefaults defaults{folder.path("defaults.json")};
    FakeScreenLocator screens;
    IndicatorWindows windows;
    std::unique_ptr<RecordingIndicatorPanel> panel;
};

}  // namespace murvo::test
