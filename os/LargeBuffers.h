// How the process allocates the buffers that hold a whole file or text.
#pragma once

namespace sorivant {

// Buffers of a megabyte and more are mapped each on its own and given back
// to the system as soon as they are freed. Left to itself, glibc's allocator
// raises that threshold to the size of the first such buffer freed, so a
// file's later buffers come from the heap, which keeps freed memory: after
// opening a large file the program would stay at its peak, and each
// growing buffer would be copied rather than remapped. Elsewhere a no-op.
void MapLargeBuffersApart();

}  // namespace sorivant
