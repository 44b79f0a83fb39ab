#include "platform/linux/ProcessMemoryRelease.h"

#include "platform/linux/HeapRelease.h"

#include "platform/Log.h"

#include <QFile>
#include <QtGui/private/qfont_p.h>

#include <charconv>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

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

// Takes the pages out of this process's memory. Each is a page of its file as it is on disk (see
// residentFilePages), so the next touch maps the same contents again, from the system's file cache
// or read anew. A private copy (a library's relocated data) is never in such a run: dropping it
// would lose what was written there. The mappings cannot be written, so no page of a run turns
// into such a copy between the look at the page map and this call.
bool dropPages(std::uintptr_t start, std::uintptr_t length) {
    return ::madvise(reinterpret_cast<void*>(start), length, MADV_DONTNEED) == 0;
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
    loaded_ = true;
}

void ProcessMemoryRelease::partUnloaded() {
    // Qt keeps every font engine a text was laid out in, with its glyphs, for the life of the
    // process (its cache lets go only past several megabytes). Those only the part's texts used
    // go; an engine a live text still holds stays with it, and fonts load again on demand.
    QFontCache::instance()->clear();
    handBackFreeHeap();
    last_ = {};
    if (!loaded_) return;
    loaded_ = false;
    const PageMap pagemap;
    for (const ReadOnlyFileMapping& mapping : currentMappings()) {
        const std::vector<bool> resident = residentFilePages(pagemap.fd, mapping);
        // What was in memory before the part loaded stays: the rest of the program (the capsule
        // among it) needs it while it waits. A mapping new since then keeps nothing; one whose
        // pages could not be told then keeps everything.
        const std::vector<bool>* kept = nullptr;
        if (const auto found = before_.find(Key(mapping.start, mapping.path)); found != before_.end()) {
            if (found->second.size() != resident.size()) continue;
            kept = &found->second;
        }
        const auto readIn = [&](std::size_t at) { return resident[at] && !(kept && (*kept)[at]); };
        bool dropped = false;
        for (std::size_t page = 0; page < resident.size();) {
            if (!readIn(page)) {
                ++page;
                continue;
            }
            std::size_t end = page;
            while (end < resident.size() && readIn(end)) ++end;
            if (dropPages(mapping.start + page * pageSize(), (end - page) * pageSize())) {
                last_.bytes += (end - page) * pageSize();
                dropped = true;
            }
            page = end;
        }
        if (dropped) ++last_.mappings;
    }
    before_.clear();
    qCInfo(lc()).noquote() << QStringLiteral("Handed back %1 MB of %2 file mappings that the closed part read in")
                                  .arg(megabytes(last_.bytes), 0, 'f', 1)
                                  .arg(last_.mappings);
}

std::unique_ptr<MemoryRelease> createMemoryRelease() { return std::make_unique<ProcessMemoryRelease>(); }

}  // namespace murvo
