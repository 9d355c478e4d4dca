// Writing tracked positions into the parameters the trackers drive: the render key frame,
// a key frame at a time, and points read through GetPointFromControl.
#include "params/KeyFrame.h"
#include "shell/controls/AEControl.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "tracker/MotionTrackerAE.h"

// Blends one tracked position, plus the user's offset for that tracker, into the two parameters of
// a control. The position's y goes to the first parameter and its x to the second, the same
// pairing as in GetPointFromControl below.
void AEMotionTrackerFilter::MixDrivenPoint(KeyFrame& keyFrame, int control, int tracker, Vector2 position) {
  AEControl* driven = GetControl(control);
  if (driven == nullptr || !driven->IsValidControl()) return;
  // The parameter is a percentage: 25 gives a mix amount of 0.25.
  const float amount = GetFloatParam(kAutoManID) / 100.0f;
  const Vector2 offset = GetUserOffset(short(tracker));
  keyFrame.MixFloatParamValue(driven->GetParamID(), position.y + offset.y, amount);
  keyFrame.MixFloatParamValue(driven->GetParamID2(), position.x + offset.x, amount);
}

void AEMotionTrackerFilter::ApplyMotionTrackers(KeyFrame& keyFrame) {
  const PF_Cmd command = GetCommand();
  // Other commands leave the key frame untouched; ApplyMotionTrackersAtTime has no such test.
  if (command != PF_Cmd_RENDER && command != PF_Cmd_SMART_RENDER) return;
  MixTrackedPoints(keyFrame, nullptr);
}

void AEMotionTrackerFilter::ApplyMotionTrackersAtTime(KeyFrame& keyFrame, float seconds) {
  MixTrackedPoints(keyFrame, &seconds);
}

// A null seconds means the current position; otherwise the track is read at that time.
void AEMotionTrackerFilter::MixTrackedPoints(KeyFrame& keyFrame, const float* seconds) {
  if (GetMTApplyParam(0) == 0) return;
  // The restore comes first so that the null test sees the pointer as it stands afterwards.
  RestoreMTSequenceData(false);
  if (mTrackerSeqData == nullptr) return;
  for (int n = 0; n < GetNumberOfParams(); ++n) {
    const int id = MapControlID(short(n));
    const int k = mTrackerSeqData->GetTrackerIdFromXParam(uint32_t(id));
    // Controls without an id or without a tracker in range are passed over, and the loop goes on.
    if (id == 0 || k < 0 || k >= mTrackerSeqData->TrackerSlots()) continue;
    Vector2 p = seconds != nullptr ? GetCorrectedTrackerPositionAtTime(k, *seconds) : GetCorrectedCurrentTrackerPosition(k);
    // A tracker with no track here falls back to its key-frame position.
    if (IsTrackUnset(p)) p = GetTrackerKFPosition(short(k));
    MixDrivenPoint(keyFrame, n, k, p);
  }
}

void AEMotionTrackerFilter::StuffMTParamsInKeyFrame(KeyFrame& keyFrame, MTParamGroup& group) {
  if (mTrackerSeqData == nullptr) return;
  Vector2 p = GetCorrectedCurrentTrackerPosition(0);
  if (IsTrackUnset(p)) p = GetTrackerKFPosition(0);
  // Both ids must be set and adjacent: 12 and 13 are mixed, 12 and 14 are not.
  if (group.mX != 0 && group.mY != 0 && group.mY == group.mX + 1) {
    const float amount = GetFloatParam(kAutoManID) / 100.0f;
    keyFrame.MixFloatParamValue(group.mX, p.y + GetParamFloat(kTrackerUserOffsetX[0]), amount);
    keyFrame.MixFloatParamValue(group.mY, p.x + GetParamFloat(kTrackerUserOffsetY[0]), amount);
  }
  // Runs whether or not the group was mixed, and still obeys the render-command test.
  ApplyMotionTrackers(keyFrame);
}

bool AEMotionTrackerFilter::GetPointFromControl(int control, FX_D_2DPoint* point, bool atTime, float seconds) {
  return FilterShell3D::GetPointFromControl(control, point, atTime, seconds);
}

bool AEMotionTrackerFilter::GetPointFromControl(int control, Vector2* point, bool atTime, float seconds) {
  return FilterShell3D::GetPointFromControl(control, point, atTime, seconds);
}

// Only the control selected by apply parameter 0 is blended with its track; the others get the
// base class's answer.
bool AEMotionTrackerFilter::GetPointFromControl(int control, float* x, float* y, bool atTime, float seconds) {
  const int applied = HasMotionTracker() ? GetMTApplyParam(0) : 0;
  if (applied == 0 || applied != MapControlID(short(control))) {
    return FilterShell3D::GetPointFromControl(control, x, y, atTime, seconds);
  }
  RestoreMTSequenceData(false);
  const int k = mTrackerSeqData != nullptr ? mTrackerSeqData->GetTrackerIdFromXParam(uint32_t(applied)) : -1;
  // Without sequence data k is -1, so the first test returns before the null pointer is used.
  if (k < 0 || k >= mTrackerSeqData->TrackerSlots()) {
    return FilterShell3D::GetPointFromControl(control, x, y, atTime, seconds);
  }
  Vector2 p = atTime ? GetCorrectedTrackerPositionAtTime(k, seconds) : GetCorrectedCurrentTrackerPosition(k);
  const Vector2 offset = atTime ? GetUserOffsetAtTime(short(k), seconds) : GetUserOffset(short(k));
  if (IsTrackUnset(p)) p = GetTrackerKFPosition(short(k));
  // The centre is the starting value for the base call, whose point is then blended towards the
  // track.
  float cx = 0.5f, cy = 0.5f;
  const bool found = FilterShell3D::GetPointFromControl(control, &cx, &cy, atTime, seconds);
  const float amount = (atTime ? GetParamAtTime(kAutoManID, seconds) : GetFloatParam(kAutoManID)) / 100.0f;
  // Linear blend: a base of 0.2, a tracked value of 0.6 and an amount of 0.5 give 0.4. Either
  // output may be null.
  if (x != nullptr) *x = cx + (p.y + offset.y - cx) * amount;
  if (y != nullptr) *y = cy + (p.x + offset.x - cy) * amount;
  return found;
}
