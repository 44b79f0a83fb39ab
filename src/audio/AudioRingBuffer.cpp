/*
 * Holds recent audio as a list of whole buffers beside a running frame count; append, drain and
 * clear change both under one lock so they stay in step. Appending trims the front once the count
 * passes the capacity, and draining swaps the whole list out before choosing what to return.
 */
#include "audio/AudioRingBuffer.h"

#include <QtGlobal>

#include <cmath>
#include <limits>

namespace murvo {

AudioRingBuffer::AudioRingBuffer(double durationSeconds, double sampleRate) {
    // One second at 48000 Hz gives 48000 frames. The range check comes before the cast because
    // converting a double that does not fit the integer type is undefined.
    const double frames = durationSeconds * sampleRate;
    if (!std::isfinite(frames) || frames < 0 || frames >= double(std::numeric_limits<qsizetype>::max())) {
        qFatal("AudioRingBuffer: capacity of %f frames is out of range", frames);
    }
    maxFrames_ = qsizetype(frames);
}

void AudioRingBuffer::appendBuffer(const PcmBuffer& buffer, HostTime hostTime) {
    std::lock_guard guard(lock_);
    entries_.push_back(Entry{buffer, hostTime});
    totalFrames_ += buffer.frameLength();
    if (totalFrames_ <= maxFrames_) return;
    size_t evicted = 0;
    // With a capacity of 100 and buffers of 60, 30 and 20 frames, dropping the 60 leaves 50.
    // Evictions are counted first so the list shifts only once.
    while (evicted < entries_.size() && totalFrames_ > maxFrames_) {
        totalFrames_ -= entries_[evicted].buffer.frameLength();
        ++evicted;
    }
    entries_.erase(entries_.begin(), entries_.begin() + qsizetype(evicted));
}

std::vector<AudioRingBuffer::Entry> AudioRingBuffer::drain(std::optional<HostTime> since) {
    std::vector<Entry> taken;
    {
        std::lock_guard guard(lock_);
        taken.swap(entries_);
        totalFrames_ = 0;
    }
    if (!since || taken.empty()) return taken;
    // Runs on the caller's own list, after the lock is released. For start times 100, 110 and 120
    // and `since` 115, the scan stops at 110 and returns the last two entries.
    for (size_t j = taken.size(); j-- > 0;) {
        const HostTime t = taken[j].hostTime;
        if (t != 0 && t <= *since) {
            if (j > 0) taken.erase(taken.begin(), taken.begin() + qsizetype(j));
            return taken;
        }
    }
    return taken;
}

void AudioRingBuffer::clear() {
    std::lock_guard guard(lock_);
    entries_.clear();
    totalFrames_ = 0;
}

qsizetype AudioRingBuffer::totalFrames() const {
    std::lock_guard guard(lock_);
    return totalFrames_;
}

qsizetype AudioRingBuffer::entryCount() const {
    std::lock_guard guard(lock_);
    return qsizetype(entries_.size());
}

}  // namespace murvo
