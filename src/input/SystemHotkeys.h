#pragma once

#include "input/KeyShortcut.h"
#include "platform/SerialExecutor.h"
#include "platform/SystemShortcutProbe.h"

#include <QString>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace murvo {

class NotificationCenter;

// A cached list of the keyboard shortcuts the desktop or other programs already use, read in
// the background at launch and each time the shortcut recorder starts. After every read
// "systemHotkeysDidLoad" is posted on the main thread.
class SystemHotkeys {
public:
    using Entry = ShortcutKey;

    SystemHotkeys(std::unique_ptr<SystemShortcutProbe> probe, NotificationCenter& center);
    ~SystemHotkeys();

    static SystemHotkeys& shared();

    // Schedules one read on "ai.murvo.SystemHotkeys.fetch" and returns at once; calls are
    // not merged. Main thread: the program's own captured keys are left out of the read.
    void prefetch();
    // Whether the last completed read holds the key with these modifiers (four bits only).
    bool contains(KeyCode code, ModifierFlags modifiers) const;
    std::vector<Entry> cachedEntries() const;
    // Blocks until the queued reads have run (tests, shutdown).
    bool drain(std::chrono::milliseconds timeout) { return fetchQueue_.drain(timeout); }

private:
    struct State;
    std::shared_ptr<State> state_;
    SerialExecutor fetchQueue_{QStringLiteral("ai.murvo.SystemHotkeys.fetch")};
};

// Why a shortcut would fire something else too: its display name and whether it is a media key.
struct SystemConflict {
    QString displayName;
    bool isMediaKey = false;
    friend bool operator==(const SystemConflict&, const SystemConflict&) = default;
};

// Media keys, reserved Command shortcuts and taken shortcuts, first hit wins. The name is the
// shortcut's display text ("Ctrl+Alt+Space"): this desktop's modifier names are words.
std::optional<SystemConflict> systemConflict(const KeyShortcut& shortcut, const SystemHotkeys& hotkeys);
std::optional<SystemConflict> systemConflict(const KeyShortcut& shortcut);

}  // namespace murvo
