// The tracker filter's time model: trims in frames meet parts through the field multiplier,
// dirty frames decide where tracking starts again, and the key-framed tracker point is cached
// per part for the call.
#include <algorithm>
#include <cmath>
#include <new>

#include "pixelops/blend/PixelTables.h"
#include "shell/common/HostIdentification.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "tracker/MotionTrackerAE.h"
#include "tracker/TrackerTimeModel.h"

namespace {
// Both coordinates of the unset point are the same value.
constexpr float kUnsetCoordinate = kUninitializedPoint.v;
bool IsUnset(const Vector2& p) { return p.x == kUnsetCoordinate && p.y == kUnsetCoordinate; }
constexpr float kMovedTolerance = 0.0001f;
}  // namespace

// With fields rendered in time a frame holds two parts, so frame f begins at part 2 * f; otherwise
// part and frame numbers are equal.
uint32_t AEMotionTrackerFilter::GetFieldMultiplier() { return GetFieldRenderingInTime(true, true) ? 2 : 1; }

// The quotient is truncated, so a layer of 29.9 steps has 29 parts. Missing host data, a zero
// step, a negative quotient and one too large for 32 bits all give 0; the range test must come
// before the cast, which is undefined outside the range.
uint32_t AEMotionTrackerFilter::GetTotalTimeInParts() {
  const PF_InData* in = GetInData();
  const long step = in != nullptr ? GetTimeStep(true) : 0;
  if (step == 0) return 0;
  const float parts = float(in->total_time) / float(step);
  return parts > 0 && parts < 4294967295.0f ? uint32_t(parts) : 0;
}

uint32_t AEMotionTrackerFilter::GetFirstTrackingPart(int tracker) {
  return tracker_time::FirstTrackingPart(GetFieldMultiplier(), uint32_t(mFirstTrackingFrame[tracker]));
}

uint32_t AEMotionTrackerFilter::GetLastTrackingPart(int tracker) {
  return tracker_time::LastTrackingPart(GetFieldMultiplier(), uint32_t(mLastTrackingFrame[tracker]),
                                        GetTotalTimeInParts());
}

bool AEMotionTrackerFilter::IsPartTrimmed(int tracker, uint32_t part) {
  return tracker_time::IsPartTrimmed(GetFieldMultiplier(), uint32_t(mFirstTrackingFrame[tracker]),
                                     uint32_t(mLastTrackingFrame[tracker]), part);
}

// Combustion's time is truncated while other hosts' is rounded: a quotient of 2.6 is part 2 there
// and part 3 elsewhere. A zero step yields part 0.
int64_t AEMotionTrackerFilter::GetCurrentPart() {
  const PF_InData* in = GetInData();
  const long step = in != nullptr ? GetTimeStep(true) : 0;
  if (step == 0) return 0;
  const float q = float(in->current_time) / float(step);
  return xIsRunningCombustion() ? int64_t(q) : int64_t(std::lround(q));
}

// Both trim ends are inclusive and scaled to parts: frames 10 to 20 with a multiplier of 2 cover
// parts 20 to 40. With no active tracker the answer is true.
bool AEMotionTrackerFilter::AreAllActiveTrackersTrimmed() {
  const int64_t current = GetCurrentPart();
  const int64_t m = GetFieldMultiplier();
  for (int i = 0; i < GetNumMotionTrackers() && i < kTrackerCount; ++i) {
    if (!IsTrackerActive(i)) continue;
    if (m * mFirstTrackingFrame[i] <= current && current <= m * mLastTrackingFrame[i]) return false;
  }
  return true;
}

// Extrapolation starts from the trim end nearest the part, so it is possible only outside the trim
// and only if that end has a recorded position.
bool AEMotionTrackerFilter::CanExtrapolateTracker(int tracker, int64_t part) {
  if (mTrackerSeqData == nullptr) return false;
  const int64_t last = GetLastTrackingPart(tracker);
  const int64_t first = GetFirstTrackingPart(tracker);
  int64_t anchor = 0;
  if (part < first) {
    // Trims may cross. With first 10 and last 4, part 6 lies before the first but after the last,
    // so the last is the anchor.
    anchor = last < part ? last : first;
  } else if (part > last) {
    anchor = last;
  } else {
    return false;
  }
  return !IsUnset(mTrackerSeqData->GetTrackerPositionAtPart(tracker, anchor));
}

