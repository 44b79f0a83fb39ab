#include "platform/linux/HeapRelease.h"

#include <array>
#include <cstddef>
#include <cstdlib>
#include <system_error>
#include <thread>

#include <malloc.h>

namespace murvo {

namespace {

// glibc keeps the small blocks a thread freed last (up to 7 of each of its 64 sizes, to 1032 bytes)
// in a cache of that thread's, which its heap counts as in use: malloc_trim cannot hand back the
// pages they hold, and after a window's life they lie scattered over the heap the window grew.
// Taken out of the cache here and freed on a thread of their own, they go into that thread's cache,
// which it empties into the heap's free lists as it ends: there they join the free space around
// them. (Freed on this thread, they would only fill its cache again.)
void emptyThreadCache() {
    constexpr std::size_t sizes = 64;
    constexpr std::size_t cached = 7;
    std::array<void*, sizes * cached> blocks{};
    for (std::size_t size = 0; size < sizes; ++size)
        for (std::size_t block = 0; block < cached; ++block) blocks[size * cached + block] = std::malloc(24 + 16 * size);
    const auto freeAll = [&blocks] {
        for (void* block : blocks) std::free(block);
    };
    try {
        std::thread(freeAll).join();
    } catch (const std::system_error&) {
        // No thread to be had: freed here they only go back into this thread's cache.
        freeAll();
    }
}

}  // namespace

void handBackFreeHeap() {
    emptyThreadCache();
    ::malloc_trim(0);
}

}  // namespace murvo
