#include "shell/common/ParamDescriptionHooks.h"

namespace {
ParamDescriptionHooks sHooks;
}

// Installed once at start-up, before any host call, so plain storage is enough.
void InstallParamDescriptionHooks(const ParamDescriptionHooks& hooks) { sHooks = hooks; }
const ParamDescriptionHooks& GetParamDescriptionHooks() { return sHooks; }

void SelectParamDescription(unsigned slot, bool withStandardTable, bool rebuild) {
  if (sHooks.setCurrent != nullptr) sHooks.setCurrent(slot, withStandardTable, rebuild);
}
void InitParamDescriptionArray(unsigned count) {
  if (sHooks.initArray != nullptr) sHooks.initArray(count);
}
void PurgeParamDescriptionArray() {
  if (sHooks.purgeArray != nullptr) sHooks.purgeArray();
}
uint16_t CurrentParamDescriptionSlot() { return sHooks.currentSlot != nullptr ? sHooks.currentSlot() : 0; }
