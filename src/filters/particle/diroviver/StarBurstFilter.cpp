/*
 * Declares the effect's controls, registers the filter and renders one frame at a time. The
 * constructor describes the effect's own controls before the chooser's. For a frame, the Speed
 * samples are summed into a travel along the cycle, the renderer reads the other sphere settings
 * from the key frame and draws, and the result is then mixed with the source. The chooser acts in
 * one of two places, inside the sphere pass or in that final mix, as the popup selects.
 */
#include "filters/particle/diroviver/StarBurstFilter.h"

#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/particle/diroviver/StarBurstRenderer.h"
#include "image/PixWorld.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"

namespace StarBurstFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;

// The entries of each "|" list are in the order of the zero-based enums ScatterLinking and
// ChooserUse, because the code compares the popup values with those enums. Reordering the text
// alone would change what a choice does.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kScatterGroupID, "Scatter", 2),
    OwnRow(kScatterLinkingID, "Scatter Linking", 3, "Link All|Link XY|Fully Independent"),
    OwnRow(kDepthScatterID, "Depth Scatter", 3),
    OwnRow(kXScatterID, "X Scatter", 3),
    OwnRow(kYScatterID, "Y Scatter", 3),
    OwnRow(kSeedID, "Random Seed", 0),
    OwnRow(kScatterGroupEndID, "", 2),
    OwnRow(kSpeedID, "Speed", 2),
    OwnRow(kPhaseID, "Phase", 2),
    OwnRow(kGridSpacingID, "Grid Spacing", 2, nullptr, 0x2),
    OwnRow(kSizeID, "Size", 2),
    OwnRow(kSourcePositionID, "Source Position", 2),
    OwnRow(kMixID, "Mix with Original", 1),
    OwnRow(kApplyChooserID, "Apply PixelChooser", 2, "Mix with Original|Post Mask with Transparency"),
};

// The lowest Grid Spacing here, 0.25, is also the floor that GridSpacingOf puts under positive
// values, so the two belong together.
std::vector<DescriptorRow> Descriptors() {
  return {
      Limited(SliderRow(kGridSpacingID, {0.25f, 32}, {1, 6}, 4), {0.25f, 10}),
      Limited(SliderRow(kSizeID, {0, 25}, {0.25f, 3}, 1), {0, 10}),
      PointRow(kSourcePositionID, 0.5f, 0.5f),
      CheckboxRow(familyparams::kShowOverlayControlsID, true),
      GroupRow(kScatterGroupID, kParamTypeGroupStart),
      PopupRow(kScatterLinkingID, kLinkAll),
      Limited(SliderRow(kXScatterID, {-100, 100}, {0, 1}, 1), {-5, 5}),
      Limited(SliderRow(kYScatterID, {-100, 100}, {0, 1}, 1), {-5, 5}),
      Limited(SliderRow(kDepthScatterID, {-100, 100}, {0, 1}, 1), {-5, 5}),
      GroupRow(kScatterGroupEndID, kParamTypeGroupEnd),
      Limited(SliderRow(kSpeedID, {-5, 5}, {-2, 2}, 1), {-5, 5}),
      AngleRow(kPhaseID, {-35999, 35999}, {-360, 360}, 0),
      SliderRow(kSeedID, {0, 32000}, {0, 32000}, 0),
      SliderRow(kMixID, {0, 1}, {0, 1}, 0, kParamTypePercentSlider),
      PopupRow(kApplyChooserID, kMixWithOriginal),
  };
}

// The chooser's options as the light family passes them: 0x100 centres "Distance to Effect
// Center" on the special control ("Source Position").
constexpr unsigned kChooserOptions = 1280;

TAEFilterRegistrar<StarBurstFilter> sRegistrar(kFilterID);

}  // namespace

// The table is built on the first call and not changed afterwards, so the returned span stays
// valid. The constructor passes it to the base class, before any member of this class exists.
std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = WeatherFilter::BuildWeatherTable(kFilterID, kOwnRows);
  return sTable;
}

