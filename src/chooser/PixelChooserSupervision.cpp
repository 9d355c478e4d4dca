// The rules that enable, disable and rename the chooser's controls when the user changes one
// of them. The wishes are recorded here and committed by the shell afterwards.
#include "chooser/AEPixelChooserFilter.h"

#include <array>
#include <iterator>

#include "shell/common/HostIdentification.h"
#include "shell/common/SuiteHandle.h"
#include "shell/controls/AEControl.h"
#include "shell/controls/GroupAndPathControls.h"

using namespace pixelchooser;

namespace {

// The region controls each row of the rules sets, in this order: a name enables the control
// under it, null disables it.
constexpr PCRole kRegionRoles[] = {kRolePoint1,      kRolePoint2,  kRoleFrom,         kRoleTo,
                                   kRoleRegionBlend, kRoleStretch, kRoleReverseRange, kRoleShowShapeWidget,
                                   kRoleScale};
using RegionRow = std::array<const char*, std::size(kRegionRoles)>;

// Shared by the four box shapes, 1 to 4, which are set by two corners and so have no use for
// "From" and "To".
constexpr RegionRow kBoxRow = {"Top-Left",     "Bot-Right",     nullptr,           nullptr,
                               "Region Blend", "Stretch",       "Reverse Range",   "Show Shape Widget",
                               "Scale"};
// "From " and "To " keep a trailing blank, which tells them from the matte's "From" and "To".
constexpr RegionRow kShapeRows[kShapeCount] = {
    RegionRow{},
    kBoxRow,
    kBoxRow,
    kBoxRow,
    kBoxRow,
    {"Center", nullptr, "From ", "To ", "Region Blend", "Stretch", "Reverse Range", nullptr, "Scale"},
    {nullptr, nullptr, "From ", "To ", "Region Blend", nullptr, "Reverse Range", nullptr, nullptr},
    {"Center", nullptr, "From ", "To ", "Region Blend", nullptr, "Reverse Range", nullptr, nullptr},
    {"Gradient Start", nullptr, nullptr, "Gradient Distance", nullptr, "Direction", "Reverse Range", nullptr, nullptr},
    {"Line Start", nullptr, "From ", "To ", "Region Blend", "Direction", "Reverse Range", nullptr, "Scale"},
    {"Offset", nullptr, "From ", "To ", "Region Blend", "Stretch", "Reverse Range", nullptr, "Scale"},
};
// Replaces the shape's row while a mask path is chosen. The controls are reused under other names:
// "Point 1" becomes the path's offset and "Stretch" its rotation.
constexpr RegionRow kMaskRow = {"Path Offset", nullptr, nullptr, nullptr, "Path Blend", "Rotate", "Reverse Range",
                                nullptr, "Scale"};

}  // namespace

// A null name still enables the control; the last argument then tells EnableControl that there is
// no name to set. This differs from the rows of the region table, where null means disabled.
void AEPixelChooserFilter::EnableRole(PCRole role, const char* name) {
  EnableControl(long(mRoleControls[role]), name, true, name != nullptr);
}

void AEPixelChooserFilter::DisableRole(PCRole role) {
  // Premiere Pro keeps "Point 1" as it is.
  if (role == kRolePoint1 && IsRunningPRM()) return;
  EnableControl(long(mRoleControls[role]), nullptr, false, false);
}

// Registers the controls whose change must run the rules again: the popups that decide which other
// controls apply, the curve shape and, where the host has masks, the mask.
void AEPixelChooserFilter::SetSupervisorParameters() {
  if (!HasPixelChooserUI()) return;
  for (uint32_t id : {kShapeID, kChannelID, kMatteTypeID}) SuperviseParameterControl(int(id));
  if (HasCurve()) SuperviseParameterControl(int(kCurveShapeID));
  if (!HostSupportsAEMasks()) return;
  InitOldEnums();
  // The identifier is taken from the control itself, as a role can stand for an identifier of the
  // current or the old scheme.
  if (const AEControl* mask = GetControl(long(mRoleControls[kRoleMask]))) {
    SuperviseParameterControl(int(mask->GetParamID()));
  }
}

