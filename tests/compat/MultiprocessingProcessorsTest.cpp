/*
 * Checks where MPProcessors takes its count from. A test override wins over the KRV_MP_PROCESSORS
 * variable, which wins over the number of processors in the calling thread's affinity mask. All
 * three outlive a single test, so the fixture starts with the variable unset and puts the saved
 * state back afterwards.
 */
#include <gtest/gtest.h>
#include <sched.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "compat/Multiprocessing.h"

namespace {

// Restores the environment variable, the override and the thread's affinity after a test.
class MPProcessorsTest : public testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string because the pointer from getenv may not survive the later changes to
    // the environment.
    if (const char* value = std::getenv("KRV_MP_PROCESSORS")) mSavedValue = value;
    unsetenv("KRV_MP_PROCESSORS");
    ASSERT_EQ(sched_getaffinity(0, sizeof(mSavedAffinity), &mSavedAffinity), 0);
  }
  void TearDown() override {
    MPSetProcessorsForTesting(0);
    if (mSavedValue.empty()) {
      unsetenv("KRV_MP_PROCESSORS");
    } else {
      setenv("KRV_MP_PROCESSORS", mSavedValue.c_str(), 1);
    }
    sched_setaffinity(0, sizeof(mSavedAffinity), &mSavedAffinity);
  }

  std::string mSavedValue;
  cpu_set_t mSavedAffinity;
};

TEST_F(MPProcessorsTest, CountsTheProcessorsOfTheAffinityMask) {
  const unsigned long all = MPProcessors();
  EXPECT_GE(all, 1u);
  // hardware_concurrency may answer 0 when the number is unknown, hence the lower limit of 1.
  EXPECT_LE(all, std::max(1u, std::thread::hardware_concurrency()));

  // Restricted to one processor, the count follows.
  cpu_set_t one;
  CPU_ZERO(&one);
  // Picks the first processor the thread may already use; processor 0 need not be among them.
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &mSavedAffinity)) {
      CPU_SET(cpu, &one);
      break;
    }
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
  EXPECT_EQ(MPProcessors(), 1u);
}

TEST_F(MPProcessorsTest, TheEnvironmentOverridesWhenItHoldsACount) {
  // Taken while the variable is unset, as the fallback for refused values. Accepted are whole
  // numbers from 1 to 4096; "8x" is refused outright, not read as 8.
  const unsigned long fromAffinity = MPProcessors();
  struct Case {
    const char* value;
    unsigned long expected;  // 0: the affinity count
  };
  for (const Case c : {Case{"32", 32}, Case{"1", 1}, Case{"4096", 4096}, Case{"0", 0},
                       Case{"-3", 0}, Case{"4097", 0}, Case{"8x", 0}, Case{"", 0},
                       Case{"abc", 0}}) {
    SCOPED_TRACE(c.value);
    setenv("KRV_MP_PROCESSORS", c.value, 1);
    EXPECT_EQ(MPProcessors(), c.expected != 0 ? c.expected : fromAffinity);
  }
}

TEST_F(MPProcessorsTest, TheTestOverrideBeatsTheEnvironmentUntilCleared) {
  setenv("KRV_MP_PROCESSORS", "32", 1);
  MPSetProcessorsForTesting(3);
  EXPECT_EQ(MPProcessors(), 3u);
  // Zero clears the override, and the variable, still set, counts again.
  MPSetProcessorsForTesting(0);
  EXPECT_EQ(MPProcessors(), 32u);
}

}  // namespace
