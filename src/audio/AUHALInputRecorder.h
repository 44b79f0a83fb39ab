#pragma once

#include "audio/PcmBuffer.h"
#include "platform/AudioCapturePort.h"
#include "platform/SerialExecutor.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace murvo {

// Every way setting up or starting the input unit can fail. Statuses are the sound
// server's negative error codes.
class AUHALError {
public:
    enum class Kind {
        instanceCreationFailed,
        enableInputFailed,
        disableOutputFailed,
        setDeviceFailed,
        getFormatFailed,
        setFormatFailed,
        setCallbackFailed,
        initializeFailed,
        startFailed,
        deviceUnavailable,
        componentNotFound,
        invalidFormat,
        notSetUp,
    };

    static AUHALError withStatus(Kind kind, std::int32_t status) { return AUHALError(kind, status, 0); }
    static AUHALError deviceUnavailable(std::uint32_t deviceID) { return AUHALError(Kind::deviceUnavailable, 0, deviceID); }
    static AUHALError plain(Kind kind) { return AUHALError(kind, 0, 0); }

    Kind kind() const { return kind_; }
    std::int32_t status() const { return status_; }
    std::uint32_t deviceID() const { return deviceID_; }
    QString description() const;

    friend bool operator==(const AUHALError&, const AUHALError&) = default;

private:
    AUHALError(Kind kind, std::int32_t status, std::uint32_t deviceID)
        : kind_(kind), status_(status), deviceID_(deviceID) {}
    Kind kind_;
    std::int32_t status_;
    std::uint32_t deviceID_;
};

// One input unit: a record stream from one input device, delivering 48 kHz mono float
// buffers stamped with the monotonic time of their first sample. The stream's thread only
// copies each block and queues it; delivery runs on the unit's own processing thread
// ("com.murvo.auhal-processing"), one buffer at a time, in capture order.
// A unit is set up once, started once and torn down once; the shared stream makes a new
// one for every attempt.
class AUHALInputRecorder final {
public:
    // `hostTime`: nanoseconds of the monotonic clock (Clock::monotonicNow), never 0.
    using BufferCallback = std::function<void(const PcmBuffer& buffer, std::uint64_t hostTime)>;
    // The stream ended on its own (device gone, server gone); `error` tells why.
    using EndedCallback = std::function<void(const AUHALError& error)>;

    static constexpr double kProcessingSampleRate = 48000;
    static constexpr int kProcessingChannels = 1;

    explicit AUHALInputRecorder(AudioCapturePort& port);
    // Tears down first.
    ~AUHALInputRecorder();

    AUHALInputRecorder(const AUHALInputRecorder&) = delete;
    AUHALInputRecorder& operator=(const AUHALInputRecorder&) = delete;

    // Binds the unit to `deviceID` and prepares it. On failure nothing is kept: a stream
    // made by an earlier step is disposed before the error is returned.
    [[nodiscard]] std::optional<AUHALError> setup(std::uint32_t deviceID);
    // notSetUp without a successful setup.
    [[nodiscard]] std::optional<AUHALError> start();
    // Stops and disposes the stream. Once it returns, no callback runs or will run.
    // Safe to repeat; must not be called from inside a callback.
    void teardown();

    // Set between setup and start. Both run on the processing thread.
    void setOnBuffer(BufferCallback callback);
    void setOnEnded(EndedCallback callback);

    // Runs `work` on the processing thread and waits for it, so that it sits between two
    // deliveries (at once when already on that thread).
    void performOnProcessingQueue(const std::function<void()>& work);
    bool isOnProcessingQueue() const { return processing_->isCurrent(); }

    bool isSetUp() const;
    // The device's own rate (the server converts it to 48 kHz); 0 before setup.
    double nativeSampleRate() const;

private:
    struct Shared;

    AudioCapturePort& port_;
    std::shared_ptr<Shared> shared_;
    std::unique_ptr<AudioCaptureStream> stream_;
    std::uint32_t deviceID_ = 0;
    double nativeRate_ = 0;
    mutable std::mutex mutex_;
    std::unique_ptr<SerialExecutor> processing_;
};

}  // namespace murvo
