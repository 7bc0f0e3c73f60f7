// Handing memory that the program no longer uses back to the system.
#pragma once

#include <cstddef>

// The pages of Size bytes from Data in the program file's stored data (resources), which the
// system maps into memory: they leave the program's memory and are read again from the system's
// file cache when next used. Only for data that is never written.
void ReleaseStoredPages(const void *Data, size_t Size);

// Hands back at once the heap's free pages (freed memory the allocator keeps for reuse, also in
// the worker threads' heaps) and the pages of every stored file read so far, with those mapped
// along beside them.
void ReleaseUnusedMemory();

// ReleaseUnusedMemory once the program has been quiet for a moment: each call postpones it, so
// that a run of releases (the pictures of an animation) ends in one.
void ReleaseUnusedMemorySoon();
