/*
 * Implements the frame shared by the filter families, as a template over three primary bases. Most
 * answers come from two things fixed at construction: the identity and the static table, whose row
 * index is the control number. InitParamObjects builds the controls from them, and the Map methods
 * translate control numbers to identifiers. The tracker's popup text and the decoding of its
 * chosen item share LeadTrackerItems, so that both count the leading items alike.
 */
#include "filters/common/FamilyFrame.h"

#include <algorithm>
#include <type_traits>

#include "chooser/AEPixelChooserFilter.h"
#include "chooser/PixelChooserParamIds.h"
#include "host/Host.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/LayerControls.h"
#include "shell/presets/PresetHeaderControls.h"
#include "tracker/AEMotionTrackerFilter.h"

namespace {

// Known at compile time, so `if constexpr` can drop calls that exist only on the chooser's base.
template <class PrimaryBase>
constexpr bool kOverChooser = std::is_base_of_v<AEPixelChooserFilter, PrimaryBase>;

}  // namespace

template <class PrimaryBase>
FamilyFrame<PrimaryBase>::FamilyFrame(bool bindDescriptions, const FamilyIdentity& identity,
                                      std::span<const AEParamInfo> table)
    : ParamDescriptionOwner(bindDescriptions), mIdentity(identity), mTable(table) {}

template <class PrimaryBase>
FamilyFrame<PrimaryBase>::~FamilyFrame() = default;

template <class PrimaryBase>
PF_Err FamilyFrame<PrimaryBase>::InitParamObjects() {
  this->SetControl(0, new AEInputLayerControl(0));
  // Rows before `firstFromTable` stand for the controls built here.
  int firstFromTable = 1;
  if (mIdentity.presetTitle != nullptr) {
    this->SetControl(1, new AEPresetHeaderControl(1, mIdentity.presetTitle, 0, kPixSepStartOpen));
    firstFromTable = 2;
  }
  // The pointer, the first control number and the count move together. For a table of 12 rows, a
  // preset title leaves 10 rows starting at row 2; without one, 11 rows start at row 1.
  this->InitParamObjectArray(mTable.data() + firstFromTable, firstFromTable, GetNumberOfParams() - firstFromTable);
  if constexpr (kOverChooser<PrimaryBase>) {
    if (mIdentity.supervisesChooser) this->SetSupervisorParameters();
  }
  for (uint32_t id : mIdentity.supervisedControls) this->SuperviseParameterControl(int(id));
  return 0;
}

template <class PrimaryBase>
int FamilyFrame<PrimaryBase>::MapControlID(short controlNumber) {
  // A control number outside the table answers 0 and is not used as an index.
  if (controlNumber < 0 || controlNumber >= GetNumberOfParams()) return 0;
  return int(mTable[size_t(controlNumber)].mParamID);
}

template <class PrimaryBase>
int FamilyFrame<PrimaryBase>::MapControlIDForHostStorage(short controlNumber) {
  const std::span<const int32_t> ids = mIdentity.historicalIDs;
  // With ids {0, 7, 0}, control 1 gives 7. Control 2 holds 0 and control 3 lies past the end, so
  // both fall back to the table's identifier, as control 0 does.
  if (controlNumber >= 1 && size_t(controlNumber) < ids.size() && ids[size_t(controlNumber)] > 0)
    return ids[size_t(controlNumber)];
  return MapControlID(controlNumber);
}

template <class PrimaryBase>
PF_Err FamilyFrame<PrimaryBase>::SuperviseControls(const std::function<void()>& ownEnabling) {
  PF_Err result;
  if constexpr (kOverChooser<PrimaryBase>) {
    result = AEPixelChooserFilter::HandleUserChangedSupervisorParameter(false);
  } else {
    result = PrimaryBase::HandleUserChangedSupervisorParameter();
  }
  // Without an effect reference the primary base's answer is final, and no enabling runs.
  if (this->mInData == nullptr || this->mInData->effect_ref == nullptr) return result;
  // The shell holds the parameter utilities for the rest of the call and releases them with
  // the filter object.
  if (this->PrepareToUpdateContextualControls() != 0 || result != 0) return result;
  if (this->HasAudioReactor()) EnableDisableReactorControls();
  ownEnabling();
  return 0;
}

template <class PrimaryBase>
int FamilyFrame<PrimaryBase>::LeadTrackerItems() const {
  // The count includes "None", so it is at least 1.
  return kOverChooser<PrimaryBase> && mIdentity.trackerDrivesChooser ? 2 : 1;
}

template <class PrimaryBase>
int FamilyFrame<PrimaryBase>::BuildDynamicPopupString(std::string& text, int) {
  text = LeadTrackerItems() == 2 ? "None|PixelChooser" : "None";
  const std::span<const TrackerTarget> extra = ExtraTrackerTargets();
  // The order of these items is a contract with GetMTApplyParam, which finds a target by its
  // position. The returned count covers the leading items and the targets: 2 and 3 give 5.
  for (const TrackerTarget& target : extra) text.append("|").append(target.item);
  return LeadTrackerItems() + int(extra.size());
}

template <class PrimaryBase>
int FamilyFrame<PrimaryBase>::GetMTApplyParam(unsigned tracker) {
  // The clamp keeps a negative tracker count from turning into a huge unsigned limit.
  if (tracker >= unsigned(std::max(this->GetNumMotionTrackers(), 0))) return 0;
  const int item = this->GetParameterPopup(AEMotionTrackerFilter::kApplyID + tracker);
  const int first = LeadTrackerItems();
  if (first == 2 && item == 1) return int(pixelchooser::kPoint1ID);
  const std::span<const TrackerTarget> extra = ExtraTrackerTargets();
  // With two leading items, item 3 picks extra[1]. "None" and items past the list give 0.
  return item >= first && size_t(item - first) < extra.size() ? int(extra[size_t(item - first)].id) : 0;
}

template <class PrimaryBase>
bool FamilyFrame<PrimaryBase>::StopRequested() {
  Host* host = this->GetHost();
  // Without a host a render is not stopped.
  return host != nullptr && host->ProgressReport(0, 0, true);
}

template <class PrimaryBase>
void FamilyFrame<PrimaryBase>::PreserveOpacityWhere(bool wanted) {
  PF_OutData* out = this->GetOutData();
  // The bit is added to the flags already set; a false `wanted` does not clear it.
  if (wanted && HostSupportsPreservesOpacity() && out != nullptr) out->out_flags2 |= kOutFlag2PreservesOpacity;
}

// The member definitions are in this source file, so a further primary base needs its own
// instantiation here to link.
template class FamilyFrame<AEPixelChooserFilter>;
template class FamilyFrame<AEMotionTrackerFilter>;
template class FamilyFrame<FilterShell>;
