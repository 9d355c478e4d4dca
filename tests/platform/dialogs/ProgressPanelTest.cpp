/*
 * Runs jobs on a worker thread behind the progress panel and checks the result, the displayed
 * values and cancelling. CountingJob posts a text and a percentage for each step and polls
 * mCancelled; it returns 7 at its end or 517 after a cancel, and the panel's run hands that value
 * back. JobState reaches the job through mUserData and is shared by the worker, the test and a
 * helper thread. Where the order of threads matters, the job holds at a chosen step until it is
 * released.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "DialogsFixture.h"
#include "compat/ui/HeadlessUi.h"
#include "platform/dialogs/ProgressPanel.h"

namespace {

using ui::UiRequest;

// What a job shares with its test: how far it got and whether it saw the cancel.
struct JobState {
  int mSteps = 100;
  std::atomic<int> mDone{0};
  std::atomic<bool> mSawCancel{false};
  std::atomic<bool> mPostRefused{false};
  // The job holds at this step until the test lets it go (0: never holds).
  int mHoldAt = 0;
  // The mutex guards mReleased and mHolding. The one condition variable signals both of them, so
  // each change wakes all waiters and each waiter tests its own flag.
  std::mutex mMutex;
  std::condition_variable mChanged;
  bool mReleased = false;
  bool mHolding = false;

  // The flag is never cleared, so a release that comes before the job reaches its hold still lets
  // it through.
  void Release() {
    std::lock_guard lock(mMutex);
    mReleased = true;
    mChanged.notify_all();
  }
  // Once the job has held, mHolding stays true, so later calls return at once and a step hook may
  // call this repeatedly.
  void WaitUntilHolding() {
    std::unique_lock lock(mMutex);
    mChanged.wait(lock, [this] { return mHolding; });
  }
};

int32_t CountingJob(_ProgressThreadData* data) {
  auto& job = *static_cast<JobState*>(data->mUserData);
  for (int i = 1; i <= job.mSteps; ++i) {
    // The hold comes before the cancel check. A cancel made while the job is held is therefore
    // seen in the same step, before that step is posted or counted.
    if (i == job.mHoldAt) {
      std::unique_lock lock(job.mMutex);
      job.mHolding = true;
      job.mChanged.notify_all();
      job.mChanged.wait(lock, [&] { return job.mReleased; });
    }
    if (data->mCancelled.load()) {
      job.mSawCancel = true;
      // Posting after the cancel is expected to fail. The outcome is only recorded here, and the
      // test that depends on it checks it.
      if (!PostJobProgress(*data, "late", 0)) job.mPostRefused = true;
      return 517;
    }
    // Starting with 100.0 keeps the division in floating point. With 3 steps, step 1 gives 33.3,
    // while the integer quotient 1 / 3 would give 0.
    PostJobProgress(*data, "Step " + std::to_string(i), 100.0 * i / job.mSteps);
    job.mDone = i;
  }
  return 7;
}

// Lets a held job go once the panel has cancelled it.
std::thread ReleaseOnCancel(JobState& job, _ProgressThreadData& data) {
  return std::thread([&job, &data] {
    while (!data.mCancelled.load()) std::this_thread::yield();
    job.Release();
  });
}

int32_t ThrowingJob(_ProgressThreadData*) { throw std::runtime_error("job failed"); }

using ProgressPanel = DialogsTest;

TEST_F(ProgressPanel, WithoutAScriptTheJobRunsToItsEnd) {
  // No cancel is scripted on this user interface, so the job can reach its last step.
  ui::HeadlessUi headless;
  ui::StInstallUi install(headless);
  JobState job;
  _ProgressThreadData data;
  data.mUserData = &job;
  CProgressDialogCocoa panel;
  panel.setHostHidesPanel(false);
  panel.setDialogTitle("Analysing");
  EXPECT_EQ(panel.runPanelWithNibName("ProgressDialog", CountingJob, &data), 7);
  EXPECT_EQ(job.mDone.load(), job.mSteps);
  EXPECT_FALSE(job.mSawCancel.load());
  EXPECT_TRUE(panel.isFinished());
  EXPECT_FALSE(panel.panel().IsVisible());
  EXPECT_EQ(panel.panel().Title(), "Analysing");
  // The last posted values reached the display.
  EXPECT_EQ(panel.statusText(), "Step 100");
  EXPECT_DOUBLE_EQ(panel.barValue(), 100.0);
  // The job data no longer points to the panel once the run has returned, so it does not keep the
  // address of an object that may be destroyed first.
  EXPECT_EQ(data.mProgressDialog.load(), nullptr);
}

TEST_F(ProgressPanel, ShowsWhatTheJobPostsInOrder) {
  JobState job;
  job.mSteps = 50;
  _ProgressThreadData data;
  data.mUserData = &job;
  CProgressDialogCocoa panel;
  panel.setHostHidesPanel(false);
  EXPECT_EQ(panel.runPanelWithNibName("ProgressDialog", CountingJob, &data), 7);
  const auto requests = mUi.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.front().mKind, UiRequest::kProgressBegin);
  EXPECT_EQ(requests.back().mKind, UiRequest::kProgressEnd);
  // Starting below zero lets the first shown value pass. The number of shown values is not
  // checked, only their order and that each text belongs to its percentage.
  double last = -1;
  for (const UiRequest& shown : mUi.RequestsOf(UiRequest::kProgressShow)) {
    EXPECT_GE(shown.mProgress.mPercent, last);  // values are shown whole and in order
    last = shown.mProgress.mPercent;
    // With 50 steps the percentage is twice the step number, so 62 must come with "Step 31".
    // Adding 0.5 rounds to the nearest step before the cast cuts off the fraction.
    EXPECT_EQ(shown.mText, "Step " + std::to_string(static_cast<int>(shown.mProgress.mPercent / 2 + 0.5)));
  }
  EXPECT_DOUBLE_EQ(last, 100.0);
}

TEST_F(ProgressPanel, ScriptedCancelStopsTheJobAndWaitsForIt) {
  JobState job;
  job.mHoldAt = 3;
  _ProgressThreadData data;
  data.mUserData = &job;
  mUi.CancelProgressAtStep(1);
  // The job is held until the cancel was pressed; then it must notice it.
  mUi.OnProgressStep([&](int) { job.WaitUntilHolding(); });
  CProgressDialogCocoa panel;
  panel.setHostHidesPanel(false);
  std::thread release = ReleaseOnCancel(job, data);
  EXPECT_EQ(panel.runPanelWithNibName("ProgressDialog", CountingJob, &data), 517);
  release.join();
  EXPECT_TRUE(panel.isCancelled());
  EXPECT_TRUE(job.mSawCancel.load());
  EXPECT_TRUE(job.mPostRefused.load());  // the panel let go of the job's dialog
  // The job was held at the start of step 3, so only steps 1 and 2 were counted.
  EXPECT_EQ(job.mDone.load(), 2);
  EXPECT_EQ(mUi.RequestsOf(UiRequest::kProgressStep).size(), 1u);
}

TEST_F(ProgressPanel, JobFinishedBeforeTheFirstStepClosesAfterOneStep) {
  JobState job;
  job.mSteps = 3;
  _ProgressThreadData data;
  data.mUserData = &job;
  CProgressDialogCocoa panel;
  panel.setHostHidesPanel(false);
  // Waiting here until the job is done makes the panel find it finished at its first step. One
  // step is still made, and no more.
  mUi.OnProgressBegin([&] {
    while (!panel.isFinished()) std::this_thread::yield();
  });
  EXPECT_EQ(panel.runPanelWithNibName("ProgressDialog", CountingJob, &data), 7);
  EXPECT_EQ(mUi.RequestsOf(UiRequest::kProgressStep).size(), 1u);
}

TEST_F(ProgressPanel, HiddenPanelOnlyWaitsForTheJob) {
  JobState job;
  _ProgressThreadData data;
  data.mUserData = &job;
  CProgressDialogCocoa panel;
  panel.setHostHidesPanel(true);
  // A short interval keeps the test quick, since the hidden panel waits in intervals for the job.
  panel.setHiddenWaitInterval(std::chrono::milliseconds(1));
  EXPECT_EQ(panel.runPanelWithNibName("ProgressDialog", CountingJob, &data), 7);
  EXPECT_EQ(job.mDone.load(), job.mSteps);
  EXPECT_TRUE(mUi.Requests().empty());
  EXPECT_FALSE(panel.panel().IsVisible());
}

TEST_F(ProgressPanel, HostQueryDecidesWhetherThePanelShows) {
  SetHostHidesProgressPanelQuery([] { return true; });
  {
    JobState job;
    _ProgressThreadData data;
    data.mUserData = &job;
    CProgressDialogCocoa panel;
    // setHostHidesPanel is not called on this panel, so the query installed above decides. The
    // empty request list shows that nothing was displayed.
    EXPECT_EQ(panel.runPanelWithNibName("ProgressDialog", CountingJob, &data), 7);
  }
  // The query is set outside the fixture's objects, so it is taken back here to keep it from
  // reaching later tests.
  SetHostHidesProgressPanelQuery(nullptr);
  EXPECT_TRUE(mUi.Requests().empty());
  EXPECT_FALSE(HostHidesProgressPanel());
}

TEST_F(ProgressPanel, ThrowingJobEndsWithItsErrorResult) {
  _ProgressThreadData data;
  CProgressDialogCocoa panel;
  panel.setHostHidesPanel(false);
  // The exception stays inside the run and comes back as a result code. A null job gives the same
  // code, and the same panel and data can be used for the second run.
  EXPECT_EQ(panel.runPanelWithNibName("ProgressDialog", ThrowingJob, &data), kProgressJobThrew);
  EXPECT_EQ(panel.runPanelWithNibName("ProgressDialog", nullptr, &data), kProgressJobThrew);
}

TEST_F(ProgressPanel, PanelThatThrowsStillWaitsForItsWorker) {
  JobState job;
  job.mHoldAt = 2;
  _ProgressThreadData data;
  data.mUserData = &job;
  mUi.OnProgressStep([&](int) {
    job.WaitUntilHolding();
    throw std::runtime_error("display failed");
  });
  // The held job can only end after a cancel. If the panel failed to cancel it when the display
  // throws, the test would hang instead of passing.
  std::thread release = ReleaseOnCancel(job, data);
  {
    CProgressDialogCocoa panel;
    panel.setHostHidesPanel(false);
    EXPECT_THROW(panel.runPanelWithNibName("ProgressDialog", CountingJob, &data), std::runtime_error);
  }
  release.join();
  // The panel's end cancelled the job and waited for it.
  EXPECT_TRUE(job.mSawCancel.load());
}

}  // namespace
