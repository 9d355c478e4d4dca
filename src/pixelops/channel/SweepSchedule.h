#pragma once

// The steps of a ring sweep (see RingSweep.h) as one round of jobs: every job takes the next
// task of one list until none is left, instead of the queue running a round of jobs per step
// with every step waiting for its slowest group. The work is split in bands of rows: across
// k blurs the rows band k needs that no earlier band did, down k blurs band k down; each is
// `parts` tasks (rows in blocks, columns in strips). List step t holds across t, then down
// t - 1 - lead, so the rows across run ahead of the bands going down. A task waits only for
// tasks before it in the list:
// - part g of down k: across 0 .. k, and part g of down k - 1, whose sums it carries on;
// - across into ring rows: every part of the last band down that still reads the rows they
//   held. The ring holds 2 + slack bands and the windows; with slack >= lead that band is at
//   most down k - 2 - slack, in an earlier list step.
// A task is taken only by a job that is running, so whatever it waits for is taken already
// and ends: one job alone runs the whole list in order. The samples do not depend on who
// runs what: each row across and each column down is summed in one order.

#include <algorithm>
#include <atomic>
#include <memory>

#include <immintrin.h>

namespace FourChannelBlur::detail {

// The shape of a sweep: height rows, bands of `band` rows, the window down (whole), rows
// across in blocks of acrossBlock (ring rows and across tasks start on one).
struct SweepShape {
  long height = 0, band = 32, whole = 0, acrossBlock = 1;
  long slack = 0, lead = 0;  // lead <= slack

  long Bands() const { return (height + band - 1) / band; }
  // Rows of the ring: all of them where the ring would not be shorter.
  long RingRows() const {
    // Live at once: the band going down with the window around it, the next band across (a
    // block more for the aligned starts), the slack.
    const long live = (2 + slack) * band + 2 * whole + 2 * acrossBlock;
    return live < height ? (live + acrossBlock - 1) / acrossBlock * acrossBlock : height;
  }
  // The rows blurred across before band k goes down: its own and the window below.
  long AcrossEnd(long k) const {
    const long end = (k + 1) * band + whole;
    return std::min(height, (end + acrossBlock - 1) / acrossBlock * acrossBlock);
  }
};

class SweepSchedule {
 public:
  // A task of the list: part `part` of across or down `index`, index -1 for none (the list's
  // first and last steps are partly empty). Across: rows first .. end - 1, maybe none.
  struct Task {
    long index = -1;
    int part = 0;
    bool across = false;
    long first = 0, end = 0;
  };

  SweepSchedule(const SweepShape& shape, int parts)
      : mShape(shape),
        mBands(shape.Bands()),
        mParts(parts),
        mRingRows(shape.RingRows() < shape.height ? shape.RingRows() : 0),
        mAcrossDone(new Counter[size_t(mBands)]),
        mDownDone(new Counter[size_t(mBands)]),
        mBandsOfPart(new Counter[size_t(parts)]) {}

  long Count() const { return (mBands + 1 + mShape.lead) * 2 * mParts; }
  int Parts() const { return mParts; }
  Task At(long t) const {
    const long step = t / (2 * mParts), inStep = t % (2 * mParts);
    Task task;
    task.part = int(inStep % mParts);
    task.across = inStep < mParts;
    task.index = task.across ? step : step - 1 - mShape.lead;
    if (task.index < 0 || task.index >= mBands) {
      task.index = -1;
    } else if (task.across) {
      const long first = task.index == 0 ? 0 : mShape.AcrossEnd(task.index - 1), end = mShape.AcrossEnd(task.index);
      const long block = mShape.acrossBlock, blocks = (end - first + block - 1) / block;
      task.first = std::min(first + blocks * task.part / mParts * block, end);
      task.end = std::min(first + blocks * (task.part + 1) / mParts * block, end);
    }
    return task;
  }
  // The next task for a job, or -1 when the list is done or abandoned.
  long Take() {
    const long t = mNext.fetch_add(1, std::memory_order_relaxed);
    return t < Count() && !mAbandoned.load(std::memory_order_relaxed) ? t : -1;
  }

  // Waits until an across task may write its rows into the ring; acrossReady and downReady
  // (0 at first) are what the calling job has seen done. False when the sweep was abandoned.
  bool WaitToStart(const Task& task, long& acrossReady, long& downReady) const {
    if (task.index < 0) return true;
    if (!task.across) {
      for (; acrossReady <= task.index; ++acrossReady)
        if (!WaitFor(mAcrossDone[acrossReady].value, mParts)) return false;
      return WaitFor(mBandsOfPart[task.part].value, task.index);
    }
    // The rows it overwrites reach end - 1 - ringRows; band k reads rows from k band - whole
    // - 1 on.
    if (mRingRows == 0 || task.end <= mRingRows || task.first == task.end) return true;
    const long needed = std::min((task.end - mRingRows + mShape.whole) / mShape.band, mBands - 1);
    for (; downReady <= needed; ++downReady)
      if (!WaitFor(mDownDone[downReady].value, mParts)) return false;
    return true;
  }

  void Done(const Task& task) {
    if (task.index < 0) return;
    if (task.across) {
      Count(mAcrossDone[task.index]);
    } else {
      Count(mBandsOfPart[task.part]);
      Count(mDownDone[task.index]);
    }
  }
  // A task failed: the others stop waiting and the jobs end.
  void Abandon() {
    mAbandoned.store(true, std::memory_order_relaxed);
    // Every counter past any target wakes every waiter, which then sees the flag.
    auto release = [](Counter* counters, long count) {
      for (long i = 0; i < count; ++i) {
        counters[i].value.fetch_add(kReleased, std::memory_order_release);
        counters[i].value.notify_all();
      }
    };
    release(mAcrossDone.get(), mBands);
    release(mDownDone.get(), mBands);
    release(mBandsOfPart.get(), mParts);
  }

 private:
  struct alignas(64) Counter {
    std::atomic<int> value{0};
  };
  static constexpr int kReleased = 1 << 29;

  static void Count(Counter& counter) {
    counter.value.fetch_add(1, std::memory_order_release);
    counter.value.notify_all();
  }

  bool WaitFor(const std::atomic<int>& counter, long target) const {
    // A short spin for a task about to end; then the job sleeps, leaving the core to whoever
    // runs that task.
    for (int spins = 0; spins < 1024; ++spins) {
      if (counter.load(std::memory_order_acquire) >= target) return !mAbandoned.load(std::memory_order_relaxed);
      _mm_pause();
    }
    for (int seen; (seen = counter.load(std::memory_order_acquire)) < target;) counter.wait(seen, std::memory_order_acquire);
    return !mAbandoned.load(std::memory_order_relaxed);
  }

  SweepShape mShape;
  long mBands;
  int mParts;
  long mRingRows;
  std::unique_ptr<Counter[]> mAcrossDone;   // across tasks ended, by band
  std::unique_ptr<Counter[]> mDownDone;     // down tasks ended, by band
  std::unique_ptr<Counter[]> mBandsOfPart;  // bands gone down, by part of the columns
  alignas(64) std::atomic<long> mNext{0};
  std::atomic<bool> mAbandoned{false};
};

}  // namespace FourChannelBlur::detail
