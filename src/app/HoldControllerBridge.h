#pragma once

#include "app/OrchestratorPort.h"
#include "platform/Clock.h"

#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

namespace murvo {

class HotkeyHoldController;

// The keyboard side's hold controller behind types that both the pipeline side and the
// keyboard side can include: their two hold-phase types share one name and must never meet in
// one source file.
class HoldControllerBridge {
public:
    struct Actions {
        std::function<std::optional<quint64>()> recordingID;
        std::function<void(MonoTime)> toggle;
        std::function<void()> stop;
        std::function<void()> cancel;
        std::function<void()> prewarmMic;
        std::function<void()> releaseMic;
    };
    // The press being tracked: it owns `recordingID`, or it stops whatever runs on release.
    struct Press {
        bool owns = false;
        quint64 recordingID = 0;
        friend bool operator==(const Press&, const Press&) = default;
    };

    HoldControllerBridge();
    ~HoldControllerBridge();

    // Replaces the actions; the tracked press is kept.
    void setActions(Actions actions);
    void setPress(std::optional<Press> press);
    std::optional<Press> press() const;
    void handle(const HotkeyHold& hold);

private:
    std::unique_ptr<HotkeyHoldController> controller_;
};

}  // namespace murvo
