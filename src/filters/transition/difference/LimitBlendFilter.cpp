/*
 * Describes the filter to the host and renders it in three steps over one destination. The
 * parameter table and the identity go to the base class at construction, and the constructor body
 * then enters the descriptions. Render makes the pixel chooser's map, checks out the second layer
 * and has the limiter write its result straight into dest. The apply mode and the mix with the
 * original then rework dest, both reading the source again, so the source has to keep its pixels
 * until the end.
 */
#include "filters/transition/difference/LimitBlendFilter.h"

#include <vector>

#include "filters/common/ApplyModeComposite.h"
#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/transition/difference/DifferenceLimiter.h"
#include "host/Host.h"
#include "image/PixWorld.h"
#include "params/ParamDescription.h"
#include "pixelops/blend/ModeConversions.h"
#include "pixelops/blend/PixMapApply.h"
#include "shell/layers/ShellLayer.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace LimitBlendFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;

constexpr const char* kDisplayName = "KRV Difference Blend";

AEParamInfo LayerTableRow(uint32_t id, const char* name, int64_t count) {
  AEParamInfo row = OwnRow(id, name, count);
  row.mHasDefault = 1;
  row.mDefault = 0xFFFFFFFFu;  // no layer
  return row;
}

// The order of the items in each popup string is its meaning: Render compares the 0-based choice
// with 1 for "Blend Mode" and "Blend Order". Swapping two items here would change what saved
// projects render.
std::vector<AEParamInfo> OwnRows() {
  return {
      LayerTableRow(kBlendLayerID, "Blend Layer", 2),
      OwnRow(kBlendLimitID, "Blend Limit", 2),
      OwnRow(kMixBackSlopeID, "Mix Back Slope", 2),
      OwnRow(kBlendModeID, "Blend Mode", 2, "RGB Independent|RGB Combined"),
      OwnRow(kBlendOrderID, "Blend Order", 2, "Blend over Source|Source over Blend"),
      OwnRow(applymode::kApplyModeID, "Apply Mode", 27, applymode::kApplyModeItems),
      OwnRow(applymode::kApplyMixID, "Apply Mix", 1),
      OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
  };
}

// The popup default can be written as kLimitRGBCombined because the enum's value 1 is also the
// position of "RGB Combined" in the item list. The slider defaults of 15 and 50 reach the limiter
// as a limit of 38.25 and a slope of 0.5, which is a fall-off of 45°.
constexpr DescriptorRow kDescriptors[] = {
    CheckboxRow(familyparams::kShowOverlayControlsID, true),
    SliderRow(kBlendLimitID, {0, 100}, {0, 100}, 15),
    SliderRow(kMixBackSlopeID, {0, 100}, {0, 100}, 50),
    PopupRow(kBlendModeID, kLimitRGBCombined),
    PopupRow(kBlendOrderID, 0),
    SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0),
    LayerRow(kBlendLayerID),
    PopupRow(applymode::kApplyModeID, 0),
    SliderRow(applymode::kApplyMixID, {0, 100}, {0, 100}, 100),
};

// The chooser's descriptions: the shared groups' options word.
constexpr unsigned kChooserOptions = 1088;

const effectdissolve::Identity& IdentityRow() {
  static const effectdissolve::Identity sRow{.id = kFilterID,
                                             .displayName = kDisplayName,
                                             .nameString = 302,
                                             .paramCount = 84,
                                             .splitScreenAuto = true,
                                             .strengths = effectdissolve::StrengthScale::kDoubled,
                                             .ezModeControls = {},
                                             .checkOutControls = kLimitBlendCheckOutParams,
                                             .supervisedControls = {},
                                             .trackerTargets = {},
                                             .outFlags = 0,
                                             .outFlags2 = 0x1000,
                                             .rtLayers = 2,
                                             .fieldRenderDefault = 0,
                                             .fieldRenderPopupContent = 3};
  return sRow;
}

// Name, string number 302 and preset title repeat what IdentityRow and the table layout use, so a
// renamed filter needs all of them changed together.
FamilyIdentity FamilyIdentityRow() {
  FamilyIdentity family{};
  family.displayName = kDisplayName;
  family.category = "KRV Image";
  family.nameString = 302;
  family.thumbnailId = 9000;
  family.presetTitle = kDisplayName;
  return family;
}

TAEFilterRegistrar<LimitBlendFilter> sRegistrar(kFilterID);

}  // namespace

const int32_t kLimitBlendCheckOutParams[1] = {-1};

