#pragma once
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace Memory {
// Gives memory that was freed back to the system. A long export or printout leaves tens of
// megabytes of freed cells and layouts behind, which a desk would otherwise keep all day.
inline void releaseFreed()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
} // namespace Memory
