#include <gtest/gtest.h>
#include <dlfcn.h>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "sync/StaticList.h"

namespace {

using KRV6_AE::StaticList;
using KRV6_AE::StaticObject;

// A process-wide object of the test: records its finalisations in a shared log.
struct Recorder {
  Recorder(std::vector<std::string>* log, std::string name)
      : mLog(log), mName(std::move(name)) {}
  void Finalize() {
    mLog->push_back(mName);
    if (mThrows) throw std::runtime_error("finaliser failed");
    if (mCountsAgain) {
      StaticList::Increment();
      StaticList::Decrement();
      StaticList::Decrement();
    }
  }
  std::vector<std::string>* mLog;
  std::string mName;
  bool mThrows = false;
  bool mCountsAgain = false;
};

using Node = StaticObject<Recorder>;

// Each test leaves the count at 0, as it found it.
class StaticListTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(StaticList::IsSafe()); }
  void TearDown() override {
    while (StaticList::IsSafe()) StaticList::Decrement();
  }
  std::vector<std::string> mLog;
  using Log = std::vector<std::string>;
};

TEST_F(StaticListTest, OnlyTheLastDecrementFinalisesNewestFirst) {
  Node a(&mLog, "A");
  Node b(&mLog, "B");
  Node c(&mLog, "C");
  StaticList::Increment();
  StaticList::Increment();
  EXPECT_TRUE(StaticList::IsSafe());
  StaticList::Decrement();
  EXPECT_TRUE(mLog.empty());
  EXPECT_TRUE(StaticList::IsSafe());
  StaticList::Decrement();
  EXPECT_EQ(mLog, (Log{"C", "B", "A"}));
  EXPECT_FALSE(StaticList::IsSafe());
}

TEST_F(StaticListTest, ADecrementAtZeroDoesNothing) {
  Node a(&mLog, "A");
  StaticList::Decrement();
  StaticList::Decrement();
  EXPECT_TRUE(mLog.empty());
  EXPECT_FALSE(StaticList::IsSafe());
  // The count did not go below 0: one setup and one setdown finalise again.
  StaticList::Increment();
  StaticList::Decrement();
  EXPECT_EQ(mLog, (Log{"A"}));
}

TEST_F(StaticListTest, RepeatedCyclesFinaliseEveryTime) {
  Node a(&mLog, "A");
  Node b(&mLog, "B");
  for (int cycle = 0; cycle < 3; ++cycle) {
    StaticList::Increment();
    StaticList::Decrement();
  }
  EXPECT_EQ(mLog, (Log{"B", "A", "B", "A", "B", "A"}));
}

// Destroying a node unlinks it: the head moves on, a middle node's neighbours are joined.
TEST_F(StaticListTest, DestroyedNodesLeaveTheList) {
  struct Case {
    const char* name;
    int destroyed;  // index of the node destroyed before the cycle
    Log expected;
  };
  for (const Case& c : {Case{"head", 2, {"B", "A"}}, Case{"middle", 1, {"C", "A"}},
                        Case{"tail", 0, {"C", "B"}}}) {
    SCOPED_TRACE(c.name);
    mLog.clear();
    std::optional<Node> nodes[3];
    nodes[0].emplace(&mLog, "A");
    nodes[1].emplace(&mLog, "B");
    nodes[2].emplace(&mLog, "C");
    nodes[c.destroyed].reset();
    StaticList::Increment();
    StaticList::Decrement();
    EXPECT_EQ(mLog, c.expected);
  }
  // With every node gone the list is empty and a cycle finalises nothing.
  mLog.clear();
  StaticList::Increment();
  StaticList::Decrement();
  EXPECT_TRUE(mLog.empty());
}

// A failing finaliser neither stops the others nor leaves the count locked; a finaliser that
// counts again is ignored rather than deadlocking.
TEST_F(StaticListTest, MisbehavingFinalisersDoNotStopTheTeardown) {
  Node a(&mLog, "A");
  Node b(&mLog, "B");
  Node c(&mLog, "C");
  b.Get().mThrows = true;
  c.Get().mCountsAgain = true;
  StaticList::Increment();
  StaticList::Decrement();
  EXPECT_EQ(mLog, (Log{"C", "B", "A"}));
  EXPECT_FALSE(StaticList::IsSafe());
  StaticList::Increment();
  EXPECT_TRUE(StaticList::IsSafe());
}

// Setups and setdowns from many threads: nothing is finalised while one use remains, and the
// last setdown finalises exactly once.
TEST_F(StaticListTest, ConcurrentCountingFinalisesOnlyAtTheLastSetdown) {
  Node a(&mLog, "A");
  StaticList::Increment();
  std::vector<std::thread> threads;
  std::atomic<bool> unsafeSeen{false};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        StaticList::Increment();
        if (!StaticList::IsSafe()) unsafeSeen = true;
        StaticList::Decrement();
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_FALSE(unsafeSeen.load());
  EXPECT_TRUE(mLog.empty());
  StaticList::Decrement();
  EXPECT_EQ(mLog, (Log{"A"}));
}

// This program carries its own copy of the list, as each module does; the shared library's
// list keeps its own count.
TEST_F(StaticListTest, TheSharedLibraryCountsItsOwnList) {
  void* library = dlopen("libKRV7_Common_64_AE.so", RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(library, nullptr) << dlerror();
  using Function = void (*)();
  using Query = bool (*)();
  const auto sharedIncrement =
      reinterpret_cast<Function>(dlsym(library, "_ZN7KRV6_AE10StaticList9IncrementEv"));
  const auto sharedDecrement =
      reinterpret_cast<Function>(dlsym(library, "_ZN7KRV6_AE10StaticList9DecrementEv"));
  const auto sharedIsSafe =
      reinterpret_cast<Query>(dlsym(library, "_ZN7KRV6_AE10StaticList6IsSafeEv"));
  ASSERT_NE(sharedIncrement, nullptr);
  ASSERT_NE(sharedDecrement, nullptr);
  ASSERT_NE(sharedIsSafe, nullptr);
  ASSERT_NE(sharedIsSafe, &StaticList::IsSafe);

  StaticList::Increment();
  EXPECT_TRUE(StaticList::IsSafe());
  EXPECT_FALSE(sharedIsSafe());
  sharedIncrement();
  StaticList::Decrement();
  EXPECT_FALSE(StaticList::IsSafe());
  EXPECT_TRUE(sharedIsSafe());
  sharedDecrement();
  EXPECT_FALSE(sharedIsSafe());
  dlclose(library);
}

}  // namespace
