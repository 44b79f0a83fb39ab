#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace murvo {

// Who holds secure keyboard input at one poll; every part may be unknown.
struct SecureInputHolder {
    std::optional<std::int32_t> pid;
    std::optional<QString> name;
    std::optional<QString> bundleID;
    // False when the recorded process no longer exists.
    std::optional<bool> alive;
    friend bool operator==(const SecureInputHolder&, const SecureInputHolder&) = default;
};

// The desktop's secure keyboard input state and the facts the monitor needs about processes.
// Main thread.
class SecureInputSource {
public:
    virtual ~SecureInputSource() = default;
    virtual bool secureInputEnabled() = 0;
    // The holder, with this program's own process left out (then entirely empty).
    virtual SecureInputHolder holder() = 0;
    // The process of the application in front, when one is known.
    virtual std::optional<std::int32_t> frontProcessID() = 0;
    // False only when the process certainly does not exist.
    virtual bool processExists(std::int32_t pid) = 0;
    // Whether this desktop can report secure input at all; where it cannot, nothing is ever
    // held and a warning about it would promise what never happens.
    virtual bool reportsSecureInput() const { return true; }
};

// The desktop's source. X11 has no such state and cannot name who holds a keyboard grab, so
// this one reports secure input as never held.
std::unique_ptr<SecureInputSource> createDesktopSecureInputSource();

}  // namespace murvo
