// The handle operations of the sequence data: through the host's handle callbacks where the
// host offers them, through the suite's own Memory Manager handles otherwise.
#pragma once

#include <cstdint>

#include "aesdk/pf_data.h"

namespace seqdata {

PF_Handle NewSequenceHandle(const PF_InData* in, uint64_t size);
// The data pointer, or null for a null handle or a failed lock.
char* LockSequenceHandle(const PF_InData* in, PF_Handle handle);
void UnlockSequenceHandle(const PF_InData* in, PF_Handle handle);
void DisposeSequenceHandle(const PF_InData* in, PF_Handle handle);
uint64_t SequenceHandleSize(const PF_InData* in, PF_Handle handle);

// Locks a handle for one scope and unlocks it on every exit.
class StLockedHandle {
 public:
  StLockedHandle(const PF_InData* in, PF_Handle handle)
      : mIn(in), mHandle(handle), mData(LockSequenceHandle(in, handle)) {}
  ~StLockedHandle() {
    if (mData != nullptr) UnlockSequenceHandle(mIn, mHandle);
  }
  StLockedHandle(const StLockedHandle&) = delete;
  StLockedHandle& operator=(const StLockedHandle&) = delete;
  char* Data() const { return mData; }

 private:
  const PF_InData* mIn;
  PF_Handle mHandle;
  char* mData;
};

}  // namespace seqdata
