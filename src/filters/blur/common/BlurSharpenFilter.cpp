#include "filters/blur/common/BlurSharpenFilter.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <memory>

#include "chooser/PixelChooserParamIds.h"
#include "chooser/PixelChooserSetup.h"
#include "params/KeyFrame.h"
#include "pixelops/composite/CompositePixMaps.h"
#include "pixelops/maputil/PixMapMix.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "shell/common/Host.h"
#include "shell/controls/LayerControls.h"
#include "shell/presets/PresetHeaderControls.h"

namespace {

const blurfamily::Member& MemberOf(int32_t filterId) {
  const blurfamily::Member* member = blurfamily::FindMember(filterId);
  assert(member != nullptr && "not a member of the blur and sharpen family");
  return *member;
}

// "Apply PixelChooser": 0 Post-Effect, 1 Pre-Effect, 2 Both.
constexpr unsigned kApplyPostEffect = 0;
constexpr unsigned kApplyPreEffect = 1;
constexpr unsigned kApplyBoth = 2;

}  // namespace

BlurSharpenFilter::BlurSharpenFilter(int32_t filterId, std::span<const AEParamInfo> table)
    : ParamDescriptionOwner(true),
      mMember(MemberOf(filterId)),
      mTable(table),
      mHistoricalIDs(blurfamily::FindHistoricalIDMap(filterId)) {
  assert(int(mTable.size()) == mMember.paramCount && "the table's rows are the filter's parameters");
}

BlurSharpenFilter::~BlurSharpenFilter() = default;

PF_Err BlurSharpenFilter::About(char* text) const {
  std::snprintf(text, 256, "%s\rKRV 7 effects suite\rA %s effect.", mMember.displayName, blurfamily::kCategory);
  return 0;
}

PF_Err BlurSharpenFilter::InitParamObjects() {
  SetControl(0, new AEInputLayerControl(0));
  SetControl(1, new AEPresetHeaderControl(1, mMember.displayName, 0, kPixSepStartOpen));
  InitParamObjectArray(mTable.data() + 2, 2, GetNumberOfParams() - 2);
  SetSupervisorParameters();
  return 0;
}

int BlurSharpenFilter::MapControlID(short controlNumber) {
  if (controlNumber < 0 || controlNumber >= GetNumberOfParams()) return 0;
  return int(mTable[size_t(controlNumber)].mParamID);
}

int BlurSharpenFilter::MapControlIDForHostStorage(short controlNumber) {
  if (mHistoricalIDs != nullptr && controlNumber >= 1 && controlNumber <= mHistoricalIDs->bound &&
      mHistoricalIDs->ids[size_t(controlNumber)] > 0) {
    return mHistoricalIDs->ids[size_t(controlNumber)];
  }
  return MapControlID(controlNumber);
}

int BlurSharpenFilter::BuildDynamicPopupString(std::string& text, int) {
  text = OffersCenterTarget() ? "None|PixelChooser|Center" : "None|PixelChooser";
  return OffersCenterTarget() ? 3 : 2;
}

int BlurSharpenFilter::GetMTApplyParam(unsigned tracker) {
  if (tracker >= unsigned(std::max(GetNumMotionTrackers(), 0))) return 0;
  switch (GetParameterPopup(AEMotionTrackerFilter::kApplyID + tracker)) {
    case 1: return int(pixelchooser::kPoint1ID);
    case 2: return OffersCenterTarget() ? int(blurfamily::kCenterID) : 0;
    default: return 0;
  }
}

// ---- supervision ----

PF_Err BlurSharpenFilter::SuperviseControls(const std::function<void()>& ownEnabling) {
  const PF_Err result = AEPixelChooserFilter::HandleUserChangedSupervisorParameter(false);
  if (mInData == nullptr || mInData->effect_ref == nullptr) return result;
  // The shell holds the parameter utilities for the rest of the call and releases them with
  // the filter object.
  if (PrepareToUpdateContextualControls() != 0) return result;
  if (result != 0) return result;
  if (HasAudioReactor()) EnableDisableReactorControls();
  ownEnabling();
  return 0;
}

void BlurSharpenFilter::FollowLinkVertical(std::span<const LinkedVertical> verticals) {
  const bool linked = IsParameterChecked(blurfamily::kLinkVerticalID);
  const bool rename = UseUnusedNamingConvention();
  for (const LinkedVertical& v : verticals) {
    if (linked) {
      DisableParameter(long(v.id), rename);
    } else {
      EnableParameter(long(v.id), v.name, true, rename);
    }
  }
}

// ---- the render road ----

void BlurSharpenFilter::MixWithSource(const PixWorld& source, const PixWorld& dest, BlurRoadOptions::Mix mix,
                                      bool chooserAfterEffect) {
  using Mix = BlurRoadOptions::Mix;
  // Amounts in 256ths: 256 gives the source back.
  const float amount = GetParamFloat(blurfamily::kMixWithOriginalID) / 100.0f * 256.0f;
  ChannelProcessMap* map = mPixelChooserMap.get();
  const bool straight = mix == Mix::kStraight;
  const bool weighted = map != nullptr && (mix == Mix::kAlphaAwareWithMap || straight ||
                                           (mix == Mix::kAlphaAware && chooserAfterEffect));
  if (weighted) {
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

PF_Err BlurSharpenFilter::RenderRoad(const PixWorld& source, const PixWorld& dest, const BlurRoadOptions& options,
                                     const std::function<void(const PixWorld& input)>& renderer) {
  Host* host = GetHost();
  auto stopRequested = [host] { return host != nullptr && host->ProgressReport(0, 0, true); };
  if (stopRequested()) return PF_Interrupt_CANCEL;
  if (MakePixChooserMap(source, dest, options.alwaysMakeMap, nullptr, false, false)) {
    RenderReactorGraph(dest);
    return PF_Err(GetErrorStatus());
  }
  if (stopRequested()) return PF_Interrupt_CANCEL;
  if (OutputReactorToKeyFrame(dest)) return 0;

  KeyFrame chooserSettings(host);
  StuffPixelChooserParmsInKeyframe(chooserSettings);
  bool pre = false, post = false;
  if (options.chooserBeforeEffect) {
    const unsigned apply = GetOption(pixelchooser::kApplyID);
    const PixelChooserSetup setup(host, chooserSettings, dest);
    const bool inForce = setup.mActive != 0 && setup.mViewMode != kViewOff;
    pre = inForce && (apply == kApplyPreEffect || apply == kApplyBoth);
    post = inForce && (apply == kApplyPostEffect || apply == kApplyBoth);
  }
  // The chooser weights the effect's input: the source with alpha times the weight.
  PixWorld masked;
  if (pre) {
    if (!masked.Size(unsigned(source.GetWidth()), unsigned(source.GetHeight()), false) ||
        masked.GetBaseAddress() == nullptr) {
      throw int(PF_Err_OUT_OF_MEMORY);
    }
    ChannelProcessMap::MaskPixMap(mPixelChooserMap.get(), source, masked);
  }
  renderer(pre ? masked : source);
  if (!stopRequested()) {
    MixWithSource(source, dest, options.mix, post);
    if (pre) {
      // The effect of the weighted copy laid over the untouched source.
      dest.CopyTo(masked);
      CompositeSourceUnderDest(source, dest, masked, host);
    }
  }
  RenderReactorGraph(dest);
  return PF_Err(GetErrorStatus());
}
