/*
 * Implements a stream over a handle owned by the caller. The constructor adopts or allocates the
 * handle, growth swaps in a larger one through Replace, and the destructor trims it to the current
 * position. Because the stream holds a pointer to the caller's handle variable, each swap is
 * visible there at once, and copies of the old handle go stale.
 */
#include "platform/streams/AFXStreamOutHandle.h"

#include <cstring>

#include "compat/MemoryHandles.h"

AFXStreamOutHandleBase::AFXStreamOutHandleBase(const PF_InData* inData, PF_Handle* handle, int64_t increment)
    : HandleOutputStream(increment), mUtils(inData != nullptr ? inData->utils : nullptr), mHandle(handle) {
  // Without a handle variable there is nowhere to store a block; GrowFor and the destructor test
  // for this again.
  if (mHandle == nullptr) {
    SetError(kParamErr);
    return;
  }
  if (*mHandle == nullptr) {
    *mHandle = NewBlock(mIncrement);
    if (*mHandle == nullptr) SetError(kMemFullErr);
  }
  // An existing handle keeps its size as capacity while the position starts at 0, so writing
  // begins over its old bytes.
  mCapacity = SizeOf(*mHandle);
}

AFXStreamOutHandleBase::~AFXStreamOutHandleBase() {
  if (mHandle == nullptr || *mHandle == nullptr) return;
  if (mPosition != mCapacity) Replace(mPosition);
  mCapacity = SizeOf(*mHandle);
}

PF_Handle AFXStreamOutHandleBase::NewBlock(int64_t size) const {
  // A negative size would become a huge unsigned one in the cast below.
  if (size < 0) return nullptr;
  if (mUtils != nullptr && mUtils->host_new_handle != nullptr) {
    return mUtils->host_new_handle(static_cast<uint64_t>(size));
  }
  return NewHandle(static_cast<Size>(size));
}

char* AFXStreamOutHandleBase::Lock(PF_Handle handle) const {
  if (mUtils != nullptr && mUtils->host_lock_handle != nullptr) {
    return static_cast<char*>(mUtils->host_lock_handle(handle));
  }
  // HLock returns nothing, so failure shows only in MemError.
  HLock(handle);
  return MemError() == 0 ? *handle : nullptr;
}

void AFXStreamOutHandleBase::Unlock(PF_Handle handle) const {
  if (mUtils != nullptr && mUtils->host_unlock_handle != nullptr) {
    mUtils->host_unlock_handle(handle);
  } else {
    HUnlock(handle);
  }
}

void AFXStreamOutHandleBase::Dispose(PF_Handle handle) const {
  if (mUtils != nullptr && mUtils->host_dispose_handle != nullptr) {
    mUtils->host_dispose_handle(handle);
  } else {
    DisposeHandle(handle);
  }
}

int64_t AFXStreamOutHandleBase::SizeOf(PF_Handle handle) const {
  if (handle == nullptr) return 0;
  if (mUtils != nullptr && mUtils->host_get_handle_size != nullptr) {
    const uint64_t size = mUtils->host_get_handle_size(handle);
    // A size beyond the signed range counts as 0, which makes the capacity checks fail instead of
    // going negative.
    return size > static_cast<uint64_t>(INT64_MAX) ? 0 : static_cast<int64_t>(size);
  }
  const Size size = GetHandleSize(handle);
  return size > 0 ? size : 0;
}

int32_t AFXStreamOutHandleBase::Replace(int64_t size) {
  // The new block comes first, so a failed allocation leaves the old handle untouched.
  PF_Handle fresh = NewBlock(size);
  if (fresh == nullptr) return kMemFullErr;
  PF_Handle old = *mHandle;
  if (old != nullptr && mPosition > 0) {
    char* to = Lock(fresh);
    char* from = Lock(old);
    // Both blocks must be locked and the new one must really hold mPosition bytes before copying.
    const bool copied = to != nullptr && from != nullptr && SizeOf(fresh) >= mPosition;
    if (copied) std::memcpy(to, from, static_cast<size_t>(mPosition));
    if (from != nullptr) Unlock(old);
    if (to != nullptr) Unlock(fresh);
    if (!copied) {
      Dispose(fresh);  // the old handle keeps the bytes
      return kMemFullErr;
    }
  }
  if (old != nullptr) Dispose(old);
  *mHandle = fresh;
  return 0;
}

int32_t AFXStreamOutHandleBase::GrowFor(int64_t end) {
  if (mHandle == nullptr) return kParamErr;
  int32_t result = Replace(GrownSize(end));
  // Read back from the handle because the block obtained may differ from the size requested.
  mCapacity = SizeOf(*mHandle);
  if (result == 0 && mCapacity < end) result = kMemFullErr;
  SetError(result);
  return result;
}

int32_t AFXStreamOutHandleBase::Read(void*, int64_t) { return kUnimplementedErr; }
