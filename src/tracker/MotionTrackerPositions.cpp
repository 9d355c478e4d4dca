// Tracked positions by part: the record index of a part, interpolation between neighbouring
// records, the walk back to the last set position and the data tests. Every record is
// reached through GetDataBlock, with signed indices, so a part count or frame rate from a
// project never leads outside the records that exist.
#include <cmath>

#include "tracker/MotionTrackerAE.h"
#include "tracker/MotionTrackerFilterLink.h"

namespace {

constexpr int kMissingTrackerMessage = 7;

bool IsUnset(Vector2 p) {
  const Vector2 unset = TrackUnsetPoint();
  return p.x == unset.x && p.y == unset.y;
}

// A record index as a whole number, or -1 for one that is not a number or out of range.
int64_t WholeIndex(double index) {
  if (!(index >= 0.0) || index >= 9.0e18) return -1;
  return int64_t(index);
}

}  // namespace

bool MotionTrackerAE::HoldsTrackedData(const MotionTrackData& record) {
  return !IsUnset(record.mAccumulatedMotion) && record.mTargetTime != kTrackUnsetTime && record.mTime != kTrackUnsetTime;
}

Vector2 MotionTrackerAE::PositionOf(const MotionTrackData& record) {
  return record.mTracked ? record.mPosition : record.mUserPosition;
}

float MotionTrackerAE::GetTrackerPart(int64_t part) const {
  float index = float(part);
  if (mFieldRendering || (mFilter != nullptr && mFilter->HostRendersFields())) index *= 0.5f;
  if (mFilter != nullptr && !mFilter->IsAvidHost()) {
    const float current = mFilter->GetHostFPS();
    const float ratio = current != 0.0f ? mFrameRate / current : 1.0f;
    if (ratio != 1.0f && std::isfinite(ratio)) index *= ratio;
  }
  if (mFilter != nullptr && mFilter->IsRenderingSecondFieldInCombustion()) index += 0.5f;
  return index;
}

Vector2 MotionTrackerAE::GetTrackerPositionAtPart(int tracker, int64_t part) const {
  const float f = GetTrackerPart(part);
  const int64_t c = WholeIndex(std::floor(double(f)));
  const MotionTrackData* r0 = c >= 0 ? GetDataBlock(tracker, c) : nullptr;
  if (r0 == nullptr || !r0->mTracked || !HoldsTrackedData(*r0)) return TrackUnsetPoint();
  const float u = c == LastPart() ? 0.0f : f - float(c);
  const Vector2 p0 = r0->mPosition;
  const MotionTrackData* r1 = GetDataBlock(tracker, c + 1);
  if (r1 == nullptr || IsUnset(r1->mAccumulatedMotion) || r1->mTime == kTrackUnsetTime ||
      r1->mTargetTime == kTrackUnsetTime || u == 0.0f) {
    return p0;
  }
  const Vector2 p1 = r1->mTracked ? r1->mPosition : p0;
  return Vector2{p0.x * (1.0f - u) + p1.x * u, p0.y * (1.0f - u) + p1.y * u};
}

Vector2 MotionTrackerAE::GetTrackerPositionAbsolute(int tracker, int64_t part) const {
  const PointTracker* t = GetTracker(tracker);
  if (t == nullptr || part < 0) return TrackUnsetPoint();
  // Every part maps to the same record: earlier parts give the same answer.
  const double first = GetTrackerPart(0), step = double(GetTrackerPart(1)) - first;
  if (!(step > 0.0)) return GetTrackerPositionAtPart(tracker, part);
  // Record indices grow with the part, and parts mapped beyond the last record hold
  // nothing, so the walk starts at the last part that can (a part from a project may be huge).
  const double lastUseful = std::floor((double(t->GetNumRecords()) - first) / step) + 1.0;
  const int64_t start = lastUseful < double(part) ? int64_t(std::max(lastUseful, -1.0)) : part;
  for (int64_t p = start; p >= 0; --p) {
    const Vector2 position = GetTrackerPositionAtPart(tracker, p);
    if (!IsUnset(position)) return position;
  }
  return TrackUnsetPoint();
}

Vector2 MotionTrackerAE::GetTrackerPositionAbsoluteNoInterp(int tracker, int64_t part) const {
  if (mFilter == nullptr) return TrackUnsetPoint();
  float index = GetTrackerPart(part);
  if (mFilter->IsRenderingSecondFieldInCombustion()) index -= 0.5f;
  const int64_t c = WholeIndex(double(index));
  const MotionTrackData* record = c >= 0 ? GetDataBlock(tracker, c) : nullptr;
  if (record == nullptr) {
    mFilter->DoTrackerDialog(kMissingTrackerMessage);
    return Vector2{};
  }
  if (!HoldsTrackedData(*record)) return TrackUnsetPoint();
  if (c < LastPart()) {
    // The key-framed centre at parts c - 1 and c; q is integer, so above one frame per
    // second both times are 0 and this never differs.
    const uint32_t scale = mFilter->GetTimeScale();
    const int64_t q = scale != 0 ? int64_t(mFilter->GetLocalTimeStep()) / int64_t(scale) : 0;
    const Vector2 before = mFilter->GetUserPositionAETime(tracker, int32_t((c - 1) * q));
    const Vector2 now = mFilter->GetUserPositionAETime(tracker, int32_t(c * q));
    if (before.x != now.x || before.y != now.y) return TrackUnsetPoint();
    return PositionOf(*record);
  }
  const MotionTrackData* last = GetDataBlock(tracker, LastPart());
  if (last == nullptr) {
    mFilter->DoTrackerDialog(kMissingTrackerMessage);
    return Vector2{};
  }
  return PositionOf(*last);
}

bool MotionTrackerAE::HasTrackerDataAtPart(int tracker, int64_t part, Vector2* userPosition) const {
  const MotionTrackData* record = GetDataBlock(tracker, WholeIndex(std::floor(double(GetTrackerPart(part)))));
  if (record == nullptr) return false;
  if (userPosition != nullptr) *userPosition = record->mUserPosition;
  return HoldsTrackedData(*record);
}

bool MotionTrackerAE::ContainsSomeTrackedData() const {
  const int count = mFilter != nullptr ? std::min(mFilter->GetNumTrackerSlots(), TrackerSlots()) : TrackerSlots();
  for (int i = 0; i < count; ++i) {
    const MotionTrackData* first = GetDataBlock(i, 0);
    if (first != nullptr && first->mTracked && HoldsTrackedData(*first)) return true;
  }
  return false;
}

int64_t MotionTrackerAE::GetFirstPartWithTrackerData(int tracker) const {
  const PointTracker* t = GetTracker(tracker);
  if (t == nullptr) return -1;
  for (int64_t p = 1; p < int64_t(mNumParts); ++p) {
    const int64_t index = WholeIndex(std::floor(double(GetTrackerPart(p))));
    // Record indices grow with the part: past the records, no later part has any.
    if (index >= t->GetNumRecords()) break;
    const MotionTrackData* record = GetDataBlock(tracker, index);
    if (record != nullptr && HoldsTrackedData(*record)) return p;
  }
  return -1;
}