// A missing popup reads as item 0, which the rules take as shape "All", no matte channel or the
// levels type, depending on the role.
int AEPixelChooserFilter::RolePopup(PCRole role) {
  const int64_t control = mRoleControls[role];
  return control == -1 ? 0 : GetPopupSelection(long(control));
}

// Runs the tracker's rules, then records the chooser's wishes for the head, the region and the
// matte in turn. Nothing is recorded without an effect reference or the parameter suite.
PF_Err AEPixelChooserFilter::HandleUserChangedSupervisorParameter(bool force) {
  // Comes before the test for chooser controls, so a filter that has only trackers still gets its
  // rules.
  if (HasMotionTracker()) AEMotionTrackerFilter::HandleUserChangedSupervisorParameter();
  if (!HasPixelChooserUI()) return 0;
  InitOldEnums();
  if (mInData == nullptr || mInData->effect_ref == nullptr) return 0;
  if (!StSuite(mInData, kPFParamUtilsSuite, kPFParamUtilsSuiteVersion)) return 0;
  // Called before the first control is enabled or disabled; its result is what the method returns
  // once the rules have run.
  const PF_Err snapshot = PrepareToUpdateContextualControls();
  // The chooser counts as on when forced, when the filter has no view popup to switch it off, or
  // when that popup is at any item but 0.
  const bool active = force || mRoleControls[kRoleViewMode] == -1 || RolePopup(kRoleViewMode) != 0;
  SuperviseHead(active);
  SuperviseRegion(active);
  SuperviseMatte(active);
  return snapshot;
}

void AEPixelChooserFilter::SuperviseHead(bool active) {
  if (mRoleControls[kRoleApply] != -1) {
    if (active) {
      // Only the naming convention decides whether a name is given; the control is enabled in both
      // cases.
      EnableRole(kRoleApply, UseUnusedNamingConvention() ? "Apply PixelChooser" : nullptr);
    } else {
      DisableRole(kRoleApply);
    }
  }
  if (active) {
    EnableRole(kRoleGroupStart, nullptr);
    EnableRole(kRoleGroupEnd, nullptr);
    EnableRole(kRolePresetHeader, "PixelChooser");
    EnableRole(kRoleIntensity, "PC Intensity");
  } else {
    for (PCRole role : {kRoleGroupStart, kRoleGroupEnd, kRolePresetHeader, kRoleIntensity}) DisableRole(role);
  }
  if (!HasCurve()) return;
  // The checkbox is consulted only while the chooser is on. It stays enabled when unchecked, so
  // the user can turn the curve back on, while the shape and amount follow its state.
  const bool curve = active && IsParameterChecked(kCurveOnID);
  EnableControl(GetControlNumber(kCurveOnID), active ? "PC Curve On" : nullptr, active, active);
  EnableControl(GetControlNumber(kCurveShapeID), curve ? "Curve Shape" : nullptr, curve, curve);
  EnableControl(GetControlNumber(kCurveAmountID), curve ? "Curve Amount" : nullptr, curve, curve);
}

