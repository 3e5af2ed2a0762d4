#pragma once
// The memory a start touches, made ready in one go.
#include <cstddef>

namespace sys {

// What the ledger's start allocates before its first window is painted: its
// records, the month's lines and grid, the window's pictures and the window's
// backing store, with room to spare.
inline constexpr std::size_t kStartHeapBytes = std::size_t{8} << 20;

// Grows the heap by `bytes` at once and has the kernel back its pages in one
// call, on a thread of its own while the start goes on. A page first touched
// one by one costs a fault each, and under a virtual machine each such fault
// can cost tens of microseconds; a start touches thousands. The main thread's
// blocks of every size (the window's backing store too) are then carved from
// the prepared pages, and memory freed at the heap's top stays for the next
// allocation, up to twice `bytes`, instead of being handed back. Other
// threads keep heaps of their own, so as not to wait on the main thread's.
// Returns the bytes being made ready; 0 when none can be (the start then runs
// as before).
// Call once the application object is made: it maps its plugins and
// libraries, and the filling holds the process's map, so each of those
// mappings would wait for it.
std::size_t PrepareStartHeap(std::size_t bytes = kStartHeapBytes);

// Waits until the pages PrepareStartHeap began to fill are backed; returns
// the bytes that were made ready (0 when the kernel could not fill them).
std::size_t AwaitStartHeap();

}  // namespace sys
