#include "draw/PathBlock.h"

#include <atomic>
#include <new>

static_assert(sizeof(TPathBlock) == 8, "the path follows an 8-byte header");

namespace {
std::atomic<std::size_t> gLiveBlocks{0};
}

TPathBlock* UPathBlock::NewBlock(uint32_t byteLength) {
  void* memory = ::operator new(sizeof(TPathBlock) + std::size_t(byteLength));
  auto* block = new (memory) TPathBlock{byteLength, 1};
  gLiveBlocks.fetch_add(1, std::memory_order_relaxed);
  return block;
}

void UPathBlock::DisposeBlock(TPathBlock* block) {
  if (block == nullptr) return;
  if (block->referenceCount-- == 1) {
    ::operator delete(block);
    gLiveBlocks.fetch_sub(1, std::memory_order_relaxed);
  }
}

std::size_t UPathBlock::LiveCount() { return gLiveBlocks.load(std::memory_order_relaxed); }
