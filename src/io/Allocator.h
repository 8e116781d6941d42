#pragma once

namespace orvane::io {

// Bounds the number of allocator arenas of the process. With glibc every thread that allocates
// at the same time as another gets an arena of its own, and each arena keeps much of what was
// freed in it: with a worker per core the workbook threads of a big report once kept about 70 MB
// more at the peak than the same work in one arena. Too few arenas make the threads wait for each
// other's locks instead: a big report's rows, a vector each, are made on every core at once, and
// with a quarter of the cores a fifth of that time went to waiting. Half the cores read a big
// report's table about a quarter faster than a quarter of them, for about 7 MB more at its peak.
//
// The bound is 2 under a limit of the address space (ulimit -v), where every arena would reserve
// 64 MB of it; else half the cores and at least 4, unless MALLOC_ARENA_MAX or
// GLIBC_TUNABLES sets the arenas. Call once at start, before any thread. Without glibc it does
// nothing.
void boundAllocatorArenas();

}  // namespace orvane::io
