/*
 * Passes the current description map through an opaque pointer and casts it back to read a default
 * word.
 */
#include "params/ParamDescriptionErased.h"

#include "params/ParamDescriptionSlots.h"

std::shared_ptr<const void> BindCurrentParamDescriptionErased() {
  return GetCurrentParamDescription();
}

uint32_t ParamDescriptionDefaultValueErased(const void* map, uint32_t id) {
  if (map == nullptr) return 0;
  return static_cast<const ParamDescription*>(map)->DefaultValue(id).Bits();
}
