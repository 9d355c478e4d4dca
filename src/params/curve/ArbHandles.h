// The handle operations arbitrary-data values go through: the host's handle callbacks in a
// filter, the suite's own Memory Manager handles elsewhere (and in tests).
#pragma once

#include <cstdint>

#include "aesdk/aesdk.h"

class ArbHandles {
 public:
  virtual ~ArbHandles() = default;
  // Null when the memory cannot be had.
  virtual PF_Handle New(uint64_t size) = 0;
  // The data, or null for a null handle or a failed lock.
  virtual char* Lock(PF_Handle handle) = 0;
  virtual void Unlock(PF_Handle handle) = 0;
  virtual void Dispose(PF_Handle handle) = 0;
  // 0 for a null handle.
  virtual uint64_t Size(PF_Handle handle) = 0;
};

// Memory Manager handles of the suite.
class MemoryArbHandles final : public ArbHandles {
 public:
  PF_Handle New(uint64_t size) override;
  char* Lock(PF_Handle handle) override;
  void Unlock(PF_Handle handle) override;
  void Dispose(PF_Handle handle) override;
  uint64_t Size(PF_Handle handle) override;
};

// Locks a handle for one scope and unlocks it on every exit, when the lock succeeded.
class StLockedArb {
 public:
  StLockedArb(ArbHandles& handles, PF_Handle handle)
      : mHandles(handles), mHandle(handle), mData(handles.Lock(handle)) {}
  ~StLockedArb() {
    if (mData != nullptr) mHandles.Unlock(mHandle);
  }
  StLockedArb(const StLockedArb&) = delete;
  StLockedArb& operator=(const StLockedArb&) = delete;
  char* Data() const { return mData; }

 private:
  ArbHandles& mHandles;
  PF_Handle mHandle;
  char* mData;
};
