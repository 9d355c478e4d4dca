/*
 * Joins the blur's controls, their overlay and its render into one registered effect. The
 * parameter table and the descriptor map both cover the same identifiers, and the constructor
 * hands over the table before it fills the map. At render time the reactor's slots are checked
 * first, then a callback builds fresh settings and a renderer, which reads its values from the
 * current key frame.
 */
#include "filters/blur/blur/BlurFilter.h"

#include <vector>

#include "filters/blur/blur/BlurRenderer.h"
#include "filters/blur/common/BlurParamTable.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "reactor/ReactorParamIds.h"
#include "reactor/ReactorRows.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace KRVBlurFilterNS {

namespace {

using familytable::OwnRow;

constexpr const char* kDisplayName = "KRV Blur";

constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kBlurTypeID, "Blur Type", 3, kBlurTypeItems),
    OwnRow(kChannelID, "Channel", 11, kChannelItems),
    OwnRow(kLinkVerticalID, "Link Vertical", 0, ""),
    OwnRow(kHorizontalID, "Horizontal", 1),
    OwnRow(kVerticalID, "Vertical", 1),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

constexpr LinkedVertical kVerticals[] = {{kVerticalID, "Vertical"}};

// Bounds the popup items that may index the array: item 2 is Vertical, item 3 is out of range.
constexpr int32_t kReactiveCount = int32_t(std::size(s_ReactiveParamArray));

TAEFilterRegistrar<BlurFilter> sRegistrar(kFilterID);

}  // namespace

StaticHostIndexMap BlurFilter::sParamIDToHostIDMap;

std::span<const AEParamInfo> sParamArray() {
  // Function-local statics are built once, on the first call, and live until exit, so the returned
  // span stays valid.
  static const std::vector<AEParamInfo> sReactorRows =
      GEN2::MakeAudioReactorRows(3, GEN2::ReactorApplyItems({"Horizontal", "Vertical"}));
  static const std::vector<AEParamInfo> sTable = familytable::BuildParamTable(
      blurfamily::TableLayout(kDisplayName, kOwnRows, pixelchooser::PCVariant::B, sReactorRows));
  return sTable;
}

BlurFilter::BlurFilter() : WithBeatReactor(s_ReactiveParamArray, kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  // The override above declares only the blur's own controls, so the pixel chooser's are added by
  // a qualified call.
  AEPixelChooserFilter::InitParameterMap(map, 0);
  DescribeReactor(map);
}

void BlurFilter::InitParameterMap(ParamDescription& map, unsigned) {
  map.Declare(familyparams::kShowOverlayControlsID, ParamDescriptor(1u, kParamTypeCheckbox, false));
  map.Declare(kBlurTypeID, ParamDescriptor(2u, kParamTypePopup, false));
  map.Declare(kChannelID, ParamDescriptor(5u, kParamTypePopup, false));
  map.Declare(kLinkVerticalID, ParamDescriptor(1u, kParamTypeCheckbox, false));
  // Only the slider's travel changes here; the accepted range stays 0 to 1000.
  const float sliderMax = ValuesLimitedToSliderRange() ? 300.0f : 100.0f;
  for (uint32_t id : {kHorizontalID, kVerticalID}) {
    map.Declare(id, ParamDescriptor(0.0f, 1000.0f, 0.0f, sliderMax, 0.0f, kParamTypeSlider, 0));
  }
  map.Declare(familyparams::kMixWithOriginalID, ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 0.0f, kParamTypeSlider, 0));
}

PF_Err BlurFilter::HandleUserChangedSupervisorParameter() {
  return SuperviseControls([this] { FollowLinkVertical(kVerticals); });
}

void BlurFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  if (IsParameterChecked(kLinkVerticalID)) {
    // While linked, Vertical follows Horizontal, so the overlay is bound to Horizontal alone.
    container.AddXYMasterOverlay(int(kHorizontalID), kOverlayColorRed, 0.0f, -1, Vector2{0.5f, 0.5f});
  } else {
    container.AddXYMasterOverlay(-1, int(kHorizontalID), int(kVerticalID), kOverlayColorRed, 0.0f, 0.0f, -1000);
  }
}

bool BlurFilter::driveVertical() {
  if (!IsParameterChecked(GEN2::kBREnable)) return false;
  for (uint32_t slot = 0; slot < uint32_t(GEN2::kReactorMaxSlots); ++slot) {
    // The item is range-checked before it indexes the array; item 0 reads the entry 0, which
    // matches no control.
    const unsigned item = GetParameterPopup(GEN2::kBRApplyParameter + slot);
    if (item < unsigned(kReactiveCount) && s_ReactiveParamArray[item] == kVerticalID) return true;
  }
  return false;
}

PF_Err BlurFilter::Render(const PixWorld& source, const PixWorld& dest) {
  // With Link Vertical on, the renderer copies Horizontal over Vertical unless this is true, which
  // would discard the reactor's own vertical value.
  const bool drivesVertical = driveVertical();
  return RenderRoadWithFusedMix(source, dest, BlurRoadOptions{}, [&](const PixWorld& input, const FusedMix& mix) {
    BaseKeyFrame* keyFrame = GetKeyFrame();
    if (keyFrame == nullptr) throw int(PF_Err_INTERNAL_STRUCT_DAMAGED);
    BlurParams params(*this, dest);
    BlurRenderer renderer(GetHost(), *keyFrame, input, dest, params, drivesVertical);
    // True means the blur already applied the offered mix; a plain copy returns false.
    return renderer.Render(mix);
  });
}

}  // namespace KRVBlurFilterNS
