#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace murvo {

// The input device the next capture opens, as the capsule names it.
struct MicrophoneInfo {
    QString name;
    bool isBluetooth = false;
};

// Where the orchestrator learns which microphone is in use after the devices changed.
class MicrophoneSource {
public:
    virtual ~MicrophoneSource() = default;
    virtual QCoro::Task<MicrophoneInfo> currentMicrophone() = 0;
};

}  // namespace murvo
