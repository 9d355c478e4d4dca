// Per-object option values keyed by parameter identifier; a missing value falls back to the
// default of the parameter description map that was current when the object was made.
#pragma once

#include <cstdint>
#include <map>

#include "params/ParamDescriptionOwner.h"
#include "params/ParameterValue.h"

class EffectOptions : public ParamDescriptionOwner {
 public:
  EffectOptions() = default;
  EffectOptions(const EffectOptions& other) = default;
  // Copies the values and keeps this object's description binding.
  EffectOptions& operator=(const EffectOptions& other);

  // The stored value, or the description default.
  ParameterValue GetOptionValue(uint32_t id) const;
  void SetOptionValue(uint32_t id, ParameterValue value);

 private:
  std::map<uint32_t, ParameterValue> mValues;
};
