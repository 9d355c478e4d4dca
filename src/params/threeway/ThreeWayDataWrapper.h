// A value handle of the corrector locked for one scope. The record is null for a null handle,
// one shorter than the record, or a failed lock; the handle is unlocked on every exit.
#pragma once

#include "params/curve/ArbHandles.h"
#include "params/threeway/ThreeWayData.h"

class ThreeWayDataWrapper {
 public:
  ThreeWayDataWrapper(ArbHandles& handles, PF_ArbitraryH handle)
      : mLocked(handles, handle != nullptr && handles.Size(handle) >= sizeof(ThreeWayData) ? handle : nullptr),
        mData(reinterpret_cast<ThreeWayData*>(mLocked.Data())) {}
  ThreeWayDataWrapper(const ThreeWayDataWrapper&) = delete;
  ThreeWayDataWrapper& operator=(const ThreeWayDataWrapper&) = delete;

  ThreeWayData* Data() const { return mData; }

 private:
  StLockedArb mLocked;
  ThreeWayData* mData;
};
