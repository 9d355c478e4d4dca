// The rows of a frame handed to a pass's jobs in short strips from one shared count: each job
// takes strips in turn until none is left, so a job that starts late or runs slowed by other
// work on the machine takes fewer, and work that varies from row to row evens out.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>

class SharedRowStrips {
 public:
  // Some four strips a job, none shorter than eight rows: enough for the jobs to even out,
  // few enough that what a strip works out beside its rows stays a small part of it. Before
  // the jobs start.
  void Share(int32_t height, int32_t jobs) {
    const int32_t strips = std::max(jobs, 1) * kStripsPerJob;
    mHeight = std::max(height, 0);
    mStripRows = std::max(int32_t((int64_t(mHeight) + strips - 1) / strips), kMinStripRows);
    mNext.store(0, std::memory_order_relaxed);
  }
  bool Shared() const { return mStripRows > 0; }

  // rows(top, bottom) for each strip taken, until none is left or rows returns false.
  template <class Rows>
  void Take(Rows&& rows) {
    for (;;) {
      const int64_t top = int64_t(mNext.fetch_add(1, std::memory_order_relaxed)) * mStripRows;
      if (top >= mHeight || !rows(int32_t(top), int32_t(std::min<int64_t>(top + mStripRows, mHeight)))) return;
    }
  }

 private:
  static constexpr int32_t kStripsPerJob = 4, kMinStripRows = 8;
  int32_t mHeight = 0;
  int32_t mStripRows = 0;  // 0: not shared
  std::atomic<int32_t> mNext{0};
};
