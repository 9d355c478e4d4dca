// Serialisation at the entry: the mutex with its wait, same-thread re-entry, the abort and
// block flags, relaxed locking for nested renders, and what each call keeps to itself.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "shell/ShellFixture.h"
#include "shell/common/EntryFlags.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/entry/Dispatch.h"
#include "sync/SharedFlags.h"

using namespace shelltest;
using namespace std::chrono_literals;

namespace {

// A second registered filter, so that an outer and an inner call can be told apart by identifier.
constexpr int32_t kOtherId = 217;

class EntryLocking : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    RegisterScripted(kOtherId);
    // Keeps the tests that expect a timeout short.
    SetEntryWaitMillisecondsForTesting(200);
  }
  // The wait time and both flags are global and would change how later tests enter. They are reset
  // here so that this also happens when a test ends early.
  void TearDown() override {
    SetEntryWaitMillisecondsForTesting(kEntryWaitMilliseconds);
    gBlockAllEventsNotNeededForNestedRender = false;
    gTemporarilyAbortAllEventsToAvoidNestedCallbacks = false;
    ShellFixture::TearDown();
  }

  // Builds its own host records, so calls made from several threads share none.
  static PF_Err Call(int32_t id, PF_Cmd cmd) {
    TestCall call;
    return KrvMultifilterEntry(static_cast<uint32_t>(id), cmd, &call.in, &call.out, call.params, &call.output, nullptr);
  }
};

// Runs a render of kTestId on its own thread that holds the entry until released.
class HeldRender {
 public:
  // Returns once the render is inside the filter and thus holds the entry. The action is installed
  // before the thread starts, since that thread reads it.
  explicit HeldRender(std::function<void()> whileHeld = nullptr) {
    ScriptedFilter::Action() = [this, whileHeld](ScriptedFilter& f) {
      // Other commands must not get past this line: a promise can be fulfilled once, and a second
      // set_value throws.
      if (f.GetCommand() != PF_Cmd_RENDER) return;
      mEntered.set_value();
      // Runs on the render's thread and may still be busy when the constructor returns, so read
      // its results after Finish.
      if (whileHeld) whileHeld();
      // The limit lets the thread end by itself if Finish is not reached.
      mRelease.get_future().wait_for(60s);
    };
    mResult = std::async(std::launch::async, [] { return EntryLocking_Call(kTestId, PF_Cmd_RENDER); });
    mEntered.get_future().wait();
  }
  // Call it once; both set_value and get fail on a second use.
  PF_Err Finish() {
    mRelease.set_value();
    return mResult.get();
  }
  // Repeats EntryLocking::Call, which is protected and cannot be reached from this class.
  static PF_Err EntryLocking_Call(int32_t id, PF_Cmd cmd) {
    TestCall call;
    return KrvMultifilterEntry(static_cast<uint32_t>(id), cmd, &call.in, &call.out, call.params, &call.output, nullptr);
  }

 private:
  std::promise<void> mEntered;
  std::promise<void> mRelease;
  // Declared last and so destroyed first. The destructor of a future from std::async waits for its
  // thread, which keeps both promises alive while that thread uses them.
  std::future<PF_Err> mResult;
};

TEST_F(EntryLocking, ACallThatCannotGetTheLockDoesNotRunAndReportsAnError) {
  std::atomic<int> otherRuns{0};
  ScriptedFilter::ActionFor(kOtherId) = [&](ScriptedFilter&) { ++otherRuns; };
  HeldRender held;
  for (PF_Cmd cmd : {PF_Cmd_RENDER, PF_Cmd_SEQUENCE_FLATTEN, PF_Cmd_PARAMS_SETUP}) {
    // Must run on another thread, because a call from the thread that holds the entry would be let
    // in.
    const PF_Err result = std::async(std::launch::async, [cmd] { return Call(kOtherId, cmd); }).get();
    EXPECT_EQ(result, kEntryNotRunError) << cmd;
  }
  EXPECT_EQ(otherRuns.load(), 0);
  EXPECT_EQ(held.Finish(), 0);
}

TEST_F(EntryLocking, TheFullWaitOf15000MillisecondsEndsInAnError) {
#if !defined(KRV_BUILD_FLOAT)
  GTEST_SKIP() << "the entry lock is the same in every build; proven once, in the float build";
#endif
  // Puts back the full wait that SetUp shortened. The held render stays for up to 60 seconds, well
  // beyond these 15.
  SetEntryWaitMillisecondsForTesting(kEntryWaitMilliseconds);
  ASSERT_EQ(GetEntryWaitMilliseconds(), 15000);
  HeldRender held;
  const auto start = std::chrono::steady_clock::now();
  const PF_Err result = std::async(std::launch::async, [] { return Call(kOtherId, PF_Cmd_RENDER); }).get();
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(result, kEntryNotRunError);
  // Allows 100 milliseconds for timer inaccuracy.
  EXPECT_GE(waited, 14900ms);
  EXPECT_EQ(held.Finish(), 0);
}

