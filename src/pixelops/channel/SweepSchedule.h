#pragma once

// The tasks of a ring sweep (see RingSweep.h) as one round of jobs. The work is split in bands
// of rows: across k blurs the rows band k needs that no earlier band did, in `parts` tasks of
// blocks of rows; down k blurs band k down in `parts` strips of columns, each strip carrying
// its columns' sums from band to band. So strip g of band k goes down after strip g of band
// k - 1 and after all of across 0 .. k; and an across task, whose rows overwrite ring rows of
// earlier bands, runs after every strip of the last band that still reads them. The ring
// holds 2 + slack bands and the windows, so that band lies slack bands behind.
//
// A job takes only a task that may run at once and holds none while it waits: a strip's bands
// go down one after the other on whichever job is free, so no job sits on a task behind one
// that was slow to wake or lost its core. Strips that may go down come first, then the next
// task across in order while the ring has room. One job alone runs everything. The samples do
// not depend on who runs what: each row across and each column down is summed in one order.

#include <algorithm>
#include <atomic>
#include <memory>

#include <immintrin.h>
#include <sched.h>

namespace FourChannelBlur::detail {

// The shape of a sweep: height rows, bands of `band` rows, the window down (whole), rows
// across in blocks of acrossBlock (ring rows and across tasks start on one), and the bands
// the rows across may run ahead of the bands down beyond the two the sweep needs.
struct SweepShape {
  long height = 0, band = 32, whole = 0, acrossBlock = 1;
  long slack = 0;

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
  // Part `part` of across or down band `index`. Across: rows first .. end - 1, maybe none.
  struct Task {
    long index = 0;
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
        mStrips(new Strip[size_t(parts)]) {}

  int Parts() const { return mParts; }
  long Bands() const { return mBands; }
  // The leading bands every strip has gone down.
  long BandsDown() { return Leading(mDownLeading, mDownDone.get()); }

  // A task that may run now, waiting while none may; false when every task is taken or the
  // sweep was abandoned. strip: where the job looks for a strip to go down first, then the
  // strip it took.
  bool Next(Task& task, int& strip) {
    for (long idle = 0;; ++idle) {
      if (mAbandoned.load(std::memory_order_relaxed)) return false;
      const int changes = mChanges.load(std::memory_order_acquire);
      for (int i = 0; i < mParts; ++i) {
        const int g = (strip + i) % mParts;
        if (TakeDown(g, task)) {
          strip = g;
          return true;
        }
      }
      if (TakeAcross(task)) return true;
      if (mDownTaken.load(std::memory_order_relaxed) == mBands * mParts &&
          mNextAcross.load(std::memory_order_relaxed) == mBands * mParts)
        return false;
      // A short spin for a task about to end, then turns given to the VM's other threads
      // (an idle core's wakeup can take a millisecond), then sleep until a task ends.
      if (idle < kSpins) {
        _mm_pause();
      } else if (idle < kSpins + kYields) {
        sched_yield();
      } else {
        mChanges.wait(changes, std::memory_order_acquire);
      }
    }
  }

  void Done(const Task& task) {
    if (task.across) {
      Count(mAcrossDone[task.index]);
    } else {
      Strip& strip = mStrips[task.part];
      strip.next.store(task.index + 1, std::memory_order_relaxed);
      strip.taken.store(false, std::memory_order_release);
      Count(mDownDone[task.index]);
    }
    mChanges.fetch_add(1, std::memory_order_release);
    mChanges.notify_all();
  }

  // A task failed: the jobs end instead of taking more.
  void Abandon() {
    mAbandoned.store(true, std::memory_order_relaxed);
    mChanges.fetch_add(1, std::memory_order_release);
    mChanges.notify_all();
  }

 private:
  struct alignas(64) Counter {
    std::atomic<int> value{0};
  };
  // A strip of columns: the bands it has gone down, and whether a job is taking it down one.
  struct alignas(64) Strip {
    std::atomic<long> next{0};
    std::atomic<bool> taken{false};
  };
  static constexpr long kSpins = 512, kYields = 2000;

  static void Count(Counter& counter) { counter.value.fetch_add(1, std::memory_order_release); }

  // The leading bands whose counters reached the parts: any job moves the mark on.
  long Leading(std::atomic<long>& mark, const Counter* done) {
    long c = mark.load(std::memory_order_acquire);
    while (c < mBands && done[c].value.load(std::memory_order_acquire) >= mParts)
      if (mark.compare_exchange_weak(c, c + 1, std::memory_order_acq_rel)) ++c;
    return c;
  }

  bool TakeDown(int part, Task& task) {
    Strip& strip = mStrips[part];
    if (strip.taken.load(std::memory_order_relaxed)) return false;
    const long k = strip.next.load(std::memory_order_relaxed);
    if (k >= mBands || k >= Leading(mAcrossLeading, mAcrossDone.get())) return false;
    if (strip.taken.exchange(true, std::memory_order_acquire)) return false;
    // Another job may have taken it down a band since.
    if (strip.next.load(std::memory_order_relaxed) != k) {
      strip.taken.store(false, std::memory_order_release);
      return false;
    }
    mDownTaken.fetch_add(1, std::memory_order_relaxed);
    task = Task{k, part, false, 0, 0};
    return true;
  }

  // Across task a: band a / parts, its blocks of rows split in parts.
  Task Across(long a) const {
    Task task{a / mParts, int(a % mParts), true, 0, 0};
    const long first = task.index == 0 ? 0 : mShape.AcrossEnd(task.index - 1), end = mShape.AcrossEnd(task.index);
    const long block = mShape.acrossBlock, blocks = (end - first + block - 1) / block;
    task.first = std::min(first + blocks * task.part / mParts * block, end);
    task.end = std::min(first + blocks * (task.part + 1) / mParts * block, end);
    return task;
  }

  bool TakeAcross(Task& task) {
    for (long a = mNextAcross.load(std::memory_order_relaxed); a < mBands * mParts;) {
      const Task next = Across(a);
      // The rows it overwrites reach end - 1 - ringRows; band k reads rows from k band -
      // whole - 1 on.
      if (mRingRows > 0 && next.end > mRingRows && next.first < next.end) {
        const long needed = std::min((next.end - mRingRows + mShape.whole) / mShape.band, mBands - 1);
        if (Leading(mDownLeading, mDownDone.get()) <= needed) return false;
      }
      if (mNextAcross.compare_exchange_weak(a, a + 1, std::memory_order_relaxed)) {
        task = next;
        return true;
      }
    }
    return false;
  }

  SweepShape mShape;
  long mBands;
  int mParts;
  long mRingRows;
  std::unique_ptr<Counter[]> mAcrossDone;  // across tasks ended, by band
  std::unique_ptr<Counter[]> mDownDone;    // strips gone down, by band
  std::unique_ptr<Strip[]> mStrips;
  alignas(64) std::atomic<long> mNextAcross{0};
  alignas(64) std::atomic<long> mDownTaken{0};
  alignas(64) std::atomic<long> mAcrossLeading{0};  // leading bands blurred across
  alignas(64) std::atomic<long> mDownLeading{0};    // leading bands gone down
  alignas(64) std::atomic<int> mChanges{0};         // tasks ended: what a sleeping job waits on
  std::atomic<bool> mAbandoned{false};
};

}  // namespace FourChannelBlur::detail
