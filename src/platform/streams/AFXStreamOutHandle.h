#pragma once

#include <cstdint>

#include "aesdk/pf_data.h"
#include "platform/streams/HandleOutputStream.h"

// Writes into a handle that the host keeps (the sequence data), through the host's handle
// callbacks where the host supplies them and the Memory Manager otherwise. The handle grows
// by replacement: a new handle, the bytes copied over, the old one disposed of. On destruction
// the handle is replaced by one of exactly the bytes written. Reading fails with -4.
class AFXStreamOutHandleBase : public HandleOutputStream {
 public:
  AFXStreamOutHandleBase(const PF_InData* inData, PF_Handle* handle, int64_t increment);
  ~AFXStreamOutHandleBase() override;
  AFXStreamOutHandleBase(const AFXStreamOutHandleBase&) = delete;
  AFXStreamOutHandleBase& operator=(const AFXStreamOutHandleBase&) = delete;

  int32_t Read(void* destination, int64_t count) override;

 protected:
  int32_t GrowFor(int64_t end) override;
  char* LockBlock() override { return Lock(*mHandle); }
  void UnlockBlock() override { Unlock(*mHandle); }

 private:
  PF_Handle NewBlock(int64_t size) const;
  char* Lock(PF_Handle handle) const;
  void Unlock(PF_Handle handle) const;
  void Dispose(PF_Handle handle) const;
  int64_t SizeOf(PF_Handle handle) const;
  // Puts a new handle of size bytes holding the first position bytes in place of the old.
  int32_t Replace(int64_t size);

  const PF_UtilCallbacks* mUtils;
  PF_Handle* mHandle;
};

template <typename Endian>
class AFXStreamOutHandle : public AFXStreamOutHandleBase {
 public:
  AFXStreamOutHandle(const PF_InData* inData, PF_Handle* handle, int64_t increment)
      : AFXStreamOutHandleBase(inData, handle, increment) {}
  const BaseEndian& Endianess() const override { return mEndian; }

 private:
  Endian mEndian;
};
