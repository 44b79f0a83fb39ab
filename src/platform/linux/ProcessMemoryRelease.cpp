#include "platform/linux/ProcessMemoryRelease.h"

#include "platform/Log.h"

#include <QFile>

#include <charconv>

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#ifndef MADV_PAGEOUT
#define MADV_PAGEOUT 21
#endif

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "MemoryRelease")

std::string_view nextField(std::string_view& line) {
    const auto begin = line.find_first_not_of(' ');
    if (begin == std::string_view::npos) return line = {}, std::string_view{};
    line.remove_prefix(begin);
    const auto end = line.find(' ');
    const std::string_view field = line.substr(0, end);
    line.remove_prefix(end == std::string_view::npos ? line.size() : end);
    return field;
}

bool parseHex(std::string_view text, std::uintptr_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return error == std::errc() && end == text.data() + text.size();
}

std::vector<ReadOnlyFileMapping> currentMappings() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return {};
    const QByteArray text = maps.readAll();
    return readOnlyFileMappings(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

std::uintptr_t pageSize() {
    static const auto size = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

// Which pages of the mapping this process has in memory as pages of its file (the kernel's page
// map: bit 63 present, bit 61 a file's page, not a private copy). Empty when it cannot tell.
std::vector<bool> residentFilePages(int pagemap, const ReadOnlyFileMapping& mapping) {
    if (pagemap < 0) return {};
    const std::uintptr_t pages = (mapping.end - mapping.start) / pageSize();
    std::vector<std::uint64_t> entries(pages);
    const auto bytes = static_cast<ssize_t>(pages * sizeof(std::uint64_t));
    const auto offset = static_cast<off_t>(mapping.start / pageSize() * sizeof(std::uint64_t));
    if (::pread(pagemap, entries.data(), static_cast<std::size_t>(bytes), offset) != bytes) return {};
    std::vector<bool> resident(pages);
    constexpr std::uint64_t presentFile = (std::uint64_t{1} << 63) | (std::uint64_t{1} << 61);
    for (std::uintptr_t page = 0; page < pages; ++page) resident[page] = (entries[page] & presentFile) == presentFile;
    return resident;
}

struct PageMap {
    PageMap() : fd(::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC)) {}
    ~PageMap() {
        if (fd >= 0) ::close(fd);
    }
    PageMap(const PageMap&) = delete;
    PageMap& operator=(const PageMap&) = delete;
    int fd;
};

bool pageOut(std::uintptr_t start, std::uintptr_t length) {
    // The kernel reclaims the pages only this process maps and leaves the shared ones; a page
    // touched again is read in from its file. Never loses data: the mappings cannot be written.
    return ::madvise(reinterpret_cast<void*>(start), length, MADV_PAGEOUT) == 0;
}

double megabytes(std::uintptr_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

}  // namespace

std::vector<ReadOnlyFileMapping> readOnlyFileMappings(std::string_view maps) {
    std::vector<ReadOnlyFileMapping> found;
    while (!maps.empty()) {
        const auto newline = maps.find('\n');
        std::string_view line = maps.substr(0, newline);
        maps.remove_prefix(newline == std::string_view::npos ? maps.size() : newline + 1);
        // start-end perms offset device inode path
        const std::string_view range = nextField(line);
        const std::string_view perms = nextField(line);
        nextField(line);
        nextField(line);
        const std::string_view inode = nextField(line);
        const auto pathStart = line.find_first_not_of(' ');
        if (pathStart == std::string_view::npos || perms.size() < 4 || inode.empty() || inode == "0") continue;
        const std::string_view path = line.substr(pathStart);
        if (path.front() != '/' || perms[1] == 'w') continue;
        const auto dash = range.find('-');
        ReadOnlyFileMapping mapping;
        if (dash == std::string_view::npos || !parseHex(range.substr(0, dash), mapping.start) ||
            !parseHex(range.substr(dash + 1), mapping.end) || mapping.end <= mapping.start)
            continue;
        mapping.path = std::string(path);
        found.push_back(std::move(mapping));
    }
    return found;
}

void ProcessMemoryRelease::partLoading() {
    const PageMap pagemap;
    before_.clear();
    for (const ReadOnlyFileMapping& mapping : currentMappings())
        before_.emplace(Key(mapping.start, mapping.path), residentFilePages(pagemap.fd, mapping));
    loading_ = true;
}

void ProcessMemoryRelease::partUnloaded() {
    ::malloc_trim(0);
    last_ = {};
    if (!loading_) return;
    loading_ = false;
    const PageMap pagemap;
    const std::vector<ReadOnlyFileMapping> now = currentMappings();
    std::set<Key> mapped;
    for (const ReadOnlyFileMapping& mapping : now) {
        Key key(mapping.start, mapping.path);
        if (!before_.contains(key)) part_.insert(key);
        mapped.insert(std::move(key));
    }
    // What was unmapped since, and what now holds its place, is not the part's.
    std::erase_if(part_, [&](const Key& key) { return !mapped.contains(key); });
    for (const ReadOnlyFileMapping& mapping : now) {
        const Key key(mapping.start, mapping.path);
        if (part_.contains(key)) {
            if (!pageOut(mapping.start, mapping.end - mapping.start)) continue;
            ++last_.mappings;
            last_.bytes += mapping.end - mapping.start;
            continue;
        }
        // A mapping of the rest of the program (the Qt libraries the capsule uses too): only
        // the pages the part read in go, so what the program needs while waiting stays in memory.
        const auto before = before_.find(key);
        if (before == before_.end() || before->second.empty()) continue;
        const std::vector<bool> resident = residentFilePages(pagemap.fd, mapping);
        if (resident.size() != before->second.size()) continue;
        for (std::size_t page = 0; page < resident.size();) {
            if (!resident[page] || before->second[page]) {
                ++page;
                continue;
            }
            std::size_t end = page;
            while (end < resident.size() && resident[end] && !before->second[end]) ++end;
            if (pageOut(mapping.start + page * pageSize(), (end - page) * pageSize()))
                last_.bytesReadIn += (end - page) * pageSize();
            page = end;
        }
    }
    before_.clear();
    qCInfo(lc()).noquote() << QStringLiteral("Paged out %1 file mappings (%2 MB) that only the closed part had loaded, "
                                             "and %3 MB it read in of the others")
                                  .arg(last_.mappings)
                                  .arg(megabytes(last_.bytes), 0, 'f', 1)
                                  .arg(megabytes(last_.bytesReadIn), 0, 'f', 1);
}

std::unique_ptr<MemoryRelease> createMemoryRelease() { return std::make_unique<ProcessMemoryRelease>(); }

}  // namespace murvo
