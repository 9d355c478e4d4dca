#include "pixelops/channel/ChannelStorage.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "compat/HugePageAdvice.h"

namespace {
constexpr size_t kLine = 64;
constexpr size_t kHugePage = size_t(2) << 20;
// Freed huge blocks kept for the next request of their size, up to this many bytes: a render
// asks for the same maps frame after frame, and fresh pages would each be faulted in and
// zeroed by the system again.
constexpr size_t kSpareBytes = size_t(256) << 20;

struct Block {
  void* start;
  size_t bytes;
};

// The huge blocks handed out and the spare ones, never destroyed, so spare blocks stay
// reachable until the program ends.
struct HugeBlocks {
  std::mutex lock;
  std::vector<Block> live, spare;
  size_t spareBytes = 0;
};

HugeBlocks& Huge() {
  static HugeBlocks* const sBlocks = new HugeBlocks;
  return *sBlocks;
}

void* TakeSpare(size_t bytes) {
  HugeBlocks& h = Huge();
  std::lock_guard<std::mutex> hold(h.lock);
  for (size_t i = 0; i < h.spare.size(); ++i) {
    if (h.spare[i].bytes != bytes) continue;
    const Block b = h.spare[i];
    h.live.push_back(b);  // first: if this throws, the spare stays a spare
    h.spare.erase(h.spare.begin() + long(i));
    h.spareBytes -= b.bytes;
    return b.start;
  }
  return nullptr;
}

void NoteLive(void* start, size_t bytes) {
  HugeBlocks& h = Huge();
  std::lock_guard<std::mutex> hold(h.lock);
  h.live.push_back({start, bytes});
}

}  // namespace

void* AllocateChannelStorage(size_t bytes, bool clear) {
  if (!bytes) return nullptr;
  const bool huge = bytes >= 2 * kHugePage;
  const size_t alignment = huge ? kHugePage : kLine;
  if (bytes > SIZE_MAX - alignment) throw std::bad_alloc();
  const size_t rounded = (bytes + alignment - 1) / alignment * alignment;
  void* block = huge ? TakeSpare(rounded) : nullptr;
  if (!block) {
    block = std::aligned_alloc(alignment, rounded);
    if (!block) throw std::bad_alloc();
    if (huge) {
      AdviseHugePages(block, rounded);
      try {
        NoteLive(block, rounded);
      } catch (...) {
        std::free(block);
        throw;
      }
    }
  }
  if (clear) std::memset(block, 0, bytes);
  return block;
}

void FreeChannelStorage(void* block) {
  if (!block) return;
  HugeBlocks& h = Huge();
  std::lock_guard<std::mutex> hold(h.lock);
  size_t i = 0;
  while (i < h.live.size() && h.live[i].start != block) ++i;
  if (i == h.live.size()) {
    std::free(block);  // a small block
    return;
  }
  const Block b = h.live[i];
  h.live.erase(h.live.begin() + long(i));
  if (b.bytes > kSpareBytes) {
    std::free(b.start);
    return;
  }
  // The oldest spares make room.
  while (h.spareBytes + b.bytes > kSpareBytes && !h.spare.empty()) {
    std::free(h.spare.front().start);
    h.spareBytes -= h.spare.front().bytes;
    h.spare.erase(h.spare.begin());
  }
  try {
    h.spare.push_back(b);
  } catch (const std::bad_alloc&) {
    std::free(b.start);
    return;
  }
  h.spareBytes += b.bytes;
}
