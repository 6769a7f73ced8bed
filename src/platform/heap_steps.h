#pragma once
// The heap's growth while a check holds a whole database file in its page cache: about a
// kilobyte and a quarter per page, a million small blocks for a million entries. A thread's own
// heap grows by what each block needs, a page of memory at a time, one system call each
// (mprotect: some 300,000 of them for such a walk), and each holds the process's memory map
// against every page fault of every other thread. While a LargeHeapSteps lives, a heap grows in
// steps of its largest size instead (the allocator's top pad), a few dozen calls for the same
// blocks; the memory is only the process's as the blocks touch it. The last one to go gives the
// allocator back its own step.
namespace platform {

class LargeHeapSteps {
public:
    LargeHeapSteps();
    ~LargeHeapSteps();
    LargeHeapSteps(const LargeHeapSteps &) = delete;
    LargeHeapSteps &operator=(const LargeHeapSteps &) = delete;
};

// The step a heap grows by now, in bytes (the allocator's top pad as this module set it).
long heapStepBytes();

}  // namespace platform
