/*
 * Holds the parameter tables shared by the two filter classes and the supervision that keeps their
 * controls in step with two popups. The tables are constant; callers get spans over them, or fresh
 * vectors where rows are left out or changed. Supervision runs in two steps: BeginSupervision lets
 * the chooser act and hands back a parameter copy and suite, and SuperviseAnimationAndChooser uses
 * both to rename, enable and disable controls. A caller should go on to the second step only when
 * the first returned a copy.
 */
#include "filters/particle/mrmercury/MrMercuryControls.h"

#include <algorithm>
#include <iterator>

#include "chooser/PixelChooserParamIds.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/particle/mrmercury/MrMercuryFilter.h"
#include "chooser/AEPixelChooserFilter.h"
#include "shell/FilterShell.h"
#include "shell/params/ShellParamState.h"

namespace MrMercuryFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;

// For a popup the number is its count of items, and "(-" separators count too: "Animation System"
// has 14 entries but 12 real choices. Adding or moving an item there means changing this count and
// kLabels together.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kRadiusXID, "Radius X", 2),
    OwnRow(kRadiusYID, "Radius Y", 2),
    OwnRow(kRadiusScaleID, "Radius Scale", 1),
    OwnRow(kPathTypeID, "Path Type", 2, "Producer|AE Mask"),
    OwnRow(kProducerID, "Producer", 2),
    OwnRow(kMaskGroupID, "AE Mask", 0),
    OwnRow(kChoosePathID, "Choose Path", 3, "All Paths Separate|All Paths Combined|Choose Single Path"),
    OwnRow(kSinglePathID, "Single Path", 0),
    OwnRow(kPositionID, "Position", 2),
    OwnRow(kPathDirectionID, "Path Direction", 4, "Forward|Backward|Forward_Backward|Backward_Forward"),
    OwnRow(kMaskGroupEndID, "", 0),
    OwnRow(kDirectionID, "Direction", 1),
    OwnRow(kVelocityID, "Velocity", 2),
    OwnRow(kBirthRateID, "Birth Rate", 2),
    OwnRow(kLongevityID, "Longevity (secs)", 2),
    OwnRow(kPrestartID, "Prestart (secs)", 2),
    OwnRow(kGravityID, "Gravity", 2),
    OwnRow(kResistanceID, "Resistance", 3),
    OwnRow(kExtraID, "Extra", 2),
    OwnRow(kAnimationSystemID, "Animation System", 14,
           "Explosive|Fractal Explosive|Twirl|Twirly|Vortex|Fire|(-|Direction|Direction Normalized|Bidirectional|"
           "Bidirectional Normalized|(-|Jet|Jet Sideways"),
    OwnRow(kBlobInfluenceID, "Blob Influence", 1),
    OwnRow(kBlobDisplacementID, "Blob Displacement", 1),
    OwnRow(kInfluenceMapID, "Influence Map", 5, "Go out|Come in|Come in&out|Go out sharp|Constant"),
    OwnRow(kBlobBirthSizeID, "Blob Birth Size", 2),
    OwnRow(kBlobDeathSizeID, "Blob Death Size", 2),
    OwnRow(kGrowthRateID, "Growth Rate", 2),
};

// "Path Type" and the "AE Mask" group.
constexpr uint32_t kMaskRows[] = {kPathTypeID,  kMaskGroupID,     kChoosePathID,  kSinglePathID,
                                  kPositionID, kPathDirectionID, kMaskGroupEndID};

// The same four identifiers are listed again in SuperviseAnimationAndChooser; a switch added only
// here would not follow the chooser's popup.
constexpr glassfamily::ChooserSwitch kChooserSwitches[] = {{kBaseBlobHeightID, "Base Blob Height", true},
                                                           {kClipHeightID, "Clip Height", true},
                                                           {kModifyLightingID, "Modify Lighting", true},
                                                           {kModifyDisplacementID, "Modify Displacement", true}};

constexpr DescriptorRow kNoControl[] = {
    CheckboxRow(kViewBlobMapID, false),
    CheckboxRow(kSingleJobID, false),
    CheckboxRow(0x7A0019, false),
    CheckboxRow(0x7A0031, false),
    PopupRow(0x7A0016, 0),
    PopupRow(0x7A0017, 0),
    SliderRow(0x7A001A, {-1000, 1000}, {0, 100}, 0),
    SliderRow(0x7A001B, {-1000, 1000}, {0, 100}, 0),
};

