// Message queues over a mutex and a condition variable.
#include <chrono>
#include <new>

#include "compat/MPQueueState.h"
#include "compat/MPRegistry.h"

namespace krv_mp {

namespace {
using QueueRegistry = Registry<QueueState>;
constexpr std::chrono::milliseconds kWaitSlice{100};
}  // namespace

std::shared_ptr<QueueState> FindQueue(MPQueueID queue) {
  return QueueRegistry::Instance().Find(queue);
}

OSStatus Post(QueueState& queue, const QueueMessage& message) {
  {
    std::lock_guard guard(queue.mutex);
    if (queue.deleted) return kMPInvalidIDErr;
    try {
      queue.messages.push_back(message);
    } catch (const std::bad_alloc&) {
      return kMPInsufficientResourcesErr;
    }
  }
  queue.wakeup.notify_one();
  return 0;
}

}  // namespace krv_mp

using krv_mp::QueueRegistry;

OSStatus MPCreateQueue(MPQueueID* queue) {
  return QueueRegistry::Instance().Create(MPResource::kQueue, queue);
}

OSStatus MPDeleteQueue(MPQueueID queue) { return QueueRegistry::Instance().Delete(queue); }

OSStatus MPNotifyQueue(MPQueueID queue, void* param1, void* param2, void* param3) {
  const auto state = krv_mp::FindQueue(queue);
  if (!state) return kMPInvalidIDErr;
  return krv_mp::Post(*state, {param1, param2, param3});
}

OSStatus MPWaitOnQueue(MPQueueID queue, void** param1, void** param2, void** param3,
                       Duration timeout) {
  const auto state = krv_mp::FindQueue(queue);
  if (!state) return kMPInvalidIDErr;
  std::unique_lock lock(state->mutex);
  const auto ready = [&] { return state->deleted || !state->messages.empty(); };
  if (const auto deadline = krv_mp::DeadlineFor(timeout)) {
    if (!state->wakeup.wait_until(lock, *deadline, ready)) return kMPTimeoutErr;
  } else {
    // Waits in slices that look at the queue again: a wake-up lost between a post and this
    // wait (as a condition variable may lose one) then costs a slice, not a worker asleep
    // forever beside its message, with the host thread joining it.
    while (!state->wakeup.wait_for(lock, krv_mp::kWaitSlice, ready)) {
    }
  }
  if (state->deleted) return kMPDeletedErr;
  const krv_mp::QueueMessage message = state->messages.front();
  state->messages.pop_front();
  if (param1 != nullptr) *param1 = message.param1;
  if (param2 != nullptr) *param2 = message.param2;
  if (param3 != nullptr) *param3 = message.param3;
  return 0;
}
