#pragma once

#include <cstdint>

#include "aesdk/mac_types.h"
#include "platform/streams/HandleOutputStream.h"

// Writes into a growable Memory Manager handle that belongs to the caller. The stream keeps
// the address of the caller's handle variable: it creates the handle when the variable is
// empty, resizes it to at least one increment more when a write or skip passes the end, and
// on destruction truncates it to the bytes written. Reading fails with -36.
class StreamOutHandleBase : public HandleOutputStream {
 public:
  StreamOutHandleBase(Handle* handle, int64_t increment);
  ~StreamOutHandleBase() override;
  StreamOutHandleBase(const StreamOutHandleBase&) = delete;
  StreamOutHandleBase& operator=(const StreamOutHandleBase&) = delete;

  int32_t Read(void* destination, int64_t count) override;
  // Always resizes to max(position + count, capacity + increment); the memory error.
  int32_t Reserve(int64_t count) override;

 protected:
  int32_t GrowFor(int64_t end) override;
  char* LockBlock() override;
  void UnlockBlock() override;

 private:
  Handle* mHandle;
};

template <typename Endian>
class StreamOutHandle : public StreamOutHandleBase {
 public:
  StreamOutHandle(Handle* handle, int64_t increment) : StreamOutHandleBase(handle, increment) {}
  const BaseEndian& Endianess() const override { return mEndian; }

 private:
  Endian mEndian;
};