// Both clock values become float before the division, as 1 / 30 in integers would give 0. A Speed
// of 1 is 65536 raw, so 30 samples at step 1 and scale 30 give 1966080 × 0.5 / 30 = 32768, half a
// turn of 65536. The scale must not be zero.
float Travel(float speedSum, const familytime::StepClock& clock) {
  return float(clock.step) / float(clock.scale) * (speedSum * 0.5f);
}

StarBurstFilter::StarBurstFilter() : WeatherFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, kChooserOptions);
}

StarBurstFilter::~StarBurstFilter() = default;

void StarBurstFilter::InitParameterMap(ParamDescription& map, unsigned) {
  const std::vector<DescriptorRow> rows = Descriptors();
  Describe(map, rows, ValuesLimitedToSliderRange());
}

// Names the control that the 0x100 bit of kChooserOptions refers to.
int StarBurstFilter::GetPCSpecialControlNumber() { return int(GetControlNumber(long(kSourcePositionID))); }

// Puts the 0..1 slider on a scale of 256: 0.25 gives 64.
float StarBurstFilter::MixWithOriginalAmount() { return GetParamFloat(kMixID) * 256.0f; }

PF_Err StarBurstFilter::HandleUserChangedSupervisorParameter() {
  return SuperviseControls([this] {
    const bool rename = UseUnusedNamingConvention();
    const int linking = GetParameterPopup(kScatterLinkingID);
    // Under Link All the renderer copies Depth Scatter over both other scatters, so neither has an
    // effect of its own. Link XY frees X and copies it to Y, and only Fully Independent reads all
    // three.
    if (linking == kLinkAll) {
      DisableParameter(long(kXScatterID), rename);
    } else {
      EnableParameter(long(kXScatterID), "X Scatter", true, rename);
    }
    if (linking == kFullyIndependent) {
      EnableParameter(long(kYScatterID), "Y Scatter", true, rename);
    } else {
      DisableParameter(long(kYScatterID), rename);
    }
    if (GetParameterPopup(pixelchooser::kViewModeID) == 0) {
      DisableParameter(long(kApplyChooserID), rename);
    } else {
      EnableParameter(long(kApplyChooserID), "Apply PixelChooser", true, rename);
    }
  });
}

PF_Err StarBurstFilter::Render(const PixWorld& source, const PixWorld& dest) {
  // A zero step or scale leaves the frame transparent.
  const Start start = BeginRender(source, dest, false);
  if (!start.draw) return start.result;
  const familytime::StepClock& clock = start.clock;

  // Must outlive the renderer, which keeps a reference to it and fills in the remaining fields.
  StarBurstParams params(GetHost(), dest);
  constexpr uint32_t kIntegrated[] = {kSpeedID};
  float sum[1];
  familytime::IntegrateSlidersTo(*this, clock, clock.now, familytime::FractionSample::kAtWholeStep, kIntegrated, sum);
  params.mTravel = Travel(sum[0], clock);
  mLastTravel = params.mTravel;
  const uint32_t use = GetOption(kApplyChooserID);
  // Without a chooser map the spheres are drawn unthinned, even when the post mask is chosen.
  if (use == kPostMask && mPixelChooserMap != nullptr) {
    params.mChooserMap = mPixelChooserMap.get();
    params.mApplyChooser = true;
  }
  {
    // The inner scope ends the renderer before the mix below starts.
    StarBurstRenderer renderer(GetHost(), KeyFrameForRender(), source, dest, params);
    renderer.Render();
  }
  // A stopped render leaves here, so a partly drawn frame is not mixed with the source.
  if (StopRequested()) return PF_Err(GetErrorStatus());
  // The last argument is true only when the chooser was not already used on the spheres, so its
  // weight is not applied twice.
  MixWithOriginal(source, dest, use == kMixWithOriginal);
  return PF_Err(GetErrorStatus());
}

}  // namespace StarBurstFilterNS
