#pragma once

#include <cstddef>

// Cleared storage for channel buffers and float maps, its start on a 64-byte line; throws
// std::bad_alloc. Large blocks sit on huge pages where the system allows: a transposing pass
// writes one line per row, and with small pages nearly every line would miss the address
// cache. Zero bytes give null. Without clear the bytes are left as they come, for scratch that
// is written whole before it is read (its pages then fault in on the threads that write them).
// Freed large blocks are kept for a while and handed out again for a request of their size.
void* AllocateChannelStorage(size_t bytes, bool clear = true);
void FreeChannelStorage(void* block);
