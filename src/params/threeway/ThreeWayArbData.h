// The corrector's value as arbitrary data: a handle holding one ThreeWayData. Flat values
// from projects are read in any of the record's generations; a damaged one gives the
// default record. The editing control derives from this class.
#pragma once

#include <cstdint>

#include "params/curve/ArbitraryDataHandler.h"
#include "params/threeway/ThreeWayData.h"

class ThreeWayArbData : public ArbitraryDataHandler {
 public:
  PF_Err CreateDefaultArb(PF_ArbitraryH* out, ArbHandles& handles) override;
  PF_Err CreateUninitializedArb(PF_ArbitraryH* out, ArbHandles& handles) override;
  PF_Err FlatSize(PF_ArbParamsExtra& request, ArbHandles& handles) override;
  PF_Err Flatten(PF_ArbParamsExtra& request, ArbHandles& handles) override;
  PF_Err UnFlatten(PF_ArbParamsExtra& request, ArbHandles& handles) override;
  PF_Err Interpolate(double t, PF_ArbitraryH left, PF_ArbitraryH right, PF_ArbitraryH* result,
                     ArbHandles& handles) override;
  PF_Err Compare(PF_ArbitraryH a, PF_ArbitraryH b, int32_t* result, ArbHandles& handles) override;

  // A new handle holding `data`; null when the memory cannot be had.
  static PF_ArbitraryH NewValue(ArbHandles& handles, const ThreeWayData& data);
  // The record of a value handle; false (record untouched) for no handle, a short one or a
  // failed lock.
  static bool LoadData(ArbHandles& handles, PF_ArbitraryH value, ThreeWayData& data);
  static bool StoreData(ArbHandles& handles, PF_ArbitraryH value, const ThreeWayData& data);

  // The record between two key frames: lumas blended, wheel positions blended as points,
  // a flag on when either side has it, fine offsets 0.
  static ThreeWayData Blend(const ThreeWayData& left, const ThreeWayData& right, double t);
  // Equal when the nine floats differ by less than 0.00001, the flags match and the fine
  // offsets match exactly.
  static bool SameValues(const ThreeWayData& a, const ThreeWayData& b);

 protected:
  // A new default value: the control records it as its parameter's default.
  virtual void RecordDefault(PF_ArbitraryH) {}
};
