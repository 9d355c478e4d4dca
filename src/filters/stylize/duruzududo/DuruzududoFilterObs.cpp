/*
 * Supplies the obsolete blob filter with its table, descriptions and light defaults, and packs
 * them into a variant record for the current filter's constructor. No rendering happens here: the
 * record's last flag sends the shared code down its older path.
 */
#include "filters/stylize/duruzududo/DuruzududoFilterObs.h"

#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/stylize/common/BumpGroupIDs.h"
#include "filters/stylize/duruzududo/DuruzududoParams.h"
#include "filters/stylize/glassfamily/GlassFamilyRows.h"
#include "lighting/LightGroupIDs.h"
#include "shell/registry/AERegistry.h"

namespace DuruzududoFilterObsNS {

namespace {

using familytable::OwnRow;
using namespace bumpgroupids;
using namespace lightgroup;
using namespace stylizefamily;
using namespace familydescriptors;

// The layer parameter's default naming the effect's own layer.
constexpr uint32_t kOwnLayer = 0xFFFFFFFFu;

// The default cannot be passed to OwnRow as used here, so the row is built first and then given
// one. With it, an untouched parameter shapes the blobs from the effect's own layer.
constexpr AEParamInfo BlobLayerRow() {
  AEParamInfo row = OwnRow(kBumpLayerID, "Blob Layer", 0);
  row.mHasDefault = 1;
  row.mDefault = kOwnLayer;
  return row;
}

// A row's place decides its control number, so inserting or reordering rows shifts the controls
// after it.
constexpr AEParamInfo kOwnRows[] = {
    BlobLayerRow(),
    OwnRow(kChannelID, "Channel", 8, "Red|Green|Blue|Alpha|Luminance|Lightness|Hue|Saturation"),
    OwnRow(kSmoothnessID, "Smoothness", 2),
    OwnRow(kDisplacementID, "Displacement", 2),
    OwnRow(kCutOffID, "Cut Off", 2),
    OwnRow(kBoostDepthID, "Boost Depth", 0),
    OwnRow(kPositionID, "Light Position", 0),
    OwnRow(kAmbientID, "Ambient", 2),
    OwnRow(kDiffuseID, "Diffuse", 2),
    OwnRow(kSpecularID, "Specular", 2),
    OwnRow(kSpecularSpreadID, "Specular Spread", 2),
};

// The current filter's identifiers in its order, with the twin's values; none depends on the
// host. "Show Overlay Controls" has no control here.
constexpr DescriptorRow kBlobDescriptors[] = {
    CheckboxRow(familyparams::kShowOverlayControlsID, true),
    SliderRow(kDisplacementID, {-1024, 1024}, {-100, 100}, -10),
    PopupRow(kChannelID, DuruzududoFilterNS::kBlobAlpha),
    SliderRow(kSmoothnessID, {0, 1000}, {0.25f, 25}, 8),
    SliderRow(kCutOffID, {0, 100}, {0, 100}, 10),
    LayerRow(kBumpLayerID),
    CheckboxRow(kBoostDepthID, false),
};

std::vector<DescriptorRow> Descriptors() { return DuruzududoFilterNS::WithMixAndChooser(kBlobDescriptors); }

// Always a point light ("Light Type" has no control); the surface terms as fractions.
KRVLightParamInitData LightDefaults() {
  KRVLightParamInitData init;
  init.mLightType = 1;
  init.mPositionX = 0.3f;
  init.mPositionY = 0.4f;
  init.mAmbient = 0.1f;
  init.mDiffuse = 0.4f;
  init.mSpecular = 0.5f;
  init.mSpecularSpread = 0.0125f;
  // Goes with the fractions above. They add up to exactly 1, the largest sum SurfaceTermsWithinOne
  // leaves alone, so these defaults are not rescaled.
  init.mFractionRanges = true;
  return init;
}

// The closing true is the obsolete flag; it selects the raw light, the compatibility formulas and
// the absence of handles.
const DuruzududoFilterNS::DuruzududoVariant kObsolete{kFilterID, sParamArray, Descriptors, LightDefaults(), true};

TAEFilterRegistrar<DuruzududoFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = [] {
    const std::vector<AEParamInfo> chooser =
        glassfamily::ApplyPixelChooserRows(DuruzududoFilterNS::ChooserSwitches());
    const AEParamInfo mix = glassfamily::MixWithOriginalRow();
    // The light rows already stand in kOwnRows, so the shared light group is not joined as it is
    // for the current filter.
    const std::vector<AEParamInfo> own = glassfamily::JoinRows({kOwnRows, {&mix, 1}, chooser});
    return StylizeFilter::BuildTable(kFilterID, own);
  }();
  return sTable;
}

// The base constructor does the whole set-up from the record; this separate type is what the
// registrar ties to the twin's own number.
DuruzududoFilter::DuruzududoFilter() : DuruzududoFilterNS::DuruzududoFilter(kObsolete) {}

}  // namespace DuruzududoFilterObsNS
