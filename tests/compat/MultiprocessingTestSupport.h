#pragma once
// Helpers for the tests of threads, queues and locks: a gate one thread opens for others, and
// elapsed time for the only timing checks made ("not before the wait", "promptly").

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace mptest {

using Clock = std::chrono::steady_clock;

// "Promptly" means well within this, even on a loaded machine.
inline constexpr long long kPromptMilliseconds = 5000;
// A wait longer than any prompt answer, so a call that waits it out is caught.
inline constexpr int kLongWaitMilliseconds = 60000;

inline long long MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class Gate {
 public:
  void Open() {
    {
      std::lock_guard guard(mMutex);
      mOpen = true;
    }
    mOpened.notify_all();
  }
  void Wait() {
    std::unique_lock lock(mMutex);
    mOpened.wait(lock, [this] { return mOpen; });
  }

 private:
  std::mutex mMutex;
  std::condition_variable mOpened;
  bool mOpen = false;
};

}  // namespace mptest
