#pragma once

#include "platform/MemoryRelease.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace murvo {

// A mapping of a file that the process cannot write through (code, read-only data, fonts, disk
// caches): its pages can always be read in again from the file.
struct ReadOnlyFileMapping {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    std::string path;
    bool operator==(const ReadOnlyFileMapping&) const = default;
};

// The read-only file mappings among the lines of /proc/PID/maps.
std::vector<ReadOnlyFileMapping> readOnlyFileMappings(std::string_view maps);

class ProcessMemoryRelease final : public MemoryRelease {
public:
    void partLoading() override;
    void partUnloaded() override;

    // What partUnloaded() handed back of the files: the mappings the part added, paged out
    // whole, and the pages it read in of the mappings there before.
    struct FilePages {
        int mappings = 0;
        std::uintptr_t bytes = 0;
        std::uintptr_t bytesReadIn = 0;
    };
    FilePages lastRelease() const { return last_; }

private:
    using Key = std::pair<std::uintptr_t, std::string>;
    bool loading_ = false;
    // Mapped when the part last began to load, with the pages that were in memory then.
    std::map<Key, std::vector<bool>> before_;
    std::set<Key> part_;    // mapped by the part, in any of its loads
    FilePages last_;
};

}  // namespace murvo
