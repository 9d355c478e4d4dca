/*
 * Creates and copies parameter records, taking value and lock from the description map of the
 * owner given.
 */
#include "params/ParameterRecord.h"

namespace {
constexpr float kFreshFloats[6] = {0.0f, -0.0f, 0.1f, -0.1f, 0.1f, -0.1f};

void SetFreshFloats(float (&floats)[6]) {
  for (int i = 0; i < 6; ++i) floats[i] = kFreshFloats[i];
}
}  // namespace

ParameterRecord::ParameterRecord() : mReservedFloats{-0.2f, 0.2f, 0.0f, 0.0f, 0.0f, 0.0f} {}

// The temporary owner captures the map in use on this thread; the record's copy of it then keeps
// that map alive, even if the selection changes later.
ParameterRecord::ParameterRecord(unsigned int id, unsigned short interpolation)
    : ParameterRecord(ParamDescriptionOwner(), id, interpolation) {}

ParameterRecord::ParameterRecord(const ParamDescriptionOwner& owner, unsigned int id,
                                 unsigned short interpolation)
    : mOwner(owner),
      mInterpolation(interpolation),
      mLock(owner.GetLockDefault(id)),
      mParamID(id),
      mValue(owner.GetDefaultValue(id)) {
  SetFreshFloats(mReservedFloats);
}

// Value and lock come from the other record, not from the descriptions again, so edits survive the
// copy.
ParameterRecord::ParameterRecord(const ParameterRecord& other)
    : mOwner(other.mOwner),
      mInterpolation(other.mInterpolation),
      mLock(other.mLock),
      mParamID(other.mParamID),
      mValue(other.mValue) {
  SetFreshFloats(mReservedFloats);
}
