// Tasks over std::thread. A task's thread keeps its own references to its state and to its
// notification queue, so it may outlive both identifiers safely.
#include <cxxabi.h>

#include <condition_variable>
#include <system_error>
#include <thread>

#include "compat/MPQueueState.h"
#include "compat/MPRegistry.h"

namespace krv_mp {

namespace {

struct TaskState {
  std::mutex mutex;
  std::condition_variable ended;
  bool hasEnded = false;
  std::thread thread;
};

using TaskRegistry = Registry<TaskState>;

thread_local std::uintptr_t tCurrentTaskID = 0;

// The forced unwind of a thread exit carries no object, which the undefined-behaviour
// sanitizer takes for a null reference in the handler.
__attribute__((no_sanitize_undefined)) OSStatus RunEntry(TaskProc entryPoint, void* parameter) {
  try {
    return entryPoint(parameter);
  } catch (abi::__forced_unwind&) {
    throw;  // thread exit or cancellation must go on unwinding
  } catch (...) {
    return kMPTaskAbortedErr;
  }
}

// Posts the end of the task and marks it ended, also when the thread is unwound.
struct EndOfTask {
  ~EndOfTask() {
    if (notify) Post(*notify, {param1, param2, reinterpret_cast<void*>(result)});
    {
      std::lock_guard guard(state->mutex);
      state->hasEnded = true;
    }
    state->ended.notify_all();
  }
  TaskState* state;
  QueueState* notify;
  void* param1;
  void* param2;
  std::intptr_t result = kMPTaskAbortedErr;
};

}  // namespace

}  // namespace krv_mp

using krv_mp::TaskRegistry;
using krv_mp::TaskState;

OSStatus MPCreateTask(TaskProc entryPoint, void* parameter, std::size_t /*stackSize*/,
                      MPQueueID notifyQueue, void* terminationParameter1,
                      void* terminationParameter2, std::uint32_t /*options*/, MPTaskID* task) {
  if (entryPoint == nullptr || task == nullptr) return kMPParamErr;
  std::shared_ptr<krv_mp::QueueState> notify;
  if (notifyQueue != nullptr) {
    notify = krv_mp::FindQueue(notifyQueue);
    if (!notify) return kMPInvalidIDErr;
  }
  if (krv_mp::CreationMustFail(MPResource::kTask)) return kMPInsufficientResourcesErr;
  std::shared_ptr<TaskState> state;
  MPTaskID id = nullptr;
  try {
    state = std::make_shared<TaskState>();
    id = TaskRegistry::Instance().Add<MPTaskID>(state);
  } catch (const std::bad_alloc&) {
    return kMPInsufficientResourcesErr;
  }
  auto body = [state, id, entryPoint, parameter, notify, terminationParameter1,
               terminationParameter2] {
    krv_mp::tCurrentTaskID = reinterpret_cast<std::uintptr_t>(id);
    krv_mp::EndOfTask end{state.get(), notify.get(), terminationParameter1,
                          terminationParameter2};
    end.result = krv_mp::RunEntry(entryPoint, parameter);
  };
  try {
    state->thread = std::thread(std::move(body));
  } catch (const std::system_error&) {
    TaskRegistry::Instance().Remove(id);
    return kMPInsufficientResourcesErr;
  }
  *task = id;
  return 0;
}

OSStatus MPJoinTask(MPTaskID task, Duration timeout) {
  if (task == MPCurrentTaskID()) return kMPParamErr;  // a task cannot wait for its own end
  const auto state = TaskRegistry::Instance().Find(task);
  if (!state) return kMPInvalidIDErr;
  {
    std::unique_lock lock(state->mutex);
    const auto ended = [&] { return state->hasEnded; };
    if (const auto deadline = krv_mp::DeadlineFor(timeout)) {
      if (!state->ended.wait_until(lock, *deadline, ended)) return kMPTimeoutErr;
    } else {
      state->ended.wait(lock, ended);
    }
  }
  // Whoever removes the identifier owns the join; a concurrent caller gets kMPInvalidIDErr.
  if (!TaskRegistry::Instance().Remove(task)) return kMPInvalidIDErr;
  state->thread.join();
  return 0;
}

OSStatus MPReleaseTask(MPTaskID task) {
  const auto state = TaskRegistry::Instance().Remove(task);
  if (!state) return kMPInvalidIDErr;
  bool hasEnded = false;
  {
    std::lock_guard guard(state->mutex);
    hasEnded = state->hasEnded;
  }
  // An ended task is at most returning from its thread, so the join is brief; a running one
  // (or the caller itself) goes on alone, holding its own references.
  if (hasEnded && task != MPCurrentTaskID()) {
    state->thread.join();
  } else {
    state->thread.detach();
  }
  return 0;
}

MPTaskID MPCurrentTaskID() {
  if (krv_mp::tCurrentTaskID == 0) krv_mp::tCurrentTaskID = krv_mp::NextID();
  return reinterpret_cast<MPTaskID>(krv_mp::tCurrentTaskID);
}
