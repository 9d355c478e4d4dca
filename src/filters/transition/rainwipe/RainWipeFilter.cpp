/*
 * Draws a layer dissolving under rain and declares the controls for it. Render turns the
 * percentage into b, the share of the layer still present, and settles b = 0 and b = 1 without
 * drawing rain. In between, WipeRainAmount gives the amount, which is written into "Rain Amount"
 * before RainParams is built from the host, and the rain goes into the drop shadow's target.
 * ScreenPercent then tells how much of the layer's alpha to bring back, before the shadow and the
 * ease-curve preview complete the frame.
 */
#include "filters/transition/rainwipe/RainWipeFilter.h"

#include <cmath>
#include <vector>

#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/common/SliderIntegral.h"
#include "filters/particle/common/WeatherFilter.h"
#include "filters/particle/rain/RainFilter.h"
#include "filters/particle/rain/RainRenderer.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/rainwipe/RainWipeIds.h"
#include "params/ParamDescription.h"
#include "pixelops/maputil/PixMapAlpha.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace RainWipeFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;
using namespace transitionparams;
using namespace RainFilterNS;
using weatherframe::kMotionBlurID;
using weatherframe::kShutterAngleID;

constexpr uint32_t kShadowOnID = DropShadowHelper::kShadowOn;
constexpr uint32_t kShowOverlaysID = familyparams::kShowOverlayControlsID;

// Rows 2 to 30, around the tuning and drop-shadow runs.
constexpr AEParamInfo kLeadRows[] = {
    familytable::ShowOverlayControlsRow(0x2),
    OwnRow(kAnimationID, "Animation", 3, "Auto Wipe Out|Auto Wipe In|Pct. Done"),
};
constexpr AEParamInfo kMiddleRows[] = {
    OwnRow(kPercentDoneID, "Percent Done", 2, nullptr, 0x800),
    OwnRow(kRainAmountID, "Rain Amount", 1, nullptr, 0x2),
    OwnRow(kRainSpeedID, "Rain Speed", 3),
    OwnRow(kRainAngleID, "Rain Angle", 1),
    OwnRow(kAngularSpreadID, "Angular Spread", 1),
    OwnRow(kDropSizeID, "Drop Size", 2),
    OwnRow(kPerspectiveID, "Perspective", 1),
    OwnRow(kMotionBlurID, "Motion Blur", 3, weatherframe::kHostBlurItems),
    OwnRow(kShutterAngleID, "Shutter Angle", 1),
    OwnRow(kSeedID, "Random Seed", 0),
    OwnRow(kOnsetRateID, "Onset Rate", 2, nullptr, 0x2),
    OwnRow(kFadeID, "Fade %", 1, nullptr, 0x2),
};

// Added before the wipe group's, so they are kept; the last four have no row and always read
// their defaults.
std::vector<DescriptorRow> Descriptors() {
  return {
      PopupRow(kAnimationID, kPctDone),
      SliderRow(kRainAmountID, {1, 10000}, {10, 500}, 100),
      Limited(SliderRow(kRainSpeedID, {0.025f, 10}, {0.1f, 2}, 1), {0.025f, 2}),
      SliderRow(kRainAngleID, {-60, 60}, {-60, 60}, 10),
      SliderRow(kAngularSpreadID, {0, 100}, {0, 100}, 10),
      Limited(SliderRow(kDropSizeID, {0.01f, 30}, {1, 10}, 2), {0.01f, 10}),
      Limited(SliderRow(kPerspectiveID, {0, 500}, {0, 100}, 10), {0, 200}),
      weatherframe::MotionBlurRow(),
      SliderRow(kShutterAngleID, {0, 360}, {0, 360}, 180),
      SliderRow(kSeedID, {0, 32000}, {0, 32000}, 0),
      SliderRow(kOnsetRateID, {1, 200}, {10, 100}, 30),
      SliderRow(kFadeID, {0, 100}, {0, 100}, 90),
      CheckboxRow(kShowOverlaysID, true),
      ColourRow(kColorID, Pix32{{255, 200, 220, 255}}),
      SliderRow(kOpacityID, {0, 1}, {0, 1}, 1, kParamTypePercentSlider),
      SliderRow(kSourceDepthID, {0, 1}, {0, 1}, 1, kParamTypePercentSlider),
      CheckboxRow(kReverseID, false),
  };
}