TEST_F(EntryLocking, SameThreadReentryRunsTheNestedCallAndRestoresTheOuterState) {
  // The starting values match none of the expected results, so a nested call that did not run is
  // noticed.
  int32_t nestedTop = -1, outerTopAfter = -1;
  uint16_t nestedSlot = 0, outerSlotBefore = 0, outerSlotAfter = 0;
  PF_Err nestedResult = -1;
  ScriptedFilter::ActionFor(kOtherId) = [&](ScriptedFilter&) {
    nestedTop = GetFilterIDforParameters();
    nestedSlot = GetCurrentParamMapSlot();
  };
  ScriptedFilter::Action() = [&](ScriptedFilter& f) {
    if (f.GetCommand() != PF_Cmd_RENDER) return;
    outerSlotBefore = GetCurrentParamMapSlot();
    // A layer checkout without the smart path: the host renders an upstream instance.
    nestedResult = Call(kOtherId, PF_Cmd_RENDER);
    outerTopAfter = GetFilterIDforParameters();
    outerSlotAfter = GetCurrentParamMapSlot();
  };
  // The inner call comes from the thread that already holds the entry; had it waited for the lock,
  // nestedResult would be kEntryNotRunError instead of 0.
  EXPECT_EQ(Call(kTestId, PF_Cmd_RENDER), 0);
  EXPECT_EQ(nestedResult, 0);
  EXPECT_EQ(nestedTop, kOtherId);
  EXPECT_EQ(nestedSlot, kOtherId);
  EXPECT_EQ(outerSlotBefore, kTestId);
  EXPECT_EQ(outerTopAfter, kTestId);
  EXPECT_EQ(outerSlotAfter, kTestId);
  EXPECT_EQ(FilterIDStackDepth(), 1u);
  EXPECT_EQ(LiveFilters().load(), 0);
}

TEST_F(EntryLocking, TheAbortFlagAnswersZeroToEveryCommandWithoutRunningIt) {
  int runs = 0;
  ScriptedFilter::Action() = [&](ScriptedFilter&) { ++runs; };
  StAbortAllEvents abort;
  for (PF_Cmd cmd : {PF_Cmd_ABOUT, PF_Cmd_GLOBAL_SETUP, PF_Cmd_SEQUENCE_FLATTEN, PF_Cmd_FRAME_SETUP, PF_Cmd_RENDER,
                     PF_Cmd_ARBITRARY_CALLBACK, PF_Cmd_SMART_RENDER, PF_Cmd_QUERY_DYNAMIC_FLAGS}) {
    EXPECT_EQ(Call(kTestId, cmd), 0) << cmd;
  }
  // Identifier 190 is not registered and would normally answer 513. The 0 shows that the abort
  // flag is checked first.
  EXPECT_EQ(Call(190, PF_Cmd_RENDER), 0);
  EXPECT_EQ(runs, 0);
}

TEST_F(EntryLocking, TheBlockFlagLetsOnlyTheNestedRenderCommandsThrough) {
  std::vector<PF_Cmd> ran;
  ScriptedFilter::Action() = [&](ScriptedFilter& f) { ran.push_back(f.GetCommand()); };
  gBlockAllEventsNotNeededForNestedRender = true;  // the shared library's export
  const PF_Cmd all[] = {PF_Cmd_ABOUT,       PF_Cmd_GLOBAL_SETUP, PF_Cmd_PARAMS_SETUP, PF_Cmd_SEQUENCE_FLATTEN,
                        PF_Cmd_FRAME_SETUP, PF_Cmd_RENDER,       PF_Cmd_FRAME_SETDOWN, PF_Cmd_EVENT,
                        PF_Cmd_ARBITRARY_CALLBACK, PF_Cmd_SMART_RENDER};
  for (PF_Cmd cmd : all) EXPECT_EQ(Call(kTestId, cmd), 0) << cmd;
  // Blocked commands also answer 0, so the result alone does not tell them apart; the list of
  // commands that ran does.
  EXPECT_EQ(ran, (std::vector<PF_Cmd>{PF_Cmd_FRAME_SETUP, PF_Cmd_RENDER, PF_Cmd_FRAME_SETDOWN,
                                      PF_Cmd_ARBITRARY_CALLBACK}));
}

TEST_F(EntryLocking, RelaxedLockingLetsARenderOnAnotherThreadRunAtOnceWithItsOwnState) {
  std::atomic<int32_t> otherTop{-1};
  std::atomic<int> otherSlot{-1};
  std::atomic<int32_t> outerTop{-1};
  std::atomic<int> outerSlot{-1};
  // Plain variables are enough: the render's thread writes them, and they are read after Finish,
  // whose get orders the two threads.
  PF_Err otherRender = -1, otherSetup = -1;
  ScriptedFilter::ActionFor(kOtherId) = [&](ScriptedFilter&) {
    otherTop = GetFilterIDforParameters();
    otherSlot = GetCurrentParamMapSlot();
  };
  HeldRender held([&] {
    // The outer render waits in a layer checkout of a filter that allows nested renders.
    StAllowRelaxedLocking relaxed(true);
    // Waits for the other render while the outer one still holds the entry, so it succeeds only if
    // it runs without the mutex.
    otherRender = std::async(std::launch::async, [] { return Call(kOtherId, PF_Cmd_RENDER); }).get();
    otherSetup = std::async(std::launch::async, [] { return Call(kOtherId, PF_Cmd_PARAMS_SETUP); }).get();
    outerTop = GetFilterIDforParameters();
    outerSlot = GetCurrentParamMapSlot();
  });
  EXPECT_EQ(held.Finish(), 0);
  EXPECT_EQ(otherRender, 0);
  EXPECT_EQ(otherTop.load(), kOtherId);
  EXPECT_EQ(otherSlot.load(), kOtherId);
  // Not a nested-render command: it still waits for the mutex, and here times out.
  EXPECT_EQ(otherSetup, kEntryNotRunError);
  // The outer call still sees its own identifier and slot although the other render has set
  // different ones meanwhile.
  EXPECT_EQ(outerTop.load(), kTestId);
  EXPECT_EQ(outerSlot.load(), kTestId);
  EXPECT_EQ(gTemporarilyAllowRelaxedLocking.load(), 0);
}

}  // namespace
