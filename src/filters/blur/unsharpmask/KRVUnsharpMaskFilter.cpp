/*
 * Declares the controls of an unsharp mask, keeps the vertical radius linked to the horizontal
 * one, and runs the renderer followed by an optional line filter against flicker. The constructor
 * declares the filter's own parameters and then the pixel chooser's. Render goes through the
 * shared RenderRoad, which calls back with the input to sharpen and takes its mixing rules from
 * the options.
 */
#include "filters/blur/unsharpmask/KRVUnsharpMaskFilter.h"

#include <vector>

#include "filters/blur/common/BlurParamTable.h"
#include "filters/blur/unsharpmask/KRVUnsharpMaskRenderer.h"
#include "image/fields/FieldInterpolation.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "host/Host.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace KRVUnsharpMaskFilterNS {

namespace {

using familytable::OwnRow;

constexpr const char* kDisplayName = "KRV Unsharp Mask";

constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kChannelID, "Channel", 6, "RGB|RGBA|Red|Green|Blue|Alpha"),
    OwnRow(kAmountID, "Amount", 2),
    OwnRow(kThresholdID, "Threshold", 1),
    OwnRow(kLinkVerticalID, "Link Vertical", 0, ""),
    OwnRow(kHorizontalRadiusID, "Horizontal Radius", 1),
    OwnRow(kVerticalRadiusID, "Vertical Radius", 1),
    OwnRow(kReduceFlickerID, "Reduce Flicker", 4, "Off|1-2-1|2-3-2|1-1-1"),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

constexpr LinkedVertical kVerticals[] = {{kVerticalRadiusID, "Vertical Radius"}};

TAEFilterRegistrar<KRVUnsharpMaskFilter> sRegistrar(kFilterID);

}  // namespace

// The table is made once, on first use, and the returned span stays valid because the vector is
// static.
std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable =
      familytable::BuildParamTable(blurfamily::TableLayout(kDisplayName, kOwnRows, pixelchooser::PCVariant::A));
  return sTable;
}

KRVUnsharpMaskFilter::KRVUnsharpMaskFilter() : BlurSharpenFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, 0);
}

// Link Vertical starts checked, and both radii share one range and a default of 1, so the linked
// pair begins equal. The lower limit of 0.1 keeps a declared radius above zero.
void KRVUnsharpMaskFilter::InitParameterMap(ParamDescription& map, unsigned) {
  map.Declare(familyparams::kShowOverlayControlsID, ParamDescriptor(1u, kParamTypeCheckbox, false));
  map.Declare(kLinkVerticalID, ParamDescriptor(1u, kParamTypeCheckbox, false));
  map.Declare(kChannelID, ParamDescriptor(0u, kParamTypePopup, false));
  map.Declare(kReduceFlickerID, ParamDescriptor(0u, kParamTypePopup, false));
  // Where typed values are held to the slider range, the sliders reach further.
  const float sliderMax = ValuesLimitedToSliderRange() ? 300.0f : 100.0f;
  map.Declare(kAmountID, ParamDescriptor(0.0f, 500.0f, 0.0f, sliderMax, 50.0f, kParamTypeSlider, 0));
  map.Declare(kThresholdID, ParamDescriptor(0.0f, 255.0f, 0.0f, 255.0f, 0.0f, kParamTypeSlider, 0));
  for (uint32_t id : {kHorizontalRadiusID, kVerticalRadiusID}) {
    map.Declare(id, ParamDescriptor(0.1f, 500.0f, 0.1f, sliderMax, 1.0f, kParamTypeSlider, 0));
  }
  map.Declare(familyparams::kMixWithOriginalID, ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 0.0f, kParamTypeSlider, 0));
}

// The link is applied inside SuperviseControls, through a callback that copes with a single linked
// pair.
PF_Err KRVUnsharpMaskFilter::HandleUserChangedSupervisorParameter() {
  return SuperviseControls([this] { FollowLinkVertical(kVerticals); });
}

void KRVUnsharpMaskFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  const Vector2 centre{0.5f, 0.5f};
  container.AddXYMasterOverlay(int(kAmountID), kOverlayColorRed, 0.0f, -1, centre);
  container.AddXYMasterOverlay(int(kThresholdID), kOverlayColorGreen, 30.0f, -1, centre);
  // Linked radii need one handle, for the horizontal value; unlinked, a single two-axis handle
  // carries both.
  if (IsParameterChecked(kLinkVerticalID)) {
    container.AddXYMasterOverlay(int(kHorizontalRadiusID), kOverlayColorBlue, -30.0f, -1, centre);
  } else {
    container.AddXYMasterOverlay(-1, int(kHorizontalRadiusID), int(kVerticalRadiusID), kOverlayColorBlue, -1000.0f,
                                 0.0f, -1);
  }
}

PF_Err KRVUnsharpMaskFilter::Render(const PixWorld& source, const PixWorld& dest) {
  // The weight map mixes the result back whenever it exists, even at "Mix with Original" 0.
  BlurRoadOptions options;
  options.chooserBeforeEffect = false;
  options.mix = BlurRoadOptions::Mix::kAlphaAwareWithMap;
  return RenderRoad(source, dest, options, [&](const PixWorld& input) {
    BaseKeyFrame* keyFrame = GetKeyFrame();
    // The callback returns nothing, so the error code leaves it as a thrown int.
    if (keyFrame == nullptr) throw int(PF_Err_INTERNAL_STRUCT_DAMAGED);
    // The renderer takes the settings by reference, so they are created first and outlive it.
    KRVUnsharpMaskParams params(*this, dest);
    KRVUnsharpMaskRenderer renderer(GetHost(), *keyFrame, input, dest, params);
    renderer.Render();
    // Line filtering would mix the two fields of an interlaced render.
    Host* host = GetHost();
    // Checked against the last known type before the cast: a stored value beyond it skips the
    // filter. Without a host the render counts as not interlaced.
    const unsigned flicker = GetOption(kReduceFlickerID);
    if ((host == nullptr || !host->GetFieldRendering()) && flicker <= unsigned(kFlickerStrong)) {
      // Works in place on the finished destination, so it has to follow the sharpening.
      Deflicker(dest, ReduceFlickerType(flicker));
    }
  });
}

}  // namespace KRVUnsharpMaskFilterNS
