// The host keeps an arbitrary-data parameter's value as an opaque handle and asks, through
// the arbitrary-data command, to create, copy, flatten, restore, interpolate and compare
// such values. A control whose parameter holds arbitrary data derives from this class as
// well and hands the command's request to ArbitraryCallbackDispatcher.
#pragma once

#include <cstdint>

#include "aesdk/aesdk.h"
#include "params/curve/ArbHandles.h"

class ArbitraryDataHandler {
 public:
  virtual ~ArbitraryDataHandler() = default;

  virtual PF_Err CreateDefaultArb(PF_ArbitraryH* out, ArbHandles& handles) = 0;
  virtual PF_Err CreateUninitializedArb(PF_ArbitraryH* out, ArbHandles& handles) {
    return CreateDefaultArb(out, handles);
  }
  // A byte copy of the source into a new handle; no source answers 0 and leaves the
  // destination alone; no memory for the copy leaves it null.
  virtual PF_Err Arb_Copy(PF_ArbitraryH source, PF_ArbitraryH* destination, ArbHandles& handles);
  virtual PF_Err FlatSize(PF_ArbParamsExtra& request, ArbHandles& handles) = 0;
  virtual PF_Err Flatten(PF_ArbParamsExtra& request, ArbHandles& handles) = 0;
  virtual PF_Err UnFlatten(PF_ArbParamsExtra& request, ArbHandles& handles) = 0;
  virtual PF_Err Interpolate(double t, PF_ArbitraryH left, PF_ArbitraryH right, PF_ArbitraryH* result,
                             ArbHandles& handles) = 0;
  virtual PF_Err Compare(PF_ArbitraryH a, PF_ArbitraryH b, int32_t* result, ArbHandles& handles) = 0;
  virtual PF_Err PrintSize(PF_ArbParamsExtra& request, ArbHandles& handles);
  virtual PF_Err Print(PF_ArbParamsExtra&, ArbHandles&) { return PF_Err_NONE; }
  virtual PF_Err Scan(PF_ArbParamsExtra&, ArbHandles&) { return PF_Err_NONE; }

  // Calls the operation the request names. No exception leaves it; a request without the
  // pointers its operation writes through answers PF_Err_BAD_CALLBACK_PARAM.
  PF_Err ArbitraryCallbackDispatcher(PF_ArbParamsExtra* request, ArbHandles& handles);

 private:
  PF_Err Dispatch(PF_ArbParamsExtra& request, ArbHandles& handles);
};
