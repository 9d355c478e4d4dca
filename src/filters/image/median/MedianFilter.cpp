/*
 * Runs the median effect from its controls to the finished frame. Host rows and descriptors
 * declare the controls, and supervised ones decide which others are enabled. Render builds the
 * chooser map, has MedianRenderer write the medians into dest, lays them over the source by the
 * apply mode and at last mixes toward the source. Each stage works on what the one before left in
 * dest, and the map can weight the medians, steer the last mix or do both, so the order matters.
 */
#include "filters/image/median/MedianFilter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/common/ApplyModeComposite.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/image/median/MedianParamIDs.h"
#include "filters/image/median/MedianRenderer.h"
#include "params/BaseKeyFrame.h"
#include "params/ParamDescription.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace MedianFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;

// Controls 9 to 16; "Show Overlay Controls" (control 8) is the frame's.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kChannelsID, "Channels", 6, kChannelsItems),
    OwnRow(kLockVerticalID, "Lock Vertical", 2, ""),
    OwnRow(kHorizontalID, "Horizontal", 0),
    OwnRow(kVerticalID, "Vertical", 0),
    OwnRow(kApplyModeID, "Apply Mode", 27, applymode::kApplyModeItems),
    OwnRow(kApplyMixID, "Apply Mix", 1),
    OwnRow(kBlendWithOriginalID, "Blend with Original", 1),
    OwnRow(kApplyPixelChooserID, "Apply Pixel Chooser", 4, kApplyPixelChooserItems),
};

// The radii default to 0 and the vertical lock to on. The chooser's blur matte has a row here but
// none in kOwnRows.
constexpr DescriptorRow kDescriptors[] = {
    PopupRow(kChannelsID, kChannelsRGBA),
    CheckboxRow(kLockVerticalID, true),
    Limited(SliderRow(kHorizontalID, {0, kMaxRadius}, {0, 10}, 0), {0, 50}),
    Limited(SliderRow(kVerticalID, {0, kMaxRadius}, {0, 10}, 0), {0, 50}),
    PopupRow(kApplyModeID, 0),
    SliderRow(kApplyMixID, {0, 100}, {0, 100}, 100),
    Replacing(SliderRow(kBlendWithOriginalID, {0, 100}, {0, 100}, 0, kParamTypePercentSlider)),
    PopupRow(kApplyPixelChooserID, kChooserBlend),
    // Described before the chooser's group, so this range and default are the control's.
    SliderRow(pixelchooser::kBlurMatteID, {0, 1000}, {0, 50}, 5),
};

TAEFilterRegistrar<MedianFilter> sRegistrar(kFilterID);

// A percentage from a damaged project held to 0..100; NaN takes `otherwise`.
float HeldPercent(float v, float otherwise) { return std::isnan(v) ? otherwise : std::clamp(v, 0.0f, 100.0f); }

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // A function-local static: it exists from the first call on, and the span refers to storage that
  // lasts until the program ends.
  static const std::vector<AEParamInfo> sTable = ImageFamilyFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

MedianFilter::MedianFilter() : ImageFamilyFilter(kFilterID, sParamArray()) {
  DescribeOwnAndShared(GetParamDescription(), kDescriptors);
}

MedianFilter::~MedianFilter() = default;

PF_Err MedianFilter::InitParamObjects() {
  // The base's error is returned, but it does not stop the supervision requests below.
  const PF_Err err = ImageFamilyFilter::InitParamObjects();
  // "Apply Mix" follows "Apply Mode", "Vertical" follows "Lock Vertical".
  SuperviseParameterControl(int(kApplyModeID));
  SuperviseParameterControl(int(kLockVerticalID));
  return err;
}

PF_Err MedianFilter::HandleUserChangedSupervisorParameter() {
  std::puts("MedianFilter::HandleUserChangedSupervisorParameter()");
  std::fflush(stdout);
  return SuperviseControls([this] {
    // The first mode item, 0, disables Apply Mix; Render passes the mix value on whatever the
    // control's state.
    EnableParameter(long(kApplyMixID), "Apply Mix", GetParameterPopup(kApplyModeID) != 0, true);
    EnableParameter(long(kVerticalID), "Vertical", !IsParameterChecked(kLockVerticalID), true);
    EnableParameter(long(kApplyPixelChooserID), "Apply Pixel Chooser",
                    GetParameterPopup(pixelchooser::kViewModeID) != 0, true);
  });
}

void MedianFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  if (IsParameterChecked(kLockVerticalID))
    container.AddXYMasterOverlay(int(kHorizontalID), kOverlayColorRed, 0.0f, -1, Vector2{0.5f, 0.5f});
  else
    container.AddXYMasterOverlay(-1, int(kHorizontalID), int(kVerticalID), kOverlayColorRed, -1000.0f, 0.0f, -1);
}

PF_Err MedianFilter::Render(const PixWorld& source, const PixWorld& dest) {
  // A true result ends the frame with the stored status. The call comes before mPixelChooserMap is
  // read below.
  if (MakePixChooserMap(source, dest, false, nullptr, false, false)) return PF_Err(GetErrorStatus());
  const float blend = HeldPercent(GetParamFloat(kBlendWithOriginalID), 0.0f);
  // HeldPercent clamps, so 100 and anything above compare equal exactly. Only the source would
  // show, so the median is skipped.
  if (blend == 100.0f) {
    source.CopyTo(dest);
    return PF_Err(GetErrorStatus());
  }
  BaseKeyFrame& keyFrame = KeyFrameForRender();
  // May be null: the renderer then applies no bias and the last mix is uniform.
  ChannelProcessMap* map = mPixelChooserMap.get();
  MedianRenderer(GetHost(), keyFrame, source, dest, map).Render();

  const int32_t use = keyFrame.GetParamValue(kApplyPixelChooserID).Int();
  // dest goes in with the medians and comes out with the composite. A NaN mix counts as 100, the
  // control's default.
  applymode::ComposeApplyMode(source, dest, keyFrame.GetParamValue(kApplyModeID).Int(),
                              HeldPercent(keyFrame.GetParamValue(kApplyMixID).Float(), 100.0f),
                              applymode::MixWeight::kDoubleProduct);
  // A stop at this point spares only the final mix.
  if (StopRequested()) return PF_Err(GetErrorStatus());

  // In 256ths: a blend of 25 gives 64.
  const float amount = blend / 100.0f * 256.0f;
  // Under Bias the map has already acted as weights in the medians, so the last mix ignores it;
  // the other three items use it here.
  const bool byMap = map != nullptr && use != kChooserBias;
  // Inverts the map in place, so it must stay after MedianRenderer, which reads the same map
  // uninverted for its weights.
  if (byMap && use == kChooserBiasAndReverseBlend) map->Invert();
  MixTowardSource(source, dest, byMap ? MapMixAmount(amount, true) : amount, MixKind::kAlphaAware, byMap);
  return PF_Err(GetErrorStatus());
}

}  // namespace MedianFilterNS
