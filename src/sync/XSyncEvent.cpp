#include "sync/XSyncEvent.h"

#include <cerrno>
#include <ctime>

namespace KRV6_AE {

namespace {

// A deadline on the monotonic clock, so changes of the wall clock do not stretch the wait.
timespec DeadlineAfter(int milliseconds) {
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  const long long nanoseconds = deadline.tv_nsec + (milliseconds % 1000) * 1000000LL;
  deadline.tv_sec += milliseconds / 1000 + nanoseconds / 1000000000LL;
  deadline.tv_nsec = nanoseconds % 1000000000LL;
  return deadline;
}

}  // namespace

XSyncEvent::XSyncEvent(bool /*manualReset*/) {
  pthread_condattr_t attributes;
  pthread_condattr_init(&attributes);
  pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
  pthread_cond_init(&mCondition, &attributes);
  pthread_condattr_destroy(&attributes);
  pthread_mutex_init(&mMutex, nullptr);
}

XSyncEvent::~XSyncEvent() {
  pthread_mutex_lock(&mMutex);
  mSignalled = 0;
  pthread_mutex_unlock(&mMutex);
  pthread_cond_destroy(&mCondition);
  pthread_mutex_destroy(&mMutex);
}

void XSyncEvent::SetEvent() {
  pthread_mutex_lock(&mMutex);
  mSignalled = 1;
  pthread_cond_broadcast(&mCondition);
  pthread_mutex_unlock(&mMutex);
}

void XSyncEvent::ResetEvent() {
  pthread_mutex_lock(&mMutex);
  mSignalled = 0;
  pthread_mutex_unlock(&mMutex);
}

bool XSyncEvent::WaitForEvent(int milliseconds) {
  pthread_mutex_lock(&mMutex);
  if (milliseconds > 0 && mSignalled == 0) {
    const timespec deadline = DeadlineAfter(milliseconds);
    // Spurious wake-ups go back to waiting; only the flag or the deadline end the wait.
    while (mSignalled == 0) {
      if (pthread_cond_timedwait(&mCondition, &mMutex, &deadline) == ETIMEDOUT) break;
    }
  }
  const bool signalled = mSignalled != 0;
  pthread_mutex_unlock(&mMutex);
  return signalled;
}

}  // namespace KRV6_AE
