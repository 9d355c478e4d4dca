// Arbitrary-data handles through the host's handle callbacks of the current call, or the
// suite's own handles when the host offers none (the same wrappers as the sequence data).
#pragma once

#include "aesdk/pf_data.h"
#include "params/curve/ArbHandles.h"

class HostArbHandles final : public ArbHandles {
 public:
  explicit HostArbHandles(const PF_InData* in) : mIn(in) {}
  PF_Handle New(uint64_t size) override;
  char* Lock(PF_Handle handle) override;
  void Unlock(PF_Handle handle) override;
  void Dispose(PF_Handle handle) override;
  uint64_t Size(PF_Handle handle) override;

 private:
  const PF_InData* mIn;
};
