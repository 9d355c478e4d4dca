#pragma once

#include <cstdint>

#include "gl/GLExport.h"
#include "gl/runtime/ResourceFactory.h"

namespace OGL_KRV6_AE {

// A request for a block of at least this many bytes.
struct KRV_GL_EXPORT MemoryKey {
  std::int32_t size = 0;
  bool Prepare() { return true; }
  bool Accepts(const MemoryKey& kept) const { return kept.size >= size; }
};

// A block of pixel memory.
class KRV_GL_EXPORT MemoryBuffer : public Resource {
 public:
  explicit MemoryBuffer(std::int32_t bytes);
  ~MemoryBuffer() override;
  void Finalize() override;
  void Dump() override {}

  const MemoryKey& PoolKey() const { return mKey; }
  std::int64_t PoolBytes() const { return mKey.size; }
  static MemoryBuffer* New(const MemoryKey& key);

  std::int32_t Size() const { return mKey.size; }
  char* Data() const { return mData; }

 private:
  MemoryKey mKey;
  char* mData = nullptr;
};

inline constexpr std::int64_t kMemoryPoolBudget = 134217728;  // 128 MiB
using MemoryFactory = ResourceFactory<MemoryKey, MemoryBuffer, kMemoryPoolBudget>;

// The pool behind the pixel buffers. Blocks live no longer than one posted call: every
// ThreadCall empties it before the worker's request lock goes.
class KRV_GL_EXPORT MemoryPool {
 public:
  static MemoryBuffer* Acquire(std::int32_t bytes);
  static void Release(MemoryBuffer* block);
  // Deletes the kept blocks without marking the pool finalized.
  static void Empty();
  static MemoryFactory& Factory();
};

}  // namespace OGL_KRV6_AE
