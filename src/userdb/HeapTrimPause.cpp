#include "userdb/HeapTrimPause.h"

#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

#ifdef __GLIBC__
// Blocks up to this size come from the heap (the PDF writer takes a 16 MiB buffer for every page it writes).
constexpr int HeapBlockLimit = 32 * 1024 * 1024;
// Freed memory at the top of the heap is kept up to this size.
constexpr int KeptTop = 64 * 1024 * 1024;
// The allocator's own starting values for both.
constexpr int UsualThreshold = 128 * 1024;
#endif

} // namespace

HeapTrimPause::HeapTrimPause() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, HeapBlockLimit);
    mallopt(M_TRIM_THRESHOLD, KeptTop);
#endif
}

HeapTrimPause::~HeapTrimPause() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, UsualThreshold);
    mallopt(M_TRIM_THRESHOLD, UsualThreshold);
    malloc_trim(0);
#endif
}
