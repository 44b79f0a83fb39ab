/*
 * Builds a recording panel on fake windows, a fake menu, fake hotkeys and virtual time. The
 * services read the fixture's members when called, so a test can change microphone or signedIn
 * after construction. It then drives the panel through model() and advance() and reads the outcome
 * from window, card, menu and errorSounds. The constructor primes the panel and drains the event
 * queue, so the capsule exists before the test body starts.
 */
#pragma once

#include "FakeFloatingWindow.h"
#include "TestSupport.h"
#include "indicator/RecordingIndicatorPanel.h"
#include "platform/fake/FakeClock.h"

#include <memory>

namespace murvo::test {

class FakeModeMenu final : public ModeMenuPresenter {
public:
    // Only records the request. A test makes a choice by calling picked itself, and has to call
    // close() too if the menu should count as closed.
    void popUp(const std::vector<ModeMenuItem>& shown, QPoint pos, std::function<void(const ModeMenuItem&)> pick) override {
        items = shown;
        position = pos;
        picked = std::move(pick);
        open = true;
    }
    bool isOpen() const override { return open; }
    void close() override { open = false; }

    std::vector<ModeMenuItem> items;
    QPoint position;
    std::function<void(const ModeMenuItem&)> picked;
    bool open = false;
};

class FakeHotkeys final : public HotkeyMonitorHooks {
public:
    bool isRunning() const override { return true; }
    // Keeps the Escape handler so a test can press the key by calling onEsc; the Enter handler is
    // dropped.
    void setOnEscPressed(std::function<void()> handler) override { onEsc = std::move(handler); }
    void setOnEnterPressed(std::function<bool(bool)>) override {}
    std::function<void()> onEsc;
};

// A capsule panel over fake windows, a fake screen and virtual time.
struct PanelFixture {
    PanelFixture() {
        screens.front = QRect(0, 0, 1280, 800);
        // The pointer is on another screen than the front window, with no overlap, so a frame
        // shows which of the two was used.
        screens.underMouse = QRect(1280, 0, 1920, 1080);
        RecordingIndicatorPanel::Services s;
        s.clock = &clock;
        s.defaults = &defaults;
        s.screens = &screens;
        s.makeWindow = [this](RecordingIndicatorPanel&) {
            auto w = std::make_unique<FakeFloatingWindow>();
            window = w.get();
            return w;
        };
        s.makePromptWindow = [this](PromptPanel&) {
            auto w = std::make_unique<FakeFloatingWindow>();
            w->fitting = QSize(280, 120);
            card = w.get();
            return w;
        };
        s.modeMenu = &menu;
        s.microphoneInfo = [this] { return microphone; };
        s.isAuthenticated = [this] { return signedIn; };
        s.hotkeyMonitor = &hotkeys;
        s.playErrorSound = [this] { ++errorSounds; };
        // A constant time keeps whatever noise is derived from it the same on every run.
        s.randomNoiseTime = [] { return 123.0; };
        panel = std::make_unique<RecordingIndicatorPanel>(std::move(s));
        panel->prime();
        drainEvents();  // the capsule is made on the event loop's next turn
    }

    RecordingIndicatorViewModel& model() { return panel->viewModel(); }
    // Moves the clock only; work posted to the event loop still needs drainEvents().
    void advance(int ms) { clock.advance(std::chrono::milliseconds(ms)); }

    FakeClock clock;
    TempFolder folder;
    UserDefaults defaults{folder.path("defaults.json")};
    FakeScreenLocator screens;
    FakeModeMenu menu;
    FakeHotkeys hotkeys;
    RecordingIndicatorPanel::MicrophoneInfo microphone{QStringLiteral("USB Mic"), false};
    bool signedIn = false;
    int errorSounds = 0;
    // Both point into windows handed to the panel and stay null until the matching factory has
    // run.
    FakeFloatingWindow* window = nullptr;
    FakeFloatingWindow* card = nullptr;
    // Declared last so that it is destroyed first, while the clock, defaults and fakes it points
    // to still exist.
    std::unique_ptr<RecordingIndicatorPanel> panel;
};

}  // namespace murvo::test
