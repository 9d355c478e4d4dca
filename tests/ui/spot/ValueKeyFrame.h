/*
 * Holds values in a map by id, so the last value set for an id is the one read back.
 */
#pragma once

#include <cstdint>
#include <map>

#include "params/BaseKeyFrame.h"

// A key frame of explicit values; anything else reads 0.
class ValueKeyFrame : public BaseKeyFrame {
 public:
  ValueKeyFrame() : BaseKeyFrame(ParamDescriptionRef{}) {}
  ParameterValue GetParamValue(uint32_t id) override {
    // A lookup with find adds no entry for an unset id.
    auto it = mValues.find(id);
    return it == mValues.end() ? ParameterValue() : it->second;
  }
  void SetParamValue(uint32_t id, ParameterValue value) override { mValues[id] = value; }

 private:
  std::map<uint32_t, ParameterValue> mValues;
};
