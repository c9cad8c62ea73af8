#pragma once
// How the process takes and keeps its memory.
#include <cstddef>

namespace tv {

// One allocator arena for every thread, asked before any thread starts: the threads
// that decode pictures at start would each keep an arena of their own, whose pages the
// idle process never uses again. The tool's threads allocate little at the same time.
void share_one_allocator_arena();

// Asks that the pages of [data, data + size) be mapped in 2 MiB pages where the system
// offers them on request; nothing for a small range or where it does not.
void advise_large_pages(void* data, std::size_t size);

// Sizes the empty `buffer` (a vector of bytes or a string) to `size` bytes that are
// about to be written whole. Fresh memory is mapped page by page as it is first
// touched, and on a virtual machine the thousands of faults of a decoded photo's tens
// of megabytes cost more than decoding it; a large buffer takes 2 MiB pages instead.
template <class Buffer>
void size_for_filling(Buffer& buffer, std::size_t size) {
  buffer.reserve(size);
  advise_large_pages(buffer.data(), buffer.capacity());
  buffer.resize(size);
}

}  // namespace tv
