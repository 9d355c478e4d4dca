// The rows the glue, glass and blob filters share, as table rows for the stylize table builder
// and as descriptions: the light group in the order their tables list it, "Mix with Original",
// and the "Apply PixelChooser" group of switches with its enabling. Each filter names its own
// switches; the group's start and end are common.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "filters/common/DescriptorRows.h"
#include "lighting/LightGroupIDs.h"
#include "shell/params/ShellParamTypes.h"

class FilterShell;

namespace glassfamily {

inline constexpr uint32_t kApplyPixelChooserGroupID = 0x840014;
inline constexpr uint32_t kApplyPixelChooserGroupEndID = 0x840015;
inline constexpr uint32_t kMaskResultID = 0x840016;
// "Clip Height" of the glue, "Modify Height" of the glass, "Modify Blob Height" of the blobs.
inline constexpr uint32_t kModifyHeightID = 0x840017;
inline constexpr uint32_t kModifyLightingID = 0x840018;
inline constexpr uint32_t kModifyDisplacementID = 0x840019;

// The light group's controls whose change re-enables the group.
inline constexpr uint32_t kLightSupervisedIDs[] = {lightgroup::kUseHostLightsID, lightgroup::kLightOnID,
                                                   lightgroup::kLightTypeID};

// The light group's 18 rows, "Use Host Lights" to the properties' group end, starting
// collapsed; its switches are supervised. Sliders show no decimals; "Light Type" has 2 items.
std::span<const AEParamInfo> LightRows();

// The decimals a table shows for one light row.
struct LightRowCount {
  uint32_t id;
  int64_t count;
};
// How a table other than the glass family's lists the light group.
struct LightRowStyle {
  std::span<const LightRowCount> counts;  // rows not named show `otherCount`
  int64_t otherCount = 0;                 // "Light Type" keeps its 2 items unless named
  bool supervisedFlags = true;            // false: every row carries the collapsed flag alone
  const char* checkboxText = nullptr;     // the text of the two checkboxes
};
// The same 18 rows in that style.
std::vector<AEParamInfo> LightRows(const LightRowStyle& style);

// "Mix with Original" with 1 decimal, and its description: 0 to 100 percent, default 0.
AEParamInfo MixWithOriginalRow();
familydescriptors::DescriptorRow MixWithOriginalDescriptor();

// One checkbox of the "Apply PixelChooser" group.
struct ChooserSwitch {
  uint32_t id;
  const char* name;
  bool on;  // default
};

// "Apply PixelChooser", the switches, the group end: rows and descriptions.
std::vector<AEParamInfo> ApplyPixelChooserRows(std::span<const ChooserSwitch> switches);
std::vector<familydescriptors::DescriptorRow> ApplyPixelChooserDescriptors(std::span<const ChooserSwitch> switches);

// How the group's enabling passes the names: always, or only where the host follows the
// naming convention for unused controls (UseUnusedNamingConvention).
enum class SwitchNaming { kAlways, kByHostConvention };

// Enables the group (start, switches, end) while the chooser is not "Off", else disables it.
void EnableApplyPixelChooser(FilterShell& shell, bool chooserOn, std::span<const ChooserSwitch> switches,
                             SwitchNaming naming);

// Rows of several parts in order, for a filter's own rows.
std::vector<AEParamInfo> JoinRows(std::initializer_list<std::span<const AEParamInfo>> parts);

}  // namespace glassfamily
