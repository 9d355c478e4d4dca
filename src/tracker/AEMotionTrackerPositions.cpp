// The tracker filter's position pipeline: a stored position inside the tracked range, the
// extrapolated one outside it, the smoothed path, the key-framed point wherever nothing was
// tracked, interpolation between whole parts and the time offset. Pairs are vertical first.
#include <algorithm>
#include <cmath>

#include "tracker/AEMotionTrackerFilter.h"
#include "tracker/MotionTrackerAE.h"

namespace {
constexpr uint32_t kTimeOffsetID = 0x40004F;
constexpr uint32_t kUseOffsetOnlyID = 0x400050;
constexpr uint32_t kSmoothMotionID = 0x400049;
constexpr uint32_t kSmoothFalloffID = 0x40004D;
constexpr uint32_t kSmoothOnID = 0x400077;
constexpr float kWholePartTolerance = 0.0001f;
// Parts beyond this are far outside any layer; the bound keeps conversions defined.
constexpr double kFarthestPart = 4.0e18;
}  // namespace

Vector2 AEMotionTrackerFilter::GetTrackerKFPosition(short tracker) {
  return Vector2{GetParamY(kTrackerYParms[tracker]), GetParamX(kTrackerXParms[tracker])};
}

Vector2 AEMotionTrackerFilter::GetUserPositionAETime(int tracker, float seconds) {
  // An index outside the parameter tables answers the origin instead of reading past them.
  if (tracker < 0 || tracker >= kTrackerCount) return Vector2{0.0f, 0.0f};
  return Vector2{GetParamYAtTime(kTrackerYParms[tracker], seconds), GetParamXAtTime(kTrackerXParms[tracker], seconds)};
}

Vector2 AEMotionTrackerFilter::GetUserOffset(short tracker) {
  return Vector2{GetParamFloat(kTrackerUserOffsetY[tracker]) + GetParamFloat(kAdditionalOffsetYID),
                 GetParamFloat(kTrackerUserOffsetX[tracker]) + GetParamFloat(kAdditionalOffsetXID)};
}

Vector2 AEMotionTrackerFilter::GetUserOffsetAtTime(short tracker, float seconds) {
  Vector2 offset{GetParamAtTime(kTrackerUserOffsetY[tracker], seconds),
                 GetParamAtTime(kTrackerUserOffsetX[tracker], seconds)};
  // The additional offsets are optional here: the horizontal control's presence decides for both.
  // The vertical parameter goes into x because pairs are vertical first.
  if (GetControlNumber(kAdditionalOffsetXID) != -1) {
    offset.x += GetParamAtTime(kAdditionalOffsetYID, seconds);
    offset.y += GetParamAtTime(kAdditionalOffsetXID, seconds);
  }
  return offset;
}

bool AEMotionTrackerFilter::InDataRange(int tracker, int64_t part) {
  const int64_t m = GetFieldMultiplier();
  // The upper end is the last frame times the field multiplier, so a last frame of 10 allows parts
  // up to 20 when fields are rendered. The product is taken in 64 bits, where it can't overflow.
  return part >= int64_t(GetFirstTrackingPart(tracker)) && part <= m * mLastTrackingFrame[tracker];
}

Vector2 AEMotionTrackerFilter::StoredPosition(int tracker, int64_t part) {
  const int64_t first = GetFirstTrackingPart(tracker), last = int64_t(GetFieldMultiplier()) * mLastTrackingFrame[tracker];
  // std::clamp needs its lower bound not to exceed the upper. If the first part is 30 and the last
  // 20, the lower bound becomes 20 and part 20 is read. The tracker data must be present, so
  // callers test the pointer first.
  return mTrackerSeqData->GetTrackerPositionAbsolute(tracker, std::clamp(part, std::min(first, last), last));
}

// Extrapolation is tried first, then the stored position, and the key-framed point covers whatever
// is left, including parts inside the range that hold the unset mark.
Vector2 AEMotionTrackerFilter::GetUnsmoothedTrackerPosition(int tracker, int64_t part) {
  if (CanExtrapolateTracker(tracker, part)) return GetExtrapolatedTrackerPosition(tracker, part, false);
  if (mTrackerSeqData != nullptr && InDataRange(tracker, part)) {
    const Vector2 stored = StoredPosition(tracker, part);
    if (!IsTrackUnset(stored)) return stored;
  }
  return GetTrackerKFPosition(short(tracker));
}

