/*
 * Runs a job on a worker thread while the calling thread shows its progress and watches for
 * Cancel. The job posts through the reporter in its record; posts land in one mutex-guarded slot,
 * and the modal loop takes them from there, so the UI provider is called from the panel's thread
 * alone. Cancel is a request: it sets the record's flag and withdraws the reporter, and the call
 * still waits for the job to return. One condition variable wakes the waits for posts, cancel and
 * finish.
 */
#include "platform/dialogs/ProgressPanel.h"

#include "compat/ui/UiProvider.h"

namespace {

std::atomic<HostHidesProgressPanelQuery> sHostHidesQuery{nullptr};

// How long the modal loop waits for news between its steps.
constexpr std::chrono::milliseconds kStepInterval{10};

}  // namespace

void SetHostHidesProgressPanelQuery(HostHidesProgressPanelQuery query) { sHostHidesQuery.store(query); }

bool HostHidesProgressPanel() {
  // Loaded once, so the pointer tested for null is the one called even if another thread installs
  // a new query meanwhile.
  const HostHidesProgressPanelQuery query = sHostHidesQuery.load();
  return query != nullptr && query();
}

void ProgressDialog::Post(std::optional<std::string> text, double percent) { mPanel.post(std::move(text), percent); }

bool PostJobProgress(_ProgressThreadData& data, std::optional<std::string> text, double percent) {
  // The acquire pairs with the release stores in the panel, so a job that finds the address
  // cleared by a cancel also sees mCancelled set.
  ProgressDialog* dialog = data.mProgressDialog.load(std::memory_order_acquire);
  if (dialog == nullptr) return false;
  // The panel waits for this thread before it goes away, so a dialog read here stays valid
  // even when a cancel clears the address meanwhile.
  dialog->Post(std::move(text), percent);
  return true;
}

CProgressDialogCocoa::CProgressDialogCocoa() : mHostHidesPanel(HostHidesProgressPanel()) {}

CProgressDialogCocoa::~CProgressDialogCocoa() {
  // Only reached with a running worker when a run was left by an exception: let the job know
  // and wait for it, so it never posts into a destroyed panel.
  if (mWorkerThread.joinable()) {
    pressedCancel();
    mWorkerThread.join();
  }
}

void CProgressDialogCocoa::setNewText(std::optional<std::string> text) {
  std::lock_guard lock(mMutex);
  mPosted.mText = std::move(text);
}

void CProgressDialogCocoa::setNewPercent(double percent) {
  std::lock_guard lock(mMutex);
  mPosted.mPercent = percent;
}

void CProgressDialogCocoa::setUpdateProgress(bool update) {
  {
    std::lock_guard lock(mMutex);
    mPosted.mUpdate = update;
  }
  if (update) mNews.notify_all();
}

void CProgressDialogCocoa::post(std::optional<std::string> text, double percent) {
  {
    std::lock_guard lock(mMutex);
    mPosted.mText = std::move(text);
    mPosted.mPercent = percent;
    mPosted.mUpdate = true;
  }
  mNews.notify_all();
}

// The record's flag is set before the address is cleared; the reverse order could show the job a
// missing dialog with no cancel to explain it.
void CProgressDialogCocoa::pressedCancel() {
  mCancelled.store(true);
  if (mData != nullptr) {
    mData->mCancelled.store(true, std::memory_order_release);
    mData->mProgressDialog.store(nullptr, std::memory_order_release);
  }
  mNews.notify_all();
}

void CProgressDialogCocoa::runWorker() {
  int32_t result = kProgressJobThrew;
  // An exception leaving a thread's function would end the process, so it is turned into a result
  // instead.
  try {
    result = mEntry(mData);
  } catch (...) {
    result = kProgressJobThrew;
  }
  // The result is stored before mFinished goes up, so whoever sees the job finished reads its
  // final value.
  mResult.store(result);
  {
    // Taking the lock keeps the change from falling between a waiter's check and its sleep, where
    // the notification would be missed.
    std::lock_guard lock(mMutex);
    mFinished.store(true);
  }
  mNews.notify_all();
}

void CProgressDialogCocoa::waitForNews(std::chrono::milliseconds interval) {
  std::unique_lock lock(mMutex);
  mNews.wait_for(lock, interval, [this] { return mPosted.mUpdate || mFinished.load() || mCancelled.load(); });
}

void CProgressDialogCocoa::waitForFinish(std::chrono::milliseconds interval) {
  std::unique_lock lock(mMutex);
  while (!mFinished.load()) mNews.wait_for(lock, interval);
}

// Takes the slot under the lock but calls the provider after releasing it, so a slow display does
// not hold up a posting job. Posts made between two calls overwrite each other, and just the
// latest is shown.
bool CProgressDialogCocoa::showPosted() {
  Posted posted;
  {
    std::lock_guard lock(mMutex);
    if (!mPosted.mUpdate) return false;
    posted = mPosted;
    mPosted.mUpdate = false;
  }
  if (posted.mText) mStatusText = *posted.mText;
  mBarValue = posted.mPercent;
  ui::CurrentUi().ProgressShow(ui::ProgressUpdate{posted.mText, posted.mPercent});
  return true;
}

void CProgressDialogCocoa::joinWorker() {
  if (mWorkerThread.joinable()) mWorkerThread.join();
}

int32_t CProgressDialogCocoa::runPanelWithNibName(const std::string& nibName, ProgressThreadEntry entry,
                                                  _ProgressThreadData* data) {
  // A joinable thread means a run is still in progress; assigning a new thread over it would
  // terminate the process.
  if (entry == nullptr || data == nullptr || mWorkerThread.joinable()) return kProgressJobThrew;
  mCancelled.store(false);
  mFinished.store(false);
  mResult.store(0);
  {
    std::lock_guard lock(mMutex);
    mPosted = Posted{};
  }
  mEntry = entry;
  mData = data;
  // Must precede the thread's start, or the job's first posts could find no dialog and be dropped.
  data->mProgressDialog.store(&mReporter, std::memory_order_release);

  mWorkerThread = std::thread([this] { runWorker(); });
  mPanel.LoadNib(nibName);

  if (mHostHidesPanel) {
    // No provider call is made on this path, so posted values stay in the slot and nothing offers
    // a cancel.
    mPanel.OrderOut();
    waitForFinish(mHiddenWaitInterval);
  } else {
    mPanel.SetTitle(mTitle);
    mSpinnerRunning = true;
    mBarValue = 0;
    mPanel.MakeKeyAndOrderFront();
    ui::UiProvider& provider = ui::CurrentUi();
    provider.ProgressBegin(mTitle);
    {
      StModalSession session(mPanel);
      while (session.IsRunning()) {
        // Cancel is checked on each pass, and a pass without news waits at most 10 ms, so the
        // button stays responsive while the job is silent.
        if (provider.ProgressStep() == ui::ProgressAction::kCancel) pressedCancel();
        showPosted();
        if (mCancelled.load() || mFinished.load()) break;
        waitForNews(kStepInterval);
      }
      // The job must notice the cancel and return; the panel waits for it either way.
      waitForFinish(kStepInterval);
      // Shows what the job posted after the loop's last look, such as a closing 100 percent.
      showPosted();
      if (session.IsRunning()) NSApplicationTvqStopModal();
    }
    mSpinnerRunning = false;
    provider.ProgressEnd();
  }
  mPanel.OrderOut();
  // mFinished goes up before the worker's last notification, so the join is what guarantees it has
  // stopped using this object. Only then is the reporter withdrawn.
  joinWorker();
  data->mProgressDialog.store(nullptr, std::memory_order_release);
  return mResult.load();
}
