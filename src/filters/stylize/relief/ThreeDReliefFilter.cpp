/*
 * Two constant tables describe the filter's controls: one gives the names and popup items, the
 * other the defaults and ranges. The constructor hands both to the base class, and a static
 * registrar announces the filter under kFilterID. A control change only enables or disables other
 * controls. Render sets the options of the shared closing steps, then lets RenderRoad call back
 * with a key frame and a weight map, from which a fresh ThreeDReliefRenderer draws the relief. The
 * filter class adds no state of its own, so what one render works out stays in that renderer.
 */
#include "filters/stylize/relief/ThreeDReliefFilter.h"

#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/common/ApplyModeComposite.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/stylize/relief/ReliefParams.h"
#include "filters/stylize/relief/ThreeDReliefRenderer.h"
#include "params/ParamDescription.h"
#include "platform/streams/LException.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace ThreeDReliefFilterNS {

namespace {

using familytable::OwnRow;
using namespace stylizefamily;
using namespace familydescriptors;

// The position in this list is the popup's value, and FocusExponent uses it as an index from 0:
// Hard Edge gives 0.25, Broad 0.8, Normal 1, Narrow 1.25 and Laser 4. Manual takes its percentage
// instead, so 100 there equals Normal. Reordering the items means changing kFocusExponents and the
// focus constants with them.
constexpr const char* kFocusItems = "Hard Edge|Broad|Normal|Narrow|Laser|Manual";

// Where a popup's items are spelled out here, the number before them is their count, so a new item
// changes both. Each row also needs a descriptor with the same identifier in kDescriptors, which
// holds its default and limits.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kBevelWidthID, "Bevel Width", 2),
    OwnRow(kBlurTypeID, "Blur Type", 5, "Box|Box Smooth|Pyramid|Pyramid Smooth|None"),
    OwnRow(kHeightFromID, "Height From", 5, "Alpha|Luminance|Red|Green|Blue"),
    OwnRow(kAlphaPremultiplyID, "Alpha Premultiply", 0),
    OwnRow(kScaleHeightID, "Scale Height", 1),
    OwnRow(kSpotlightAID, "Spotlight A", 0),
    OwnRow(kSpotlightAColorID, "Spotlight A Color", 0),
    OwnRow(kSpotlightAIntensityID, "Spotlight A Intensity", 1),
    OwnRow(kSpotlightAFocusID, "Spotlight A Focus", 6, kFocusItems),
    OwnRow(kSpotlightAManualFocusID, "Spotlight A Manual Focus", 1),
    OwnRow(kSpotlightASizeID, "Spotlight A Size", 1),
    OwnRow(kSpotlightBID, "Spotlight B", 0),
    OwnRow(kSpotlightBColorID, "Spotlight B Color", 0),
    OwnRow(kSpotlightBIntensityID, "Spotlight B Intensity", 1),
    OwnRow(kSpotlightBFocusID, "Spotlight B Focus", 6, kFocusItems),
    OwnRow(kSpotlightBManualFocusID, "Spotlight B Manual Focus", 1),
    OwnRow(kSpotlightBSizeID, "Spotlight B Size", 1),
    OwnRow(kTopColorID, "Top Color", 0),
    OwnRow(kLeftColorID, "Left Color", 0),
    OwnRow(kFrontColorID, "Front Color", 0),
    OwnRow(kRightColorID, "Right Color", 0),
    OwnRow(kBottomColorID, "Bottom Color", 0),
    OwnRow(kReflectionsID, "Reflections", 1),
    OwnRow(kAddOriginalID, "Add Original", 1),
    OwnRow(kCutoffBelowID, "Cutoff Below", 1),
    OwnRow(kSoftenAlphaID, "Soften Alpha", 3, "Off|One Pass|Two Pass"),
    OwnRow(applymode::kApplyModeID, "Apply Mode", 27, applymode::kApplyModeItems),
    OwnRow(applymode::kApplyMixID, "Apply Mix", 1),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
    OwnRow(kApplyPixelChooserID, "Apply PixelChooser", 4, "Scale Height|Height|Spotlights|Blend"),
};

