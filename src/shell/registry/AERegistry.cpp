/*
 * Keeps two stores behind one mutex: a list of declarations gathered while static objects are
 * constructed, and the map that lookups use. AEFilterManager::Init moves the declarations that
 * have a filter table entry into the map, then prepares the description array and shell services.
 * The Instantiate functions find nothing for a declared filter until that has run, and they call
 * its factories outside the lock.
 */
#include "shell/registry/AERegistry.h"

#include <mutex>
#include <vector>

#include "shell/FilterShell.h"
#include "shell/common/FilterTable.h"
#include "shell/common/HostIdentification.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/ShellServices.h"

namespace {

// The registry is filled once and then only read; the lock keeps test registrations and a
// relaxed-locking call on another thread from meeting a half-changed map.
std::mutex& RegistryMutex() {
  // Built on first use, as are the list and the map, because registrars in other source files may
  // run before this file's own statics would be constructed.
  static std::mutex m;
  return m;
}

struct Declared {
  int32_t id;
  AEFilterFunctions functions;
};

std::vector<Declared>& Declarations() {
  static std::vector<Declared> list;
  return list;
}

}  // namespace

std::map<int32_t, AEFilterFunctions>& AERegistry::sAEFilterMap() {
  static std::map<int32_t, AEFilterFunctions> map;
  return map;
}

void AERegistry::RegisterFilter(int32_t id, FilterCreateFunc create, FilterCallbacksFactory callbacks) {
  std::lock_guard lock(RegistryMutex());
  sAEFilterMap()[id] = AEFilterFunctions{create, callbacks};
}

void AERegistry::UnregisterFilter(int32_t id) {
  std::lock_guard lock(RegistryMutex());
  sAEFilterMap().erase(id);
}

size_t AERegistry::Count() {
  std::lock_guard lock(RegistryMutex());
  return sAEFilterMap().size();
}

bool AERegistry::IsRegistered(int32_t id) {
  std::lock_guard lock(RegistryMutex());
  return sAEFilterMap().count(id) != 0;
}

void AERegistry::DeclareFilter(int32_t id, FilterCreateFunc create, FilterCallbacksFactory callbacks) {
  std::lock_guard lock(RegistryMutex());
  // Duplicates are kept in the list; when Init registers them in order, the last one for an
  // identifier wins.
  Declarations().push_back(Declared{id, AEFilterFunctions{create, callbacks}});
}

FilterShell* AERegistry::BuildFilter(int32_t id, bool rebuild) {
  AEFilterFunctions functions;
  {
    std::lock_guard lock(RegistryMutex());
    const auto it = sAEFilterMap().find(id);
    if (it == sAEFilterMap().end()) return nullptr;
    // Copied out so that create runs without the lock: std::mutex is not recursive, and a
    // constructor that used the registry would otherwise deadlock.
    functions = it->second;
  }
  const FilterTableEntry* entry = FindFilterTableEntry(id);
  // An identifier missing from the table counts as having the standard table.
  const bool withStandardTable = entry == nullptr || entry->withStandardTable;
  SetCurrentParamDesciption(static_cast<unsigned>(id), withStandardTable, rebuild);
  if (functions.create == nullptr) return nullptr;
  FilterShell* filter = functions.create();
  if (filter != nullptr) filter->SetParamDescriptorID(static_cast<short>(id));
  return filter;
}

FilterCallbacks* AERegistry::BuildCallbacks(int32_t id) {
  FilterCallbacksFactory factory = nullptr;
  {
    std::lock_guard lock(RegistryMutex());
    const auto it = sAEFilterMap().find(id);
    if (it == sAEFilterMap().end()) return nullptr;
    factory = it->second.callbacks;
  }
  return factory != nullptr ? factory() : nullptr;
}

AEFilterManager::~AEFilterManager() { PurgeDesciptionArray(); }

void AEFilterManager::Init() {
  static std::mutex sInitMutex;
  std::lock_guard initLock(sInitMutex);
  // Tested under the init lock, so a second thread waits for the first to finish and then leaves.
  if (IsInitialized()) return;
  std::vector<Declared> declared;
  {
    std::lock_guard lock(RegistryMutex());
    // RegisterFilter takes the same mutex, so the loop works on a copy with the lock released.
    declared = Declarations();
  }
  for (const Declared& d : declared) {
    const FilterTableEntry* entry = FindFilterTableEntry(d.id);
    if (entry == nullptr) continue;
    // The table says which filters answer the dynamic-flags query; they all share one answer.
    FilterCallbacksFactory callbacks = d.functions.callbacks;
    // Callbacks given by the declaration take precedence over the shared ones.
    if (callbacks == nullptr && entry->dynamicQuery) callbacks = &MakeAudioFilterCallbacks;
    AERegistry::RegisterFilter(d.id, d.functions.create, callbacks);
  }
  InitDesciptionArray(kFilterIdLimit);
  InstallShellServices();
  // Set last, because IsInitialized is read without the init lock and must not report true while
  // filters are still being registered.
  SetInitialized(true);
}

AEFilterManager* sAEFilterMgr() {
  static AEFilterManager sAEMgr;
  return &sAEMgr;
}

FilterShell* InstantiateFilter(int32_t id, bool rebuild) {
  // Also turns away -1, the manager's filter identifier before any call has recorded one.
  if (id <= 0) return nullptr;
  return AERegistry::BuildFilter(id, rebuild);
}

FilterCallbacks* InstantiateFilterCallbacks(int32_t id) {
  if (id <= 0) return nullptr;
  return AERegistry::BuildCallbacks(id);
}

PF_Err DoDynamicQuery(PF_InData* in, PF_OutData* out) {
  if (in == nullptr || out == nullptr) return 0;
  if (xIsRunningAE7()) {
    out->out_flags &= ~PF_OutFlag_NON_PARAM_VARY;
  } else {
    out->out_flags |= PF_OutFlag_NON_PARAM_VARY;
  }
  return 0;
}

FilterCallbacks* MakeAudioFilterCallbacks() { return new FilterCallbacks{&DoDynamicQuery}; }
