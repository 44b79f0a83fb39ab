#pragma once

#include <memory>
#include <optional>

namespace murvo {

// How long the user has left the keyboard and pointer alone. Main thread.
class UserIdleProbe {
public:
    virtual ~UserIdleProbe() = default;
    // Seconds since the last keyboard or pointer input on the desktop; none when it cannot tell.
    virtual std::optional<double> secondsSinceLastInput() = 0;
};

// The X server's idle time (its screen-saver extension).
std::unique_ptr<UserIdleProbe> createUserIdleProbe();

}  // namespace murvo
