// Advice that a large block of pixels be backed by 2 MB pages (the images, and the host's worlds).
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

// A 4K float frame on 4 KB pages costs some 32,000 page faults when the workers first touch it,
// contending for the process's page tables, and as long again to unmap on the thread that frees
// it; on 2 MB pages both take a few hundred. Only the 2 MB-aligned whole pages inside the block
// are advised, so the block may come from any allocator. Advice only: without huge pages
// nothing changes.
inline void AdviseHugePages(void* block, size_t bytes) {
  constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
  const uintptr_t start = reinterpret_cast<uintptr_t>(block);
  if (!block || bytes < 2 * kHugePage || bytes > UINTPTR_MAX - start) return;
  const uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t end = (start + bytes) & ~(kHugePage - 1);
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}