// Chooses one row of names and applies it to the region controls. A mask path selects kMaskRow,
// otherwise the "Shape" popup picks the row.
void AEPixelChooserFilter::SuperviseRegion(bool active) {
  const bool masks = HostSupportsAEMasks();
  if (!active) {
    for (PCRole role : {kRoleRegionGroupStart, kRoleRegionGroupEnd, kRoleShape}) DisableRole(role);
    // The mask role is touched only where the host has masks, here as well as in the active case
    // below.
    if (masks) DisableRole(kRoleMask);
    for (PCRole role : kRegionRoles) DisableRole(role);
    return;
  }
  EnableRole(kRoleRegionGroupStart, nullptr);
  EnableRole(kRoleRegionGroupEnd, nullptr);
  bool maskChosen = false;
  if (masks) {
    EnableRole(kRoleMask, "Mask");
    auto* mask = dynamic_cast<AEPathControl*>(GetControl(long(mRoleControls[kRoleMask])));
    // The same test as MaskPathChosen makes for the frame settings, so the enabled controls match
    // the geometry that gets written.
    maskChosen = mask != nullptr && mask->HasPath();
  }
  const RegionRow* row = &kMaskRow;
  if (maskChosen) {
    // The shape has no effect while a path is chosen, so its popup is disabled and not read.
    DisableRole(kRoleShape);
  } else {
    EnableRole(kRoleShape, "Shape");
    const int shape = RolePopup(kRoleShape);
    // Guards the table: an item from 11 up returns with the region controls as they were.
    if (shape >= kShapeCount) return;
    row = &kShapeRows[shape];
  }
  // Entry i of the row belongs to entry i of kRegionRoles, so both must keep the same order and
  // length. For shape 6 the first two names are null, which disables "Point 1" and "Point 2", and
  // the third enables "From ".
  for (std::size_t i = 0; i < row->size(); ++i) {
    if (const char* name = (*row)[i]) {
      EnableRole(kRegionRoles[i], name);
    } else {
      DisableRole(kRegionRoles[i]);
    }
  }
}

void AEPixelChooserFilter::SuperviseMatte(bool active) {
  // With the option set, blur and choke are neither enabled nor disabled here, just as the frame
  // settings do not write them.
  const bool blurAndChoke = (mPixelChooserOptions & kOptionNoMatteBlurChoke) == 0;
  // Stays 0 when the chooser is off, so that case and a channel of "None" share the disabling
  // branch below.
  int channel = 0;
  if (active) {
    EnableRole(kRoleChannel, "Channel");
    EnableRole(kRoleMatteGroupStart, nullptr);
    EnableRole(kRoleMatteGroupEnd, nullptr);
    channel = RolePopup(kRoleChannel);
  } else {
    for (PCRole role : {kRoleChannel, kRoleMatteGroupStart, kRoleMatteGroupEnd}) DisableRole(role);
  }
  if (channel == 0) {
    for (PCRole role : {kRoleMatteLayer, kRoleMatteType, kRoleBlack, kRoleWhite, kRoleMatteSoftness, kRoleColor,
                        kRoleInvertMatte}) {
      DisableRole(role);
    }
    if (blurAndChoke) {
      DisableRole(kRoleBlurMatte);
      DisableRole(kRoleChokeMatte);
    }
    return;
  }
  // The reference colour matters only to the colour difference channels, items 9 to 15; for item 8
  // the control is disabled.
  if (channel >= kChannelFirstColourDiff && channel <= kChannelLastColourDiff) {
    EnableRole(kRoleColor, "Color");
  } else {
    DisableRole(kRoleColor);
  }
  EnableRole(kRoleMatteLayer, "Matte Layer");
  EnableRole(kRoleMatteType, "Matte Type");
  EnableRole(kRoleInvertMatte, "Invert Matte");
  if (blurAndChoke) {
    EnableRole(kRoleBlurMatte, "Blur Matte");
    EnableRole(kRoleChokeMatte, "Choke Matte");
  }
  // Renames the shared controls to suit the matte type, matching the entries the frame settings
  // write from them. An unknown type leaves all three as they were.
  switch (RolePopup(kRoleMatteType)) {
    case 0:
      EnableRole(kRoleBlack, "Black Level");
      EnableRole(kRoleWhite, "White Level");
      DisableRole(kRoleMatteSoftness);
      break;
    case 1:
      EnableRole(kRoleBlack, "Threshold");
      // A threshold is a single value, so only "Black" carries it and "White" has no meaning here.
      DisableRole(kRoleWhite);
      EnableRole(kRoleMatteSoftness, "Matte Softness");
      break;
    case 2:
      EnableRole(kRoleBlack, "From");
      EnableRole(kRoleWhite, "To");
      EnableRole(kRoleMatteSoftness, "Matte Softness");
      break;
    default: break;
  }
}
