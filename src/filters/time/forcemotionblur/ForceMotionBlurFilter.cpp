/*
 * Plans evenly spaced samples across the shutter interval and has the base class average them.
 * Render collects the parameters and the host's timing in PlanInputs, and PlanSamples decides from
 * them alone between passing the source through, a single frame and a blend. For a blend,
 * SampleTime and SampleWeight fill the frame list that goes to BlendFrames. The pixel chooser's
 * map is made before any of these paths, as the final mix belongs to the blend.
 */
#include "filters/time/forcemotionblur/ForceMotionBlurFilter.h"

#include <cmath>
#include <vector>

#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/text/RenderMessage.h"
#include "platform/math/Saturate.h"
#include "shell/common/HostIdentification.h"
#include "shell/registry/AERegistry.h"

namespace ForceMotionBlurFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;
using namespace timefamily;

// The first four rows are stored under the numbers 1 to 4 by the time blur list in TimeFamily.cpp,
// so their order is tied to that list.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kMotionblurLevelsID, "Motionblur Levels", 0),
    OwnRow(kOverrideHostShutterID, "Override Host Shutter", 2, ""),
    OwnRow(kShutterAngleID, "Shutter Angle", 1),
    OwnRow(kGeometricMotionBlurID, "Geometric Motion Blur", 3, "Compensate|Switched Off|Preference Settings"),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

constexpr DescriptorRow kDescriptors[] = {
    SliderRow(kMotionblurLevelsID, {0, 256}, {1, 16}, 8),
    CheckboxRow(kOverrideHostShutterID, true),
    SliderRow(kShutterAngleID, {0, 360}, {0, 360}, 180),
    PopupRow(kGeometricMotionBlurID, kSwitchedOff),
    CheckboxRow(familyparams::kShowOverlayControlsID, true),
};

// Equal to the upper limit in the levels row above; it bounds the number of checkouts for one
// render.
constexpr float kLargestLevels = 256.0f;
// Even 256 samples at this spacing cover only 0.256 of a host time unit, so smaller spacings are
// not worth separate checkouts.
constexpr float kLeastSpacing = 0.001f;

TAEFilterRegistrar<ForceMotionBlurFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // Built at the first call and unchanged afterwards, so the returned span stays valid.
  static const std::vector<AEParamInfo> sTable = TimeFamilyFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

Plan PlanSamples(const PlanInputs& in) {
  Plan plan;
  float levels = in.levels;
  // NaN has to be caught by name, as both range comparisons are false for it and the conversion to
  // an integer below would be undefined.
  if (std::isnan(levels) || levels < 0.0f) levels = 0.0f;
  if (levels > kLargestLevels) levels = kLargestLevels;
  plan.count = int32_t(levels + 0.5f);
  const float angle = in.angle / 360.0f;
  const float host = float(in.shutter) * (1.0f / 65536.0f);
  float f = angle;
  // The filter's own angle also serves when the override is off but the host reports no shutter.
  // The absolute value below makes a negative angle open the same interval as a positive one.
  if (!in.override && host > 0.0f) f = host;
  f = std::fabs(f);
  // No spacing without samples: the single frame, checkout step 0.
  if (plan.count > 0) plan.spacing = float(double(float(in.step) * f) / double(plan.count));
  double checkoutStep = 0.0;
  switch (in.geometric) {
    case kCompensate:
      // The host's own shutter, even where "Override Host Shutter" replaces it for the spacing.
      if (!(host > 0.0f)) {
        plan.compensateWithoutShutter = true;
        return plan;
      }
      // The host blurs over its shutter fraction of the checkout step, so dividing by that
      // fraction makes the blur one spacing long. With step 100, angle 180 and 8 levels the
      // spacing is 100 x 0.5 / 8 = 6.25; a host shutter of 0.5 then gives 12.5, stored as 12.
      if (plan.count > 0) checkoutStep = double(plan.spacing) / double(host);
      break;
    case kSwitchedOff:
      break;
    default:
      if (plan.count > 0) {
        checkoutStep = std::trunc(double(plan.spacing));
        // A spacing below 1 would truncate to 0, the step that "Switched Off" uses, so 1 is the
        // least step here.
        if (TruncateToInt32(checkoutStep) == 0) checkoutStep = 1.0;
      }
      break;
  }
  plan.checkoutStep = TruncateToInt32(checkoutStep);
  // NaN compares false: a spacing that is not finite takes the single frame too.
  plan.singleFrame = plan.count <= 1 || !std::isfinite(plan.spacing) || plan.spacing < kLeastSpacing;
  return plan;
}

int32_t SampleTime(int32_t now, int32_t i, float spacing) {
  // From time 0 with spacing 6.25, samples 0 to 3 fall on 0, 6, 12 and 18. The last of 8 samples
  // falls on 43, short of the interval's end at 50.
  return TruncateToInt32(double(float(now) + float(i) * spacing));
}

float SampleWeight() { return 1.0f / float(kBuildWhiteLevel); }

ForceMotionBlurFilter::ForceMotionBlurFilter() : TimeBlurFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  // Inside the constructor this unqualified call runs this class's version; the chooser's own
  // descriptions have to be added by the qualified call below.
  InitParameterMap(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, 0);
}

ForceMotionBlurFilter::~ForceMotionBlurFilter() = default;

void ForceMotionBlurFilter::InitParameterMap(ParamDescription& map, unsigned) {
  Describe(map, kDescriptors, ValuesLimitedToSliderRange());
}

PF_Err ForceMotionBlurFilter::HandleUserChangedSupervisorParameter() {
  return SuperviseControls([this] {
    // Disabling affects the control alone: PlanSamples still reads the angle when the host reports
    // no shutter.
    EnableParameter(long(kShutterAngleID), "Shutter Angle", IsParameterChecked(kOverrideHostShutterID),
                    UseUnusedNamingConvention());
  });
}

PF_Err ForceMotionBlurFilter::Render(const PixWorld& source, const PixWorld& dest) {
  if (!xIsRunningAE5()) {
    source.CopyTo(dest);
    RenderMessage(dest, kUnsupportedHostMessage, 22.0f, 255, kMessageCentre, Vector2{0.0f, 0.0f});
    return 0;
  }
  if (StopRequested()) return kStopped;
  if (MakePixChooserMap(source, dest, false, nullptr, false, false)) return PF_Err(GetErrorStatus());
  if (StopRequested()) return kStopped;

  PlanInputs in;
  in.levels = GetParamFloat(kMotionblurLevelsID);
  in.override = GetOption(kOverrideHostShutterID) != 0;
  in.geometric = GetOption(kGeometricMotionBlurID);
  in.angle = GetParamFloat(kShutterAngleID);
  in.step = GetLocalTimeStep(true);
  in.shutter = HostShutter();
  const Plan plan = PlanSamples(in);
  // Must be tested before singleFrame, which is still true from its default when PlanSamples
  // returns early.
  if (plan.compensateWithoutShutter) return PassSourceForCompensate(source, dest);
  if (plan.singleFrame) return RenderSingleFrame(dest, plan.checkoutStep);

  std::vector<Frame> frames(size_t(plan.count));
  const int32_t now = Now();
  const float weight = SampleWeight();
  for (size_t i = 0; i < frames.size(); ++i) frames[i] = {SampleTime(now, int32_t(i), plan.spacing), weight};
  return BlendFrames(source, dest, frames, plan.checkoutStep);
}

}  // namespace ForceMotionBlurFilterNS