// The labels of "Direction", "Gravity" and "Extra" by "Animation System" item (0-based);
// null: "Extra" stays greyed out.
struct Labels {
  // Null marks a separator, for which no control is renamed.
  const char* direction;
  const char* gravity;
  const char* extra;
};
// Indexed directly by the popup's item, so the separators need their own entries: without the one
// at index 6, item 7, "Direction", would pick up its neighbour's labels.
constexpr Labels kLabels[] = {
    {"Direction", "Gravity", nullptr},                   // Explosive
    {"Direction", "Gravity", "Turbulence"},              // Fractal Explosive
    {"Twirl Amount", "Gravity", "Deceleration"},         // Twirl
    {"Twirl Amount", "Gravity", "Deceleration"},         // Twirly
    {"Rotation Speed", "Vortex Width", "Deceleration"},  // Vortex
    {"Rotation Speed", "Rise", "Oscillation"},           // Fire
    {nullptr, nullptr, nullptr},                         // separator
    {"Direction", "Gravity", "Nozzle Width"},            // Direction
    {"Direction", "Gravity", "Nozzle Width"},            // Direction Normalized
    {"Direction", "Gravity", "Nozzle Width"},            // Bidirectional
    {"Direction", "Gravity", "Nozzle Width"},            // Bidirectional Normalized
    {nullptr, nullptr, nullptr},                         // separator
    {"Direction", "Gravity", "Turbulence"},              // Jet
    {"Direction", "Gravity", "Turbulence"},              // Jet Sideways
};

}  // namespace

std::span<const AEParamInfo> OwnRows() { return kOwnRows; }

// Keeps the order of kOwnRows. A row added to the mask group must also go into kMaskRows, or it
// would remain here without its group.
std::vector<AEParamInfo> ProducerOnlyRows() {
  std::vector<AEParamInfo> rows;
  for (const AEParamInfo& row : kOwnRows)
    if (std::find(std::begin(kMaskRows), std::end(kMaskRows), row.mParamID) == std::end(kMaskRows)) rows.push_back(row);
  return rows;
}

std::span<const glassfamily::ChooserSwitch> ChooserSwitches() { return kChooserSwitches; }

std::vector<AEParamInfo> ApplyChooserRows() {
  std::vector<AEParamInfo> rows = glassfamily::ApplyPixelChooserRows(kChooserSwitches);
  // Skips the first and last rows, the group's start and end, so six rows have indexes 1 to 4
  // blanked. Writing the test as i + 1 < size avoids the unsigned wrap that size - 1 would have on
  // an empty list.
  for (size_t i = 1; i + 1 < rows.size(); ++i) rows[i].mText = "";
  return rows;
}

std::span<const DescriptorRow> NoControlDescriptors() { return kNoControl; }

Supervision BeginSupervision(AEPixelChooserFilter& filter) {
  Supervision s;
  // The qualified name calls the base class's version even if the filter overrides it, so an
  // override can call BeginSupervision without recursing into itself.
  s.result = filter.AEPixelChooserFilter::HandleUserChangedSupervisorParameter(false);
  const PF_InData* in = filter.GetInData();
  if (in == nullptr || in->effect_ref == nullptr) return s;
  // Runs before the suite and result are checked, so the stored answer is filled in even when no
  // copy is returned.
  s.stored = filter.PrepareToUpdateContextualControls();
  const PF_ParamUtilsSuite1* suite = filter.GetParamUtilsSuite();
  if (suite == nullptr || s.result != 0) return s;
  // Suite and copy are set together, and only after a chooser result of 0. The copy points into
  // the filter's own parameter state, so the caller must not free it.
  s.suite = suite;
  s.copy = filter.ParamState().mParamCopy.data();
  return s;
}

void SuperviseAnimationAndChooser(FilterShell& shell, PF_ParamDef* copy, const PF_ParamUtilsSuite1* suite) {
  // Greyed out first, so a separator or an item out of range leaves "Extra" disabled while
  // "Direction" and "Gravity" keep their state.
  shell.DisableParameter(long(kExtraID), copy, suite, true, nullptr);
  const long item = shell.GetParameterPopup(kAnimationSystemID);
  // The range is tested before the table is indexed. Item 4, Vortex, passes and turns "Direction"
  // into "Rotation Speed", "Gravity" into "Vortex Width" and "Extra" into "Deceleration".
  if (item >= 0 && item < long(std::size(kLabels)) && kLabels[item].direction != nullptr) {
    const Labels& l = kLabels[item];
    if (l.extra == nullptr) shell.DisableParameter(long(kExtraID), copy, suite, true, nullptr);
    shell.EnableParameter(long(kDirectionID), copy, suite, l.direction);
    shell.EnableParameter(long(kGravityID), copy, suite, l.gravity);
    if (l.extra != nullptr) shell.EnableParameter(long(kExtraID), copy, suite, l.extra);
  }

  // Item 0 of the view mode popup is "Off". The group's start and end are switched along with its
  // four controls.
  const bool chooserOn = shell.GetParameterPopup(pixelchooser::kViewModeID) != 0;
  const uint32_t options[] = {glassfamily::kApplyPixelChooserGroupID, kBaseBlobHeightID, kClipHeightID,
                              kModifyLightingID, kModifyDisplacementID, glassfamily::kApplyPixelChooserGroupEndID};
  for (uint32_t id : options) {
    if (chooserOn) {
      shell.EnableParameter(long(id), copy, suite, nullptr);
    } else {
      shell.DisableParameter(long(id), copy, suite, false, nullptr);
    }
  }
}

}  // namespace MrMercuryFilterNS
