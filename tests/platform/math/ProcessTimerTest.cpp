/*
 * Tests the clock readings, the stopwatch and the scoped timer, mostly with time that moves only
 * when a test changes gFakeMicroseconds. The clock and the task factory are hooks that outlast a
 * test, so whoever installs one must clear it again. A timer's result travels from the stopwatch
 * through the elapsed member to gSeenElapsed, where it can be read after the timer is gone.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <string>

#include "platform/math/Clock.h"
#include "platform/math/ProcessTimer.h"

namespace {

std::atomic<std::uint64_t> gFakeMicroseconds{0};
std::uint64_t FakeClock() { return gFakeMicroseconds.load(); }

class FakeClockTest : public testing::Test {
 protected:
  void SetUp() override { SetMicrosecondClock(&FakeClock); }
  void TearDown() override {
    SetMicrosecondClock(nullptr);
    SetScopeTimerTaskFactory(nullptr);
  }
};

TEST_F(FakeClockTest, ClockValuesWrapAt32Bits) {
  gFakeMicroseconds = 5000000123ull;
  EXPECT_EQ(GetMicroSeconds(), static_cast<std::uint32_t>(5000000123ull));
  // The division has to come before the narrowing: the wrapped 32-bit microseconds would give
  // 705032.
  EXPECT_EQ(GetMilliSeconds(), 5000000u);
  gFakeMicroseconds = (1ull << 32) * 1000 + 7000;
  EXPECT_EQ(GetMilliSeconds(), 7u);
}

TEST_F(FakeClockTest, StopwatchMeasuresAcrossTheWrap) {
  std::uint32_t elapsed = 99;
  gFakeMicroseconds = ((1ull << 32) - 500) * 1000;  // 500 ms before the millisecond wrap
  {
    MillisecondStopwatch watch(&elapsed);
    // The millisecond counter wraps round to 1000, and the unsigned difference 1000 - (2^32 - 500)
    // still comes to 1500.
    gFakeMicroseconds += 1500 * 1000;
  }
  EXPECT_EQ(elapsed, 1500u);
}

// What the timer hands its task: the place to fill is its own elapsed member. A test task
// reads the value the built-in stopwatch leaves there when the timer ends.
std::uint32_t gSeenElapsed = 0;
class ObservingTask : public ScopeTimerTask {
 public:
  explicit ObservingTask(std::uint32_t* elapsed) : mElapsed(elapsed) { mInner.emplace(elapsed); }
  ~ObservingTask() override {
    // The stopwatch writes its result when destroyed. Left to normal member destruction it would
    // outlive this body, and the read below would come too early.
    mInner.reset();
    gSeenElapsed = *mElapsed;
  }

 private:
  std::uint32_t* mElapsed;
  std::optional<MillisecondStopwatch> mInner;
};

TEST_F(FakeClockTest, TimerFillsItsElapsedThroughTheTask) {
  SetScopeTimerTaskFactory([](std::uint32_t* elapsed) -> std::unique_ptr<ScopeTimerTask> {
    return std::make_unique<ObservingTask>(elapsed);
  });
  gFakeMicroseconds = 1000000;
  gSeenElapsed = 0;
  {
    ProcessTimer timer("RenderProcessPass Blur");
    EXPECT_STREQ(timer.Label(), "RenderProcessPass Blur");
    EXPECT_EQ(timer.Elapsed(), 0u);
    // The clock now reads 1250999 microseconds, or 1250 whole milliseconds, so the extra 999 are
    // dropped.
    gFakeMicroseconds += 250 * 1000 + 999;
  }
  EXPECT_EQ(gSeenElapsed, 250u);
}

TEST(ProcessTimerTest, ImmediateEndOnTheSystemClock) {
  gSeenElapsed = 77;
  SetScopeTimerTaskFactory([](std::uint32_t* elapsed) -> std::unique_ptr<ScopeTimerTask> {
    return std::make_unique<ObservingTask>(elapsed);
  });
  { ProcessTimer timer("quick"); }
  // No fixture does this here; later timers would otherwise keep creating ObservingTask.
  SetScopeTimerTaskFactory(nullptr);
  EXPECT_LE(gSeenElapsed, 1u);
}

TEST(ProcessTimerTest, LabelIsCutAt255Bytes) {
  const std::string longLabel(400, 'x');
  ProcessTimer timer(longLabel.c_str());
  EXPECT_EQ(std::strlen(timer.Label()), 255u);
  ProcessTimer unnamed(nullptr);
  EXPECT_STREQ(unnamed.Label(), "");
}

}  // namespace
