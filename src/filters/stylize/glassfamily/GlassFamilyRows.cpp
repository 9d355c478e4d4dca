/*
 * Produces the table rows, and for the mix and the chooser group the descriptions too, that
 * several filters add to their own lists. Rows come out in a fixed order, group starts before
 * members and ends after them, and the chooser's rows, descriptions and enabling all walk the
 * caller's one list of switches. Nothing is kept between calls but the default light rows, built
 * once and shared.
 */
#include "filters/stylize/glassfamily/GlassFamilyRows.h"

#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "lighting/KRVLightUI.h"
#include "shell/FilterShell.h"

namespace glassfamily {

namespace {

using familytable::OwnRow;
using namespace lightgroup;

constexpr int64_t kCollapsed = 0x20;
constexpr int64_t kSupervised = 0x40;

// This is the order of the emitted rows. Each group's end ID must stay behind its members, since
// moving an ID across a start or end puts the control in another group.
constexpr uint32_t kLightRowIDs[] = {kUseHostLightsID, kLightOnID,         kGeometryGroupID, kLightTypeID,
                                     kElevationID,     kDirectionID,       kPositionID,      kGeometryGroupEndID,
                                     kPropertiesGroupID, kIntensityID,     kColorID,         kAmbientID,
                                     kDiffuseID,       kSpecularID,        kSpecularSpreadID, kMetallicID,
                                     kNoiseID,         kPropertiesGroupEndID};

bool Supervised(uint32_t id) {
  for (uint32_t supervised : kLightSupervisedIDs)
    if (id == supervised) return true;
  return false;
}

}  // namespace

std::span<const AEParamInfo> LightRows() {
  // The vector is never changed after the first call, so the returned span stays valid for later
  // callers.
  static const std::vector<AEParamInfo> sRows = LightRows(LightRowStyle{});
  return sRows;
}

std::vector<AEParamInfo> LightRows(const LightRowStyle& style) {
  std::vector<AEParamInfo> rows;
  for (uint32_t id : kLightRowIDs) {
    const bool popup = id == kLightTypeID;
    const bool checkbox = id == kUseHostLightsID || id == kLightOnID;
    // A count named in the style overrides both defaults, even the popup's 2, and the last entry
    // wins if an ID is named twice.
    int64_t count = popup ? 2 : style.otherCount;
    for (const LightRowCount& c : style.counts)
      if (c.id == id) count = c.count;
    // With supervisedFlags on, "Light Type" gets 0x20 | 0x40 = 0x60, while "Ambient" keeps 0x20.
    const int64_t flags = kCollapsed | (style.supervisedFlags && Supervised(id) ? kSupervised : 0);
    rows.push_back(OwnRow(id, KRVLightUI::NameOf(id), count,
                          popup ? kLightTypeItems : checkbox ? style.checkboxText : nullptr, flags));
  }
  return rows;
}

AEParamInfo MixWithOriginalRow() { return OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1); }

familydescriptors::DescriptorRow MixWithOriginalDescriptor() {
  return familydescriptors::SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0);
}

std::vector<AEParamInfo> ApplyPixelChooserRows(std::span<const ChooserSwitch> switches) {
  // Two switches make four rows; an empty list still yields the start and end, so the group is
  // closed.
  std::vector<AEParamInfo> rows{OwnRow(kApplyPixelChooserGroupID, "Apply PixelChooser", 0)};
  for (const ChooserSwitch& s : switches) rows.push_back(OwnRow(s.id, s.name, 0));
  rows.push_back(OwnRow(kApplyPixelChooserGroupEndID, "", 0));
  return rows;
}

std::vector<familydescriptors::DescriptorRow> ApplyPixelChooserDescriptors(std::span<const ChooserSwitch> switches) {
  using namespace familydescriptors;
  // Must keep the sequence of ApplyPixelChooserRows: start, switches, end.
  std::vector<DescriptorRow> rows{GroupRow(kApplyPixelChooserGroupID, kParamTypeGroupStart)};
  for (const ChooserSwitch& s : switches) rows.push_back(CheckboxRow(s.id, s.on));
  rows.push_back(GroupRow(kApplyPixelChooserGroupEndID, kParamTypeGroupEnd));
  return rows;
}

void EnableApplyPixelChooser(FilterShell& shell, bool chooserOn, std::span<const ChooserSwitch> switches,
                             SwitchNaming naming) {
  // The host's convention is asked only under kByHostConvention; kAlways settles it first.
  const bool rename = naming == SwitchNaming::kAlways || shell.UseUnusedNamingConvention();
  shell.EnableParameter(long(kApplyPixelChooserGroupID), "Apply PixelChooser", chooserOn, rename);
  for (const ChooserSwitch& s : switches) shell.EnableParameter(long(s.id), s.name, chooserOn, rename);
  shell.EnableParameter(long(kApplyPixelChooserGroupEndID), "", chooserOn, rename);
}

std::vector<AEParamInfo> JoinRows(std::initializer_list<std::span<const AEParamInfo>> parts) {
  // Rows are copied in the order of the parts, so a caller may pass spans over temporaries that
  // last for the call; an empty part adds nothing.
  std::vector<AEParamInfo> rows;
  for (std::span<const AEParamInfo> part : parts) rows.insert(rows.end(), part.begin(), part.end());
  return rows;
}

}  // namespace glassfamily
