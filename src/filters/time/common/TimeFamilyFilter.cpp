/*
 * Connects a time filter's id with its identity record, its parameter table and the host's timing
 * values. The constructor and BuildTable both look the record up by id, so the table passed in
 * should come from BuildTable with the same id.
 */
#include "filters/time/common/TimeFamilyFilter.h"

#include <cassert>

#include "filters/common/FamilyParamTable.h"
#include "filters/common/FamilyRows.h"

namespace {

// The reference points into the static identity table and so outlives every filter object.
const timefamily::Identity& IdentityOf(int32_t filterId) {
  return familyrows::Require(timefamily::FindIdentity(filterId));
}

}  // namespace

TimeFamilyFilter::TimeFamilyFilter(int32_t filterId, std::span<const AEParamInfo> table)
    : FamilyIdentityFrame(true, timefamily::FamilyIdentityOf(IdentityOf(filterId)), table, IdentityOf(filterId)) {}

TimeFamilyFilter::~TimeFamilyFilter() = default;

std::vector<AEParamInfo> TimeFamilyFilter::BuildTable(int32_t filterId, std::span<const AEParamInfo> ownRows) {
  const timefamily::Identity& identity = IdentityOf(filterId);
  familytable::TableLayout layout;
  layout.presetTitle = identity.displayName;
  if (identity.showOverlayRow) layout.showOverlayFlags = 0x02;
  layout.ownRows = ownRows;
  layout.chooser = pixelchooser::PCVariant::A;
  std::vector<AEParamInfo> table = familytable::BuildParamTable(layout);
  // Checked in builds with assertions on: filter 290, for example, must come to 75 rows.
  assert(int(table.size()) == identity.paramCount && "the table's rows are the filter's parameters");
  return table;
}

int32_t TimeFamilyFilter::Now() const {
  const PF_InData* in = GetInData();
  return in != nullptr ? int32_t(in->current_time) : 0;
}

uint32_t TimeFamilyFilter::TimeScale() const {
  const PF_InData* in = GetInData();
  return in != nullptr ? uint32_t(in->time_scale) : 0;
}

// Half a frame arrives as 32768, which is 0.5 x 65536. The 0 given without a host record reads as
// "no host shutter" in the sample planning.
int32_t TimeFamilyFilter::HostShutter() const {
  const PF_InData* in = GetInData();
  return in != nullptr ? int32_t(in->shutter_angle) : 0;
}
