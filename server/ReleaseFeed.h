#pragma once

#include <mutex>
#include <optional>
#include <string>

namespace murvo {

// The release the stand-in offers to the program's updater, set by tests through the control API.
class ReleaseFeed {
public:
    struct Release {
        std::string version;
        std::string archive;    // the archive's bytes
        std::string signature;  // base64, as the feed carries it
    };

    void offer(Release release);
    void withdraw();
    std::optional<Release> current() const;

private:
    mutable std::mutex mutex_;
    std::optional<Release> release_;
};

}  // namespace murvo
