// A filter with a retrofitted tracker renders from a key frame its own controls filled; the
// tracker's settings are copied in, and the drawing settings of the motion path get the
// values the tracker group's descriptions give them.
#include "params/KeyFrame.h"
#include "tracker/AEMotionTrackerFilter.h"

void AEMotionTrackerFilter::StuffMotionTrackerParmsInKeyframe(KeyFrame* keyFrame, bool force) {
  if (!HasMotionTracker() || !HasRetrofittedMotionTracker() || keyFrame == nullptr) return;
  const auto control = [this](uint32_t id) { return GetControlNumber(id); };
  const auto checkbox = [&](uint32_t id) { SetKeyFrameCheckbox(keyFrame, id, control(id)); };
  const auto value = [&](uint32_t id) { SetKeyFrameValue(keyFrame, id, control(id)); };
  const auto option = [&](uint32_t id) { SetKeyFrameOption(keyFrame, id, control(id)); };
  const auto fixed = [&](uint32_t id, ParameterValue v) { keyFrame->SetParamValue(id, v); };

  for (uint32_t id : {kViewPreprocessedID, kTrackOnTheFlyID, kShowMotionPathID}) checkbox(id);
  const bool tracking = keyFrame->GetParamValue(kViewPreprocessedID).Int() != 0 ||
                        keyFrame->GetParamValue(kTrackOnTheFlyID).Int() != 0 ||
                        keyFrame->GetParamValue(kShowMotionPathID).Int() != 0;
  if (!force && !tracking) return;

  for (uint32_t id : {0x400030u, 0x400031u, 0x400032u, 0x400033u}) value(id);
  SetKeyFrameOption(keyFrame, kViewID, control(kViewID), 2);
  SetKeyFrameValue(keyFrame, kPathFramesID, control(kPathFramesID), 100.0f);

  fixed(0x40005E, ParameterValue::FromInt(0));
  fixed(0x400062, ParameterValue::FromColour(255, 0, 220, 60));
  fixed(0x400063, ParameterValue::FromColour(255, 255, 0, 0));
  fixed(0x40006D, ParameterValue::FromInt(1));
  fixed(0x400064, ParameterValue::FromColour(255, 0, 0, 255));
  fixed(0x40006E, ParameterValue::FromInt(0));
  fixed(0x40006F, ParameterValue::FromFloat(6.0f));
  fixed(0x400072, ParameterValue::FromColour(255, 255, 160, 0));
  fixed(0x400073, ParameterValue::FromColour(255, 140, 140, 140));
  fixed(0x400070, ParameterValue::FromFloat(4.0f));
  fixed(0x400074, ParameterValue::FromInt(1));
  fixed(0x400065, ParameterValue::FromInt(1));

  SetKeyFramePointValue(keyFrame, kTrackerXParms[0], kTrackerYParms[0], control(kTrackerXParms[0]));
  option(0x400805);  // Input Channel
  option(0x400806);  // Sub-Pixel Accuracy
  for (uint32_t id : {kTrackerTrimHeads[0], kTrackerTrimTails[0], kTrackerWidths[0], kTrackerSearchWidths[0],
                      kTrackerUserOffsetX[0], kTrackerUserOffsetY[0]}) {
    value(id);
  }
  option(kExtrapolateID);
  fixed(0x40004B, ParameterValue::FromInt(1));
  value(0x400049);  // Smooth Motion
  value(0x40004D);  // Smooth Falloff
  checkbox(0x400077);  // Smooth On
  option(0x400079);  // Smoothing Lock
  SetKeyFrameValue(keyFrame, 0x40004F, control(0x40004F), 0.0f);  // Tracker Time Offset
  checkbox(0x400050);  // Use Offset Only
  value(kAutoManID);
}
