// What the shell needs of the parameter descriptions, installed by the parameter subsystem
// when it starts up, so either side can be built and tested first. Without hooks the shell
// selects nothing and option defaults read 0.
//
// The selection must be per thread: a call let through while another waits in a host
// callback selects its own map without disturbing the other's.
#pragma once

#include <cstdint>
#include <memory>

struct ParamDescriptionHooks {
  // SetCurrentParamDesciption(slot, withStandardTable, rebuild).
  void (*setCurrent)(unsigned slot, bool withStandardTable, bool rebuild) = nullptr;
  // InitDesciptionArray(count) and PurgeDesciptionArray().
  void (*initArray)(unsigned count) = nullptr;
  void (*purgeArray)() = nullptr;
  // The calling thread's slot in use.
  uint16_t (*currentSlot)() = nullptr;
  // The map of the calling thread's slot, kept alive by the holder (effect options bind to it).
  std::shared_ptr<const void> (*bindCurrentMap)() = nullptr;
  // The default value (32-bit word) of an identifier in a bound map.
  uint32_t (*defaultValue)(const void* map, uint32_t id) = nullptr;
};

void InstallParamDescriptionHooks(const ParamDescriptionHooks& hooks);
const ParamDescriptionHooks& GetParamDescriptionHooks();

// Convenience wrappers that do nothing without hooks.
void SelectParamDescription(unsigned slot, bool withStandardTable, bool rebuild);
void InitParamDescriptionArray(unsigned count);
void PurgeParamDescriptionArray();
uint16_t CurrentParamDescriptionSlot();

// Keeps the calling thread's selection for the scope and restores it on every exit.
class StKeepParamDescription {
 public:
  StKeepParamDescription() : mSlot(CurrentParamDescriptionSlot()) {}
  ~StKeepParamDescription() { SelectParamDescription(mSlot, false, false); }
  StKeepParamDescription(const StKeepParamDescription&) = delete;
  StKeepParamDescription& operator=(const StKeepParamDescription&) = delete;

 private:
  uint16_t mSlot;
};
