/*
 * Keeps a snapshot of the shortcuts in use on the desktop and checks a given shortcut against it.
 * prefetch gathers our own keys on the calling thread, queries the probe on the fetch queue, swaps
 * the result in under the lock and then posts the notification on the main thread. Lookups read
 * only the last snapshot, so before the first read completes it holds no shortcuts.
 */
#include "input/SystemHotkeys.h"

#include "input/GlobalHotkeyMonitor.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"

#include <QPointer>

#include <algorithm>

namespace murvo {

// Shared so that queued work can hold it weakly and notice that the owner is gone. The lock guards
// cachedEntries alone; probe and center are set once in the constructor.
struct SystemHotkeys::State {
    std::unique_ptr<SystemShortcutProbe> probe;
    NotificationCenter* center = nullptr;
    mutable std::mutex lock;
    std::vector<Entry> cachedEntries;
};

SystemHotkeys::SystemHotkeys(std::unique_ptr<SystemShortcutProbe> probe, NotificationCenter& center)
    : state_(std::make_shared<State>()) {
    state_->probe = std::move(probe);
    state_->center = &center;
}

SystemHotkeys::~SystemHotkeys() = default;

SystemHotkeys& SystemHotkeys::shared() {
    // Never deleted, so it stays usable while other static objects are being destroyed.
    static auto* instance = new SystemHotkeys(createDesktopSystemShortcutProbe(), NotificationCenter::defaultCenter());
    return *instance;
}

void SystemHotkeys::prefetch() {
    // Our own tap grabs the hotkey; to the desktop that looks like another program's grab.
    std::vector<Entry> own;
    if (GlobalHotkeyMonitor* monitor = GlobalHotkeyMonitor::current()) {
        for (const KeyCapture& capture : monitor->desiredCaptures().keys) {
            own.push_back({capture.code, capture.modifiers & modifiers::mask});
        }
    }
    std::weak_ptr<State> weak = state_;
    fetchQueue_.post([weak, own = std::move(own)] {
        auto state = weak.lock();
        if (!state) return;
        // Queried without the lock, so lookups on other threads do not wait for the desktop to
        // answer.
        std::vector<Entry> entries = state->probe->takenShortcuts(own);
        // Masked the same way as the argument of contains, which compares modifiers for exact
        // equality; a stray extra bit would hide a match.
        for (Entry& entry : entries) entry.modifiers = entry.modifiers & modifiers::mask;
        {
            std::lock_guard guard(state->lock);
            state->cachedEntries = std::move(entries);
        }
        // Announced only while the instance lives: its centre may be gone with it.
        runLaterOnMain([weak] {
            if (auto alive = weak.lock()) alive->center->post(QString::fromLatin1(notifications::systemHotkeysDidLoad));
        });
    });
}

std::vector<SystemHotkeys::Entry> SystemHotkeys::cachedEntries() const {
    std::lock_guard guard(state_->lock);
    return state_->cachedEntries;
}

bool SystemHotkeys::contains(KeyCode code, ModifierFlags modifiers) const {
    const std::vector<Entry> entries = cachedEntries();
    const ModifierFlags wanted = modifiers & modifiers::mask;
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Entry& e) { return e.keyCode == code && e.modifiers == wanted; });
}

std::optional<SystemConflict> systemConflict(const KeyShortcut& shortcut, const SystemHotkeys& hotkeys) {
    const QString name = shortcut.displayText();
    const auto& media = KeyShortcut::mediaKeyNames();
    // Only the key code counts here, so a media key is reported as one whatever modifiers are held
    // with it.
    if (std::any_of(media.begin(), media.end(), [&](const auto& entry) { return entry.first == shortcut.keyCode; })) {
        return SystemConflict{name, true};
    }
    const auto& reserved = KeyShortcut::reservedCommandKeyCodes();
    if (shortcut.modifiers.contains(modifiers::command) &&
        std::find(reserved.begin(), reserved.end(), shortcut.keyCode) != reserved.end()) {
        return SystemConflict{name, false};
    }
    if (hotkeys.contains(shortcut.keyCode, shortcut.modifiers)) return SystemConflict{name, false};
    return std::nullopt;
}

std::optional<SystemConflict> systemConflict(const KeyShortcut& shortcut) {
    return systemConflict(shortcut, SystemHotkeys::shared());
}

}  // namespace murvo
