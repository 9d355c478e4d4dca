/*
 * Drives the spot turbulence renderer from a dissolve's strength. CaptureRoadValues keeps the
 * user's amplitude and vortex size at the start of the render. For each step, RenderFilter writes
 * scaled values back into the parameters and then draws through RunTurbulence. Because those
 * writes persist between steps, scaling has to start from the kept values and not from the current
 * ones.
 */
#include "filters/transition/turbulentdissolve/TurbulentDissolveFilter.h"

#include "filters/common/DescriptorRows.h"
#include "filters/common/SharedParamIds.h"
#include "filters/spots/turbulence/SpotTurbulenceParamIds.h"
#include "filters/spots/turbulence/SpotTurbulenceParams.h"
#include "filters/spots/turbulence/SpotTurbulenceRenderer.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/spot/KRVSpotShapeParamInitData.h"
#include "ui/spot/KRVSpotShapeUI.h"
#include "ui/spot/SpotShapeTypes.h"

namespace TurbulentDissolveFilterNS {

namespace {

using namespace effectdissolve;
using namespace familydescriptors;
using namespace transitionparams;
using namespace SpotTurbulenceFilterNS;

constexpr const char* kDisplayName = "KRV Dazazived Overazuv";

// In the order they are described; an earlier description of an identifier wins. The first
// three sliders reach further where the host keeps values inside the slider range.
constexpr DescriptorRow kDescriptors[] = {
    WithReservedFlag(PopupRow(kFilterImageID, kOnDissolve)),
    PopupRow(kFilterAnimationID, kAnimateAmplitude),
    Limited(SliderRow(kComplexityID, {0, 1000}, {1, 100}, 60), {1, 300}),
    Limited(SliderRow(kDistortionAmplitudeID, {0, 2000}, {0, 100}, 60), {0, 200}),
    Limited(SliderRow(kVortexSizeID, {0, 2000}, {0, 100}, 50), {0, 200}),
    AngleRow(kDirectionID, {-35999, 35999}, {-360, 360}, 0),
    SliderRow(kDirectionSpreadID, {0, 360}, {0, 360}, 45),
    SliderRow(kSpeedID, {0, 2000}, {0, 200}, 50),
    SliderRow(kRandomSeedID, {0, 32000}, {1, 32000}, 1),
    CheckboxRow(kIndependentSeedsID, true),
    CheckboxRow(kReverseDirectionID, false),
    CheckboxRow(kInvertSpotID, false),
};

// "Filter Animation" is absent since EnableFilterControls does not depend on it; kFilterImageID is
// present because that method does.
constexpr uint32_t kSupervised[] = {kAnimationID, kDissolveApplyModeID, kFilterImageID};

constexpr Identity kIdentity{kFilterID,
                             kDisplayName,
                             359,
                             58,
                             true,
                             StrengthScale::kDoubled,
                             filtereddissolve::kEZModeControls,
                             filtereddissolve::kCheckOutControls,
                             kSupervised,
                             {}};

// The spot's defaults with no shape: the vortices cover the whole picture.
KRVSpotShapeParamInitData WholePicture() {
  // Everything except the shape keeps the values of a default-constructed structure.
  KRVSpotShapeParamInitData data;
  data.mShape = kSpotNone;
  return data;
}

TAEFilterRegistrar<TurbulentDissolveFilter> sRegistrar(kFilterID);

}  // namespace

TurbulentDissolveFilter::TurbulentDissolveFilter() : FilteredDissolveFilter(kIdentity, sParamArray(), kDescriptors) {
  // Adds the spot's own parameters after kDescriptors has gone to the base constructor. As earlier
  // descriptions win, defaults given in kDescriptors take precedence over the spot's.
  KRVSpotShapeUI::InitParameterMap(GetParamDescription(), WholePicture(), 0);
}

TurbulentDissolveFilter::~TurbulentDissolveFilter() = default;

// Keeps the constructor's order, frame first and spot second, so a map filled here resolves shared
// identifiers the same way.
void TurbulentDissolveFilter::InitParameterMap(ParamDescription& map, unsigned flags) {
  FilteredDissolveFilter::InitParameterMap(map, flags);
  KRVSpotShapeUI::InitParameterMap(map, WholePicture(), 0);
}

void TurbulentDissolveFilter::CaptureRoadValues(RoadPoint point) {
  // Later points are ignored: by then RenderFilter may have replaced both parameters with scaled
  // values, and capturing those would compound the scaling.
  if (point != RoadPoint::kStart) return;
  mBaseAmplitude = Settled(GetFloatParam(kDistortionAmplitudeID), kDistortionAmplitudeRange.low,
                           kDistortionAmplitudeRange.high, kDistortionAmplitudeRange.dephault);
  mBaseVortexSize =
      Settled(GetFloatParam(kVortexSizeID), kVortexSizeRange.low, kVortexSizeRange.high, kVortexSizeRange.dephault);
}

void TurbulentDissolveFilter::EnableFilterControls() {
  // Both rows concern the incoming layer as a separate picture, so they have no use when the
  // dissolved picture is swirled.
  const bool layers = GetParameterPopup(kFilterImageID) != kOnDissolve;
  EnableRow(kIndependentSeedsID, layers);
  EnableRow(kReverseDirectionID, layers);
}

float CallSeconds(const PF_InData* in) {
  if (in == nullptr || in->time_scale == 0) return 0.0f;
  // Dividing as doubles keeps the fraction: a time of 45 at a scale of 30 gives 1.5 seconds, where
  // integer division would give 1.
  return float(double(in->current_time) / double(in->time_scale));
}

// Virtual, so a derived class can replace the drawing while RenderFilter's handling of seed,
// direction and strength stays in force.
void TurbulentDissolveFilter::RunTurbulence(BaseKeyFrame& keyFrame, const PixWorld& input, const PixWorld& output,
                                            SpotTurbulenceParams& params) {
  SpotTurbulenceRenderer renderer(GetHost(), keyFrame, input, output, params);
  renderer.Render();
}

bool TurbulentDissolveFilter::RenderFilter(const FilterStep& step) {
  const float s = AcceleratedStrength(step.strength);
  if (ChooserDrewView(step.input, step.output)) return true;

  // The seed and direction written for the incoming layer stay for the rest of the render;
  // the outgoing layer, rendered first, keeps the user's.
  if (step.inputIsReveal) {
    // A seed of 1 becomes 2 and a direction of 30 becomes 210 degrees for the incoming layer.
    if (GetOption(kIndependentSeedsID) != 0) SetParam(kRandomSeedID, GetFloatParam(kRandomSeedID) + 1.0f);
    if (GetOption(kReverseDirectionID) != 0) SetParam(kDirectionID, GetFloatParam(kDirectionID) + 180.0f);
  }
  // Scaled from the values kept at the road's start, so that a second step does not compound.
  const unsigned animation = GetOption(kFilterAnimationID);
  // With a kept amplitude of 60, a strength of 0.5 writes 30 and a following 0.25 writes 15;
  // scaling the current value instead would give 7.5. Under "Vortex Size" the amplitude is left as
  // the user set it.
  if (animation == kAnimateAmplitude || animation == kAnimateBoth)
    SetParam(kDistortionAmplitudeID, s * mBaseAmplitude);
  if (animation == kAnimateSize || animation == kAnimateBoth) SetParam(kVortexSizeID, s * mBaseVortexSize);

  SpotTurbulenceParams params(GetHost(), step.output);
  // Borrowed pointer: mPixelChooserMap keeps ownership and must not be reset until RunTurbulence
  // returns.
  params.mWeightMap = mPixelChooserMap.get();
  params.mTime = CallSeconds(GetInData());
  // Comes after the SetParam calls above, because the renderer takes its settings from this key
  // frame.
  RunTurbulence(KeyFrameForRender(), step.input, step.output, params);
  return GetErrorStatus() != 0;
}

}  // namespace TurbulentDissolveFilterNS
