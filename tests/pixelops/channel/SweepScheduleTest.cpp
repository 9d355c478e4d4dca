#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "pixelops/blur/BlurPassKernels.h"
#include "pixelops/channel/SweepSchedule.h"

// The tasks of a ring sweep taken by jobs that race for them: a ring of row numbers stands for
// the rows blurred across, and each band down checks, at every step of its walk (the samples
// a box and a triangle read, from BlurPasses::SamplesOfStep), that the ring holds the rows it
// reads, and that its part of the columns went down the band above just before. Shapes with
// rings shorter and longer than the image, slacks, blocks across, one job, fewer jobs than
// parts, as many and more; every task runs once, and every row goes across.
namespace {

using FourChannelBlur::detail::SweepSchedule;
using FourChannelBlur::detail::SweepShape;

struct Case {
  SweepShape shape;  // height, band, window, block across, slack
  int parts;
};

const Case kCases[] = {
    {{333, 32, 7, 2, 0}, 16}, {{333, 32, 7, 2, 2}, 16}, {{500, 64, 20, 2, 1}, 16}, {{1000, 16, 40, 8, 3}, 5},
    {{97, 8, 1, 1, 0}, 3},    {{41, 32, 7, 2, 1}, 16},  {{2, 32, 0, 2, 1}, 16},    {{700, 128, 3, 8, 1}, 16},
    {{2160, 64, 8, 2, 8}, 16},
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
  std::vector<std::atomic<int>> runs;        // by task: across, then down, by band and part
  std::atomic<int> faults{0};
};

void Job(const SweepShape& c, int parts, SweepSchedule& schedule, Traces& run, unsigned seed) {
  std::mt19937 random(seed);
  const long ringRows = c.RingRows();
  int strip = int(seed) % parts;
  for (SweepSchedule::Task task; schedule.Next(task, strip);) {
    if (!task.across && strip != task.part) ++run.faults;
    ++run.runs[size_t((task.across ? 0 : c.Bands()) + task.index) * size_t(parts) + size_t(task.part)];
    auto pause = [&] {
      // Tasks of uneven lengths, a few of them held up long, shuffle who waits for whom.
      if (random() % 40 == 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
      for (unsigned spin = random() % 2000; spin > 0; --spin) std::atomic_signal_fence(std::memory_order_seq_cst);
    };
    if (task.across) {
      pause();
      for (long y = task.first; y < task.end; ++y) run.ring[size_t(y % ringRows)].store(y);
    } else {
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
    for (int jobs : {1, 3, 16, 24}) {
      SweepSchedule schedule(c, parts);
      Traces run{std::vector<std::atomic<long>>(size_t(c.RingRows())), std::vector<std::atomic<long>>(size_t(parts)),
              std::vector<std::atomic<int>>(size_t(2 * c.Bands() * parts)), {}};
      for (auto& row : run.ring) row.store(-1);
      std::vector<std::thread> threads;
      for (int j = 0; j < jobs; ++j) threads.emplace_back([&, j] { Job(c, parts, schedule, run, unsigned(j + 1)); });
      for (std::thread& thread : threads) thread.join();
      const std::string name = "height " + std::to_string(c.height) + ", band " + std::to_string(c.band) + ", window " +
                               std::to_string(c.whole) + ", slack " + std::to_string(c.slack) + ", " +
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

namespace {

// A job that gives up ends the others' waits and takes: every job returns.
TEST(SweepSchedule, AnAbandonedSweepEndsEveryJob) {
  const SweepShape shape{2160, 64, 8, 2, 1};
  for (int abandonAfter : {0, 5, 40}) {
    SweepSchedule schedule(shape, 16);
    std::atomic<int> tasks{0};
    std::vector<std::thread> threads;
    for (int j = 0; j < 16; ++j)
      threads.emplace_back([&, j] {
        int strip = j;
        for (SweepSchedule::Task task; schedule.Next(task, strip);) {
          // The job that abandons leaves its task unfinished, as one that throws does.
          if (tasks.fetch_add(1) == abandonAfter) {
            schedule.Abandon();
            return;
          }
          schedule.Done(task);
        }
      });
    for (std::thread& thread : threads) thread.join();
    EXPECT_LT(tasks.load(), 2 * shape.Bands() * 16) << "abandoned after " << abandonAfter;
  }
}

}  // namespace
