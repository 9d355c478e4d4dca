/*
 * Allocates path blocks, header and path in one piece, and frees each with its last reference.
 */
#include "draw/PathBlock.h"

#include <new>

static_assert(sizeof(TPathBlock) == 8, "the path follows an 8-byte header");

TPathBlock* UPathBlock::NewBlock(uint32_t byteLength) {
  void* memory = ::operator new(sizeof(TPathBlock) + std::size_t(byteLength));
  // The caller owns this first reference.
  return new (memory) TPathBlock{byteLength, 1};
}

void UPathBlock::DisposeBlock(TPathBlock* block) {
  if (block == nullptr) return;
  if (block->referenceCount-- == 1) {
    ::operator delete(block);
  }
}
