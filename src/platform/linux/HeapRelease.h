#pragma once

namespace murvo {

// Hands the heap's free pages back to the system, with the pages of the small blocks the
// allocator still keeps in this thread's cache of freed blocks.
void handBackFreeHeap();

}  // namespace murvo
