/*
 * Carries out the handle operations with Memory Manager calls, answering a null handle with null,
 * 0 or no action instead of passing it on.
 */
#include "params/curve/ArbHandles.h"

#include <cstdint>

#include "compat/MemoryHandles.h"

PF_Handle MemoryArbHandles::New(uint64_t size) {
  if (size > static_cast<uint64_t>(INT32_MAX)) return nullptr;
  return NewHandle(static_cast<::Size>(size));
}

char* MemoryArbHandles::Lock(PF_Handle handle) {
  if (handle == nullptr) return nullptr;
  HLock(handle);
  // HLock returns nothing, so MemError has to be read before another Memory Manager call replaces
  // its result.
  return MemError() == 0 ? *handle : nullptr;
}

void MemoryArbHandles::Unlock(PF_Handle handle) {
  if (handle != nullptr) HUnlock(handle);
}

void MemoryArbHandles::Dispose(PF_Handle handle) {
  if (handle != nullptr) DisposeHandle(handle);
}

uint64_t MemoryArbHandles::Size(PF_Handle handle) {
  if (handle == nullptr) return 0;
  const ::Size size = GetHandleSize(handle);
  return size > 0 ? static_cast<uint64_t>(size) : 0;
}
