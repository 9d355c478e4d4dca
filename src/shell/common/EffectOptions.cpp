#include "shell/common/EffectOptions.h"

#include "shell/common/ParamDescriptionHooks.h"

EffectOptions::EffectOptions() {
  const auto& hooks = GetParamDescriptionHooks();
  if (hooks.bindCurrentMap != nullptr) mDescriptionMap = hooks.bindCurrentMap();
}

EffectOptions::EffectOptions(const EffectOptions& other) : EffectOptions() { mValues = other.mValues; }

EffectOptions& EffectOptions::operator=(const EffectOptions& other) {
  if (this != &other) mValues = other.mValues;
  return *this;
}

uint32_t EffectOptions::GetOptionValue(uint32_t id) const {
  const auto it = mValues.find(id);
  if (it != mValues.end()) return it->second;
  const auto& hooks = GetParamDescriptionHooks();
  if (hooks.defaultValue == nullptr || mDescriptionMap == nullptr) return 0;
  return hooks.defaultValue(mDescriptionMap.get(), id);
}

void EffectOptions::SetOptionValue(uint32_t id, uint32_t value) { mValues[id] = value; }
