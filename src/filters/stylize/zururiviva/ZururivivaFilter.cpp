/*
 * Declares the controls of the streak scatter and renders a frame with it. Render makes the
 * chooser map, masks the source if the chooser acts before the effect, stores the end-of-shutter
 * values, lets the renderer draw and finally composites or mixes the result with the source. The
 * shutter values have to be in the key frame before the renderer is built from it. Failures are
 * kept in the base's error status, which is tested between the stages.
 */
#include "filters/stylize/zururiviva/ZururivivaFilter.h"

#include <cmath>
#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/stylize/zururiviva/ZururivivaRenderer.h"
#include "image/PixWorld.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"
#include "ui/RotationWidget.h"

namespace KRVZururivivaFilterNS {

namespace {

using familytable::OwnRow;
using namespace stylizefamily;
using namespace familydescriptors;

constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kAmountID, "Amount", 1),
    OwnRow(kRightTwistID, "Right Twist", 1),
    OwnRow(kLeftTwistID, "Left Twist", 1),
    OwnRow(kRandomSeedID, "Random Seed", 0),
    OwnRow(kMotionBlurOnID, "Motion Blur On", 0, ""),
    OwnRow(kShutterAngleID, "Shutter Angle", 1),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

// The two unused IDs are described here although kOwnRows gives them no control; the three
// end-of-shutter IDs appear in neither table.
constexpr DescriptorRow kDescriptors[] = {
    CheckboxRow(familyparams::kShowOverlayControlsID, true),
    Limited(SliderRow(kAmountID, {-1024, 1024}, {0, 100}, 0), {-1024, 1024}),
    AngleRow(kRightTwistID, {-35999, 35999}, {-360, 360}, 0),
    AngleRow(kLeftTwistID, {-35999, 35999}, {-360, 360}, 0),
    SliderRow(kRandomSeedID, {0, 32767}, {0, 200}, 1),
    CheckboxRow(kMotionBlurOnID, true),
    SliderRow(kShutterAngleID, {0, 3600}, {0, 720}, 360),
    Replacing(SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0)),
    SliderRow(kUnusedMixID, {-1000, 1000}, {0, 100}, 0),
    PopupRow(kUnusedPopupID, 0),
};

TAEFilterRegistrar<KRVZururivivaFilter> sRegistrar(kFilterID);

}  // namespace

long ShutterOffset(bool motionBlurOn, int32_t hostShutter, float shutterAngle, long timeStep) {
  if (!motionBlurOn) return 0;
  // The 16.16 value 32768 is 0.5, so a time step of 1000 gives an offset of 500. With no host
  // shutter, an angle of 180 gives the same 500.
  const double host = double(hostShutter) / 65536.0;
  const double offset = host > 0.0 ? host * double(timeStep) : double(shutterAngle / 360.0f * float(timeStep));
  // Integer part, limited to what a host time can hold.
  if (!(std::fabs(offset) < 2147483647.0)) return 0;
  // Only offsets within the 32-bit range arrive here, as the test above also sends NaN to 0. The
  // cast drops the fraction: 99.9 becomes 99 and -99.9 becomes -99.
  return long(offset);
}

std::span<const AEParamInfo> sParamArray() {
  // Built once on the first call, even with several callers at a time, and not changed afterwards,
  // so returned spans stay valid.
  static const std::vector<AEParamInfo> sTable = StylizeFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

KRVZururivivaFilter::KRVZururivivaFilter() : StylizeFilter(kFilterID, sParamArray()) {
  DescribeOwnAndShared(GetParamDescription(), kDescriptors);
}

void KRVZururivivaFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  container.AddRotationOverlay(int(kRightTwistID), 0.0f, kOverlayColorRed, kRotationRadiusSmall, -1);
  container.AddRotationOverlay(int(kLeftTwistID), 0.0f, kOverlayColorBlue, kRotationRadiusMedium, -1);
  container.AddXYMasterOverlay(int(kAmountID), kOverlayColorGreen, 15.0f, -1, Vector2{0.5f, 0.5f});
}

// With motion blur off the offset is 0, so the values stored are those of the current time.
void KRVZururivivaFilter::WriteShutterValues() {
  const PF_InData* in = GetInData();
  // Without host data the time and the host shutter both count as 0, which leaves the interval to
  // the Shutter Angle parameter.
  const long now = in != nullptr ? long(in->current_time) : 0;
  const long offset = ShutterOffset(IsParameterChecked(kMotionBlurOnID), in != nullptr ? in->shutter_angle : 0,
                                    GetFloatParam(kShutterAngleID), GetLocalTimeStep(true));
  const float t = AETimeToAbsoluteTime(now + offset);
  SetParam(kShutterAmountID, GetParamAtTime(kAmountID, t));
  SetParam(kShutterRightTwistID, GetParamAngleAtTime(kRightTwistID, t));
  SetParam(kShutterLeftTwistID, GetParamAngleAtTime(kLeftTwistID, t));
}

PF_Err KRVZururivivaFilter::Render(const PixWorld& source, const PixWorld& dest) {
  if (MakePixChooserMap(source, dest, false, nullptr, false, false)) return PF_Err(GetErrorStatus());
  const ChooserPlacement chooser = PlaceChooser(dest);
  // Before the effect the renderer scatters only the chosen pixels: the masked source.
  PixWorld chosen;
  // Declared outside the renderer's scope because the compositing step needs the masked source
  // again; it stays empty when the chooser does not act before the effect.
  if (chooser.beforeEffect) MaskSourceByChooser(source, chosen);
  WriteShutterValues();
  if (GetErrorStatus() != 0) return PF_Err(GetErrorStatus());
  {
    // The inner scope destroys the renderer before dest is composited or mixed.
    KRVZururivivaRenderer renderer(GetHost(), KeyFrameForRender(), chooser.beforeEffect ? chosen : source, dest,
                                   mPixelChooserMap.get());
    renderer.Render();
  }
  if (GetErrorStatus() != 0) return PF_Err(GetErrorStatus());
  if (chooser.beforeEffect) {
    // The scattered chosen pixels over the untouched source: this is the final image, so
    // neither "Mix with Original" nor the chooser's weights after the effect show.
    CompositeEffectOverSource(source, dest, chosen);
  } else {
    MixTowardSource(source, dest, MixWithOriginalAmount(), MixKind::kAlphaAware, chooser.afterEffect);
  }
  return PF_Err(GetErrorStatus());
}

}  // namespace KRVZururivivaFilterNS
