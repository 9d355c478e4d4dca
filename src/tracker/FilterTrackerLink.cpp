/*
 * Answers the tracker data's questions by forwarding them to the filter, its host and its
 * PF_InData. Where the host or the PF_InData is absent, the rate and time queries give 0 and the
 * field query gives false, so callers must expect a zero step or scale. GetUserPositionAETime
 * builds on GetLocalTimeStep to turn a time into a frame.
 */
#include "tracker/FilterTrackerLink.h"

#include <algorithm>

#include "host/Host.h"
#include "shell/common/HostIdentification.h"
#include "tracker/AEMotionTrackerFilter.h"

namespace {
constexpr uint32_t kSubPixelAccuracyID = 0x400806;
}  // namespace

// The clamp keeps the count within the kTrackerCount slots even if the filter reports more, or a
// negative number.
int FilterTrackerLink::GetNumTrackerSlots() { return std::clamp(mFilter.GetNumMotionTrackers(), 0, kTrackerCount); }

float FilterTrackerLink::GetHostFPS() { return mFilter.GetHost() != nullptr ? mFilter.GetHost()->GetFPS() : 0.0f; }

bool FilterTrackerLink::HostRendersFields() {
  Host* host = mFilter.GetHost();
  return host != nullptr && (host->GetFieldRendering() || host->IsFieldDoubled() || host->IsExportingFields());
}

bool FilterTrackerLink::IsAvidHost() { return GetCachedHostType() == kHostAvid; }

bool FilterTrackerLink::IsRenderingSecondFieldInCombustion() { return mFilter.IsRenderingSecondFieldInCombustion(); }

bool FilterTrackerLink::GetFieldRendering() { return mFilter.GetFieldRendering(); }

int32_t FilterTrackerLink::GetTimeStep() {
  const PF_InData* in = mFilter.GetInData();
  return in != nullptr ? in->time_step : 0;
}

uint32_t FilterTrackerLink::GetTimeScale() {
  const PF_InData* in = mFilter.GetInData();
  return in != nullptr ? in->time_scale : 0;
}

int32_t FilterTrackerLink::GetLocalTimeStep() {
  return mFilter.GetInData() != nullptr ? int32_t(mFilter.GetLocalTimeStep(true)) : 0;
}

bool FilterTrackerLink::IsTrackerActive(int tracker) { return mFilter.IsTrackerActive(tracker); }

int FilterTrackerLink::GetSubPixelChoice() {
  // A filter without this control gives -1 instead of a popup value.
  return mFilter.ParameterHasAControl(kSubPixelAccuracyID) ? mFilter.GetParameterPopup(kSubPixelAccuracyID) : -1;
}

void FilterTrackerLink::DoTrackerDialog(int message) { mFilter.DoTrackerDialog(MTDialogMsg(message)); }

// The key-framed centre at the frame of a time; the position pipeline refines this.
Vector2 FilterTrackerLink::GetUserPositionAETime(int tracker, int32_t time) {
  Vector2 point{};
  const long control = mFilter.GetControlNumber(kTrackerXParms[std::clamp(tracker, 0, kTrackerCount - 1)]);
  const int32_t step = GetLocalTimeStep();
  if (control < 0 || mFilter.GetInData() == nullptr) return point;
  // A time of 3003 with a step of 1001 is frame 3. A zero step can't be divided by and gives frame
  // 0.
  mFilter.GetPointControlAtFrame(short(control), step != 0 ? long(time / step) : 0, point);
  return point;
}
