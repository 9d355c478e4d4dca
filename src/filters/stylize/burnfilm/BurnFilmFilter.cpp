/*
 * Declares the controls of the burn effect, draws its on-screen handles and starts its rendering.
 * The parameter table is built once and given to the base class, after which the constructor
 * attaches the descriptors to the base's parameter description. Render delegates to RenderRoad,
 * whose callback builds a renderer for the key frame it receives. The burn itself is computed
 * there, while the final mix is set by the tail options.
 */
#include "filters/stylize/burnfilm/BurnFilmFilter.h"

#include <vector>

#include "filters/common/ApplyModeComposite.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/stylize/burnfilm/BurnFilmRenderer.h"
#include "image/render/BaseKRVRenderer.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace BurnFilmFilterNS {

namespace {

using familytable::OwnRow;
using namespace stylizefamily;
using namespace familydescriptors;

constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kBurnAmountID, "Burn Amount", 1),
    OwnRow(kCenterID, "Center", 0),
    OwnRow(kSeedID, "Seed", 0),
    OwnRow(kHoleCountID, "Hole Count", 0),
    OwnRow(kHoleStrengthID, "Hole Strength ", 1),
    OwnRow(kInitialScaleID, "Initial Scale ", 1),
    OwnRow(kAlphaSlopeID, "Alpha Slope ", 1),
    OwnRow(kBlackenEdgesID, "Blacken Edges", 0),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

// The renderer rescales these values: a "Burn Amount" of 25 becomes 0.5, and 100 for "Hole
// Strength " or "Initial Scale " becomes a factor of 1. An identifier may be described here
// without a row in the table above, as kHiddenScaleID is.
constexpr DescriptorRow kDescriptors[] = {
    CheckboxRow(familyparams::kShowOverlayControlsID, true),
    Limited(SliderRow(kBurnAmountID, {0, 500}, {0, 100}, 25), {0, 200}),
    PointRow(kCenterID, 0.5f, 0.5f),
    SliderRow(kSeedID, {0, 5000}, {0, 500}, 0),
    SliderRow(kHoleCountID, {1, 5000}, {0, 200}, 64),
    Limited(SliderRow(kHoleStrengthID, {1, 10000}, {10, 1000}, 100), {1, 1000}),
    Limited(SliderRow(kInitialScaleID, {1, 10000}, {10, 1000}, 100), {1, 1000}),
    Limited(SliderRow(kAlphaSlopeID, {1, 10000}, {10, 500}, 100), {1, 2000}),
    CheckboxRow(kBlackenEdgesID, true),
    SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0),
    // Filled before the chooser's group, so this range is the one the chooser's control gets.
    SliderRow(kBlurMatteID, {0, 1000}, {0, 50}, 5),
    Limited(SliderRow(kHiddenScaleID, {1, 10000}, {10, 1000}, 100), {1, 3000}),
    SliderRow(kParamMixPercent, {-1000, 1000}, {0, 100}, 0),
    PopupRow(applymode::kApplyModeID, 0),
    SliderRow(applymode::kApplyMixID, {0, 100}, {0, 100}, 100),
};

// Nothing refers to this object by name; constructing it during static initialisation is what
// registers the filter.
TAEFilterRegistrar<BurnFilmFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // Built on the first call, so code running during static initialisation can use it too. Being
  // static, it also keeps the returned span valid after the call.
  static const std::vector<AEParamInfo> sTable = StylizeFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

BurnFilmFilter::BurnFilmFilter() : StylizeFilter(kFilterID, sParamArray()) {
  DescribeOwnAndShared(GetParamDescription(), kDescriptors);
}

void BurnFilmFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  // With the overlay checkbox off, no handle is registered at all.
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  // All three handles hang on "Center", and the anchor equals the 0.5, 0.5 given to that point in
  // its descriptor.
  const Vector2 anchor{0.5f, 0.5f};
  container.AddXYMasterOverlay(int(kBurnAmountID), kOverlayColorRed, 0.0f, int(kCenterID), anchor);
  container.AddXYMasterOverlay(int(kHoleCountID), kOverlayColorGreen, 30.0f, int(kCenterID), anchor);
  container.AddXYMasterOverlay(int(kHoleStrengthID), kOverlayColorBlue, -30.0f, int(kCenterID), anchor);
}

PF_Err BurnFilmFilter::Render(const PixWorld& source, const PixWorld& dest) {
  stylizetail::Options tail;
  // The renderer's picture takes no account of the chooser's weights, so applying them is left to
  // this final mix.
  tail.mix = stylizetail::FinalMix::kByMapWhenPresent;
  return RenderRoad(source, dest, tail, [&](BaseKeyFrame& keyFrame, ChannelProcessMap* weights) {
    // Lives only for this callback, so its burn map is rebuilt for each key frame rendered.
    BurnFilmRenderer renderer(GetHost(), keyFrame, source, dest, weights);
    renderer.Render();
  });
}

}  // namespace BurnFilmFilterNS
