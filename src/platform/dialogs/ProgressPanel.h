// The progress panel: runs a job on a worker thread while the host's thread shows what the job
// posts and offers Cancel. The call returns only after the job has returned, whether it ran to
// its end or noticed the cancel; the panel outlives its worker.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/dialogs/ModalSessions.h"

class CProgressDialogCocoa;

// What the job reports through: posts the status text and the percentage for the panel.
class ProgressDialog {
 public:
  explicit ProgressDialog(CProgressDialogCocoa& panel) : mPanel(panel) {}
  // Posts new display values; a missing text keeps the status line as it is.
  void Post(std::optional<std::string> text, double percent);

 private:
  CProgressDialogCocoa& mPanel;
};

// The job record handed to the entry function. The panel sets the cancel boolean and clears
// the dialog address when the person cancels; both are atomic, since the job reads them on
// its own thread.
struct _ProgressThreadData {
  void* mUserData = nullptr;
  bool mFlag = false;
  std::atomic<bool> mCancelled{false};
  void (*mFunction)(void*) = nullptr;
  std::atomic<ProgressDialog*> mProgressDialog{nullptr};
};

using ProgressThreadEntry = int32_t (*)(_ProgressThreadData* data);

// Posts through the record's dialog when it still has one; false when the panel has let go
// of the job (cancelled).
bool PostJobProgress(_ProgressThreadData& data, std::optional<std::string> text, double percent);

// The result of a job whose entry function threw.
constexpr int32_t kProgressJobThrew = -1;

class CProgressDialogCocoa {
 public:
  CProgressDialogCocoa();
  ~CProgressDialogCocoa();
  CProgressDialogCocoa(const CProgressDialogCocoa&) = delete;
  CProgressDialogCocoa& operator=(const CProgressDialogCocoa&) = delete;

  void setDialogTitle(const std::string& title) { mTitle = title; }
  // Runs the job with the panel; returns the job's result.
  int32_t runPanelWithNibName(const std::string& nibName, ProgressThreadEntry entry, _ProgressThreadData* data);
  // The Cancel button.
  void pressedCancel();

  // The values the job posts; updateProgress goes up last, under the same lock.
  void setNewText(std::optional<std::string> text);
  void setNewPercent(double percent);
  void setUpdateProgress(bool update);
  void post(std::optional<std::string> text, double percent);

  // Hosts that cannot show the panel (Premiere Pro CS5 and later) get none: the call only
  // waits for the job, checking every hiddenWaitInterval. Taken from the host at creation.
  void setHostHidesPanel(bool hides) { mHostHidesPanel = hides; }
  void setHiddenWaitInterval(std::chrono::milliseconds interval) { mHiddenWaitInterval = interval; }

  bool isCancelled() const { return mCancelled.load(); }
  bool isFinished() const { return mFinished.load(); }
  int32_t jobResult() const { return mResult.load(); }
  const PanelWindow& panel() const { return mPanel; }
  // The display as last shown on the host's thread.
  const std::string& statusText() const { return mStatusText; }
  double barValue() const { return mBarValue; }
  bool spinnerRunning() const { return mSpinnerRunning; }

 private:
  struct Posted {
    std::optional<std::string> mText;
    double mPercent = 0;
    bool mUpdate = false;
  };

  void runWorker();
  // Waits up to the interval for the job to post or finish.
  void waitForNews(std::chrono::milliseconds interval);
  void waitForFinish(std::chrono::milliseconds interval);
  // Shows waiting values (host's thread only); returns whether there were any.
  bool showPosted();
  void joinWorker();

  PanelWindow mPanel;
  ProgressDialog mReporter{*this};
  std::string mTitle;
  ProgressThreadEntry mEntry = nullptr;
  _ProgressThreadData* mData = nullptr;
  std::thread mWorkerThread;
  std::atomic<bool> mCancelled{false};
  std::atomic<bool> mFinished{false};
  std::atomic<int32_t> mResult{0};

  std::mutex mMutex;
  std::condition_variable mNews;
  Posted mPosted;

  std::string mStatusText;
  double mBarValue = 0;
  bool mSpinnerRunning = false;
  bool mHostHidesPanel;
  std::chrono::milliseconds mHiddenWaitInterval{500};
};

// Whether the host cannot show the progress panel (Premiere Pro CS5 and later): the shell
// installs its host identification's answer; without a query the panel shows.
using HostHidesProgressPanelQuery = bool (*)();
void SetHostHidesProgressPanelQuery(HostHidesProgressPanelQuery query);
bool HostHidesProgressPanel();
