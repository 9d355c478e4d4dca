/*
 * Gives the family's filters their table, their parameter descriptions and the fixed steps around
 * a render. The constructor and BuildTable both find the member's data by identifier, so a filter
 * must use the same one for both. In a render, StartRender comes first, SizeWorkingImage prepares
 * any intermediate image, and MixUnlessStopped follows the effect.
 */
#include "filters/light/common/LightFilter.h"

#include <cassert>

#include "filters/common/FamilyParamTable.h"
#include "filters/common/FamilyRows.h"
#include "image/PixWorld.h"
#include "params/ParamDescription.h"

namespace {

const lightfamily::Identity& IdentityOf(int32_t filterId) {
  return familyrows::Require(lightfamily::FindIdentity(filterId));
}

}  // namespace

LightFilter::LightFilter(int32_t filterId, std::span<const AEParamInfo> table)
    : FamilyIdentityFrame(true, lightfamily::FamilyIdentityOf(IdentityOf(filterId)), table, IdentityOf(filterId)) {}

LightFilter::~LightFilter() = default;

// The data names the point by identifier while the answer is a control number, so it is looked up
// in this filter's table.
int LightFilter::GetPCSpecialControlNumber() {
  const uint32_t center = Identity().chooserCenterID;
  return center != 0 ? int(GetControlNumber(long(center))) : -1;
}

std::vector<AEParamInfo> LightFilter::BuildTable(int32_t filterId, std::span<const AEParamInfo> ownRows) {
  const lightfamily::Identity& identity = IdentityOf(filterId);
  familytable::TableLayout layout;
  layout.presetTitle = identity.displayName;
  layout.showOverlayFlags = 0x02;
  layout.ownRows = ownRows;
  layout.trackerRows = true;
  layout.chooser = identity.chooser;
  std::vector<AEParamInfo> table = familytable::BuildParamTable(layout);
  // Checked only where assert is active; with NDEBUG a wrong count passes unnoticed here.
  assert(int(table.size()) == identity.paramCount && "the table's rows are the filter's parameters");
  return table;
}

void LightFilter::DescribeOwnAndShared(
    ParamDescription& map, std::span<const familydescriptors::DescriptorRow> ownRows) {
  familydescriptors::Describe(map, ownRows, ValuesLimitedToSliderRange());
  FamilyFilter::InitParameterMap(map, Identity().chooserOptions);
}

void LightFilter::EnableControl(uint32_t id, const char* name, bool enabled) {
  const bool rename = UseUnusedNamingConvention();
  if (enabled) {
    EnableParameter(long(id), name, true, rename);
  } else {
    DisableParameter(long(id), rename);
  }
}

// An engaged result ends the render even when it holds 0, as it can after the map call answers
// true. Callers must therefore test whether there is a value, not whether the code is nonzero.
std::optional<PF_Err> LightFilter::StartRender(const PixWorld& source, const PixWorld& dest, bool alwaysMakeMap) {
  if (StopRequested()) return kStopped;
  if (MakePixChooserMap(source, dest, alwaysMakeMap, nullptr, false, false)) return PF_Err(GetErrorStatus());
  if (StopRequested()) return kStopped;
  return std::nullopt;
}

void LightFilter::SizeWorkingImage(PixWorld& image, const PixWorld& source) {
  // Thrown as a plain int, so a handler has to catch int to see the code.
  if (GetErrorStatus() != 0) throw int(GetErrorStatus());
  if (source.GetWidth() > 0 && source.GetHeight() > 0) AllocateLike(source, image);
}

bool LightFilter::MixUnlessStopped(const PixWorld& source, const PixWorld& dest, bool byWeightMap) {
  if (StopRequested()) return false;
  MixTowardSource(source, dest, MixWithOriginalAmount(), MixKind::kAlphaAware, byWeightMap);
  return true;
}
