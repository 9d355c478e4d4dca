/*
 * Turns the progress of a transition into an eased percentage and manages the controls that shape
 * it. InitParamObjects lays out the tuning group, SetKeyframeValues copies its controls into the
 * filter's parameters by position, and RemapPctDone reads them back by identifier to build the
 * curve. The layout, the offsets and the identifier order therefore have to change together. The
 * automatic percentage and the preview both call the one-argument RemapPctDone, so an override of
 * it changes the plotted curve along with the rendered one.
 */
#include "filters/transition/common/AutoAnimationHelper.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "filters/transition/common/TransitionParamIds.h"
#include "host/Host.h"
#include "image/PixWorld.h"
#include "image/text/RenderMessage.h"
#include "params/ParamDescription.h"
#include "pixelops/maputil/PixMapColour.h"
#include "platform/math/Easing.h"
#include "shell/FilterShell.h"
#include "shell/controls/CheckboxControl.h"
#include "shell/controls/GroupAndPathControls.h"
#include "shell/controls/SliderControls.h"

using namespace transitionparams;

namespace {

constexpr uint8_t kTypeSlider = 0, kTypeCheckbox = 17, kTypePopup = 18, kTypeLayer = 19;
constexpr uint8_t kTypeGroupStart = 23, kTypeGroupEnd = 24;
// "Filter Image": "Dissolve|Source Layer|Reveal Layer|Source and Reveal|Off".
constexpr unsigned kFilterImageSourceAndReveal = 3;
constexpr unsigned kNoLayer = 0xFFFFFFFFu;
// The preview's text: its size divisor, alpha and placement.
constexpr float kPreviewTextDivisor = 16.0f;
constexpr unsigned char kPreviewTextAlpha = 192;
constexpr int32_t kPreviewTextPlacement = 5;
// The host's flag that forbids interpolating between key frames.
constexpr uint32_t kNoInterpolationFlag = 2;

// Gives the descriptor the same limits for both of its ranges, unlike "Filter Acceleration" below,
// which has 1 to 10000 and 25 to 400.
ParamDescriptor Slider(float min, float max, float dephault) {
  return ParamDescriptor(min, max, min, max, dephault, kTypeSlider, 0);
}

// A percentage as a fraction: the factor applied in double precision, stored as a float.
float Percent(float value) { return float(double(value) * 0.01); }

// A host percentage limited to 0..100 for the automatic mode: more than 100, or not a number,
// counts as 100.
float LimitHostPercent(float p) {
  // The test is negated because a comparison with not a number is false. Written as p > 100, such
  // a value would pass both tests and be returned unchanged.
  if (!(p <= 100.0f)) return 100.0f;
  return p <= 0.0f ? 0.0f : p;
}

float ControlValue(FilterShell& filter, int control) {
  AEControl* c = filter.GetControl(control);
  return c != nullptr ? c->GetFloatValue() : 0.0f;
}

// The explicit default 0 has to agree with the default that InitParameterMap declares for the hold
// and ease parameters.
AECustomFixSliderControl* PercentSlider(int position, const char* name, uint32_t id, float min, float max) {
  auto* slider = new AECustomFixSliderControl(position, name, id);
  slider->SetPrecision(2);
  slider->SetExplicitRange(min, max, min, max);
  slider->SetExplicitDefault(0.0f);
  return slider;
}

}  // namespace

AutoAnimationHelper::~AutoAnimationHelper() = default;

