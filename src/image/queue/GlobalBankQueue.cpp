#include "image/queue/GlobalBankQueue.h"

#include "image/queue/BankQueue.h"
#include "host/Host.h"

namespace {
KRV6_AE::StaticObject<GlobalBankQueue> sGlobalBankQueue;

// Hosts find the queue as soon as this module is loaded.
const bool sInstalled = (InstallGlobalBankQueue(), true);
}  // namespace

GlobalBankQueue::~GlobalBankQueue() { Finalize(); }

BankQueue* GlobalBankQueue::GetBankQueue(Host* host) {
  // A render started inside a job runs in that job: waiting on a worker for jobs queued
  // behind it could leave every worker waiting.
  if (BankQueue::IsThisAnMPTask()) return nullptr;
  std::lock_guard guard(mMutex);
  if (!BankQueue::IsMP()) {
    delete mQueue;
    mQueue = nullptr;
    return nullptr;
  }
  if (mQueue == nullptr) mQueue = new BankQueue(host);
  if (!mQueue->MakeAvailable()) return nullptr;
  mQueue->SetHost(host);
  return mQueue;
}

void GlobalBankQueue::Finalize() {
  std::lock_guard guard(mMutex);
  // The destructor drops jobs still queued (answering them) before it ends the workers.
  delete mQueue;
  mQueue = nullptr;
}

KRV6_AE::StaticObject<GlobalBankQueue>& GetGlobalBankQueueObject() { return sGlobalBankQueue; }

BankQueue* GetGlobalBankQueue(Host* host) { return sGlobalBankQueue.Get().GetBankQueue(host); }

void InstallGlobalBankQueue() { SetBankQueueProvider(&GetGlobalBankQueue); }
