#pragma once

// While one lives, memory the program frees stays with it instead of going back to the system at once, and
// large blocks come from the heap: work that frees and takes again large buffers at a fast pace (a print job
// does, for every page) then does not have the pages mapped afresh and faulted in each time. At its end the
// allocator takes its starting limits again, fixed from then on, and everything free goes back to the system
// (with the passwords the freed pages may still hold). One at a time.
class HeapTrimPause {
public:
    HeapTrimPause();
    ~HeapTrimPause();
    HeapTrimPause(const HeapTrimPause&) = delete;
    HeapTrimPause& operator=(const HeapTrimPause&) = delete;
};