constexpr int32_t kHistoricalIDs[] = {0, int32_t(familyparams::kPresetHeaderStoredID)};
// The two controls whose values HandleUserChangedSupervisorParameter reads; a control that it
// comes to depend on belongs here as well.
constexpr uint32_t kSupervised[] = {kAnimationID, kShadowOnID};

const wipebase::Identity kIdentity{kFilterID,
                                   "KRV Rain Wipe",
                                   "KRV Transition Effect",
                                   298,
                                   31,
                                   6,
                                   0x1000,
                                   kRainEZModeControls,
                                   kRainCheckOutParams,
                                   kHistoricalIDs,
                                   kSupervised,
                                   wipebase::kCenterTarget,
                                   0,
                                   1,
                                   2};

// Stands below kIdentity because objects of one source file are initialised in the order they are
// written, so the identity is filled before the registrar is constructed.
TAEFilterRegistrar<RainWipeFilter> sRegistrar(kFilterID);

}  // namespace

const int32_t kRainCheckOutParams[1] = {-1};
const int32_t kRainEZModeControls[31] = {
    0x7b0017, 0x7b0018, 0x7b0021, 0x7b0022, 0x7b0019, 0x7b001f, 0x7b001e, 0x7a0070, 0x84001b, 0x710038, 0x7100be,
    0x710039, 0x7100aa, 0x7100b0, 0x7100ab, 0x7100ac, 0x7100ad, 0x7100ae, 0x7100af, 0x7100b1, 0x8e00ad, 0x8e00ae,
    0x8e008f, 0x8e0090, 0x8e0091, 0x8e0092, 0x8e0093, 0x8e00af, 0x7100b7, 0x7100b8, -1};

std::span<const AEParamInfo> sParamArray() {
  // Built once, on the first call. The static vector keeps its storage for the life of the module,
  // so the returned span stays valid.
  static const std::vector<AEParamInfo> sTable = wipebase::BuildWipeTable(kIdentity.displayName, kLeadRows, kMiddleRows);
  return sTable;
}

float WipeRainAmount(float b, float onsetRate, float rainAmount, float dropSize) {
  // With the defaults (onset 30, amount 100, drop size 2) the second factor is 5000; b = 1 gives
  // all of it, b = 0.5 gives 0.5^3.33 × 5000, about 496. An onset rate of 100 would give 2500
  // there: the lower the rate, the faster the rain thins out.
  const double amount = std::pow(double(b), 1.0 / (double(onsetRate) * 0.01)) *
                        (double(rainAmount) * 100.0 / double(dropSize));
  // An infinite amount becomes 0, not the maximum; the limit below applies to finite amounts.
  if (!std::isfinite(amount) || !(amount > 0.0)) return 0.0f;
  return float(std::min(amount, double(kMostRainAmount)));
}

float ScreenPercent(float b, float fade) {
  const float f = float(double(fade) * 0.01);
  // With "Fade %" at 100, f is 1 and no b up to 1 passes this test, so the division by 1 - f is
  // not reached with 0. A b that is not a number also ends here.
  if (!(b > f)) return 0.0f;
  // With "Fade %" at 90, b = 0.95 gives 0.05 × 100 / 0.1 = 50. The result reaches 100 as b reaches
  // 1, which meets the plain copy that Render makes at that end.
  return (b - f) * 100.0f / (1.0f - f);
}

RainWipeFilter::RainWipeFilter() : BaseWipeFilter(false, true, kIdentity, sParamArray()), KRVFilterShell(this) {
  // Inside a constructor this virtual call runs this class's own version. It has to come before
  // the base's call, because the descriptions added first are the ones kept.
  InitParameterMap(GetParamDescription(), 0);
  BaseWipeFilter::InitParameterMap(GetParamDescription(), 0);
}

RainWipeFilter::~RainWipeFilter() = default;

void RainWipeFilter::InitParameterMap(ParamDescription& map, unsigned) {
  const std::vector<DescriptorRow> rows = Descriptors();
  Describe(map, rows, ValuesLimitedToSliderRange());
}

PF_Err RainWipeFilter::InitParamObjects() {
  const PF_Err err = BaseWipeFilter::InitParamObjects();
  // The static table can name just one list of items, while the host's ability is known only at
  // run time. The base has to create the controls first; its error, if it had one, is still what
  // is returned.
  SetPopupString(kMotionBlurID, HostSupportsHostMotionBlur() ? weatherframe::kHostBlurItems : weatherframe::kOwnBlurItems);
  return err;
}

void RainWipeFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(kShowOverlaysID)) return;
  const Vector2 middle{0.5f, 0.5f};
  // The percentage can be dragged only in the mode that uses it; speed and angle below get their
  // handles in each mode.
  if (GetParameterPopup(kAnimationID) == kPctDone)
    container.AddXYMasterOverlay(int(kPercentDoneID), kOverlayColorRed, 0.0f, -1, middle);
  container.AddXYMasterOverlay(int(kRainSpeedID), kOverlayColorGreen, 30.0f, -1, middle);
  container.AddXYMasterOverlay(int(kRainAngleID), kOverlayColorBlue, -30.0f, -1, middle);
}

PF_Err RainWipeFilter::HandleUserChangedSupervisorParameter() {
  if (const PF_Err err = PrepareToUpdateContextualControls(); err != 0) return err;
  const bool pct = GetParameterPopup(kAnimationID) == kPctDone;
  // Ease curves and "Percent Done" exclude each other: in "Pct. Done" the user keys the
  // percentage, in the automatic modes the curve shapes it.
  EnableEaseControls(!pct, false);
  EnablePercentDoneControl(pct);
  EnableDropShadowControls(IsParameterChecked(kShadowOnID));
  return 0;
}

PF_Err RainWipeFilter::Render(const PixWorld& source, const PixWorld& dest) {
  if (StopRequested()) return PF_Interrupt_CANCEL;
  SetPercentDoneKeyFrame(false, false, true, true, true);
  // A percentage of 35 gives r = 0.35. The reverse switch has no control and stays off, so b
  // equals r.
  const float r = float(double(GetFloatParam(kPercentDoneID)) * 0.01);
  const float b = GetOption(kReverseID) != 0 ? 1.0f - r : r;
  // Both ends are compared exactly and return at once, so neither gets rain, a drop shadow or a
  // curve preview.
  if (b == 0.0f) {
    dest.Fill(dest.Box(), Pix{});
    return PF_Err(GetErrorStatus());
  }
  if (b == 1.0f) {
    source.CopyTo(dest);
    return PF_Err(GetErrorStatus());
  }
  // Reads the user's "Rain Amount" before the next statement overwrites it with the thinned-out
  // value for this frame.
  const float amount =
      WipeRainAmount(b, GetParamFloat(kOnsetRateID), GetParamFloat(kRainAmountID), GetParamFloat(kDropSizeID));
  SetParam(kRainAmountID, amount);
  RainParams params(GetHost(), dest);
  const familytime::StepClock clock = familytime::LayerClock(*this);
  // Without a usable clock neither the streak length nor the fall distance can be worked out, so
  // the layer is shown unchanged.
  if (clock.step == 0 || clock.scale == 0) {
    source.CopyTo(dest);
    return 0;
  }
  params.mStreakLength = StreakLength(GetParamFloat(kRainSpeedID), clock, GetOption(kMotionBlurID),
                                      weatherframe::HostShutterFraction(GetInData()), GetParamFloat(kShutterAngleID));
  // The fall distance comes from the speed summed over time. Multiplying the current speed by the
  // elapsed time would make the drops jump whenever the speed is keyed.
  constexpr uint32_t kIntegrated[] = {kRainSpeedID};
  float sum[1];
  familytime::IntegrateSliders(*this, clock, kIntegrated, sum);
  params.mTravel = Travel(sum[0], clock);
  params.mAlphaOnly = true;
  mLastRain = RainHandedOver{true, amount, params.mTravel, params.mStreakLength};
  // Comes before RenderTarget() is asked for, since the rain and the alpha screen draw into that
  // target and RenderDropShadow works on it afterwards.
  InitForDropShadow(dest);
  const PixWorld& target = *RenderTarget();
  {
    RainRenderer renderer(GetHost(), KeyFrameForRender(), source, target, params);
    renderer.Render();
  }
  // The renderer's own answer is not used; a stop or a failure is picked up from the error status,
  // before more passes run over an incomplete target.
  if (GetErrorStatus() != 0) return PF_Err(GetErrorStatus());
  if (const float percent = ScreenPercent(b, GetFloatParam(kFadeID)); percent > 0.0f)
    ScreenAlpha(source, target, GetHost(), percent);
  RenderDropShadow();
  // Last, and on dest instead of the target, so that the curve lies on top of the finished picture
  // and casts no shadow.
  if (IsAutoAnimated(false, true)) PreviewEaseCurve(dest);
  return PF_Err(GetErrorStatus());
}

}  // namespace RainWipeFilterNS
