#pragma once
// Internal: the state behind a queue identifier, shared with the tasks that post on it.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "compat/Multiprocessing.h"

namespace krv_mp {

struct QueueMessage {
  void* param1;
  void* param2;
  void* param3;
};

struct QueueState {
  std::mutex mutex;
  std::condition_variable wakeup;
  std::deque<QueueMessage> messages;
  bool deleted = false;

  void MarkDeleted() {
    deleted = true;
    messages.clear();
  }
};

std::shared_ptr<QueueState> FindQueue(MPQueueID queue);
// Posts unless the queue has been deleted; returns the status of MPNotifyQueue.
OSStatus Post(QueueState& queue, const QueueMessage& message);

}  // namespace krv_mp
