#pragma once

namespace orvane::io {

// Bounds the number of allocator arenas of the process. With glibc every thread that allocates
// at the same time as another gets an arena of its own, and each arena keeps much of what was
// freed in it: with a worker per core the workbook threads of a big report kept about 70 MB more
// at the peak than the same work in one arena. A few arenas serve the workers as fast (200 small
// reports on 15 jobs take the same time with 4 arenas as with 15).
//
// The bound is 2 under a limit of the address space (ulimit -v), where every arena would reserve
// 64 MB of it; else a quarter of the cores and at least 4, unless MALLOC_ARENA_MAX or
// GLIBC_TUNABLES sets the arenas. Call once at start, before any thread. Without glibc it does
// nothing.
void boundAllocatorArenas();

}  // namespace orvane::io
