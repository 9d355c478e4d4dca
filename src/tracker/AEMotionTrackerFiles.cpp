// The filter's side of tracker data files and tracker messages.
#include "shell/common/HostIdentification.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "tracker/MotionTrackerAE.h"

int AEMotionTrackerFilter::DoTrackerDialog(MTDialogMsg message) {
  if (message == kMTTrackerDataReset && !IsRunningFCP()) ForceRerender(true);
  mTrackerMessage = message;
  return 0;
}

bool AEMotionTrackerFilter::LoadMotionTrackerData(OpaqueWindowPtr* parent) {
  // A layer without width divides the imported pixels by zero as surely as one without height.
  if (FullResPixelHeight(false) <= 0 || FullResPixelWidth() <= 0) return false;
  RestoreMTSequenceData(true);
  MotionTrackerAE* data = GetTrackerSequenceData();
  if (data == nullptr) return false;
  data->mFieldRendering = GetFieldRenderingInTime(true, true);
  if (!data->ImportTrackedData(parent)) return false;
  if (IsRunningFCP() || IsRunningPRM() || xIsRunningAE5() || xIsRunningTVQ()) ForceRerender(true);
  SetParamChanged();
  SetIntParam(kTrackOnTheFlyID, 0);
  SetIntParam(kShowMotionPathID, 1);
  return true;
}
