#pragma once

#include "platform/TextRecognizer.h"
#include "platform/WindowSystem.h"

#include <QThread>

#include <atomic>
#include <map>
#include <mutex>

namespace murvo {

// Windows the test lays out, front to back, and which one is active.
class FakeWindowSystem final : public WindowSystem {
public:
    std::optional<DesktopWindow> activeWindow() override {
        std::lock_guard lock(mutex_);
        for (const auto& w : windows) {
            if (active && w.id == *active) return w;
        }
        return std::nullopt;
    }
    std::vector<DesktopWindow> windowsFrontToBack() override {
        std::lock_guard lock(mutex_);
        return windows;
    }
    std::vector<QRect> screens() override {
        std::lock_guard lock(mutex_);
        return screenFrames;
    }
    std::vector<QRect> workAreas() override {
        std::lock_guard lock(mutex_);
        return workAreaFrames.size() == screenFrames.size() ? workAreaFrames : screenFrames;
    }
    bool canCaptureWindows() override { return captureAllowed; }
    std::optional<WindowImage> captureWindow(std::uint64_t windowId) override {
        std::lock_guard lock(mutex_);
        auto it = images.find(windowId);
        if (it == images.end()) return std::nullopt;
        return it->second;
    }
    void setWatching(bool on) override {
        watching = on;
        ++watchChanges;
    }
    // Where a taskbar lists windows is the real desktop's to show.
    void keepOffTaskbar(std::uint64_t) override {}
    void bringToFront(std::uint64_t windowId) override {
        std::lock_guard lock(mutex_);
        broughtToFront.push_back(windowId);
    }
    // The desktop reports a change of the active window.
    void activate(std::optional<std::uint64_t> id) {
        {
            std::lock_guard lock(mutex_);
            active = id;
        }
        if (watching) emit activeWindowChanged();
    }

    std::vector<DesktopWindow> windows;
    std::optional<std::uint64_t> active;
    // The program's windows it asked to bring to the front, in order.
    std::vector<std::uint64_t> broughtToFront;
    std::vector<QRect> screenFrames{QRect(0, 0, 1280, 800)};
    // One per screen; the whole screens while it is left empty.
    std::vector<QRect> workAreaFrames;
    std::map<std::uint64_t, WindowImage> images;
    bool captureAllowed = true;
    bool watching = false;
    int watchChanges = 0;

private:
    std::mutex mutex_;
};

// Recognition that answers what the test set and notes what it was asked.
class FakeTextRecognizer final : public TextRecognizer {
public:
    std::optional<QStringList> recognize(const WindowImage&, const QStringList& languages) override {
        askedLanguages = languages;
        ++calls;
        return lines;
    }
    void prepare(const QStringList& languages) override {
        preparedLanguages = languages;
        preparedOn = QThread::currentThread();
        ++prepares;
    }
    void release() override { ++releases; }
    QStringList preparedLanguages;
    std::atomic<int> releases = 0;
    std::atomic<int> prepares = 0;
    QThread* preparedOn = nullptr;
    std::optional<QStringList> lines;
    QStringList askedLanguages;
    int calls = 0;
};

}  // namespace murvo
