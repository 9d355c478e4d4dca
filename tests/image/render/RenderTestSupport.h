// Counters of what render drivers touched, for tests that every line is rendered once.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

// Touch may be called from several threads at once: the counts are atomic and the thread set has
// its own lock. Read the totals after the threads are done, since the counts are loaded one by
// one.
class TouchCounter {
 public:
  explicit TouchCounter(int size) : mCounts(std::make_unique<std::atomic<int>[]>(size_t(size))), mSize(size) {}

  void Touch(int index) {
    // A stray index is tallied apart instead of being written outside the array, and Faults adds
    // it in.
    if (index < 0 || index >= mSize) {
      mOutside.fetch_add(1);
    } else {
      mCounts[index].fetch_add(1);
    }
    if (std::this_thread::get_id() == mCaller) mOnCaller.fetch_add(1);
    std::lock_guard guard(mMutex);
    mThreads.insert(std::this_thread::get_id());
  }
  void TouchRange(int first, int lastExclusive) {
    for (int i = first; i < lastExclusive; ++i) Touch(i);
  }

  // Indices touched other than exactly once (and touches outside the range).
  int Faults() const {
    int faults = mOutside.load();
    for (int i = 0; i < mSize; ++i) faults += mCounts[i].load() != 1;
    return faults;
  }
  int Total() const {
    int total = 0;
    for (int i = 0; i < mSize; ++i) total += mCounts[i].load();
    return total;
  }
  int Count(int index) const { return mCounts[index].load(); }
  int OnCaller() const { return mOnCaller.load(); }
  // False before the first touch, because the set is then empty.
  bool OnlyOnCaller() const {
    std::lock_guard guard(mMutex);
    return mThreads.size() == 1 && *mThreads.begin() == mCaller;
  }

 private:
  std::unique_ptr<std::atomic<int>[]> mCounts;
  int mSize;
  std::atomic<int> mOutside{0};
  std::atomic<int> mOnCaller{0};
  // The thread that constructs the counter is taken as the caller, so build it on the thread that
  // starts the run.
  std::thread::id mCaller = std::this_thread::get_id();
  mutable std::mutex mMutex;
  std::set<std::thread::id> mThreads;
};
