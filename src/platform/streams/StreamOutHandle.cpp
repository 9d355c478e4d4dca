/*
 * Manages the growth, locking and final size of a handle reached through the caller's variable,
 * and refreshes mCapacity after each resize.
 */
#include "platform/streams/StreamOutHandle.h"

#include "compat/MemoryHandles.h"

StreamOutHandleBase::StreamOutHandleBase(Handle* handle, int64_t increment)
    : HandleOutputStream(increment), mHandle(handle) {
  if (mHandle == nullptr) {
    SetError(kParamErr);
    return;
  }
  if (*mHandle == nullptr) {
    *mHandle = NewHandle(static_cast<Size>(mIncrement));
    SetError(MemError());
  }
  if (*mHandle != nullptr) mCapacity = GetHandleSize(*mHandle);
}

StreamOutHandleBase::~StreamOutHandleBase() {
  if (mHandle == nullptr || *mHandle == nullptr) return;
  // The current position decides the final size: a stream left at position 20 leaves a 20-byte
  // handle.
  SetHandleSize(*mHandle, static_cast<Size>(mPosition));
  mCapacity = GetHandleSize(*mHandle);
}

int32_t StreamOutHandleBase::GrowFor(int64_t end) {
  if (mHandle == nullptr || *mHandle == nullptr) return kMemFullErr;
  SetHandleSize(*mHandle, static_cast<Size>(GrownSize(end)));
  SetError(MemError());
  // Read back even after a failed resize, so the capacity matches the block that really exists.
  mCapacity = GetHandleSize(*mHandle);
  return GetError();
}

char* StreamOutHandleBase::LockBlock() {
  HLock(*mHandle);
  // Dereferenced only after the lock succeeds, since an unlocked block may move.
  return MemError() == 0 ? **mHandle : nullptr;
}

void StreamOutHandleBase::UnlockBlock() { HUnlock(*mHandle); }

int32_t StreamOutHandleBase::Read(void*, int64_t) { return kIOErr; }

int32_t StreamOutHandleBase::Reserve(int64_t count) {
  int64_t end = 0;
  if (count < 0) return kParamErr;
  if (const int32_t result = EndOf(count, &end)) return result;
  return GrowFor(end);
}