void AutoAnimationHelper::InitParameterMap(ParamDescription& map, unsigned) {
  map.Declare(kTuningGroupID, ParamDescriptor(0u, kTypeGroupStart, false));
  map.Declare(kTuningGroupEndID, ParamDescriptor(0u, kTypeGroupEnd, false));
  map.Declare(kViewEaseCurveID, ParamDescriptor(0u, kTypeCheckbox, false));
  map.Declare(kHoldInID, Slider(0, 100, 0));
  map.Declare(kHoldOutID, Slider(0, 100, 0));
  map.Declare(kEaseInID, Slider(-100, 100, 0));
  map.Declare(kEaseOutID, Slider(-100, 100, 0));
  map.Declare(kMidpointID, Slider(0, 100, 50));
  map.Declare(kOverlapID, Slider(-100, 100, 5));
  map.Declare(kLayerToRevealID, ParamDescriptor(kNoLayer, kTypeLayer, false));
  // Entries count from zero, so 3 selects the fourth, "Source and Reveal".
  map.Declare(kFilterImageID, ParamDescriptor(kFilterImageSourceAndReveal, kTypePopup, true));
  map.Declare(kPercentDoneID, Slider(0, 100, 50));
  map.Declare(kFilterDelayID, Slider(-100, 100, 0));
  map.Declare(kFilterAccelerationID, ParamDescriptor(1, 10000, 25, 400, 100, kTypeSlider, 0));
}

// Places seven controls: group start, checkbox, four sliders, group end. A control is constructed
// with the current position before place advances it, so its own number matches its slot in the
// filter.
void AutoAnimationHelper::InitParamObjects(int& position) {
  FilterShell& filter = *mAnimatedFilter;
  AEControl::CollapseControls(true);
  auto place = [&](AEControl* control) {
    filter.SetControl(position, control);
    ++position;
  };
  place(new AEGroupStartControl(position, "Animation Tuning", false));
  // The default flags apply to controls constructed afterwards, so the group start above goes
  // without this flag. They are set to 0 before the group end, and a caller with other defaults
  // must set them again.
  AEControl::SetDefaultParamFlags(AEControl::GetDefaultParamFlags() | kNoInterpolationFlag);
  place(new AECheckboxControl(position, "View Ease Curve", "", false, kViewEaseCurveID, false));
  place(PercentSlider(position, "Hold In", kHoldInID, 0, 100));
  place(PercentSlider(position, "Hold Out", kHoldOutID, 0, 100));
  place(PercentSlider(position, "Ease In", kEaseInID, -100, 100));
  place(PercentSlider(position, "Ease Out", kEaseOutID, -100, 100));
  AEControl::SetDefaultParamFlags(0);
  place(new AEGroupEndControl(position));
  AEControl::CollapseControls(true);
}

// The offsets follow InitParamObjects: for a group starting at control 10, the checkbox is 11 and
// the sliders Hold In to Ease Out are 12 to 15. A missing slider stores 0.
void AutoAnimationHelper::SetKeyframeValues(int groupPosition) {
  FilterShell& filter = *mAnimatedFilter;
  filter.SetOption(kViewEaseCurveID, filter.IsChecked(groupPosition + 1) ? 1u : 0u);
  const uint32_t ids[] = {kHoldInID, kHoldOutID, kEaseInID, kEaseOutID};
  for (int i = 0; i < 4; ++i) filter.SetParam(ids[i], ControlValue(filter, groupPosition + 2 + i));
}

float AutoAnimationHelper::GetAutoAnimationPercentDone() {
  return RemapPctDone(LimitHostPercent(HostPercentDone()));
}

float AutoAnimationHelper::HostPercentDone() { return mAnimatedFilter->GetPercentDone(false, 0.0, false); }

float AutoAnimationHelper::RemapPctDone(float percent) { return RemapPctDone(percent, kHoldInID, false, false); }

// The four parameters are read at firstID and the three identifiers after it, so they must be
// consecutive and in the order hold in, hold out, ease in, ease out. With unit set, 0.25 enters
// the curve as 25 and the result is divided by 100 again.
float AutoAnimationHelper::RemapPctDone(float x, unsigned firstID, bool reverse, bool unit) {
  FilterShell& filter = *mAnimatedFilter;
  float holdIn = Percent(filter.GetFloatParam(firstID));
  float holdOut = Percent(filter.GetFloatParam(firstID + 1));
  float easeIn = Percent(filter.GetFloatParam(firstID + 2));
  float easeOut = Percent(filter.GetFloatParam(firstID + 3));
  if (reverse) {
    std::swap(holdIn, holdOut);
    std::swap(easeIn, easeOut);
  }
  // The curve takes the eases before the holds, the opposite of the order in which they are read
  // above.
  const EaseInOutBezierWithHolds curve(easeIn, easeOut, holdIn, holdOut);
  if (!unit) return curve.RemapWithHolds(x);
  return Percent(curve.RemapWithHolds(x * 100.0f));
}

