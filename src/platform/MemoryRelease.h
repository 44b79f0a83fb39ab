#pragma once

#include <memory>

namespace murvo {

// Hands back to the system what a part of the program that comes and goes (the windows) used,
// so that a program waiting in the tray weighs again what it weighed before the part loaded.
// Main thread.
class MemoryRelease {
public:
    virtual ~MemoryRelease() = default;
    // The part is about to load: what the process holds now is not its own.
    virtual void partLoading() = 0;
    // The part is gone: the toolkit's font engines that only its texts held go, the heap's free
    // pages go back (with those of the freed blocks the allocator still caches), and so do the
    // pages of files (libraries, fonts, caches) read into the process while it was loaded. The
    // system keeps them in its file cache as long as it has room, so they come back cheaply when
    // next needed.
    virtual void partUnloaded() = 0;
};

// The process's own heap and file mappings.
std::unique_ptr<MemoryRelease> createMemoryRelease();

}  // namespace murvo
