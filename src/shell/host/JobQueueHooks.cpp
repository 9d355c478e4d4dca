/*
 * Passes the bank queue's state queries to the effect host once the global queue is installed.
 */
#include "shell/host/JobQueueHooks.h"

#include "image/queue/BankQueue.h"
#include "image/queue/GlobalBankQueue.h"
#include "shell/host/AEHost.h"

void InstallJobQueue() {
  InstallGlobalBankQueue();
  JobQueueState state;
  state.isWorkerThread = &BankQueue::IsThisAnMPTask;
  state.jobsOutstanding = &BankQueue::HasOutstandingJobs;
  state.interrupted = &BankQueue::IsInterrupted;
  SetJobQueueState(state);
}

namespace {
// Initialising this constant runs the installation as the module loads.
const bool sInstalled = (InstallJobQueue(), true);
}
