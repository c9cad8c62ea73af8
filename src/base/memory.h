#pragma once
// How the allocator keeps the memory of the process's threads.

namespace tv {

// One allocator arena for every thread, asked before any thread starts: the threads
// that decode pictures at start would each keep an arena of their own, whose pages the
// idle process never uses again. The tool's threads allocate little at the same time.
void share_one_allocator_arena();

}  // namespace tv
