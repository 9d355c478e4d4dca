/*
 * Carries a code and a job pointer through a multiprocessing queue, packed as the first two
 * message words by the sender and unpacked in the same order by the receiver.
 */
#include "image/queue/Queue.h"

Queue::Queue() { MPCreateQueue(&mID); }

Queue::~Queue() {
  if (mID != nullptr) MPDeleteQueue(mID);
}

int16_t Queue::Submit(intptr_t code, Job* job) {
  return static_cast<int16_t>(MPNotifyQueue(mID, reinterpret_cast<void*>(code), job, nullptr));
}

int16_t Queue::Wait(intptr_t* code, Job** job, Duration timeout) {
  void* p1 = nullptr;
  void* p2 = nullptr;
  const OSStatus status = MPWaitOnQueue(mID, &p1, &p2, nullptr, timeout);
  if (code != nullptr) *code = reinterpret_cast<intptr_t>(p1);
  if (job != nullptr) *job = static_cast<Job*>(p2);
  return static_cast<int16_t>(status);
}
