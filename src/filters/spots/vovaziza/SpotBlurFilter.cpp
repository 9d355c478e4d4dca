/*
 * Declares the spot blur's controls and defaults, keeps its panel in step with the preview mode,
 * and renders it. A render goes through the chooser map, an optional masking of the source, the
 * blur, the preview and the final mix; a stop request or a failed chooser map ends it before the
 * blur. The parameter table and the descriptors are built apart but name their controls by the
 * same identifiers, so a new control needs an entry in both.
 */
#include "filters/spots/vovaziza/SpotBlurFilter.h"

#include <vector>

#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/spots/common/SpotGroupRows.h"
#include "filters/spots/vovaziza/SpotBlurParams.h"
#include "filters/spots/vovaziza/SpotBlurRenderer.h"
#include "image/PixWorld.h"
#include "shell/common/HostIdentification.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"
#include "ui/spot/KRVSpotShapeUI.h"
#include "ui/spot/SpotShapeTypes.h"

namespace SpotBlurFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;
using namespace SpotShapeParams;

std::vector<AEParamInfo> OwnRows() {
  SpotGroupLayout layout;
  layout.previewItems = "Off|View Gradient|Mask Gradient";
  // Has to match the number of items in the string above.
  layout.previewItemCount = 3;
  return SpotGroupRows(layout, {
      OwnRow(kBlurQuality, "Blur Quality", 3, "Fast|Standard|Best"),
      OwnRow(kBlurAmount, "Blur Amount", 1),
      OwnRow(kBlurAlpha, "Blur Alpha", 2, ""),
      OwnRow(kCompositeOptions, "Composite Options", 6,
             "Blur|Inverse Blur|Matte Blur|Matte Inverse Blur|Key Blur|Key Inverse Blur"),
      OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
  });
}

// The editing hosts start with the faster blur, alpha blurred too.
bool EditingHost() { return IsRunningAVX() || IsRunningFxPlug() || IsRunningPRM(); }

// "Apply PixelChooser" items.
constexpr uint32_t kPostEffect = 0, kBoth = 2;

// The four controls a preview leaves without effect.
struct NamedControl {
  uint32_t id;
  const char* name;
};
constexpr NamedControl kBlurControls[] = {{kBlurQuality, "Blur Quality"},
                                          {kBlurAlpha, "Blur Alpha"},
                                          {kBlurAmount, "Blur Amount"},
                                          {kCompositeOptions, "Composite Options"}};

TAEFilterRegistrar<SpotBlurFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // Built on the first call and kept to the program's end, so the span handed out stays valid.
  static const std::vector<AEParamInfo> sTable = ImageFamilyFilter::BuildTable(kFilterID, OwnRows());
  return sTable;
}

SpotBlurFilter::SpotBlurFilter() : SpotFilter(kFilterID, sParamArray()) {
  // Popup items count from 0, so editing hosts start on Standard quality and the others on Best.
  const bool editing = EditingHost();
  const DescriptorRow descriptors[] = {
      PopupRow(kPreviewMode, kPreviewOff),
      Limited(SliderRow(kBlurAmount, {0, kBlurAmountMost}, {0, 50}, kBlurAmountDefault), {0, 100}),
      PopupRow(kBlurQuality, editing ? 1 : 2),
      CheckboxRow(kBlurAlpha, editing),
      PopupRow(kCompositeOptions, 0),
      SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0),
  };
  ParamDescription& map = GetParamDescription();
  KRVSpotShapeParamInitData spot;
  spot.mBorderWidth = 30.0f;
  spot.mCornerRounding = 0.0f;
  DescribeOwnAndShared(map, descriptors);
  DescribeSpotGroup(map, spot);
}

SpotBlurFilter::~SpotBlurFilter() = default;

PF_Err SpotBlurFilter::InitParamObjects() {
  // The base's result is kept and returned, but both controls are put under supervision even after
  // a failure.
  const PF_Err err = ImageFamilyFilter::InitParamObjects();
  SuperviseParameterControl(int(kShape));
  SuperviseParameterControl(int(kPreviewMode));
  return err;
}

PF_Err SpotBlurFilter::HandleUserChangedSupervisorParameter() {
  return SuperviseFamilyControls([this] {
    KRVSpotShapeUI::HandleUserChangedSupervisorParameter(nullptr, nullptr, this);
    // Hosts with custom UI in the composition window leave here, so this handler does not disable
    // their blur controls.
    if (HostSupportsCompWindowCustomUI()) return;
    const bool blurring = EffectivePreviewMode(int32_t(GetParameterPopup(kPreviewMode))) == kPreviewOff;
    for (const NamedControl& control : kBlurControls) EnableControl(control.id, control.name, blurring);
  });
}

void SpotBlurFilter::RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) {
  const Vector2 centre = KRVSpotShapeUI::RegisterGenericWidgets(event, container, this, false, true);
  // The spot's widgets are registered above either way; only the blur amount's handle depends on
  // the checkbox, and it is placed from the centre returned there.
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  container.AddXYMasterOverlay(int(kBlurAmount), kOverlayColorGreen, -15.0f, -1, centre);
}

PF_Err SpotBlurFilter::Render(const PixWorld& source, const PixWorld& dest) {
  if (StopRequested()) return kStopped;
  if (MakePixChooserMap(source, dest, false, nullptr, false, false)) return PF_Err(GetErrorStatus());
  if (StopRequested()) return kStopped;
  const ChooserPlacement chooser = PlaceChooser(dest);
  // Before the effect the blur reads only the chosen pixels; freed on every way out.
  PixWorld masked;
  if (chooser.beforeEffect) MaskSourceByChooser(source, masked);
  BaseKeyFrame& keyFrame = KeyFrameForRender();
  {
    // This scope ends the renderer, then the record it refers to, before the preview is drawn.
    SpotBlurParams params(*this, dest);
    SpotBlurRenderer renderer(GetHost(), keyFrame, chooser.beforeEffect ? masked : source, dest, params);
    renderer.Render();
  }
  // Drawn after the blur, and from the unmasked source even when the blur read the masked one.
  DrawSpotPreview(EffectivePreviewMode(int32_t(GetOption(kPreviewMode))), keyFrame, source, dest);
  RoadOptions road;
  road.mix = MixKind::kAlphaAware;
  road.route = MixRoute::kByMapInItems;
  // Bits 0 and 2 are set, 5 in all, so the item between them is left out of the map's items.
  road.mapItems = (1u << kPostEffect) | (1u << kBoth);
  road.chooserItemID = kApplyPixelChooser;
  // The mix comes first, and a stopped mix skips the composite.
  if (MixUnlessStopped(source, dest, road) && chooser.beforeEffect) CompositeEffectOverSource(source, dest, masked);
  return PF_Err(GetErrorStatus());
}

}  // namespace SpotBlurFilterNS
