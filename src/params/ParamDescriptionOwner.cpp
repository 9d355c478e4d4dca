/*
 * Binds an object to one description map and answers queries from copies of its entries.
 */
#include "params/ParamDescriptionOwner.h"

#include <utility>

#include "params/ParamIdentifier.h"

ParamDescriptionOwner::ParamDescriptionOwner(bool /*unused*/)
    : mParamDescription(GetCurrentParamDescription()) {}

// A null map is replaced by the fall-back, so the getters can dereference the pointer unchecked.
ParamDescriptionOwner::ParamDescriptionOwner(ParamDescriptionRef map)
    : mParamDescription(map ? std::move(map) : GetFallbackParamDescription()) {}

ParamDescriptor ParamDescriptionOwner::GetDescriptor(uint32_t id) const {
  return mParamDescription->Find(MaskParamInstance(id)).value_or(ParamDescriptor());
}

bool ParamDescriptionOwner::GetAltDefault(uint32_t id, ParameterValue& value) const {
  const ParamDescriptor descriptor = GetDescriptor(id);
  // The output is written even when the answer is false; for an undescribed identifier it becomes
  // 0.
  value = descriptor.mAltDefault;
  return descriptor.mHasAltDefault != 0;
}

ParameterValue ParamDescriptionOwner::GetDefaultValue(uint32_t id) const {
  return mParamDescription->DefaultValue(id);
}