// The point stays unset when the tracker has no point control; callers must test for that before
// using the coordinates.
Vector2 AEMotionTrackerFilter::ReadTrackerPoint(int tracker, int64_t part) {
  Vector2 point{kUnsetCoordinate, kUnsetCoordinate};
  const long control = GetControlNumber(kTrackerXParms[tracker]);
  if (control >= 0) GetPointControlAtFrame(short(control), long(part), point);
  return point;
}

// A frame is dirty if its first part has no recorded data or, with look-ahead on, if its point was
// moved. The scan stops at the end of the layer or of the trim, whichever is earlier. Without
// tracker data the first trimmed-in frame is dirty.
int32_t AEMotionTrackerFilter::GetFirstDirtyFrame(int tracker) {
  if (mTrackerSeqData == nullptr) return mFirstTrackingFrame[tracker];
  const PF_InData* in = GetInData();
  const long localStep = in != nullptr ? GetLocalTimeStep(true) : 0;
  const int64_t layerFrames = localStep != 0 ? int64_t(float(in->total_time) / float(localStep)) : 0;
  const int64_t partsPerFrame = GetFieldRenderingInTime(true, true) ? 2 : 1;
  for (int64_t f = mFirstTrackingFrame[tracker]; f < layerFrames && f <= mLastTrackingFrame[tracker]; ++f) {
    const int64_t part = f * partsPerFrame;
    Vector2 recorded{};
    if (!mTrackerSeqData->HasTrackerDataAtPart(tracker, part, &recorded)) return int32_t(f);
    if (mLookAheadCount != 0) {
      // The user moved the tracker point since this part was tracked.
      const Vector2 now = ReadTrackerPoint(tracker, part);
      if (std::fabs(now.x - recorded.x) > kMovedTolerance || std::fabs(now.y - recorded.y) > kMovedTolerance) {
        return int32_t(f);
      }
    }
  }
  return kNoDirtyFrame;
}

int32_t AEMotionTrackerFilter::GetFirstDirtyFrameForAnyActiveTracker() {
  int32_t result = kNoDirtyFrameForAnyTracker;
  for (int i = 0; i < GetNumMotionTrackers() && i < kTrackerCount; ++i) {
    if (IsTrackerActive(i)) result = std::min(result, GetFirstDirtyFrame(i));
  }
  return result;
}

// Final Cut Pro and Premiere analyse on even parts only. Combustion does so where the time is at
// most 0.01 past a whole part: 7.005 passes, 7.5 does not.
bool AEMotionTrackerFilter::NeedsAnalysis() {
  if (IsParameterChecked(kViewPreprocessedID)) return false;
  if (IsRunningFCP() || IsRunningPRM()) return (GetCurrentPart() & 1) == 0;
  if (xIsRunningCombustion()) {
    const PF_InData* in = GetInData();
    const long step = in != nullptr ? GetTimeStep(true) : 0;
    if (step == 0) return true;
    const float q = float(in->current_time) / float(step);
    return std::fabs(q - std::trunc(q)) <= 0.01f;
  }
  return true;
}

void AEMotionTrackerFilter::GetTrackerPointAtPart(int tracker, int64_t part, Vector2& out) {
  if (!mPointCache[tracker]) {
    // One entry more than the part count, so that the part equal to the total is cached too.
    const uint32_t size = GetTotalTimeInParts() + 1;
    mPointCache[tracker].reset(new (std::nothrow) Vector2[size]);
    if (mPointCache[tracker]) {
      for (uint32_t i = 0; i < size; ++i) mPointCache[tracker][i] = Vector2{kUnsetCoordinate, kUnsetCoordinate};
      mPointCacheSize[tracker] = size;
    }
  }
  // A part outside the layer is read without caching.
  if (part < 0 || uint64_t(part) >= mPointCacheSize[tracker]) {
    out = ReadTrackerPoint(tracker, part);
    return;
  }
  Vector2& cached = mPointCache[tracker][part];
  // The unset value doubles as the mark for "not read yet", so a point that really reads as unset
  // is read again on each request.
  if (IsUnset(cached)) cached = ReadTrackerPoint(tracker, part);
  out = cached;
}
