#pragma once
// The memory a start touches, backed in large pages.
#include <cstddef>

namespace sys {

// What the ledger's start allocates before its first window is painted: its
// records, the month's lines and grid, the window's pictures and the window's
// backing store, with room to spare. Only the large pages the start touches
// are ever backed.
inline constexpr std::size_t kStartHeapBytes = std::size_t{16} << 20;

// Grows the heap by `bytes` at once and asks the kernel to back it in large
// pages: a page first touched one by one costs a fault each, and under a
// virtual machine each such fault can cost tens of microseconds; a start
// touches thousands, and a large page takes one fault for 2 MB. The main
// thread's blocks of every size (the window's backing store too) are then
// carved from that part of the heap, which begins on a large page's bound, and
// memory freed at the heap's top stays for the next allocation instead of
// being handed back, until LeaveStartHeap. The pages a start fills are backed ahead of it, on a
// thread of its own begun by EnterStartHeap, in a way that never holds the
// process's map (every mapping the start made would wait for it): clearing a
// large page can take milliseconds when the machine under a virtual one backs
// it afresh.
// Returns the bytes so prepared; 0 when none can be (another allocator, a
// kernel without large pages on request): the start then runs as before.
// Call first in main, before the application object is made, whose own blocks
// come below the prepared part. Begins no thread.
std::size_t PrepareStartHeap(std::size_t bytes = kStartHeapBytes);

// Once the application object is made: the main thread's next blocks come
// from the prepared part, whose first large pages a thread begins to back.
// Does nothing when the heap was not prepared.
void EnterStartHeap();

// Once the first window has been painted: the allocator's settings are its
// own again, so that the heap grows and is handed back as it would without the
// preparation. Does nothing when the heap was not prepared.
void LeaveStartHeap();

}  // namespace sys
