#include "pixelops/channel/ChannelStorage.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "compat/HugePageAdvice.h"

namespace {
constexpr size_t kLine = 64;
constexpr size_t kHugePage = size_t(2) << 20;
}  // namespace

void* AllocateChannelStorage(size_t bytes, bool clear) {
  if (!bytes) return nullptr;
  const bool huge = bytes >= 2 * kHugePage;
  const size_t alignment = huge ? kHugePage : kLine;
  if (bytes > SIZE_MAX - alignment) throw std::bad_alloc();
  const size_t rounded = (bytes + alignment - 1) / alignment * alignment;
  void* block = std::aligned_alloc(alignment, rounded);
  if (!block) throw std::bad_alloc();
  if (huge) AdviseHugePages(block, rounded);
  if (clear) std::memset(block, 0, bytes);
  return block;
}

void FreeChannelStorage(void* block) { std::free(block); }
