/*
 * Supplies the obsolete glass with its data: a parameter table, a list of descriptions and the
 * light defaults, bundled into one GlassVariant for the current filter's constructor. Rendering
 * and supervision are inherited, so a change there reaches this filter too. The table is built on
 * first use and then shared, and its chooser rows come from the same switches as the chooser
 * descriptions, which keeps the two in step.
 */
#include "filters/stylize/glass/GlassFilterObs.h"

#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/stylize/common/BumpGroupIDs.h"
#include "filters/stylize/glassfamily/GlassFamilyRows.h"
#include "lighting/LightGroupIDs.h"
#include "shell/registry/AERegistry.h"

namespace GlassFilterObsNS {

namespace {

using familytable::OwnRow;
using namespace bumpgroupids;
using namespace lightgroup;
using namespace stylizefamily;
using namespace familydescriptors;

// Order matters: the finished table is indexed by control number, so a row inserted here shifts
// the ones after it.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kBumpLayerID, "Bump Map", 0),
    OwnRow(kChannelID, "Channel", 8, "Red|Green|Blue|Alpha|Luminance|Lightness|Hue|Saturation"),
    OwnRow(kSmoothnessID, "Smoothness", 2),
    OwnRow(kHeightID, "Height", 2),
    OwnRow(kDisplacementID, "Displacement", 2),
    OwnRow(kLightTypeID, "Light Type", 2, "Distant|Point"),
    OwnRow(kPositionID, "Light Position", 0),
    OwnRow(kDirectionID, "Direction", 0),
    OwnRow(kElevationID, "Elevation", 2),
    OwnRow(kAmbientID, "Ambient", 2),
    OwnRow(kDiffuseID, "Diffuse", 2),
    OwnRow(kSpecularID, "Specular", 2),
    OwnRow(kSpecularSpreadID, "Specular Spread", 2),
};

// "Bump Map" and "Channel" are written on every construction; the bump sliders never widen,
// but "Displacement" does where the host keeps values within the slider.
constexpr DescriptorRow kBumpDescriptors[] = {
    Replacing(LayerRow(kBumpLayerID)),
    Replacing(PopupRow(kChannelID, GlassFilterNS::kGlassLuminance)),
    SliderRow(kSmoothnessID, {0, 1000}, {0.25f, 25}, 4),
    SliderRow(kHeightID, {-200, 200}, {-100, 100}, 25),
    Limited(SliderRow(kDisplacementID, {-1000, 1000}, {-100, 100}, 25), {-200, 200}),
};

// The stroke rows have no counterpart in kOwnRows, so this list cannot be matched to the table by
// position, only by ID.
std::vector<DescriptorRow> Descriptors() {
  std::vector<DescriptorRow> rows(std::begin(kBumpDescriptors), std::end(kBumpDescriptors));
  const std::span<const DescriptorRow> strokes = GlassFilterNS::StrokeDescriptors();
  rows.insert(rows.end(), strokes.begin(), strokes.end());
  rows.push_back(glassfamily::MixWithOriginalDescriptor());
  const std::vector<DescriptorRow> chooser =
      glassfamily::ApplyPixelChooserDescriptors(GlassFilterNS::ChooserSwitches());
  rows.insert(rows.end(), chooser.begin(), chooser.end());
  return rows;
}

// Taken raw by ObsoletePointLight, elevation 0.65 and position (0.5, 0.5) over 1920 × 1080 pixels
// give (960, 540, 1000 × 0.65 + 0.001 = 650.001).
KRVLightParamInitData LightDefaults() {
  KRVLightParamInitData init;
  init.mElevation = 0.65f;
  init.mPositionX = 0.5f;
  init.mPositionY = 0.5f;
  init.mAmbient = 0.0625f;
  init.mDiffuse = 0.5f;
  init.mSpecular = 0.5f;
  init.mSpecularSpread = 0.03125f;
  init.mFractionRanges = true;
  return init;
}

// The filter keeps a reference to this record, so it must outlive every instance; it is defined
// ahead of the registrar, hence initialised before it.
const GlassFilterNS::GlassVariant kObsolete{kFilterID, sParamArray, Descriptors, LightDefaults(), true};

TAEFilterRegistrar<GlassFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = [] {
    const std::vector<AEParamInfo> chooser =
        glassfamily::ApplyPixelChooserRows(GlassFilterNS::ChooserSwitches());
    const AEParamInfo mix = glassfamily::MixWithOriginalRow();
    // The spans only borrow `mix` and `chooser`; JoinRows copies the rows, so both may end with
    // the lambda.
    const std::vector<AEParamInfo> own = glassfamily::JoinRows({kOwnRows, {&mix, 1}, chooser});
    return StylizeFilter::BuildTable(kFilterID, own);
  }();
  return sTable;
}

GlassFilter::GlassFilter() : GlassFilterNS::GlassFilter(kObsolete) {}

}  // namespace GlassFilterObsNS
