/*
 * Builds the parameter table of the filter registered under kFilterID and hands it to the shared
 * GlueGunFilter base. The table is made on the first call of sParamArray() and kept until the
 * program ends, so the span the base constructor receives stays valid.
 */
#include "filters/stylize/gluegun/GlueGunFilterObs.h"

#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/stylize/glassfamily/GlassFamilyRows.h"
#include "filters/stylize/gluegun/GlueGunParamIds.h"
#include "shell/registry/AERegistry.h"

namespace GlueGunFilterObsNS {

namespace {

using familytable::OwnRow;
using namespace gluegunids;

// Takes the number between kBlobInfluenceID and kPaintActionID; the stroke setup reads no value
// from this row.
constexpr uint32_t kPaintStyleGroupID = 0x870008;

constexpr glassfamily::ChooserSwitch kChooserSwitches[] = {{glassfamily::kMaskResultID, "Mask Result", true},
                                                           {glassfamily::kModifyHeightID, "Clip Height", true}};

// No mask-path or light rows: those read their descriptions' defaults.
constexpr AEParamInfo kStrokeRows[] = {
    OwnRow(kBrushPositionID, "Brush Position (Must Animate)", 0),
    OwnRow(kStrokeWidthID, "Stroke Width", 2),
    OwnRow(kDensityID, "Density", 2),
    OwnRow(kTimeSpanID, "Time Span (secs)", 2),
    OwnRow(kReflectionAmountID, "Reflection Amount", 2),
    OwnRow(kBlobInfluenceID, "Blob Influence", 2),
    OwnRow(kPaintStyleGroupID, "Paint Style", 0),
    OwnRow(kPaintActionID, "Paint Action", 2, "Plain|Wobbly"),
    OwnRow(kWobbleWidthID, "Wobble Width", 2),
    OwnRow(kWobbleHeightID, "Wobble Height", 2),
    OwnRow(kWobbleSpeedID, "Wobble Speed", 0),
    OwnRow(kRandomSeedID, "Random Seed", 0),
    OwnRow(kStrokeGroupEndID, "", 0),
};

TAEFilterRegistrar<GlueGunFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // The returned span points into this vector, so it must stay static and unchanged once built.
  static const std::vector<AEParamInfo> sTable = [] {
    const std::vector<AEParamInfo> chooser = glassfamily::ApplyPixelChooserRows(kChooserSwitches);
    const AEParamInfo mix = glassfamily::MixWithOriginalRow();
    // Row order matters because the finished table is indexed by control number: stroke rows, then
    // the single mix row, then the chooser rows.
    const std::vector<AEParamInfo> own = glassfamily::JoinRows({kStrokeRows, {&mix, 1}, chooser});
    return GlueGunFilter::BuildTable(kFilterID, own);
  }();
  return sTable;
}

GlueGunFilter::GlueGunFilter() : GlueGunFilterNS::GlueGunFilter(kFilterID, sParamArray(), true) {}

}  // namespace GlueGunFilterObsNS
