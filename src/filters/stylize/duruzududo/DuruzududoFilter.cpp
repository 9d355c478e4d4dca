#include "filters/stylize/duruzududo/DuruzududoFilter.h"

#include <memory>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/stylize/common/BumpGroupIDs.h"
#include "filters/stylize/duruzududo/DuruzududoParams.h"
#include "filters/stylize/duruzududo/DuruzududoRenderer.h"
#include "filters/stylize/glassfamily/GlassFamilyRows.h"
#include "filters/stylize/glassfamily/RenderScales.h"
#include "lighting/KRVLightUI.h"
#include "params/ParamDescription.h"
#include "platform/streams/LException.h"
#include "shell/layers/ShellLayer.h"
#include "shell/params/ShellParamState.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace DuruzududoFilterNS {

namespace {

using familytable::OwnRow;
using glassfamily::ChooserSwitch;
using namespace bumpgroupids;
using namespace stylizefamily;

constexpr PF_Err kStopped = PF_Interrupt_CANCEL;

constexpr ChooserSwitch kChooserSwitches[] = {{glassfamily::kModifyHeightID, "Modify Blob Height", true},
                                              {glassfamily::kModifyLightingID, "Modify Lighting", true},
                                              {glassfamily::kModifyDisplacementID, "Modify Displacement", false}};

constexpr AEParamInfo kBlobRows[] = {
    OwnRow(kBumpLayerID, "Blob Layer", 0),
    OwnRow(kChannelID, "Channel", 8, "Red|Green|Blue|Alpha|Luminance|Lightness|Hue|Saturation"),
    OwnRow(kSmoothnessID, "Smoothness", 2),
    OwnRow(kDisplacementID, "Displacement", 2),
    OwnRow(kCutOffID, "Cut Off", 2),
};

// In the order the filter enters them; "Boost Depth" has no control and is read at its default.
constexpr DescriptorRow kBlobDescriptors[] = {
    CheckboxRow(familyparams::kShowOverlayControlsID, true),
    Limited(SliderRow(kDisplacementID, {-1024, 1024}, {-100, 100}, 10), {-300, 300}),
    PopupRow(kChannelID, kBlobLuminance),
    Limited(SliderRow(kSmoothnessID, {0, 1000}, {0.25f, 25}, 10), {0, 100}),
    SliderRow(kCutOffID, {0, 100}, {0, 100}, 0),
    LayerRow(kBumpLayerID),
    CheckboxRow(kBoostDepthID, false),
};

KRVLightParamInitData LightDefaults() {
  KRVLightParamInitData init;
  init.mElevation = 70;
  init.mAmbient = 50;
  init.mDiffuse = 50;
  init.mSpecular = 100;
  init.mSpecularSpread = 0.03f;
  return init;
}

TAEFilterRegistrar<DuruzududoFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = [] {
    const std::vector<AEParamInfo> chooser = glassfamily::ApplyPixelChooserRows(kChooserSwitches);
    const AEParamInfo mix = glassfamily::MixWithOriginalRow();
    const std::vector<AEParamInfo> own =
        glassfamily::JoinRows({kBlobRows, glassfamily::LightRows(), {&mix, 1}, chooser});
    return StylizeFilter::BuildTable(kFilterID, own);
  }();
  return sTable;
}

DuruzududoFilter::DuruzududoFilter() : StylizeFilter(kFilterID, sParamArray()), KRVFilterShell(this) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  KRVLightUI::InitParameterMap(map, LightDefaults(), 0);
  AEPixelChooserFilter::InitParameterMap(map, Identity().chooserOptions);
}

void DuruzududoFilter::InitParameterMap(ParamDescription& map, unsigned) {
  std::vector<DescriptorRow> rows(std::begin(kBlobDescriptors), std::end(kBlobDescriptors));
  rows.push_back(glassfamily::MixWithOriginalDescriptor());
  const std::vector<DescriptorRow> chooser = glassfamily::ApplyPixelChooserDescriptors(kChooserSwitches);
  rows.insert(rows.end(), chooser.begin(), chooser.end());
  Describe(map, rows, ValuesLimitedToSliderRange());
}