// Alpha comes first and is full. The renderer treats a spotlight whose red, green and blue are all
// 0 as off, so the black defaults of both spotlight colours leave them unlit until a colour is
// chosen, whatever their size and intensity.
constexpr Pix32 Rgb(uint8_t red, uint8_t green, uint8_t blue) { return Pix32{{255, red, green, blue}}; }

// The controls' rows, then the identifiers without a control.
constexpr DescriptorRow kDescriptors[] = {
    CheckboxRow(familyparams::kShowOverlayControlsID, true),
    Limited(SliderRow(kBevelWidthID, {0, 1000}, {0, 50}, 5), {0, 100}),
    PopupRow(kBlurTypeID, kBlurBoxSmooth),
    PopupRow(kHeightFromID, kFromLuminance),
    CheckboxRow(kAlphaPremultiplyID, false),
    Limited(SliderRow(kScaleHeightID, {-1000, 1000}, {0, 100}, 50), {0, 500}),
    PointRow(kSpotlightAID, 0.75f, 0.25f),
    ColourRow(kSpotlightAColorID, Rgb(0, 0, 0)),
    SliderRow(kSpotlightAIntensityID, {0, 2000}, {0, 300}, 100),
    PopupRow(kSpotlightAFocusID, kFocusNormal),
    SliderRow(kSpotlightAManualFocusID, {1, 500}, {1, 500}, 100),
    Limited(SliderRow(kSpotlightASizeID, {0, 1000}, {0, 100}, 10), {0, 200}),
    PointRow(kSpotlightBID, 0.25f, 0.75f),
    ColourRow(kSpotlightBColorID, Rgb(0, 0, 0)),
    SliderRow(kSpotlightBIntensityID, {0, 2000}, {0, 300}, 100),
    PopupRow(kSpotlightBFocusID, kFocusNormal),
    SliderRow(kSpotlightBManualFocusID, {1, 500}, {1, 500}, 100),
    Limited(SliderRow(kSpotlightBSizeID, {0, 1000}, {0, 100}, 10), {0, 200}),
    ColourRow(kTopColorID, Rgb(255, 255, 255)),
    ColourRow(kLeftColorID, Rgb(0, 0, 0)),
    ColourRow(kFrontColorID, Rgb(96, 96, 96)),
    ColourRow(kRightColorID, Rgb(0, 76, 127)),
    ColourRow(kBottomColorID, Rgb(0, 0, 0)),
    Limited(SliderRow(kReflectionsID, {0, 1000}, {0, 100}, 100), {0, 400}),
    Limited(SliderRow(kAddOriginalID, {0, 1000}, {0, 100}, 0), {0, 300}),
    SliderRow(kCutoffBelowID, {0, 100}, {0, 100}, 1, kParamTypePercentSlider),
    PopupRow(kSoftenAlphaID, kSoftenOnePass),
    PopupRow(applymode::kApplyModeID, 0),
    SliderRow(applymode::kApplyMixID, {0, 100}, {0, 100}, 100),
    SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0),
    PopupRow(kApplyPixelChooserID, kChooserScaleHeight),
    Limited(SliderRow(kViewDistanceID, {1, 10800}, {1, 100}, 100), {1, 500}),
    SliderRow(kBlurPercentID, {1, 10800}, {0, 100}, 100),
    CheckboxRow(kHeightMapViewID, false),
    CheckboxRow(kUnusedSwitchID, false),
    SliderRow(kUnusedSliderID, {1, 10}, {1, 10}, 1),
};

TAEFilterRegistrar<ThreeDReliefFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // The returned span points into this vector, so it has to outlive every caller. Being local to
  // the function, it is built on the first call, whichever static initialiser makes it.
  static const std::vector<AEParamInfo> sTable = StylizeFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

