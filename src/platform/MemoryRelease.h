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
    // The part is gone: the heap's free pages go back, and so do the pages of the files that
    // only the part mapped (libraries and fonts that stay mapped once loaded). They read in again
    // when the part next needs them.
    virtual void partUnloaded() = 0;
};

// The process's own heap and file mappings.
std::unique_ptr<MemoryRelease> createMemoryRelease();

}  // namespace murvo
