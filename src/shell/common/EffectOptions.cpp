#include "shell/common/EffectOptions.h"

EffectOptions& EffectOptions::operator=(const EffectOptions& other) {
  if (this != &other) mValues = other.mValues;
  return *this;
}

ParameterValue EffectOptions::GetOptionValue(uint32_t id) const {
  const auto it = mValues.find(id);
  return it != mValues.end() ? it->second : GetDefaultValue(id);
}

void EffectOptions::SetOptionValue(uint32_t id, ParameterValue value) { mValues[id] = value; }
