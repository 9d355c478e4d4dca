#include "filters/common/FamilyFilter.h"

#include <algorithm>

#include "chooser/PixelChooserParamIds.h"
#include "filters/common/SharedParamIds.h"
#include "pixelops/maputil/PixMapMix.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "host/Host.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/LayerControls.h"
#include "shell/presets/PresetHeaderControls.h"

FamilyFilter::FamilyFilter(bool bindDescriptions, const FamilyIdentity& identity,
                           std::span<const AEParamInfo> table)
    : ParamDescriptionOwner(bindDescriptions), mIdentity(identity), mTable(table) {}

FamilyFilter::~FamilyFilter() = default;

PF_Err FamilyFilter::InitParamObjects() {
  SetControl(0, new AEInputLayerControl(0));
  // Rows before `firstFromTable` stand for the controls built here.
  int firstFromTable = 1;
  if (mIdentity.presetTitle != nullptr) {
    SetControl(1, new AEPresetHeaderControl(1, mIdentity.presetTitle, 0, kPixSepStartOpen));
    firstFromTable = 2;
  }
  InitParamObjectArray(mTable.data() + firstFromTable, firstFromTable, GetNumberOfParams() - firstFromTable);
  if (mIdentity.supervisesChooser) SetSupervisorParameters();
  for (uint32_t id : mIdentity.supervisedControls) SuperviseParameterControl(int(id));
  return 0;
}

int FamilyFilter::MapControlID(short controlNumber) {
  if (controlNumber < 0 || controlNumber >= GetNumberOfParams()) return 0;
  return int(mTable[size_t(controlNumber)].mParamID);
}

int FamilyFilter::MapControlIDForHostStorage(short controlNumber) {
  const std::span<const int32_t> ids = mIdentity.historicalIDs;
  if (controlNumber >= 1 && size_t(controlNumber) < ids.size() && ids[size_t(controlNumber)] > 0)
    return ids[size_t(controlNumber)];
  return MapControlID(controlNumber);
}

PF_Err FamilyFilter::SuperviseControls(const std::function<void()>& ownEnabling) {
  const PF_Err result = AEPixelChooserFilter::HandleUserChangedSupervisorParameter(false);
  if (mInData == nullptr || mInData->effect_ref == nullptr) return result;
  // The shell holds the parameter utilities for the rest of the call and releases them with
  // the filter object.
  if (PrepareToUpdateContextualControls() != 0 || result != 0) return result;
  if (HasAudioReactor()) EnableDisableReactorControls();
  ownEnabling();
  return 0;
}

int FamilyFilter::BuildDynamicPopupString(std::string& text, int) {
  text = "None|PixelChooser";
  const std::span<const TrackerTarget> extra = ExtraTrackerTargets();
  for (const TrackerTarget& target : extra) text.append("|").append(target.item);
  return 2 + int(extra.size());
}

int FamilyFilter::GetMTApplyParam(unsigned tracker) {
  if (tracker >= unsigned(std::max(GetNumMotionTrackers(), 0))) return 0;
  const int item = GetParameterPopup(AEMotionTrackerFilter::kApplyID + tracker);
  if (item == 1) return int(pixelchooser::kPoint1ID);
  const std::span<const TrackerTarget> extra = ExtraTrackerTargets();
  return item >= 2 && size_t(item - 2) < extra.size() ? int(extra[size_t(item - 2)].id) : 0;
}

bool FamilyFilter::StopRequested() {
  Host* host = GetHost();
  return host != nullptr && host->ProgressReport(0, 0, true);
}

void FamilyFilter::PreserveOpacityWhere(bool wanted) {
  PF_OutData* out = GetOutData();
  if (wanted && HostSupportsPreservesOpacity() && out != nullptr) out->out_flags2 |= kOutFlag2PreservesOpacity;
}

float FamilyFilter::MixWithOriginalAmount() { return GetParamFloat(familyparams::kMixWithOriginalID) / 100.0f * 256.0f; }

void FamilyFilter::MixTowardSource(const PixWorld& source, const PixWorld& dest, float amount, MixKind kind,
                                   bool byWeightMap) {
  const bool straight = kind == MixKind::kStraight;
  if (ChannelProcessMap* map = byWeightMap ? mPixelChooserMap.get() : nullptr) {
    if (straight) {
      map->MixPixMaps(source, dest, amount);
    } else {
      map->MixPixMapsAlphaAware(source, dest, amount);
    }
  } else if (amount != 0.0f) {
    if (straight) {
      MixPixMapsNoComposite(source, dest, amount);
    } else {
      MixPixMapsAlphaAware(source, dest, amount);
    }
  }
}