// Extends the line through the end part and its inner neighbour. The smoothed request goes to the
// smoother, which may come back here through the unsmoothed path; that path passes false, so the
// calls end.
Vector2 AEMotionTrackerFilter::GetExtrapolatedTrackerPosition(int tracker, int64_t part, bool smoothed) {
  // The smoother gives the unsmoothed, so extrapolated, position outside its own range.
  if (smoothed) return GetSmoothedTrackerPosition(tracker, part);
  const int64_t first = GetFirstTrackingPart(tracker), last = GetLastTrackingPart(tracker);
  int64_t anchor = first, neighbour = first;
  if (part > last) {
    anchor = last;
    // With extrapolation off at this end the neighbour is the anchor itself, which makes the slope
    // zero and holds the end value.
    neighbour = mExtrapolateEnd ? last - 1 : last;
  } else if (mExtrapolateStart) {
    neighbour = first + 1;
  }
  // A range of one part has no second point to take a slope from.
  if (last == first) neighbour = anchor;
  if (mTrackerSeqData == nullptr) return GetTrackerKFPosition(short(tracker));
  const Vector2 a = StoredPosition(tracker, anchor);
  if (IsTrackUnset(a)) return GetTrackerKFPosition(short(tracker));
  Vector2 n = StoredPosition(tracker, neighbour);
  if (IsTrackUnset(n)) n = a;  // no neighbour tracked: hold the end value
  const float distance = float(part > anchor ? part - anchor : anchor - part);
  // The difference points away from the range at both ends, so the distance stays positive. With
  // 0.50 at last part 20 and 0.48 at 19, part 23 gives 0.50 + 0.02 * 3 = 0.56.
  return Vector2{a.x + (a.x - n.x) * distance, a.y + (a.y - n.y) * distance};
}

Vector2 AEMotionTrackerFilter::GetSmoothedTrackerPosition(int tracker, int64_t part, bool) {
  float amount = GetFloatParam(kSmoothMotionID);
  if (GetOption(kSmoothOnID) == 0) amount = 0.0f;
  // With fields there are two parts to a frame, so the amount doubles to span the same time.
  if (GetFieldMultiplier() == 2) amount *= 2.0f;
  if (amount == 0.0f) return GetUnsmoothedTrackerPosition(tracker, part);
  // The smoother is built on first use with the amount and falloff read then, and reused by later
  // calls for this tracker.
  if (!mSmoothers[tracker]) {
    mSmoothers[tracker] =
        std::make_unique<MotionSmoother>(this, amount, GetFloatParam(kSmoothFalloffID), unsigned(tracker));
  }
  return mSmoothers[tracker]->GetSmoothedTrackerPosition(part);
}

Vector2 AEMotionTrackerFilter::GetCorrectedTrackerPosition(int tracker, int64_t part) {
  if (CanExtrapolateTracker(tracker, part)) return GetExtrapolatedTrackerPosition(tracker, part, true);
  if (mTrackerSeqData != nullptr && InDataRange(tracker, part)) {
    const Vector2 smoothed = GetSmoothedTrackerPosition(tracker, part);
    if (!IsTrackUnset(smoothed)) return smoothed;
  }
  return GetTrackerKFPosition(short(tracker));
}

Vector2 AEMotionTrackerFilter::GetInterpolatedTrackerPosition(int tracker, float part) {
  // NaN and infinity read as part 0, since neither can be converted to an integer.
  const double t = std::isfinite(part) ? std::clamp(double(part), -kFarthestPart, kFarthestPart) : 0.0;
  // Floor rather than truncation keeps the fraction positive before zero: -1.25 gives part -2 and
  // fraction 0.75.
  const double below = std::floor(t);
  const int64_t whole = int64_t(below);
  const Vector2 c = GetCorrectedTrackerPosition(tracker, whole);
  const float f = float(t - below);
  // A part this close to whole needs no second lookup.
  if (double(f) <= double(kWholePartTolerance)) return c;
  const Vector2 d = GetCorrectedTrackerPosition(tracker, whole + 1);
  return Vector2{d.x * f + c.x * (1.0f - f), d.y * f + c.y * (1.0f - f)};
}

Vector2 AEMotionTrackerFilter::GetCorrectedTrackerPositionAtTime(int tracker, float seconds) {
  const PF_InData* in = GetInData();
  const long localStep = in != nullptr ? GetLocalTimeStep(true) : 0;
  // A null input also leaves the step at 0, so the time scale is read only when there is an input.
  // The step can be negative, hence labs; a scale of 30000 and a step of 1001 give about 29.97
  // frames a second.
  const float rate = localStep == 0 ? 30.0f : float(in->time_scale) / float(std::labs(localStep));
  const float offset = GetParamAtTime(kTimeOffsetID, seconds);
  const float m = float(GetFieldMultiplier());
  const float base = GetOption(kUseOffsetOnlyID) != 0 ? float(mFirstTrackingFrame[tracker]) : rate * seconds * m;
  // The offset is in frames and the multiplier turns it into parts. At 30 frames a second with
  // fields, 2 seconds and an offset of 3 give 120 + 6 = part 126.
  return GetInterpolatedTrackerPosition(tracker, base + m * offset);
}

Vector2 AEMotionTrackerFilter::GetCorrectedCurrentTrackerPosition(int tracker) {
  const float offset = GetFloatParam(kTimeOffsetID);
  // The current part is already counted in parts, so only the offset is multiplied below.
  const float base = GetOption(kUseOffsetOnlyID) != 0 ? float(mFirstTrackingFrame[tracker]) : float(GetCurrentPart());
  return GetInterpolatedTrackerPosition(tracker, base + float(GetFieldMultiplier()) * offset);
}
