#pragma once

#include "audio/AudioRingBuffer.h"
#include "audio/HostTime.h"
#include "audio/PcmBuffer.h"

#include <QHashFunctions>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

namespace murvo {

// What a capture needs of the shared input stream.
class AudioCaptureHub {
public:
    // One subscription; a subscriber takes a fresh one for every subscription.
    struct SubscriberID {
        QUuid id;
        static SubscriberID make() { return SubscriberID{QUuid::createUuid()}; }
        friend bool operator==(const SubscriberID&, const SubscriberID&) = default;
    };

    // Both run on the stream's processing thread, outside every lock of the stream, so they
    // may subscribe and unsubscribe; they must not wait for the main thread.
    struct Subscriber {
        // Every buffer of the stream, in order, with the host time of its first sample.
        std::function<void(const PcmBuffer& buffer, HostTime hostTime)> onBuffer;
        // The input unit ended on its own (its device went away, the server closed it). The
        // stream may come back on another device; the subscription stays until it is dropped.
        std::function<void()> onStreamEnded;
    };

    using PreRollCallback = std::function<void(const std::vector<AudioRingBuffer::Entry>& preRoll)>;

    virtual ~AudioCaptureHub() = default;

    // Starts the stream unless it is running and healthy; waits at most half a second.
    virtual void ensureRunning() = 0;
    // Takes the ring's audio from `since` on (all of it without `since`) and subscribes, with
    // no buffer lost or repeated between the two; `preRoll` runs with the taken entries first.
    // Without a running unit it subscribes with no pre-roll. Answers the pre-roll.
    virtual std::vector<AudioRingBuffer::Entry> subscribeWithPreRoll(std::optional<HostTime> since,
                                                                     const PreRollCallback& preRoll, SubscriberID id,
                                                                     Subscriber subscriber) = 0;
    virtual void subscribe(SubscriberID id, Subscriber subscriber) = 0;
    virtual void unsubscribe(SubscriberID id) = 0;
    // Empties the pre-roll ring.
    virtual void clearPreRoll() = 0;
};

inline size_t qHash(const AudioCaptureHub::SubscriberID& s, size_t seed = 0) noexcept { return qHash(s.id, seed); }

}  // namespace murvo