// Built on the first call and kept until the program ends, so the returned span stays valid for as
// long as a filter can hold it.
std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = [] {
    const std::vector<AEParamInfo> own = OwnRows();
    familytable::TableLayout layout;
    layout.presetTitle = kDisplayName;
    layout.compareRows = true;
    layout.showOverlayFlags = 0x2;
    layout.ownRows = own;
    layout.trackerRows = true;
    layout.chooser = pixelchooser::PCVariant::A;
    return familytable::BuildParamTable(layout);
  }();
  return sTable;
}

// Enters the filter's own descriptions first, then the chooser's. The second call names its class
// because the plain name would find the override below again, which ignores its flags and would
// never pass kChooserOptions on.
LimitBlendFilter::LimitBlendFilter() : FamilyIdentityFrame(true, FamilyIdentityRow(), sParamArray(), IdentityRow()) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, kChooserOptions);
}

LimitBlendFilter::~LimitBlendFilter() = default;

void LimitBlendFilter::InitParameterMap(ParamDescription& map, unsigned) { Describe(map, kDescriptors, false); }

void LimitBlendFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  const Vector2 middle{0.5f, 0.5f};
  container.AddXYMasterOverlay(int(kBlendLimitID), kOverlayColorRed, 15.0f, -1, middle);
  container.AddXYMasterOverlay(int(kMixBackSlopeID), kOverlayColorBlue, -15.0f, -1, middle);
}

PF_Err LimitBlendFilter::Render(const PixWorld& source, const PixWorld& dest) {
  // A true result ends the render before dest has been written; the caller learns the reason from
  // the error status alone.
  if (MakePixChooserMap(source, dest, false, nullptr, false, false)) return PF_Err(GetErrorStatus());
  // 0..100 becomes the limiter's 8-bit range: 15 gives 38.25 and 100 gives 255.
  const float limit = GetParamFloat(kBlendLimitID) * 2.55f;
  float slope = GetParamFloat(kMixBackSlopeID) * 0.01f;
  const LimitMode mode = GetOption(kBlendModeID) == 1 ? kLimitRGBCombined : kLimitRGBIndependent;
  const bool sourceOnTop = GetOption(kBlendOrderID) == 1;

  // With an empty source the layer is asked for with a size of 0 by 0, so no height or width is
  // read from an image without pixels.
  const bool hasImage = source.GetBaseAddress() != nullptr;
  const ShellLayer layer(this, int(GetControlNumber(kBlendLayerID)), short(hasImage ? source.GetHeight() : 0),
                         short(hasImage ? source.GetWidth() : 0));
  // With no layer chosen, or one without pixels, the source passes through unchanged: the apply
  // mode and the mix are skipped as well.
  if (!layer.IsValid() || layer.World().GetBaseAddress() == nullptr) {
    source.CopyTo(dest);
    return PF_Err(GetErrorStatus());
  }
  // The upper image limited against the lower one straight into dest (the pixels of limiting
  // a copy of it in place).
  const PixWorld& blend = layer.World();
  // "Blend Order" decides which image is limited and which one is the reference. As the limited
  // image takes the alpha of the lower one, dest has the source's alpha at 0 and the blend layer's
  // alpha at 1.
  const PixWorld& above = sourceOnTop ? source : blend;
  const PixWorld& below = sourceOnTop ? blend : source;
  // Not a number counts as the least slope too.
  if (!(slope > kLeastSlope)) slope = kLeastSlope;
  MixPixMapsThresholdDeviationSlope(below, above, dest, limit, slope, mode, GetHost());

  // "Normal" leaves the limited image as it is, whatever "Apply Mix".
  const PixelApplyMode applyMode = ConvertCompositeApplyMode(CompositeApplyMode(int(GetOption(applymode::kApplyModeID))));
  if (applyMode != kApplyNormal) {
    PixMapApply apply(source, dest, applyMode, applymode::ApplyMixShare(GetParamFloat(applymode::kApplyMixID)),
                      kApplyAmountFull, 0);
    apply.Apply(false);
  }
  Host* host = GetHost();
  // Last chance to stop before the mix. A non-zero report leaves dest limited and blended but not
  // yet mixed back; without a host the check is skipped.
  if (host != nullptr && host->ProgressReport(0, 0, true)) return PF_Err(GetErrorStatus());
  // Comes last so that "Mix with Original" fades the finished result, apply mode included, and not
  // just the limited image.
  MixTowardSource(source, dest, MixWithOriginalAmount(), MixKind::kAlphaAware, true);
  return PF_Err(GetErrorStatus());
}

}  // namespace LimitBlendFilterNS
