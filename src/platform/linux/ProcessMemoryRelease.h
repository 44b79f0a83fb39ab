#pragma once

#include "platform/MemoryRelease.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace murvo {

// A mapping of a file that the process cannot write through (code, read-only data, fonts, disk
// caches).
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

    // What the last partUnloaded() handed back of the files.
    struct FilePages {
        int mappings = 0;
        std::uintptr_t bytes = 0;
    };
    FilePages lastRelease() const { return last_; }

private:
    using Key = std::pair<std::uintptr_t, std::string>;
    bool loaded_ = false;
    // Every read-only file mapping when the part began to load, with the pages in memory then.
    std::map<Key, std::vector<bool>> before_;
    FilePages last_;
};

}  // namespace murvo
