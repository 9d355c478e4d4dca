/*
 * Defines the light rays filter's controls with their ranges and defaults, greys out those that
 * have no effect, and renders a frame. Rendering first writes the rays alone into the destination,
 * then optionally composites them with the source, and last mixes in the original. The order
 * matters, since each step reads what the previous one left in the destination. A stop request
 * after the rays ends the render before compositing.
 */
#include "filters/light/lightrays/LightRaysFilter.h"

#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/common/ApplyModeComposite.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/light/lightrays/KRVLightRaysRenderer.h"
#include "params/ParamDescription.h"
#include "pixelops/blend/ModeConversions.h"
#include "pixelops/rgbmix/LayeredComposite.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace LightRaysFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;

constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kShapeID, "Shape", 2, "Radial|Rectangular"),
    OwnRow(kRadiusID, "Radius", 3),
    OwnRow(kCenterID, "Center", 0),
    OwnRow(kDirectionID, "Direction", 0),
    OwnRow(kIntensityID, "Intensity", 3),
    OwnRow(kColorFromSourceID, "Color from Source", 0, ""),
    OwnRow(kColorID, "Color", 0),
    OwnRow(kCenterAreaID, "Center Area", 3),
    OwnRow(kUndistortID, "Undistort", 1),
    OwnRow(kCompositingID, "Compositing", 3, "None|In Back|In Front"),
    OwnRow(applymode::kApplyModeID, "Apply Mode", 27, applymode::kApplyModeItems),
    OwnRow(applymode::kApplyMixID, "Apply Mix", 1),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
    OwnRow(kApplyPixelChooserID, "Apply PixelChooser", 3, "Undistort and Intensity|Undistort|Intensity"),
};

// "Apply Mode" and "Apply Mix" keep a description the map already holds.
constexpr DescriptorRow kDescriptors[] = {
    PopupRow(applymode::kApplyModeID, 4),
    SliderRow(applymode::kApplyMixID, {0, 100}, {0, 100}, 100, kParamTypePercentSlider),
    Replacing(CheckboxRow(familyparams::kShowOverlayControlsID, true)),
    Replacing(PopupRow(kShapeID, kShapeRadial)),
    Replacing(Limited(SliderRow(kRadiusID, {0, 100}, {0, 5}, 0.4f), {0, 30})),
    Replacing(PointRow(kCenterID, 0.25f, 0.25f)),
    Replacing(AngleRow(kDirectionID, {-35999, 35999}, {-360, 360}, 0)),
    Replacing(Limited(SliderRow(kIntensityID, {0, 100}, {0, 2}, 1), {0, 5})),
    Replacing(CheckboxRow(kColorFromSourceID, true)),
    Replacing(ColourRow(kColorID, Pix32::White)),
    Replacing(Limited(SliderRow(kCenterAreaID, {0, 4}, {0, 2}, 0.5f), {0, 4})),
    Replacing(SliderRow(kUndistortID, {0, 100}, {0, 100}, 0, kParamTypePercentSlider)),
    Replacing(PopupRow(kCompositingID, kCompositeNone)),
    Replacing(SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0, kParamTypePercentSlider)),
    Replacing(PopupRow(kApplyPixelChooserID, kChooserUndistortAndIntensity)),
};

// The chooser's "Blur Matte", widened for the rays.
constexpr DescriptorRow kChooserOverrides[] = {Replacing(SliderRow(kBlurMatteID, {0, 1000}, {0, 50}, 10))};

// Each of these decides whether another control is enabled in
// HandleUserChangedSupervisorParameter, so a new dependency there on one of the filter's own
// controls needs its id here.
constexpr uint32_t kSupervised[] = {kShapeID, kColorFromSourceID, kCompositingID, applymode::kApplyModeID};

// Constructed during static initialisation, before any filter object is asked for.
TAEFilterRegistrar<LightRaysFilter> sRegistrar(kFilterID);

}  // namespace

// The returned span points into a function-local static, built on the first call and kept until
// exit. That makes it usable from other static initialisers whatever their order, and the span
// does not dangle.
std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = LightFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

// The chooser override is described last, so it replaces the "Blur Matte" entry the map holds by
// then.
LightRaysFilter::LightRaysFilter() : LightFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  DescribeOwnAndShared(map, kDescriptors);
  Describe(map, kChooserOverrides, ValuesLimitedToSliderRange());
}

// Supervision is requested whatever the base class returns, and the base class's result is passed
// on.
PF_Err LightRaysFilter::InitParamObjects() {
  const PF_Err result = LightFilter::InitParamObjects();
  // "Shape", "Color from Source", "Compositing" and "Apply Mode" change which controls apply.
  for (uint32_t id : kSupervised) SuperviseParameterControl(int(id));
  return result;
}

