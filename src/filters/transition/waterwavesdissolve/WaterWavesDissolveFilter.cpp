#include "filters/transition/waterwavesdissolve/WaterWavesDissolveFilter.h"

#include "filters/common/DescriptorRows.h"
#include "filters/common/SharedParamIds.h"
#include "filters/distort/common/DistortFamily.h"
#include "filters/distort/waterwaves/WaterWavesParamIds.h"
#include "filters/distort/waterwaves/WaterWavesRenderer.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"

namespace WaterWavesDissolveFilterNS {

namespace {

using namespace effectdissolve;
using namespace familydescriptors;
using namespace transitionparams;
using namespace WaterWavesFilterNS;

constexpr const char* kDisplayName = "KRV Water Waves Dissolve";
constexpr Pix32 kOpaqueBlack{{255, 0, 0, 0}};

// In the order they are described; an earlier description of an identifier wins.
constexpr DescriptorRow kDescriptors[] = {
    SliderRow(kEaseInID, {-100, 100}, {-100, 100}, 30),
    SliderRow(kEaseOutID, {-100, 100}, {-100, 100}, 30),
    WithReservedFlag(PopupRow(kFilterImageID, kOnDissolve)),
    SliderRow(kWaveCountID, {0, 100}, {1, 10}, 5),
    SliderRow(kAmplitudeID, {-10000, 10000}, {0, 100}, 30),
    SliderRow(kSpeedID, {-1000, 10000}, {0, 100}, 20),
    AngleRow(kDirectionID, {-35999, 35999}, {-360, 360}, 45),
    AngleRow(kDirectionSpreadID, {-35999, 35999}, {-360, 360}, 90),
    SliderRow(kWavelengthID, {2, 1000}, {5, 100}, 20),
    SliderRow(kWavelengthSpreadID, {0, 1000}, {0, 90}, 45),
    PopupRow(kEdgeTreatmentID, unsigned(kEdgeRepeat)),
    PopupRow(kViewTextureID, unsigned(kTextureOff)),
    PointRow(kSpotlightXID, 0.65f, 0.65f),
    ColourRow(kSpotColorID, Pix32{{255, 150, 255, 255}}),
    SliderRow(kSpotIntensityID, {0, 2000}, {0, 300}, 100),
    PopupRow(kSpotFocusID, unsigned(kFocusNormal)),
    SliderRow(kManualFocusID, {1, 500}, {1, 500}, 100),
    SliderRow(kSpotWidthID, {0, 400}, {0, 100}, 15),
    ColourRow(kTopColorID, kOpaqueBlack),
    ColourRow(kBottomColorID, kOpaqueBlack),
    ColourRow(kLeftColorID, Pix32{{255, 0, 192, 0}}),
    ColourRow(kRightColorID, kOpaqueBlack),
    SliderRow(kReflectionsID, {0, 100}, {0, 100}, 0, kParamTypePercentSlider),
    SliderRow(kRandomSeedID, {0, 32767}, {0, 200}, 1),
    SliderRow(distortfamily::kUndistortID, {-1000, 1000}, {0, 100}, 0),
    // No controls: the wave's alpha and the light alone stay off.
    CheckboxRow(kAlphaFromWaveID, false),
    CheckboxRow(kLightOnlyID, false),
};

constexpr uint32_t kSupervised[] = {kAnimationID, kDissolveApplyModeID, kSpotFocusID};
constexpr FamilyTrackerTarget kTargets[] = {{"Spotlight", kSpotlightXID}};

constexpr Identity kIdentity{kFilterID,
                             kDisplayName,
                             361,
                             72,
                             true,
                             StrengthScale::kLinear,
                             filtereddissolve::kEZModeControls,
                             filtereddissolve::kCheckOutControls,
                             kSupervised,
                             kTargets};

TAEFilterRegistrar<WaterWavesDissolveFilter> sRegistrar(kFilterID);

}  // namespace

WaterWavesDissolveFilter::WaterWavesDissolveFilter() : FilteredDissolveFilter(kIdentity, sParamArray(), kDescriptors) {}

WaterWavesDissolveFilter::~WaterWavesDissolveFilter() = default;

bool WaterWavesDissolveFilter::ViewsTexture() {
  const unsigned item = GetOption(kViewTextureID);
  return item == unsigned(kTextureCombined) || item == unsigned(kTextureIndependent);
}

bool WaterWavesDissolveFilter::TakesShortcuts() { return ViewsTexture(); }

void WaterWavesDissolveFilter::EnableFilterControls() {
  EnableRow(kManualFocusID, GetParameterPopup(kSpotFocusID) == kFocusManual);
}

void WaterWavesDissolveFilter::RunWaves(BaseKeyFrame& keyFrame, const PixWorld& input, const PixWorld& output,
                                        ChannelProcessMap* map) {
  WaterWavesRenderer renderer(GetHost(), keyFrame, input, output, map);
  renderer.Render();
}

bool WaterWavesDissolveFilter::RenderFilter(const FilterStep& step) {
  const bool texture = ViewsTexture();
  const float s = texture ? 1.0f : AcceleratedStrength(step.strength);
  // From the controls every step, so that the amounts never compound within a render.
  SetParam(kAmplitudeID, s * SettledParam(kAmplitudeID, -10000, 10000, 30));
  SetParam(kSpotIntensityID, s * SettledParam(kSpotIntensityID, 0, 2000, 100));
  if (ChooserDrewView(step.input, step.output) || GetErrorStatus() != 0) return true;
  RunWaves(KeyFrameForRender(), step.input, step.output, mPixelChooserMap.get());
  return texture;
}

}  // namespace WaterWavesDissolveFilterNS
