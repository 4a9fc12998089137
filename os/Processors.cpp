/*
 * Asks Linux for the affinity mask and otherwise takes the standard library's count, which may be
 * 0 when unknown and is then raised to 1.
 */
#include "os/Processors.h"

#include <algorithm>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace sorivant {

std::size_t UsableProcessors() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max<std::size_t>(1, static_cast<std::size_t>(CPU_COUNT(&set)));
#endif
    return std::max<unsigned>(1, std::thread::hardware_concurrency());
}

}  // namespace sorivant