ThreeDReliefFilter::ThreeDReliefFilter() : StylizeFilter(kFilterID, sParamArray()) {
  // The renderer also reads descriptors that have no control. With the defaults, a bevel of 5 and
  // a blur percent of 100, a 720 x 486 frame has resolution 1 and a blur radius of (5 + 1) * 100 *
  // 0.00333, about 2.
  DescribeOwnAndShared(GetParamDescription(), kDescriptors);
}

PF_Err ThreeDReliefFilter::HandleUserChangedSupervisorParameter() {
  return SuperviseControls([this] {
    const bool chooserOn = GetParameterPopup(pixelchooser::kViewModeID) != 0;
    // The item counts only while the chooser is on. The height then comes from the weight map and
    // the renderer takes no channel from the source, so "Height From" and "Alpha Premultiply"
    // would have no effect.
    const bool heightByChooser = chooserOn && GetParameterPopup(kApplyPixelChooserID) == kChooserHeight;
    // The bevel width enters the renderer only through the blur radius.
    EnableParameter(long(kBevelWidthID), "Bevel Width", GetParameterPopup(kBlurTypeID) != kBlurNone, true);
    EnableParameter(long(kHeightFromID), "Height From", !heightByChooser, true);
    EnableParameter(long(kAlphaPremultiplyID), "Alpha Premultiply", !heightByChooser, true);
    EnableParameter(long(kApplyPixelChooserID), "Apply PixelChooser", chooserOn, true);
    // For the other items the renderer takes a fixed exponent and ignores the manual value.
    EnableParameter(long(kSpotlightAManualFocusID), "Spotlight A Manual Focus",
                    GetParameterPopup(kSpotlightAFocusID) == kFocusManual, true);
    EnableParameter(long(kSpotlightBManualFocusID), "Spotlight B Manual Focus",
                    GetParameterPopup(kSpotlightBFocusID) == kFocusManual, true);
  });
}

void ThreeDReliefFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  // Both overlays pass the same 0.5, 0.5 position; the colour and the sign of the 15 tell them
  // apart.
  container.AddXYMasterOverlay(int(kBevelWidthID), kOverlayColorRed, 15.0f, -1, Vector2{0.5f, 0.5f});
  container.AddXYMasterOverlay(int(kScaleHeightID), kOverlayColorBlue, -15.0f, -1, Vector2{0.5f, 0.5f});
}

PF_Err ThreeDReliefFilter::Render(const PixWorld& source, const PixWorld& dest) {
  // "Blend" mixes through the weight map; the other chooser modes act inside the renderer.
  stylizetail::Options tail;
  // The renderer never reads "Apply Mode" or the two mix controls; they are left to the steps
  // after it.
  tail.applyMode = true;
  tail.mix = stylizetail::FinalMix::kByMapInItems;
  tail.mapItems = 1u << kChooserBlend;
  tail.chooserItemID = kApplyPixelChooserID;
  // The renderer needs the map for "Scale Height", "Height" and "Spotlights" too, which mapItems
  // leaves out. Given a null map it works as if no chooser mode were set.
  tail.makeMapAlways = true;
  // The lambda captures the locals by reference, so it must run before Render returns.
  return RenderRoad(source, dest, tail, [&](BaseKeyFrame& keyFrame, ChannelProcessMap* weights) {
    ThreeDReliefRenderer renderer(GetHost(), keyFrame, source, dest, weights);
    try {
      // Throws an LException if the rows for softening or smoothing can't be allocated, with
      // MemError's code or, where that is 0, -108. A std::bad_alloc from the height maps is not
      // caught here and passes on unchanged.
      renderer.Render();
    } catch (const LException& e) {
      // The shell answers a thrown memory code as out of memory.
      throw int(e.GetErrorCode());
    }
  });
}

}  // namespace ThreeDReliefFilterNS
