#include "memory_policy.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

void MemoryPolicy::keepFreedMemory()
{
#ifdef __GLIBC__
    // Opening or searching a large vault makes and frees blocks of several megabytes each time. By
    // default the allocator maps each such block afresh and gives back what is freed at a heap's
    // top, so the next open touches every page for the first time again; on a virtual machine
    // those page faults made some opens take twice as long. Blocks up to the largest a heap holds
    // now come from the heaps, and up to 64 MB freed at a heap's top stays there.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}
