#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "pixelops/blur/BlurPassKernels.h"
#include "pixelops/channel/SweepSchedule.h"

// The list of a ring sweep run by jobs that race through it: a ring of row numbers stands for
// the rows blurred across, and each band down checks, at every step of its walk (the samples
// a box and a triangle read, from BlurPasses::SamplesOfStep), that the ring holds the rows it
// reads, and that its part of the columns went down the band above just before. Shapes with
// rings shorter and longer than the image, leads and slacks, blocks across, one job, fewer
// jobs than parts and as many; every task runs once.
namespace {

using FourChannelBlur::detail::SweepSchedule;
using FourChannelBlur::detail::SweepShape;

struct Case {
  SweepShape shape;  // height, band, window, block across, slack, lead
  int parts;
};

const Case kCases[] = {
    {{333, 32, 7, 2, 0, 0}, 16}, {{333, 32, 7, 2, 2, 1}, 16}, {{500, 64, 20, 2, 1, 1}, 16}, {{1000, 16, 40, 8, 3, 3}, 5},
    {{97, 8, 1, 1, 0, 0}, 3},    {{41, 32, 7, 2, 1, 1}, 16},  {{2, 32, 0, 2, 1, 1}, 16},    {{700, 128, 3, 8, 1, 1}, 16},
};

// The rows step j of a walk down reads, for both shapes.
std::vector<long> RowsOfStep(long j, long whole, long height) {
  const auto box = BlurPasses::SamplesOfStep<BlurShape::kBox>(j, 0, whole, height);
  const auto tent = BlurPasses::SamplesOfStep<BlurShape::kTriangle>(j, 0, whole, height);
  return {box.in, box.out, tent.middle, tent.out, std::min(std::max(j - whole, 0L), height - 1)};
}

struct Traces {
  std::vector<std::atomic<long>> ring;
  std::vector<std::atomic<long>> bandsDown;  // by part
  std::vector<std::atomic<int>> runs;        // by task
  std::atomic<int> faults{0};
};

void Job(const SweepShape& c, SweepSchedule& schedule, Traces& run, unsigned seed) {
  std::mt19937 random(seed);
  const long ringRows = c.RingRows();
  long acrossReady = 0, downReady = 0;
  for (long t; (t = schedule.Take()) >= 0;) {
    const SweepSchedule::Task task = schedule.At(t);
    ++run.runs[size_t(t)];
    if (!schedule.WaitToStart(task, acrossReady, downReady)) break;
    auto pause = [&] {
      // Tasks of uneven lengths, a few of them held up long, shuffle who waits for whom.
      if (random() % 40 == 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
      for (unsigned spin = random() % 2000; spin > 0; --spin) std::atomic_signal_fence(std::memory_order_seq_cst);
    };
    if (task.index >= 0 && task.across) {
      pause();
      for (long y = task.first; y < task.end; ++y) run.ring[size_t(y % ringRows)].store(y);
    } else if (task.index >= 0) {
      if (run.bandsDown[size_t(task.part)].load() != task.index) ++run.faults;
      pause();
      const long y0 = task.index * c.band, y1 = std::min(c.height, y0 + c.band);
      for (long j = (y0 == 0 ? 0 : y0 + c.whole); j < y1 + c.whole; ++j)
        for (long y : RowsOfStep(j, c.whole, c.height))
          if (run.ring[size_t(y % ringRows)].load() != y) ++run.faults;
      ++run.bandsDown[size_t(task.part)];
    }
    schedule.Done(task);
  }
}

TEST(SweepSchedule, EveryBandFindsItsRowsInTheRingWhoeverRunsWhat) {
  for (const auto& [c, parts] : kCases)
    for (int jobs : {1, 3, 16}) {
      SweepSchedule schedule(c, parts);
      Traces run{std::vector<std::atomic<long>>(size_t(c.RingRows())), std::vector<std::atomic<long>>(size_t(parts)),
              std::vector<std::atomic<int>>(size_t(schedule.Count())), {}};
      for (auto& row : run.ring) row.store(-1);
      std::vector<std::thread> threads;
      for (int j = 0; j < jobs; ++j) threads.emplace_back([&, j] { Job(c, schedule, run, unsigned(j + 1)); });
      for (std::thread& thread : threads) thread.join();
      const std::string name = "height " + std::to_string(c.height) + ", band " + std::to_string(c.band) + ", window " +
                               std::to_string(c.whole) + ", lead " + std::to_string(c.lead) + ", " +
                               std::to_string(jobs) + " jobs";
      EXPECT_EQ(run.faults.load(), 0) << name;
      EXPECT_TRUE(std::all_of(run.runs.begin(), run.runs.end(), [](const std::atomic<int>& n) { return n == 1; }))
          << name;
      for (const auto& done : run.bandsDown) EXPECT_EQ(done.load(), c.Bands()) << name;
      // Every row went across, whatever the last rows' band.
      for (long y = std::max(0L, c.height - c.RingRows()); y < c.height; ++y)
        EXPECT_EQ(run.ring[size_t(y % c.RingRows())].load(), y) << name << ", row " << y;
    }
}

}  // namespace
