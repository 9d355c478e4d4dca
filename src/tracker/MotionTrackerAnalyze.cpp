// The tracking pass over frames: from the first frame any active tracker needs up to the
// current one, within the look-ahead, stopping on a failure or when the user cancels.
#include "tracker/AEMotionTrackerFilter.h"
#include "tracker/MotionTracker.h"
#include "tracker/MotionTrackerAE.h"
#include "tracker/MotionTrackerFilterLink.h"

namespace {
// Clears the analysing flag at every return.
class AnalysingScope {
 public:
  explicit AnalysingScope(bool& flag) : mFlag(flag) { mFlag = true; }
  ~AnalysingScope() { mFlag = false; }
  AnalysingScope(const AnalysingScope&) = delete;
  AnalysingScope& operator=(const AnalysingScope&) = delete;

 private:
  bool& mFlag;
};
}  // namespace

int MotionTrackerAE::Analyze(const ShortRect& bounds, int part) {
  AEMotionTrackerFilter* filter = mFilter != nullptr ? mFilter->GetTrackerFilter() : nullptr;
  if (filter == nullptr) return MotionTracker::kStopped;
  if (PointTracker* first = GetTracker(0)) first->mDirty = true;
  mSearchPixMap.Size(bounds, false);
  mTargetPixMap.Size(bounds, false);
  mPrevPixMap.Size(bounds, false);

  const int32_t lookAhead = filter->GetLookAheadCount();
  int32_t from = filter->GetFirstDirtyFrameForAnyActiveTracker();
  // From frame 10 with a look-ahead of 50, part 60 is still tracked; part 61 shows the dialog,
  // sets the alert at frame 60 and stops.
  if (uint32_t(from) + uint32_t(lookAhead) < uint32_t(part)) {
    filter->DoTrackerDialog();
    filter->SetAlertFrame(int32_t(uint32_t(from) + uint32_t(lookAhead)));
    return MotionTracker::kStopped;
  }
  if (from > part) {
    if (lookAhead != 0) return 4;
    // Without look-ahead, a track already past this part redoes just the current part, so the loop
    // below runs once.
    from = part;
  }
  bool dirty = false;
  for (int u = 0; u < TrackerSlots(); ++u) dirty = dirty || (GetTracker(u) != nullptr && GetTracker(u)->mDirty);
  if (!dirty) return MotionTracker::kFrameDone;

  // Raised only after the early returns, so the flag is true just while frames are being tracked.
  AnalysingScope analysing(mIsAnalyzing);
  MotionTracker tracker(filter->GetHost(), &mSearchPixMap, &mTargetPixMap, &mPrevPixMap, filter, this);
  // The 64-bit counter can step past the largest 32-bit part without overflowing.
  for (int64_t i = from; i <= part; ++i) {
    if (filter->ProgressReport(0, 0, true) != 0) return MotionTracker::kCancelled;
    const int result = tracker.DoMotionTrackingAE(int32_t(i));
    if (result != MotionTracker::kFrameDone) return result;
    // Asking again after the frame lets a cancel during the last one be answered as cancelled, not
    // done.
    if (filter->ProgressReport(0, 0, true) != 0) return MotionTracker::kCancelled;
  }
  return MotionTracker::kFrameDone;
}
