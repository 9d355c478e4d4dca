// Process-wide flags the entry points read before they run a command.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/dialogs/PanelAbortFlag.h"

// Raised around a layer checkout of a filter that lets nested renders past the entry lock.
extern std::atomic<int32_t> gTemporarilyAllowRelaxedLocking;

// Raises the abort flag for a scope (modal dialogs).
class StAbortAllEvents {
 public:
  StAbortAllEvents() { gTemporarilyAbortAllEventsToAvoidNestedCallbacks.store(true); }
  ~StAbortAllEvents() { gTemporarilyAbortAllEventsToAvoidNestedCallbacks.store(false); }
  StAbortAllEvents(const StAbortAllEvents&) = delete;
  StAbortAllEvents& operator=(const StAbortAllEvents&) = delete;
};

// Raises the relaxed-locking counter for a scope (layer checkouts).
class StAllowRelaxedLocking {
 public:
  explicit StAllowRelaxedLocking(bool on) : mOn(on) {
    if (mOn) gTemporarilyAllowRelaxedLocking.fetch_add(1);
  }
  ~StAllowRelaxedLocking() {
    if (mOn) gTemporarilyAllowRelaxedLocking.fetch_sub(1);
  }
  StAllowRelaxedLocking(const StAllowRelaxedLocking&) = delete;
  StAllowRelaxedLocking& operator=(const StAllowRelaxedLocking&) = delete;

 private:
  bool mOn;
};
