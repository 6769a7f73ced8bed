#pragma once
// The heap's growth while a check holds a whole database file in its page cache: about a
// kilobyte and a quarter per page, a million small blocks for a million entries. A thread's own
// heap grows by what each block needs, a page of memory at a time, one system call each
// (mprotect: some 300,000 of them for such a walk), and each holds the process's memory map
// against every page fault of every other thread. While a LargeHeapSteps lives, a heap grows in
// steps of its largest size instead (the allocator's top pad), a few dozen calls for the same
// blocks; the memory is only the process's as the blocks touch it. The last one to go gives the
// allocator back its own step, and asks for the heap's free memory to go back to the system once
// the program is idle (below).
//
// The top pad is the allocator's one setting for every thread: while a check runs, the other
// threads' heaps grow in the same large steps, and what they free meanwhile is kept up to a
// step at the top of their heaps. Both are sound: a step reserves address space, not memory
// (the tests show the resident memory staying put), and what was kept goes back with the idle
// return that follows the last check.
//
// What the allocator keeps of the blocks freed (a page shown, a dictionary closed, a walk's
// cache) stays the process's memory until it is given back: returnFreedHeapWhenIdle() gives it
// back (malloc_trim) when the program's event loop next waits for events, once however many
// times it was asked before then.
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

// From any thread: the heap's free memory goes back to the system when the event loop of the
// application's thread is next about to wait. Nothing without an application object.
void returnFreedHeapWhenIdle();
// How many times the free memory was given back so far.
int freedHeapReturns();

}  // namespace platform
