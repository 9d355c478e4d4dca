#pragma once
// Internal to the multiprocessing stand-in: identifiers, their shared state and the
// conversion of durations to deadlines.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <unordered_map>

#include "compat/Multiprocessing.h"

namespace krv_mp {

// A fresh identifier, never 0 and never reused in this process.
std::uintptr_t NextID();

// True when a creation of this kind must fail (test injection).
bool CreationMustFail(MPResource kind);

// When a wait of this duration ends; none for kDurationForever.
std::optional<std::chrono::steady_clock::time_point> DeadlineFor(Duration timeout);

// Identifier -> shared state. Callers keep their own reference while they use a state, so
// deleting an identifier never frees what another thread still touches. Deletable states
// (queues, regions) have `mutex`, `wakeup` and `MarkDeleted()`.
template <class State>
class Registry {
 public:
  template <class Id>
  OSStatus Create(MPResource kind, Id* id) {
    if (id == nullptr) return kMPParamErr;
    *id = nullptr;
    if (CreationMustFail(kind)) return kMPInsufficientResourcesErr;
    try {
      *id = Add<Id>(std::make_shared<State>());
    } catch (const std::bad_alloc&) {
      return kMPInsufficientResourcesErr;
    }
    return 0;
  }

  // Retires the identifier and wakes every waiter on its state, which sees the deletion.
  template <class Id>
  OSStatus Delete(Id id) {
    const std::shared_ptr<State> state = Remove(id);
    if (!state) return kMPInvalidIDErr;
    {
      std::lock_guard guard(state->mutex);
      state->MarkDeleted();
    }
    state->wakeup.notify_all();
    return 0;
  }

  template <class Id>
  Id Add(std::shared_ptr<State> state) {
    const std::uintptr_t id = NextID();
    std::lock_guard guard(mMutex);
    mStates.emplace(id, std::move(state));
    return reinterpret_cast<Id>(id);
  }
  template <class Id>
  std::shared_ptr<State> Find(Id id) const {
    std::lock_guard guard(mMutex);
    const auto it = mStates.find(reinterpret_cast<std::uintptr_t>(id));
    return it == mStates.end() ? nullptr : it->second;
  }
  template <class Id>
  std::shared_ptr<State> Remove(Id id) {
    std::lock_guard guard(mMutex);
    const auto it = mStates.find(reinterpret_cast<std::uintptr_t>(id));
    if (it == mStates.end()) return nullptr;
    std::shared_ptr<State> state = std::move(it->second);
    mStates.erase(it);
    return state;
  }

  // Never destroyed: a thread still running at process exit may look an identifier up.
  static Registry& Instance() {
    static Registry* registry = new Registry;
    return *registry;
  }

 private:
  mutable std::mutex mMutex;
  std::unordered_map<std::uintptr_t, std::shared_ptr<State>> mStates;
};

}  // namespace krv_mp
