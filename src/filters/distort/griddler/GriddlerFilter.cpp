/*
 * Declares the tile controls, keeps the two scales in step when locked, and renders through the
 * shared road with two callbacks: one runs GriddlerRenderer, the other mixes its result with the
 * source. The parameter identifiers come from a header shared with the renderer, which reads the
 * values from the key frame. Changes to ranges or defaults here therefore decide which of the
 * renderer's shortcuts are taken.
 */
#include "filters/distort/griddler/GriddlerFilter.h"

#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/distort/griddler/GriddlerRenderer.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"
#include "ui/RotationWidget.h"

namespace GriddlerFilterNS {

namespace {

using familytable::OwnRow;

constexpr AEParamInfo kOwnRows[] = {
    familytable::ShowOverlayControlsRow(),
    OwnRow(kHorizontalScaleID, "Horizontal Scale", 1),
    OwnRow(kVerticalScaleID, "Vertical Scale", 1),
    OwnRow(kLockScaleID, "Lock Scale", 2, ""),
    OwnRow(kTileSizeID, "Tile Size", 1),
    OwnRow(kRotationID, "Rotation", 2),
    OwnRow(kCutTilesID, "Cut Tiles", 2, ""),
    OwnRow(distortfamily::kUndistortID, "Undistort", 1),
    OwnRow(kCompositeOverSourceID, "Composite Over Source", 2, ""),
};

TAEFilterRegistrar<GriddlerFilter> sRegistrar(kFilterID);

// The narrower pair bounds only the slider's travel; the first pair is the accepted range.
ParamDescriptor Slider(float min, float max, float sliderMin, float sliderMax, float dephault) {
  return ParamDescriptor(min, max, sliderMin, sliderMax, dephault, kParamTypeSlider, 0);
}

ParamDescriptor Checkbox(bool on) { return ParamDescriptor(on ? 1u : 0u, kParamTypeCheckbox, false); }

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = DistortFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

GriddlerFilter::GriddlerFilter() : DistortFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  DescribeShared(map);
}

// With the defaults, both scales 100 and rotation 0, the renderer copies the source without
// cutting tiles. A scale of 0 on either axis clears the output instead, and negative scales
// mirror.
void GriddlerFilter::InitParameterMap(ParamDescription& map, unsigned) {
  const bool limited = ValuesLimitedToSliderRange();
  DescribeShowOverlayControls(map);
  const float scaleSlider = limited ? 300.0f : 100.0f;
  for (uint32_t id : {kHorizontalScaleID, kVerticalScaleID})
    map.Declare(id, Slider(-2000.0f, 2000.0f, -scaleSlider, scaleSlider, 100.0f));
  map.Declare(kLockScaleID, Checkbox(false));
  // The size is a percentage of half the layer diagonal: 10 on a diagonal of 1000 pixels gives
  // tiles of 50. The renderer raises results below two pixels to two, so the minimum of 1 is
  // usable on small layers.
  map.Declare(kTileSizeID, Slider(1.0f, 200.0f, limited ? 1.0f : 4.0f, limited ? 200.0f : 50.0f, 10.0f));
  map.Declare(kRotationID, ParamDescriptor(-35999.0f, 35999.0f, -360.0f, 360.0f, 0.0f, kParamTypeAngle, 0));
  map.Declare(kCutTilesID, Checkbox(true));
  DescribeUndistort(map);
  map.Declare(kCompositeOverSourceID, Checkbox(false));
  DescribeBlurMatte(map);
  // The mix with the source after rendering reads this amount; no control shows it.
  map.Declare(familyparams::kMixWithOriginalID, Slider(0.0f, 100.0f, 0.0f, 100.0f, 0.0f));
}

void GriddlerFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  // Every widget centres on the layer.
  container.AddRotationOverlay(int(kRotationID), 0.0f, kOverlayColorRed, kRotationRadiusNormal, -1);
  container.AddXYMasterOverlay(int(kTileSizeID), kOverlayColorGreen, 15.0f, -1, Vector2{0.5f, 0.5f});
  // Locked, one widget drives the horizontal scale alone, since the renderer then uses it for both
  // axes. Unlocked, a single widget carries both identifiers.
  if (IsParameterChecked(kLockScaleID)) {
    container.AddXYMasterOverlay(int(kHorizontalScaleID), kOverlayColorBlue, -15.0f, -1, Vector2{0.5f, 0.5f});
  } else {
    container.AddXYMasterOverlay(-1, int(kHorizontalScaleID), int(kVerticalScaleID), kOverlayColorBlue, -1000.0f, 0.0f,
                                 -1);
  }
}

// The renderer ignores the vertical value while the lock is on, so this concerns the controls
// rather than the picture.
PF_Err GriddlerFilter::HandleUserChangedSupervisorParameter() {
  return SuperviseLockedScale(kLockScaleID, kHorizontalScaleID, kVerticalScaleID);
}

// Both callbacks capture locals by reference, so they must not be kept beyond this call.
PF_Err GriddlerFilter::Render(const PixWorld& source, const PixWorld& dest) {
  distortroad::Options options;
  options.abortChecks = true;
  auto render = [&](BaseKeyFrame& keyFrame, ChannelProcessMap* weights) {
    // The renderer is built inside the callback because the key frame and weight map arrive as its
    // arguments; it lives for one rendering.
    GriddlerRenderer renderer(GetHost(), keyFrame, source, dest, weights);
    renderer.Render();
  };
  // The renderer already folded the chooser's weight into its displacement; the weight map
  // mixes the result with the source once more (an amount of 0 reads as full effect by
  // weight), and without a map the amount alone mixes.
  auto mix = [&] {
    // After a stop request the output may be incomplete, so it is left unmixed.
    if (StopRequested()) return;
    // The presence of a weight map selects the kind of mix: straight with one, alpha-aware
    // without.
    const MixKind kind = mPixelChooserMap != nullptr ? MixKind::kStraight : MixKind::kAlphaAware;
    MixTowardSource(source, dest, MixWithOriginalAmount(), kind, true);
  };
  return RenderRoad(source, dest, options, render, mix);
}

}  // namespace GriddlerFilterNS
