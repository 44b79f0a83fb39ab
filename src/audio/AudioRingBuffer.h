#pragma once

#include "audio/HostTime.h"
#include "audio/PcmBuffer.h"

#include <mutex>
#include <optional>
#include <vector>

namespace murvo {

// The most recent audio of the input stream (one second in the program), kept so that a capture
// can begin shortly before the hotkey press. Whole buffers are evicted oldest first. Safe to use
// from several threads; the lock is held only for the list operations.
class AudioRingBuffer final {
public:
    struct Entry {
        PcmBuffer buffer;
        HostTime hostTime = 0;  // host time of the first sample; 0 = no time
    };

    // Capacity = duration × sample rate frames, truncated; a non-finite or oversized product is a
    // programming error and stops the program.
    AudioRingBuffer(double durationSeconds, double sampleRate);

    // Adds a buffer and evicts the oldest ones until the ring holds at most maxFrames() frames
    // (a single buffer longer than the capacity evicts everything, itself included).
    void appendBuffer(const PcmBuffer& buffer, HostTime hostTime);

    // Empties the ring and returns the entries that cover the time from `since` on: from the
    // newest entry that started at or before `since` (ignoring entries without time), or all of
    // them when none did or when `since` is absent.
    std::vector<Entry> drain(std::optional<HostTime> since);

    void clear();

    qsizetype maxFrames() const { return maxFrames_; }
    qsizetype totalFrames() const;
    qsizetype entryCount() const;

private:
    mutable std::mutex lock_;
    std::vector<Entry> entries_;
    qsizetype totalFrames_ = 0;
    qsizetype maxFrames_ = 0;
};

}  // namespace murvo
