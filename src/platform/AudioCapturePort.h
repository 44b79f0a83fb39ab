#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace murvo {

// What a capture stream reports. Both run on the backend's own thread and must return
// quickly without calling back into the stream.
struct AudioCaptureCallbacks {
    // Interleaved float samples in the format that was set. `hostTime` is the monotonic
    // clock (nanoseconds, Clock::monotonicNow) at the first frame's capture, 0 if unknown.
    std::function<void(const float* samples, std::size_t frames, std::uint64_t hostTime)> onData;
    // Once, when the stream ends without being stopped (its device went away, the server
    // closed it). `status` is the backend's negative error code.
    std::function<void(int status)> onEnded;
};

// One record stream from one input device, set up step by step so that the caller can
// tell which step failed. Every step answers 0 or a negative backend error code.
// Destroying the stream stops and disposes it; no callback runs after the destructor.
class AudioCaptureStream {
public:
    virtual ~AudioCaptureStream() = default;

    virtual int bindDevice(std::uint32_t deviceID) = 0;
    // The bound device's own sample rate.
    virtual int readDeviceSampleRate(double* rate) = 0;
    // The format the stream delivers: 32-bit float at `sampleRate` with `channels`;
    // the server converts from the device's format.
    virtual int setFormat(double sampleRate, int channels) = 0;
    virtual void setCallbacks(AudioCaptureCallbacks callbacks) = 0;
    // Connects the stream paused.
    virtual int initialize() = 0;
    virtual int start() = 0;
    // Stops delivery; no callback runs once this returns. Safe to repeat.
    virtual void stop() = 0;
};

class AudioCapturePort {
public:
    virtual ~AudioCapturePort() = default;
    // False when no sound server can be reached.
    virtual bool isAvailable() = 0;
    // A new stream not yet bound; null with `*status` set when it cannot be made.
    virtual std::unique_ptr<AudioCaptureStream> createStream(int* status) = 0;
};

}  // namespace murvo
