#pragma once

#include <utility>

#include "sync/SyncExport.h"

namespace KRV6_AE {

// Process-wide objects that must be finalised while the host still has this deliverable
// loaded, in a fixed order. Each node links itself at the head when constructed (so the list
// runs newest first) and unlinks itself when destroyed. Every deliverable keeps its own list
// and use count: the host's setups Increment it, its setdowns Decrement it, and the Decrement
// that brings the count from 1 to 0 finalises the whole list, newest first.
class KRV_SYNC_EXPORT StaticList {
 public:
  StaticList(const StaticList&) = delete;
  StaticList& operator=(const StaticList&) = delete;

  static void Increment();
  // A count already at 0 stays there and finalises nothing. Finalisers run under the
  // count's spin flag; an Increment or Decrement they make is ignored.
  static void Decrement();
  // True while the count is above 0.
  static bool IsSafe();

  virtual void MyFinalize() = 0;

 protected:
  StaticList();
  // Not virtual: nodes are process-wide objects, never deleted through this base.
  ~StaticList();

  // Every MyFinalize ends here, which finalises the rest of the list in order.
  void FinalizedNext();
  // Takes the node out of the list; doing it again does nothing.
  void Unlink();

 private:
  StaticList* mPrevious = nullptr;
  StaticList* mNext = nullptr;
};

// The finaliser an object of a static list provides: releases what it holds, copes with
// being called again after a later setup, and does not throw.
template <class T>
concept Finalizable = requires(T object) { object.Finalize(); };

// A static-list node owning one T by value; finalising it calls T::Finalize.
template <Finalizable T>
class StaticObject : public StaticList {
 public:
  template <class... Args>
  explicit StaticObject(Args&&... args) : mObject(std::forward<Args>(args)...) {}
  // Leaves the list before the owned object goes, so a finalisation never reaches it.
  ~StaticObject() { Unlink(); }

  T& Get() { return mObject; }
  const T& Get() const { return mObject; }

  void MyFinalize() override {
    // A failing finaliser must not stop the others, nor leave the spin flag held.
    try {
      mObject.Finalize();
    } catch (...) {
    }
    FinalizedNext();
  }

 private:
  T mObject;
};

}  // namespace KRV6_AE