// The overlap is scaled by the shorter side of the midpoint, which keeps m + w and m - w within 0
// to 1. Midpoint 50 and overlap 5 give w = 0.05 * 0.5 = 0.025, so first is 0.525 and second 0.475;
// a negative overlap puts first before second and leaves a gap. The limits keep first above 0 and
// second below 1 even at a midpoint of 0 or 100.
void AutoAnimationHelper::GetPhases(float, bool reverse, float& first, float& second) {
  FilterShell& filter = *mAnimatedFilter;
  float m = Percent(filter.GetFloatParam(kMidpointID));
  if (reverse) m = 1.0f - m;
  const float overlap = Percent(filter.GetFloatParam(kOverlapID));
  const float w = overlap * std::min(m, 1.0f - m);
  first = std::max(m + w, 0.0001f);
  second = std::min(m - w, 0.9999f);
}

void AutoAnimationHelper::EnableEaseControls(bool enable, bool keepGroup) {
  FilterShell& filter = *mAnimatedFilter;
  filter.EnableParameter(long(kTuningGroupID), "Animation Tuning", enable || keepGroup, true);
  const struct {
    uint32_t id;
    const char* name;
  } members[] = {{kHoldInID, "Hold In"},   {kHoldOutID, "Hold Out"},         {kEaseInID, "Ease In"},
                 {kEaseOutID, "Ease Out"}, {kViewEaseCurveID, "View Ease Curve"}, {kTuningGroupEndID, ""}};
  for (const auto& member : members) filter.EnableParameter(long(member.id), member.name, enable, true);
}

void AutoAnimationHelper::EnableEaseControlsLegacy(PF_ParamDef* defs, const PF_ParamUtilsSuite1* suite, bool enable,
                                                   int position) {
  FilterShell& filter = *mAnimatedFilter;
  // Seven is the length of the run that InitParamObjects places, both group markers included.
  // These are control positions, not identifiers, so a control added there must be counted here.
  for (int control = position; control < position + 7; ++control) {
    if (enable) {
      filter.EnableControl(long(control), defs, suite, nullptr);
    } else {
      filter.DisableControl(long(control), defs, suite, false, nullptr);
    }
  }
}

bool AutoAnimationHelper::PreviewEaseCurve(const PixWorld& frame) {
  FilterShell& filter = *mAnimatedFilter;
  Host* host = filter.GetHost();
  // Without a host the stop test is skipped and the preview can still be drawn.
  if (host != nullptr && host->ProgressReport(0, 0, true)) return false;
  if (filter.GetOption(kViewEaseCurveID) == 0) return false;
  // Darkening comes first, since the text and curve drawn afterwards would otherwise be dimmed
  // too.
  MixTowardColour(frame, Pix::Black, 0.5f);
  RenderMessage(frame, "Preview Ease Curve", kPreviewTextDivisor, kPreviewTextAlpha,
                RenderMessagePosition(kPreviewTextPlacement), Vector2{0.0f, 0.0f});
  const int width = int(frame.GetWidth());
  const int height = int(frame.GetHeight());
  // The answer is still true, because the darkening and the text have already been applied to the
  // frame; just the curve is left out.
  if (width <= 0 || height <= 0 || frame.GetBaseAddress() == nullptr) return true;
  for (int x = 0; x < width; ++x) {
    float v = RemapPctDone(float(x) / float(width) * 100.0f);
    // A curve of the filter's own may leave 0..100; not a number plots at the bottom.
    v = v >= 0.0f ? std::min(v, 100.0f) : 0.0f;
    const int row = std::clamp(int(double(height - 1) * double(v) * 0.01 + 0.5), 0, height - 1);
    frame.Line(height - 1 - row).pixels[x] = Pix::Green;
  }
  return true;
}
