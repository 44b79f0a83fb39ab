#pragma once

#include <cstdint>

namespace murvo {

// Host time: ticks of the machine's monotonic counter, the same counter as
// SystemClock::monotonicNow(). Audio buffers and hotkey events are stamped with it; 0 means "no time".
using HostTime = std::uint64_t;

// Ticks per nanosecond as a fraction: one tick lasts numerator / denominator nanoseconds.
struct HostTimebase {
    std::uint32_t numerator = 1;
    std::uint32_t denominator = 1;
};

// The machine's timebase, read once. On Linux a tick is one nanosecond of CLOCK_MONOTONIC.
HostTimebase hostTimebase();

// The current host time.
HostTime hostTimeNow();

// ms × 1,000,000 × denominator / numerator, truncated. A negative, non-finite or too large
// result is a programming error and stops the program.
std::uint64_t millisecondsToHostTicks(double ms);
std::uint64_t millisecondsToHostTicks(double ms, HostTimebase timebase);

// The signed time from a to b in milliseconds (negative when b is before a).
double hostTicksToMilliseconds(HostTime a, HostTime b);
double hostTicksToMilliseconds(HostTime a, HostTime b, HostTimebase timebase);

}  // namespace murvo
