/*
 * Renders one blur step of the dissolve by driving the spiral blur through the render's key frame.
 * CaptureRoadValues first saves both centres, because RenderFilter later writes a travelling
 * centre over "Center A" in that key frame. Each step then scales zoom and spin by its strength,
 * places the centre with PathCentre, and calls RunSpiralBlur, which reads those values back. The
 * blurred output is finally mixed with the untouched input. EnableFilterControls takes no part in
 * rendering and switches control rows to suit the popups.
 */
#include "filters/transition/spiralblurdissolve/SpiralBlurDissolveFilter.h"

#include "filters/blur/spiral/SpiralBlurParams.h"
#include "filters/blur/spiral/SpiralBlurRenderer.h"
#include "filters/common/DescriptorRows.h"
#include "filters/common/SharedParamIds.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "shell/registry/AERegistry.h"

namespace SpiralBlurDissolveFilterNS {

namespace {

using namespace effectdissolve;
using namespace familydescriptors;
using namespace transitionparams;

constexpr const char* kDisplayName = "KRV Spiral Blur Dissolve";

// In the order they are described; an earlier description of an identifier wins.
constexpr DescriptorRow kDescriptors[] = {
    PopupRow(kKindID, 0),
    Limited(SliderRow(kZoomID, {-1000, 1000}, {-100, 100}, 50), {-300, 300}),
    AngleRow(kSpinAmountID, {-35999, 35999}, {-360, 360}, 360),
    SliderRow(kFalloffID, {0, 100}, {0, 100}, 50),
    PointRow(kCenterAID, 0.5f, 0.5f),
    PointRow(kCenterBID, 0.6f, 0.4f),
    PopupRow(kPointAnimationID, kAToB),
    CheckboxRow(kReverseSpinID, false),
    CheckboxRow(kReverseZoomID, false),
    // The spiral blur's settings without controls.
    PopupRow(familyparams::kInterpolationID, 1),
    SliderRow(SpiralBlurNS::kGainID, {1, 200}, {1, 200}, 1),
    CheckboxRow(SpiralBlurNS::kGainTimesFourID, false),
    SliderRow(kEaseInID, {-100, 100}, {-100, 100}, 40),
    SliderRow(kEaseOutID, {-100, 100}, {-100, 100}, 40),
};

// Includes the three popups that EnableFilterControls reads: kKindID, kPointAnimationID and
// kFilterImageID.
constexpr uint32_t kSupervised[] = {kAnimationID,      kFilterApplyModeID, kDissolveApplyModeID, kKindID,
                                    kPointAnimationID, kFilterImageID};

constexpr FamilyTrackerTarget kTrackerTargets[] = {{"Point A", kCenterAID}, {"Point B", kCenterBID}};

constexpr Identity kIdentity{kFilterID,
                             kDisplayName,
                             358,
                             62,
                             true,
                             StrengthScale::kLinear,
                             filtereddissolve::kEZModeControls,
                             filtereddissolve::kCheckOutControls,
                             kSupervised,
                             kTrackerTargets};

TAEFilterRegistrar<SpiralBlurDissolveFilter> sRegistrar(kFilterID);

// A point coordinate of the key frame limited to 0..1 (not a number: `dephault`).
float Coordinate(BaseKeyFrame& keyFrame, uint32_t id, float dephault) {
  return Settled(keyFrame.GetParamValue(id).Float(), 0, 1, dephault);
}

}  // namespace

// With a.x = 0.5, b.x = 0.6 and "A -> B", the outgoing image at p = 0.25 gives 0.525. The incoming
// image at p = 0.75 starts from b and gives 0.6 - 0.075, the same 0.525, so both blurs turn about
// one point.
Centre PathCentre(Centre a, Centre b, unsigned animation, bool reveal, float p) {
  Centre from = a, to = b;
  // The two fixed items stay out of the swap; otherwise "Center A" would yield b on the incoming
  // image.
  if (reveal && (animation == kAToB || animation == kBToA)) {
    from = b;
    to = a;
  }
  switch (animation) {
    case kAToB:
      return {from.x + p * (to.x - from.x), from.y + p * (to.y - from.y)};
    // Runs from `to` back to `from`, so p = 0 gives b on the outgoing image and a on the incoming
    // one.
    case kBToA:
      return {to.x + p * (from.x - to.x), to.y + p * (from.y - to.y)};
    case kAtCenterA:
      return from;
    case kAtCenterB:
      return to;
    default:
      // An item outside the popup's four gives the point (0, 0).
      return {};
  }
}

SpiralBlurDissolveFilter::SpiralBlurDissolveFilter()
    : FilteredDissolveFilter(kIdentity, sParamArray(), kDescriptors) {}

SpiralBlurDissolveFilter::~SpiralBlurDissolveFilter() = default;

// Acts at a single point of the road and ignores the others. The key frame must still hold the
// user's centres at that point, since RenderFilter overwrites "Center A". Each y coordinate sits
// under the identifier after its x.
void SpiralBlurDissolveFilter::CaptureRoadValues(RoadPoint point) {
  if (point != RoadPoint::kPercentDoneRead) return;
  BaseKeyFrame& keyFrame = KeyFrameForRender();
  mCenterA = {Coordinate(keyFrame, kCenterAID, 0.5f), Coordinate(keyFrame, kCenterAID + 1, 0.5f)};
  mCenterB = {Coordinate(keyFrame, kCenterBID, 0.6f), Coordinate(keyFrame, kCenterBID + 1, 0.4f)};
}

// A centre's row is switched off when the animation holds the other centre, so both travelling
// items keep both rows on. The reverse options matter on the incoming layer alone, hence the test
// of the filter image.
void SpiralBlurDissolveFilter::EnableFilterControls() {
  const unsigned animation = GetParameterPopup(kPointAnimationID);
  EnableRow(kCenterAID, animation != kAtCenterB);
  EnableRow(kCenterBID, animation != kAtCenterA);
  const bool smear = GetParameterPopup(kKindID) == SpiralBlurNS::kKindSmear;
  EnableRow(kFalloffID, smear);
  const unsigned image = GetParameterPopup(kFilterImageID);
  const bool revealFiltered = image == kOnReveal || image == kOnSourceAndReveal;
  EnableRow(kReverseSpinID, revealFiltered);
  // Needs both conditions: with the smear kind and the filter on the source alone the row stays
  // off, and so it does with another kind on the reveal.
  EnableRow(kReverseZoomID, smear && revealFiltered);
}

// The caller must have written zoom, spin, centre, falloff and gain into the key frame beforehand,
// as nothing but the images is passed directly.
void SpiralBlurDissolveFilter::RunSpiralBlur(BaseKeyFrame& keyFrame, const PixWorld& work, const PixWorld& output) {
  SpiralBlurNS::SpiralBlurParams params(*this, output);
  SpiralBlurNS::SpiralBlurRenderer renderer(GetHost(), keyFrame, params);
  renderer.Render(work, output, SpiralBlurNS::kModeSpiral, 1.0f);
}

bool SpiralBlurDissolveFilter::RenderFilter(const FilterStep& step) {
  const PixWorld& input = step.input;
  const PixWorld& output = step.output;
  const float s = AcceleratedStrength(step.strength);
  // Both tests come before the first SetParam, so a step that ends here has not changed the key
  // frame.
  if (ChooserDrewView(input, output) || GetErrorStatus() != 0) return true;

  // The blur may overwrite its source, while the input is needed intact for the mix at the end;
  // hence the copy.
  PixWorld work;
  AllocateLike(input, work);
  work.Duplicate(input);

  // The amounts from the controls each time, so that the steps of a render never compound.
  BaseKeyFrame& keyFrame = KeyFrameForRender();
  // With zoom 50 and s = 0.5 the outgoing image gets 25 and the incoming one -25. Ticking "Reverse
  // Zoom on Reveal" leaves the incoming one at 25 as well, because the option cancels the sign
  // change.
  float zoom = SettledParam(kZoomID, -1000, 1000, 50);
  float spin = SettledParam(kSpinAmountID, -35999, 35999, 360);
  if (step.inputIsReveal) {
    if (GetOption(kReverseZoomID) == 0) zoom = -zoom;
    if (GetOption(kReverseSpinID) == 0) spin = -spin;
  }
  SetParam(kZoomID, zoom * s);
  SetParam(kSpinAmountID, spin * s);
  // Uses the captured centres: reading "Center A" from the key frame here would pick up the
  // previous step's position and bend the path.
  const Centre centre = PathCentre(mCenterA, mCenterB, GetOption(kPointAnimationID), step.inputIsReveal,
                                   filtereddissolve::GuardedStrength(step.pathProgress));
  SetParam(kCenterAID, centre.x);
  SetParam(kCenterAID + 1, centre.y);
  // The blur reads these from the key frame, where a damaged project may hold anything.
  SetParam(kFalloffID, SettledParam(kFalloffID, 0, 100, 50));
  SetParam(SpiralBlurNS::kGainID, SettledParam(SpiralBlurNS::kGainID, 1, 200, 1));
  RunSpiralBlur(keyFrame, work, output);

  // Mixes against the input and not `work`, whose pixels the blur may have changed.
  ApplyModeAndMixBack(input, output, s, MixWithOriginal());
  return false;
}

}  // namespace SpiralBlurDissolveFilterNS
