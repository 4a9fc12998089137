// How many processors this process may run on.
#pragma once

#include <cstddef>

namespace sorivant {

// The processors the process's affinity allows (taskset, cgroups' cpusets),
// at least 1; where the system has no such mask, all of the machine's.
std::size_t UsableProcessors();

}  // namespace sorivant
