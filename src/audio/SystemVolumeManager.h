#pragma once

#include "platform/AudioOutputPort.h"
#include "platform/SerialExecutor.h"
#include "platform/UserDefaults.h"

#include <QString>

#include <array>
#include <chrono>
#include <memory>
#include <optional>

namespace murvo {

// What happens to the system output while the user dictates ("systemVolumeMode").
enum class SystemVolumeMode { mute, low, off };

inline constexpr std::array<SystemVolumeMode, 3> kAllSystemVolumeModes{SystemVolumeMode::mute, SystemVolumeMode::low,
                                                                        SystemVolumeMode::off};
QString toString(SystemVolumeMode mode);

// Lowers or mutes the default output while recording and puts it back afterwards. The
// work runs in call order on its own thread ("ai.murvo.SystemVolumeManager"); both calls
// return at once. The level saved by the first lowering is the one put back, on the
// device it was read from, and it is put back at the latest when the program quits.
class SystemVolumeManager {
public:
    SystemVolumeManager(AudioOutputPort& port, UserDefaults& defaults);
    // Puts back whatever is still lowered.
    ~SystemVolumeManager();

    SystemVolumeManager(const SystemVolumeManager&) = delete;
    SystemVolumeManager& operator=(const SystemVolumeManager&) = delete;

    // The program's manager over the default sound server; restores when the program quits.
    static SystemVolumeManager& shared();

    // "systemVolumeMode": "low" when absent; an unknown text counts as "off".
    static SystemVolumeMode currentMode(const UserDefaults& defaults);

    void applySystemVolumeMode();
    void restoreSystemVolume();

    // Runs what is queued, then puts back anything still lowered; waits at most `timeout`.
    // Answers true when done in time.
    bool restoreBeforeQuit(std::chrono::milliseconds timeout = std::chrono::seconds(2));

    // Waits until the queued work has run (tests).
    bool waitIdle(std::chrono::milliseconds timeout);

private:
    struct Saved {
        QString device;
        std::optional<OutputVolume> volume;  // absent: the device had no readable volume
        bool wasMuted = false;
        bool lowered = false;     // we changed the volume
        bool mutedByUs = false;   // we muted it
    };

    void applyStep(SystemVolumeMode mode);
    void restoreStep();

    AudioOutputPort& port_;
    UserDefaults& defaults_;
    std::optional<Saved> saved_;  // touched only on the queue
    std::unique_ptr<SerialExecutor> queue_;
};

}  // namespace murvo
