// Lays out freed blocks that glibc's thread cache holds, each alone between two freed stretches of
// heap, hands the heap back (or, with --trim-only, only trims it) and prints how many of the
// blocks' pages are still in memory. Built without the sanitizers, whose allocator replaces glibc's.
#include "platform/linux/HeapRelease.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

int main(int argc, char** argv) {
    const bool trimOnly = argc > 1 && std::strcmp(argv[1], "--trim-only") == 0;
    constexpr std::size_t blockSize = 1000;
    constexpr std::size_t gapSize = 64 * 1024;
    constexpr std::size_t count = 7;
    // Whatever the cache held of this size is taken out first, so the blocks freed below go in.
    std::array<void*, 16> taken{};
    for (void*& block : taken) block = std::malloc(blockSize);
    std::array<void*, count + 1> gaps{};
    std::array<char*, count> blocks{};
    gaps[0] = std::malloc(gapSize);
    for (std::size_t at = 0; at < count; ++at) {
        blocks[at] = static_cast<char*>(std::malloc(blockSize));
        gaps[at + 1] = std::malloc(gapSize);
    }
    for (char* block : blocks) std::memset(block, 'b', blockSize);
    for (void* gap : gaps) std::memset(gap, 'g', gapSize);
    // Keeps the last stretch from going back to the top of the heap, which a trim would cut.
    void* const end = std::malloc(64);
    for (char* block : blocks) std::free(block);
    for (void* gap : gaps) std::free(gap);

    if (trimOnly)
        ::malloc_trim(0);
    else
        murvo::handBackFreeHeap();

    const auto pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    int resident = 0;
    for (char* block : blocks) {
        const std::uintptr_t page = reinterpret_cast<std::uintptr_t>(block + blockSize / 2) & ~(pageSize - 1);
        unsigned char in = 0;
        if (::mincore(reinterpret_cast<void*>(page), pageSize, &in) != 0) return 2;
        if (in & 1) ++resident;
    }
    std::printf("%d of %zu\n", resident, count);
    std::free(end);
    for (void* block : taken) std::free(block);
    return 0;
}
