// The module's one job queue, made on first use and finalised through the static list when
// the host sets the module down (or at exit).
#pragma once

#include <mutex>

#include "sync/StaticList.h"

class BankQueue;
class Host;

class GlobalBankQueue {
 public:
  GlobalBankQueue() = default;
  // Repeats the finalisation, for a module unloaded without a last setdown.
  ~GlobalBankQueue();

  // Null with one processor (an existing queue is then destroyed), on a worker task, or when
  // the queue cannot be set up or the calling thread is waiting for jobs; else the queue, made on first use,
  // with its waits on this thread reporting to `host`.
  BankQueue* GetBankQueue(Host* host);
  // Ends and joins the workers, deletes the queue and forgets it; safe to repeat.
  void Finalize();

 private:
  std::mutex mMutex;
  BankQueue* mQueue = nullptr;
};

KRV6_AE::StaticObject<GlobalBankQueue>& GetGlobalBankQueueObject();
BankQueue* GetGlobalBankQueue(Host* host);
// Makes Host::GetBankQueue hand out this module's queue.
void InstallGlobalBankQueue();
