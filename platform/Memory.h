// Handing memory that the program no longer uses back to the system.
#pragma once

#include <cstddef>

// Makes every thread allocate from the one heap of the main thread. Each thread that allocates
// would otherwise get a heap of its own (up to eight per processor), whose freed pages the other
// threads cannot reuse and which the allocator keeps: the program's few short jobs on worker
// threads are not worth the memory. Call before any thread starts.
void ShareOneHeap();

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
