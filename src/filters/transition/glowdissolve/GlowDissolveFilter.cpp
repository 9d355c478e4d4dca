/*
 * Runs a glow inside the shared dissolve and lets the step's strength decide how much of it
 * survives. The descriptors give the controls their ranges and defaults, and EnableFilterControls
 * switches rows on or off by two popups. RenderFilter glows the step's input into its output
 * through RunGlow and then mixes that output back toward the input, so the glow has to come before
 * the mix.
 */
#include "filters/transition/glowdissolve/GlowDissolveFilter.h"

#include "filters/common/DescriptorRows.h"
#include "filters/common/SharedParamIds.h"
#include "filters/stylize/glow/GlowParams.h"
#include "filters/stylize/glow/GlowRenderer.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "image/PixWorld.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"

namespace GlowDissolveFilterNS {

namespace {

using namespace effectdissolve;
using namespace familydescriptors;
using namespace transitionparams;
using namespace GlowFilterNS;

constexpr const char* kDisplayName = "KRV Glow Dissolve";

// In the order they are described; an earlier description of an identifier wins.
constexpr DescriptorRow kDescriptors[] = {
    SliderRow(kEaseInID, {-100, 100}, {-100, 100}, 20),
    SliderRow(kEaseOutID, {-100, 100}, {-100, 100}, 20),
    WithReservedFlag(PopupRow(kFilterImageID, kOnDissolve)),
    SliderRow(kFilterDelayID, {-100, 100}, {-100, 100}, -50),
    SliderRow(kFilterAccelerationID, {1, 10000}, {25, 400}, 150),
    SliderRow(kGlowThresholdID, {0, 100}, {0, 100}, 60, kParamTypePercentSlider),
    SliderRow(kGlowBoostID, {1, 10000}, {10, 1000}, 100),
    SliderRow(kGlowRadiusID, {0, 1000}, {0, 100}, 5),
    SliderRow(kGlowAspectID, {-1000, 1000}, {-100, 100}, 0),
    SliderRow(kGlowIntensityID, {0, 255}, {0, 4}, 1),
    PopupRow(kCompositeGlowID, kCompositeOnTop),
    PopupRow(kGlowOperationID, 1),
    SliderRow(kOperationMixID, {0, 100}, {0, 100}, 100),
    PopupRow(kGlowColorsID, kOriginalColors),
    PopupRow(kGlowBasedOnID, kBasedOnColor),
    PopupRow(kColorLoopingID, kTriangleABA),
    SliderRow(kColorLoopsID, {1, 127}, {1, 10}, 1),
    AngleRow(kColorPhaseID, {-35999, 35999}, {-360, 360}, 0),
    SliderRow(GlowFilterNS::kMidpointID, {0, 100}, {0, 100}, 50, kParamTypePercentSlider),
    ColourRow(kColorAID, Pix32::White),
    ColourRow(kColorBID, Pix32::Black),
    // No control: the glow leaves the chooser's map to the mix back.
    PopupRow(kApplyPixelChooserID, kChooserBlend),
};

// The last two are the popups EnableFilterControls reads, so a change to either can alter which
// rows are enabled.
constexpr uint32_t kSupervised[] = {kAnimationID, kDissolveApplyModeID, kGlowColorsID, kGlowOperationID};

constexpr Identity kIdentity{kFilterID,
                             kDisplayName,
                             360,
                             67,
                             true,
                             StrengthScale::kDoubled,
                             filtereddissolve::kEZModeControls,
                             filtereddissolve::kCheckOutControls,
                             kSupervised,
                             {}};

// What "A & B Colors" enables.
constexpr uint32_t kABControls[] = {kGlowBasedOnID, kColorLoopingID, kColorLoopsID, kColorPhaseID,
                                    GlowFilterNS::kMidpointID, kColorAID, kColorBID};

// Constructed during static initialisation to register the filter under kFilterID; nothing else
// here refers to it by name.
TAEFilterRegistrar<GlowDissolveFilter> sRegistrar(kFilterID);

}  // namespace

GlowDissolveFilter::GlowDissolveFilter() : FilteredDissolveFilter(kIdentity, sParamArray(), kDescriptors) {}

GlowDissolveFilter::~GlowDissolveFilter() = default;

void GlowDissolveFilter::EnableFilterControls() {
  // "Operation Mix" is the identifier of the road's "Filter Apply Mix", which the road enabled
  // by a "Filter Apply Mode" this filter has no control for: these rules decide it.
  const bool ab = GetParameterPopup(kGlowColorsID) == kABColors;
  for (uint32_t id : kABControls) EnableRow(id, ab);
  // Value 0 of the operation popup turns the mix row off and any other turns it on.
  EnableRow(kOperationMixID, GetParameterPopup(kGlowOperationID) != 0);
}

void GlowDissolveFilter::RunGlow(BaseKeyFrame& keyFrame, const PixWorld& input, const PixWorld& output,
                                 ChannelProcessMap* map) {
  // The renderer lives for this call alone. The method is virtual, so a subclass can swap the glow
  // while RenderFilter keeps the strength and mix rules.
  GlowRenderer renderer(GetHost(), keyFrame, input, output, map);
  renderer.Render();
}

bool GlowDissolveFilter::RenderFilter(const FilterStep& step) {
  const PixWorld& input = step.input;
  const PixWorld& output = step.output;
  const float s = AcceleratedStrength(step.strength);
  // Tested before the strength, so a chooser view is drawn even when the strength would leave the
  // input as it is.
  if (ChooserDrewView(input, output)) return true;

  // All of the input is kept at strength 0, so no glow is computed.
  float b = 0.0f;
  // This call also fills b, which the mix below needs.
  if (KeepsInputWhole(s, input, output, b)) return false;
  RunGlow(KeyFrameForRender(), input, output, mPixelChooserMap.get());
  // The mix is skipped after a stop, when the glow may be only partly drawn.
  if (!StopRequested()) {
    const bool byMap = GetOption(kApplyPixelChooserID) == unsigned(kChooserBlend);
    // b = 0.25 passes on 64, and b = 1 passes on 256.
    MixTowardSource(input, output, WholeAmountInBuild(256.0f * b), MixKind::kAlphaAware, byMap);
  }
  // True here means an error is set; above, a drawn chooser view also returns true and an input
  // kept whole returns false.
  return GetErrorStatus() != 0;
}

}  // namespace GlowDissolveFilterNS
