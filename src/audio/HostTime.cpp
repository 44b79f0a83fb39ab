/*
 * Reads the monotonic clock as host time and converts between its ticks and milliseconds through
 * the timebase; the shorter overloads pass in the machine's own.
 */
#include "audio/HostTime.h"

#include <QtGlobal>

#include <chrono>
#include <cmath>

namespace murvo {

HostTimebase hostTimebase() {
    // steady_clock is CLOCK_MONOTONIC in nanoseconds; nothing to query.
    static const HostTimebase timebase{1, 1};
    return timebase;
}

HostTime hostTimeNow() {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
    return HostTime(ns.count());
}

std::uint64_t millisecondsToHostTicks(double ms) { return millisecondsToHostTicks(ms, hostTimebase()); }

std::uint64_t millisecondsToHostTicks(double ms, HostTimebase timebase) {
    const double ticks = ms * 1'000'000.0 * double(timebase.denominator) / double(timebase.numerator);
    // 2^64 as a double; anything at or above it does not fit.
    constexpr double limit = 18446744073709551616.0;
    // Tested before the cast below, because converting a double outside the target's range is
    // undefined. With a 1/1 timebase, 1.5 ms passes as 1,500,000 ticks.
    if (!std::isfinite(ticks) || ticks < 0 || ticks >= limit) {
        qFatal("millisecondsToHostTicks: %f ms is out of range", ms);
    }
    return std::uint64_t(ticks);
}

double hostTicksToMilliseconds(HostTime a, HostTime b) { return hostTicksToMilliseconds(a, b, hostTimebase()); }

double hostTicksToMilliseconds(HostTime a, HostTime b, HostTimebase timebase) {
    // Ticks are unsigned, so the smaller is taken from the larger and the sign is put back at the
    // end: a = 5,000,000 and b = 3,000,000 give -2 ms at 1/1.
    const std::uint64_t difference = b >= a ? b - a : a - b;
    const double ms = double(difference) * double(timebase.numerator) / double(timebase.denominator) / 1'000'000.0;
    return b < a ? -ms : ms;
}

}  // namespace murvo
