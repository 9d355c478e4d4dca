// The filter registry: filter identifier to the factory of its filter object and, for the
// filters that answer the dynamic-flags query, the factory of its callbacks table.
//
// A filter class registers itself (a static TAEFilterRegistrar) when its source is linked;
// the first call through the multi-filter entry moves every declared filter of the table
// into the registry. An identifier without a filter class stays unregistered and is refused
// like any unknown identifier.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <new>

#include "aesdk/aesdk.h"

class FilterShell;

// The callbacks table of one filter: answers the dynamic-flags query. Freed by whoever asked.
struct FilterCallbacks {
  PF_DynamicFlagsFunc dynamicQuery = nullptr;
};

using FilterCreateFunc = FilterShell* (*)();
using FilterCallbacksFactory = FilterCallbacks* (*)();

struct AEFilterFunctions {
  FilterCreateFunc create = nullptr;
  FilterCallbacksFactory callbacks = nullptr;
};

class AERegistry {
 public:
  // Stores both functions under the identifier, replacing an earlier entry.
  static void RegisterFilter(int32_t id, FilterCreateFunc create, FilterCallbacksFactory callbacks);
  // Selects the identifier's description map, then builds its filter; null when unregistered.
  static FilterShell* BuildFilter(int32_t id, bool rebuild);
  static bool IsRegistered(int32_t id);
  static FilterCallbacks* BuildCallbacks(int32_t id);
  // Removes an entry (tests); nothing for an unknown identifier.
  static void UnregisterFilter(int32_t id);
  static size_t Count();

  // Filter classes declare themselves here at load; AEFilterManager::Init registers them.
  static void DeclareFilter(int32_t id, FilterCreateFunc create, FilterCallbacksFactory callbacks);

  static std::map<int32_t, AEFilterFunctions>& sAEFilterMap();
};

class AEFilterManager {
 public:
  virtual ~AEFilterManager();
  // Registers every declared filter of the table and sizes the description array; once.
  virtual void Init();
  virtual bool IsInitialized() const { return mInitialized.load(); }
  virtual void SetInitialized(bool on) { mInitialized.store(on); }

  // The identifier AEmain serves: the one the last multi-filter call recorded.
  void SetFilterID(int32_t id) { mFilterID.store(id); }
  int32_t GetFilterID() const { return mFilterID.load(); }
  static bool VerifyFilterID(int32_t id) { return AERegistry::IsRegistered(id); }

 private:
  std::atomic<int32_t> mFilterID{-1};
  std::atomic<bool> mInitialized{false};
};

AEFilterManager* sAEFilterMgr();

// Builds the filter of identifier `id` (the current one of the call): null for an identifier
// of 0 or below or an unregistered one.
FilterShell* InstantiateFilter(int32_t id, bool rebuild);
FilterCallbacks* InstantiateFilterCallbacks(int32_t id);

// The create function of a filter class, and its self-declaration at load.
template <typename Filter>
class TAEFilterRegistrar {
 public:
  static FilterShell* CreateFilter() { return new Filter(); }

  explicit TAEFilterRegistrar(int32_t id, FilterCallbacksFactory callbacks = nullptr) {
    AERegistry::DeclareFilter(id, &CreateFilter, callbacks);
  }
};

// The dynamic-flags function every audio-driven filter shares: clears "does not vary with
// parameters only" in hosts that report audio changes themselves, sets it elsewhere.
PF_Err DoDynamicQuery(PF_InData* in, PF_OutData* out);
FilterCallbacks* MakeAudioFilterCallbacks();
