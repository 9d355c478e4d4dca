#pragma once

#include "compat/MemoryHandles.h"
#include "platform/streams/StreamInPointer.h"

// Reads the block of a Memory Manager handle, locked for the stream's life. The stream never
// frees the handle; its owner disposes of it afterwards. A null handle is an empty stream.
template <typename Endian>
class StreamInHandle : public StreamInPointer<Endian> {
 public:
  explicit StreamInHandle(Handle handle) : StreamInPointer<Endian>(nullptr, 0), mHandle(handle) {
    if (mHandle == nullptr) return;
    HLock(mHandle);
    if (MemError() != 0) {
      mHandle = nullptr;  // not a live handle: nothing to read, nothing to unlock
      return;
    }
    this->Rebind(*mHandle, GetHandleSize(mHandle));
  }
  ~StreamInHandle() override {
    if (mHandle != nullptr) HUnlock(mHandle);
  }
  StreamInHandle(const StreamInHandle&) = delete;
  StreamInHandle& operator=(const StreamInHandle&) = delete;

 private:
  Handle mHandle;
};