PF_Err LightRaysFilter::HandleUserChangedSupervisorParameter() {
  return SuperviseControls([this] {
    // Only the rectangular shape reads the rotation; a radial distance is the same at any angle.
    EnableControl(kDirectionID, "Direction", GetParameterPopup(kShapeID) != kShapeRadial);
    EnableControl(kColorID, "Color", !IsParameterChecked(kColorFromSourceID));
    const bool composited = GetParameterPopup(kCompositingID) != kCompositeNone;
    const PixelApplyMode mode =
        ConvertCompositeApplyMode(CompositeApplyMode(GetParameterPopup(applymode::kApplyModeID)));
    EnableControl(applymode::kApplyModeID, "Apply Mode", composited);
    // "Apply Mix" blends the chosen mode with "Normal", so when "Normal" itself is chosen both
    // sides are equal and the slider would change nothing.
    EnableControl(applymode::kApplyMixID, "Apply Mix", composited && mode != kApplyNormal);
    EnableControl(kApplyPixelChooserID, "Apply PixelChooser", GetParameterPopup(pixelchooser::kViewModeID) != 0);
  });
}

// Both handles are anchored at "Center", one dragging "Radius" and the other "Intensity"; the
// opposite signs of the 15 and the two colours set them apart.
void LightRaysFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  container.AddXYMasterOverlay(int(kRadiusID), kOverlayColorRed, 15.0f, int(kCenterID), Vector2{0.5f, 0.5f});
  container.AddXYMasterOverlay(int(kIntensityID), kOverlayColorBlue, -15.0f, int(kCenterID), Vector2{0.5f, 0.5f});
}

// An engaged result from StartRender ends the render with that code, before the destination is
// touched by the rays.
PF_Err LightRaysFilter::Render(const PixWorld& source, const PixWorld& dest) {
  // A map always, full weight where the chooser narrows nothing.
  if (const std::optional<PF_Err> code = StartRender(source, dest, true)) return *code;
  BaseKeyFrame& keyFrame = KeyFrameForRender();
  {
    LightRaysParams params(*this, dest);
    // A borrowed pointer: mPixelChooserMap keeps ownership and has to stay unchanged until the
    // renderer is done.
    ChannelProcessMap* weights = mPixelChooserMap.get();
    const int apply = GetParameterPopup(kApplyPixelChooserID);
    params.mChooserMap = weights;
    // Each flag is ruled out only by the choice naming the other target, so "Undistort and
    // Intensity" sets both. Without a map both are false and the loops without chooser code run.
    params.mChooserOnUndistort = weights != nullptr && apply != kChooserIntensity;
    params.mChooserOnIntensity = weights != nullptr && apply != kChooserUndistort;
    // Takes params by reference and fills in the remaining fields; the chooser fields set above
    // are left as they are.
    KRVLightRaysRenderer renderer(GetHost(), keyFrame, source, dest, params);
    renderer.Render();
  }
  // A stopped pass leaves some rows unwritten, so the destination must not be composited or mixed.
  if (StopRequested()) return kStopped;

  const int compositing = GetParameterPopup(kCompositingID);
  // With "None" the rays stay in the destination on their own, without the source layer.
  if (compositing != kCompositeNone) {
    // The rays' composite: full layer opacity, the alpha the compositing gives, the chosen mode
    // mixed by "Apply Mix" with "Normal", the levels neutral (0..255 in, the video range 16..235
    // out, gamma 1) and switched off; gains 1 and offsets 0 are the record's own defaults.
    LayeredCompositeDataBlock block{};
    block.layerOpacity = 256.0f;
    block.alphaMode = kLayeredAlphaComposite;
    block.composite.firstMode =
        ConvertCompositeApplyMode(CompositeApplyMode(GetParameterPopup(applymode::kApplyModeID)));
    // Mode 0 is the "Normal" side of the mix, so lowering "Apply Mix" moves the result from the
    // chosen mode toward it.
    block.composite.secondMode = ConvertCompositeApplyMode(CompositeApplyMode(0));
    block.composite.modeMix = applymode::ApplyMixWeight(keyFrame.GetParamValue(applymode::kApplyMixID).Float(),
                                                        applymode::MixWeight::kDoubleProduct);
    block.composite.compositeOpacity = 256.0f;
    block.composite.levels = 0;
    block.composite.inputLow = 0.0f;
    block.composite.inputHigh = 255.0f;
    block.composite.outputLow = 16.0f;
    block.composite.outputHigh = 235.0f;
    block.composite.gamma = 1.0f;
    // In Back lays the layer over its rays; In Front the rays over the layer.
    const bool inBack = compositing == kCompositeInBack;
    // The first argument is the lower image and the second the upper. The destination is both an
    // input and the output, so the rays on their own are gone once this has run.
    LayeredComposite composite(inBack ? dest : source, inBack ? source : dest, dest, block);
    composite.Render(nullptr);
  }
  // Comes after the composite so that "Mix with Original" weighs the source against the finished
  // result, not against the bare rays.
  MixUnlessStopped(source, dest, false);
  return PF_Err(GetErrorStatus());
}

}  // namespace LightRaysFilterNS
