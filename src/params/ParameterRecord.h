#pragma once

#include <cstdint>

#include "params/ParamDescriptionOwner.h"

// One parameter's entry in a key frame. A record exists only with a non-zero interpolation
// code; it takes its value and lock from the description when it is made.
struct ParameterRecord {
  ParamDescriptionOwner mOwner;
  float mReservedFloats[6];  // carried with the record, read by nothing
  uint16_t mInterpolation = 0;
  uint16_t mLock = 0;  // non-zero: locked to its ring
  uint32_t mParamID = 0;
  ParameterValue mValue;

  // Empty record bound to this thread's map in use.
  ParameterRecord();
  // Value = the description's default (exact identifier first), lock = the lock default of
  // the instance-masked identifier, read from this thread's map in use.
  ParameterRecord(unsigned int id, unsigned short interpolation);
  // The same, read from the owner's map (a key frame's records answer from the key frame's map).
  ParameterRecord(const ParamDescriptionOwner& owner, unsigned int id,
                  unsigned short interpolation);
  // Copies owner, interpolation, lock, identifier and value; the reserved floats restart.
  ParameterRecord(const ParameterRecord& other);
  ParameterRecord& operator=(const ParameterRecord& other) = default;
};
