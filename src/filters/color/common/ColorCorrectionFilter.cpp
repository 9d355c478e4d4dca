#include "filters/color/common/ColorCorrectionFilter.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

#include "chooser/PixelChooserParamIds.h"
#include "image/BuildPixel.h"
#include "pixelops/maputil/PixMapMix.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "shell/common/Host.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/LayerControls.h"
#include "shell/presets/PresetHeaderControls.h"

namespace {

const colorfamily::Identity& IdentityOf(int32_t filterId) {
  const colorfamily::Identity* identity = colorfamily::FindIdentity(filterId);
  assert(identity != nullptr && "not a member of the colour-correction family");
  return *identity;
}

}  // namespace

ColorCorrectionFilter::ColorCorrectionFilter(int32_t filterId, std::span<const AEParamInfo> table)
    : ParamDescriptionOwner(false), mIdentity(IdentityOf(filterId)), mTable(table) {
  assert(int(mTable.size()) == mIdentity.paramCount && "the table's rows are the filter's parameters");
}

ColorCorrectionFilter::~ColorCorrectionFilter() = default;

PF_Err ColorCorrectionFilter::About(char* text) const {
  std::snprintf(text, 256, "%s%s\rKervala 7.0.0.377\rAll rights reserved by the authors.\rColour, corrected.",
                mIdentity.obsolete ? "Obsolete " : "", mIdentity.displayName);
  return 0;
}

PF_Err ColorCorrectionFilter::InitParamObjects() {
  SetControl(0, new AEInputLayerControl(0));
  SetControl(1, new AEPresetHeaderControl(1, mIdentity.presetTitle, 0, kPixSepStartOpen));
  InitParamObjectArray(mTable.data() + 2, 2, GetNumberOfParams() - 2);
  SetSupervisorParameters();
  return 0;
}

int ColorCorrectionFilter::MapControlID(short controlNumber) {
  if (controlNumber < 0 || controlNumber >= GetNumberOfParams()) return 0;
  return int(mTable[size_t(controlNumber)].mParamID);
}

int ColorCorrectionFilter::BuildDynamicPopupString(std::string& text, int) {
  text = "None|PixelChooser";
  return 2;
}

int ColorCorrectionFilter::GetMTApplyParam(unsigned tracker) {
  if (tracker >= unsigned(std::max(GetNumMotionTrackers(), 0))) return 0;
  return GetParameterPopup(AEMotionTrackerFilter::kApplyID + tracker) == 1 ? int(pixelchooser::kPoint1ID) : 0;
}

PF_Err ColorCorrectionFilter::HandleUserChangedSupervisorParameter() {
  return AEPixelChooserFilter::HandleUserChangedSupervisorParameter(false);
}

PF_Err ColorCorrectionFilter::SuperviseControls(const std::function<void()>& ownEnabling) {
  const PF_Err result = AEPixelChooserFilter::HandleUserChangedSupervisorParameter(false);
  if (mInData == nullptr || mInData->effect_ref == nullptr) return result;
  if (PrepareToUpdateContextualControls() != 0 || result != 0) return result;
  if (HasAudioReactor()) EnableDisableReactorControls();
  ownEnabling();
  return 0;
}

void ColorCorrectionFilter::EnableControls(std::span<const NamedControl> controls, bool enable) {
  const bool rename = UseUnusedNamingConvention();
  for (const NamedControl& control : controls) {
    if (enable) {
      EnableParameter(long(control.id), control.name, true, rename);
    } else {
      DisableParameter(long(control.id), rename);
    }
  }
}

ColorCorrectionFilter::FinalMix ColorCorrectionFilter::GetFinalMix() {
  return {GetParamFloat(colorfamily::kMixWithOriginalID) / 100.0f, true};
}

void ColorCorrectionFilter::MixWithSource(const PixWorld& source, const PixWorld& dest) {
  const FinalMix mix = GetFinalMix();
  // Amounts in 256ths: 256 gives the source back.
  float amount = mix.keep * 256.0f;
  if (ChannelProcessMap* map = mPixelChooserMap.get()) {
    if constexpr (BuildTraits::kIsInteger) amount = std::clamp(std::trunc(amount), 0.0f, 256.0f);
    map->MixPixMaps(source, dest, amount);
  } else if (mix.withoutMap && amount != 0.0f) {
    MixPixMapsNoComposite(source, dest, amount);
  }
}

PF_Err ColorCorrectionFilter::RenderRoad(const PixWorld& source, const PixWorld& dest,
                                         const std::function<void()>& renderer) {
  Host* host = GetHost();
  auto stopRequested = [host] { return host != nullptr && host->ProgressReport(0, 0, true); };
  if (stopRequested()) return PF_Interrupt_CANCEL;
  if (MakePixChooserMap(source, dest, false, nullptr, false, false)) {
    RenderReactorGraph(dest);
    return PF_Err(GetErrorStatus());
  }
  if (stopRequested()) return PF_Interrupt_CANCEL;
  if (OutputReactorToKeyFrame(dest)) return 0;
  // Asked after the reactor step, which decides whether a graph will be drawn over alpha.
  if (HostSupportsPreservesOpacity() && WouldPreserveOpacity() && GetOutData() != nullptr) {
    GetOutData()->out_flags2 |= colorfamily::kOutFlag2PreservesOpacity;
  }
  renderer();
  if (!stopRequested()) MixWithSource(source, dest);
  RenderReactorGraph(dest);
  return PF_Err(GetErrorStatus());
}
