/*
 * Sets glibc's arena limit from the address-space limit, the environment and the core count, the
 * first that applies deciding.
 */
#include "Allocator.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orvane::io {

void boundAllocatorArenas() {
#if defined(__GLIBC__)
    struct rlimit space {};
    if (::getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY) {
        ::mallopt(M_ARENA_MAX, 2);
        return;
    }
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (std::getenv("MALLOC_ARENA_MAX") != nullptr ||
        (tunables != nullptr && std::strstr(tunables, "glibc.malloc.arena_max") != nullptr)) {
        return;
    }
    // The count may be 0 when unknown; that gives 4, as 6 cores do, while 16 cores give 8.
    const unsigned cores = std::thread::hardware_concurrency();
    ::mallopt(M_ARENA_MAX, static_cast<int>(std::max(4u, cores / 2)));
#endif
}

}  // namespace orvane::io
