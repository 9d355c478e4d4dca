// One message queue of the job queue: messages of a code and a job.
#pragma once

#include <cstdint>

#include "compat/Multiprocessing.h"

class Job;

class Queue {
 public:
  // Creation status is not checked here: a queue without an identifier refuses every call.
  Queue();
  ~Queue();
  Queue(const Queue&) = delete;
  Queue& operator=(const Queue&) = delete;

  MPQueueID GetID() const { return mID; }
  bool Exists() const { return mID != nullptr; }

  int16_t Submit(intptr_t code, Job* job);
  // Durations as MPWaitOnQueue; kMPTimeoutErr (-29296) when nothing came.
  int16_t Wait(intptr_t* code, Job** job, Duration timeout);

 private:
  MPQueueID mID = nullptr;
};
