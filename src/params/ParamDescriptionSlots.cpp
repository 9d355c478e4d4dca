#include "params/ParamDescriptionSlots.h"

#include <mutex>
#include <vector>

#include "params/LockRing.h"

namespace {

// The array changes only at registry set-up and tear-down and when a slot's map is first
// made or rebuilt; one mutex keeps two host threads from racing on it.
std::mutex sSlotLock;
std::vector<ParamDescriptionRef>* sCurrentParamInfoPtr = nullptr;

thread_local uint16_t sCurrentParamMap = 0;

}  // namespace

void InitDesciptionArray(unsigned int count) {
  auto* fresh = new std::vector<ParamDescriptionRef>(count);
  std::vector<ParamDescriptionRef>* old;
  {
    std::lock_guard lock(sSlotLock);
    old = sCurrentParamInfoPtr;
    sCurrentParamInfoPtr = fresh;
  }
  delete old;
  ReportOpenStandardLockRings();
}

void PurgeDesciptionArray() {
  std::vector<ParamDescriptionRef>* old;
  {
    std::lock_guard lock(sSlotLock);
    old = sCurrentParamInfoPtr;
    sCurrentParamInfoPtr = nullptr;
  }
  delete old;  // drops the array's hold on each map, outside the lock
}

void SetCurrentParamDesciption(unsigned int slot, bool withStandardTable, bool rebuild) {
  // The selection is 16 bits wide; a larger index selects the last one, never a wrapped
  // (valid) slot.
  sCurrentParamMap = static_cast<uint16_t>(slot > 0xFFFFu ? 0xFFFFu : slot);
  ParamDescriptionRef dropped;
  std::lock_guard lock(sSlotLock);
  if (sCurrentParamInfoPtr == nullptr || sCurrentParamMap >= sCurrentParamInfoPtr->size()) {
    return;
  }
  ParamDescriptionRef& entry = (*sCurrentParamInfoPtr)[sCurrentParamMap];
  if (rebuild) dropped = std::move(entry);
  if (!entry) entry = std::make_shared<ParamDescription>(withStandardTable);
}

ParamDescriptionRef GetCurrentParamInfoPtr(unsigned int slot) {
  {
    std::lock_guard lock(sSlotLock);
    if (sCurrentParamInfoPtr != nullptr && slot < sCurrentParamInfoPtr->size()) {
      if (const ParamDescriptionRef& map = (*sCurrentParamInfoPtr)[slot]) return map;
    }
  }
  return GetFallbackParamDescription();
}

const ParamDescriptionRef& GetFallbackParamDescription() {
  static const ParamDescriptionRef sFallback = std::make_shared<ParamDescription>(true);
  return sFallback;
}

uint16_t GetCurrentParamMapSlot() { return sCurrentParamMap; }

ParamDescriptionRef GetCurrentParamDescription() {
  return GetCurrentParamInfoPtr(sCurrentParamMap);
}

unsigned int GetNumberOfParamDescriptions() {
  std::lock_guard lock(sSlotLock);
  return sCurrentParamInfoPtr ? static_cast<unsigned int>(sCurrentParamInfoPtr->size()) : 0u;
}

StParamDescriptionSelection::StParamDescriptionSelection() : mSavedSlot(sCurrentParamMap) {}

StParamDescriptionSelection::~StParamDescriptionSelection() { sCurrentParamMap = mSavedSlot; }
