/*
 * Hands out byte blocks for pixel storage through one process-wide factory that keeps released
 * blocks for reuse. A block records its size, with negative requests clamped to 0, as the key the
 * factory compares with later requests.
 */
#include "gl/runtime/MemoryPool.h"

namespace OGL_KRV6_AE {

MemoryBuffer::MemoryBuffer(std::int32_t bytes) {
  mKey.size = bytes < 0 ? 0 : bytes;
  mData = static_cast<char*>(Memory::operator new[](static_cast<std::size_t>(mKey.size), __FILE__, __LINE__));
}

MemoryBuffer::~MemoryBuffer() { Finalize(); }

void MemoryBuffer::Finalize() {
  // Clearing the pointer after the delete lets the destructor follow an earlier Finalize without
  // freeing the block twice.
  if (mData != nullptr) Memory::operator delete[](mData);
  mData = nullptr;
}

MemoryBuffer* MemoryBuffer::New(const MemoryKey& key) { return new (__FILE__, __LINE__) MemoryBuffer(key.size); }

namespace {
// Made on first use so it is on the resource list before anything it keeps.
MemoryFactory& TheFactory() {
  static MemoryFactory* factory = new MemoryFactory();
  return *factory;
}
}  // namespace

MemoryBuffer* MemoryPool::Acquire(std::int32_t bytes) {
  MemoryKey key;
  key.size = bytes;
  return TheFactory().Acquire(key);
}

void MemoryPool::Release(MemoryBuffer* block) { TheFactory().Release(block); }
void MemoryPool::Empty() { TheFactory().Empty(); }
MemoryFactory& MemoryPool::Factory() { return TheFactory(); }

}  // namespace OGL_KRV6_AE