// The suite comes from the frame's slot, which the filter object releases: one acquisition a
// filter, not one a supervised change.
PF_Err DuruzududoFilter::HandleUserChangedSupervisorParameter() {
  // Without an effect reference every host call would name no effect: the chooser's too.
  if (mInData == nullptr || mInData->effect_ref == nullptr) return 0;
  PF_Err result = 0;
  if (HasPixelChooserUI()) result = AEPixelChooserFilter::HandleUserChangedSupervisorParameter(false);
  const PF_Err state = PrepareToUpdateContextualControls();
  if (GetParamUtilsSuite() == nullptr || result != 0) return result;

  glassfamily::EnableApplyPixelChooser(*this, GetParameterPopup(pixelchooser::kViewModeID) != 0, kChooserSwitches,
                                       glassfamily::SwitchNaming::kByHostConvention);
  KRVLightUI::HandleUserChangedSupervisorParameter(ParamState().mParamCopy.data(), GetParamUtilsSuite(), *this,
                                                   kKRVLightFollowsCheckbox);
  return state;
}

void DuruzududoFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  const Vector2 middle{0.5f, 0.5f};
  container.AddXYMasterOverlay(int(kSmoothnessID), kOverlayColorRed, 15.0f, -1, middle);
  container.AddXYMasterOverlay(int(kDisplacementID), kOverlayColorBlue, -15.0f, -1, middle);
}

PF_Err DuruzududoFilter::Render(const PixWorld& source, const PixWorld& dest) {
  if (StopRequested()) return kStopped;
  if (MakePixChooserMap(source, dest, true, nullptr, false, false)) return PF_Err(GetErrorStatus());
  if (StopRequested()) return kStopped;
  PreserveOpacityWhere(true);

  DuruzududoParams params;
  glassfamily::FillRenderScales(*this, params);

  try {
    // A "Blob Layer" that fails to check out, or has no pixels, leaves the source as the blobs.
    std::unique_ptr<ShellLayer> layer;
    if (ParameterHasAControl(kBumpLayerID))
      layer = std::make_unique<ShellLayer>(this, int(GetControlNumber(kBumpLayerID)), short(source.GetHeight()),
                                           short(source.GetWidth()));
    const bool layerPresent = layer && layer->IsValid() && layer->World().GetBaseAddress() != nullptr;
    params.mBlobWorld = layerPresent ? &layer->World() : &source;
    params.mHeightMap = nullptr;
    KRVLightUI::InitializeLightParams(params.mLightParams, *this, dest, params.mScaleX, params.mScaleY, false);
    params.mHighQuality = GetQuality() == 2;
    params.mChooserMap = mPixelChooserMap.get();
    const bool weighted = params.mChooserMap != nullptr;
    params.mModifyHeight = weighted && GetOption(glassfamily::kModifyHeightID) != 0;
    params.mModifyDisplacement = weighted && GetOption(glassfamily::kModifyDisplacementID) != 0;
    params.mModifyLighting = weighted && GetOption(glassfamily::kModifyLightingID) != 0;
    params.mCompatibility = false;
    DuruzududoRenderer renderer(GetHost(), KeyFrameForRender(), source, dest, params);
    renderer.Render();
  } catch (const LException& e) {
    // The shell answers a thrown memory code as out of memory.
    throw int(e.GetErrorCode());
  }
  // A stop after the renderer leaves its output unmixed.
  if (StopRequested()) return PF_Err(GetErrorStatus());
  MixTowardSource(source, dest, MixWithOriginalAmount(), MixKind::kAlphaAware, false);
  return PF_Err(GetErrorStatus());
}

}  // namespace DuruzududoFilterNS
