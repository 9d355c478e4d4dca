#include "filters/blur/common/BlurSharpenFilter.h"

#include <cassert>
#include <cstdio>
#include <memory>

#include "image/PixWorld.h"


namespace {

const blurfamily::Member& MemberOf(int32_t filterId) {
  const blurfamily::Member* member = blurfamily::FindMember(filterId);
  assert(member != nullptr && "not a member of the blur and sharpen family");
  return *member;
}

FamilyIdentity IdentityOf(const blurfamily::Member& member) {
  std::span<const int32_t> historical;
  if (const blurfamily::HistoricalIDMap* map = blurfamily::FindHistoricalIDMap(member.id))
    historical = std::span<const int32_t>(map->ids.data(), size_t(map->bound) + 1);
  return {member.displayName, blurfamily::kCategory, member.nameString, 0, member.displayName, historical};
}

constexpr FamilyFilter::TrackerTarget kCenterTarget[] = {{"Center", blurfamily::kCenterID}};

}  // namespace

BlurSharpenFilter::BlurSharpenFilter(int32_t filterId, std::span<const AEParamInfo> table)
    : FamilyFilter(true, IdentityOf(MemberOf(filterId)), table),
      mMember(MemberOf(filterId)) {
  assert(GetNumberOfParams() == mMember.paramCount && "the table's rows are the filter's parameters");
}

BlurSharpenFilter::~BlurSharpenFilter() = default;

PF_Err BlurSharpenFilter::About(char* text) const {
  std::snprintf(text, 256, "%s\rKRV 7 effects suite\rA %s effect.", mMember.displayName, blurfamily::kCategory);
  return 0;
}

std::span<const FamilyFilter::TrackerTarget> BlurSharpenFilter::ExtraTrackerTargets() const {
  if (OffersCenterTarget()) return kCenterTarget;
  return {};
}

// ---- supervision ----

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

bool BlurSharpenFilter::ByWeightMap(BlurRoadOptions::Mix mix, bool chooserAfterEffect) {
  using Mix = BlurRoadOptions::Mix;
  return mix == Mix::kAlphaAwareWithMap || mix == Mix::kStraight || (mix == Mix::kAlphaAware && chooserAfterEffect);
}

void BlurSharpenFilter::MixWithSource(const PixWorld& source, const PixWorld& dest, BlurRoadOptions::Mix mix,
                                      bool chooserAfterEffect) {
  const bool straight = mix == BlurRoadOptions::Mix::kStraight;
  const bool byWeightMap = ByWeightMap(mix, chooserAfterEffect);
  MixTowardSource(source, dest, MixWithOriginalAmount(), straight ? MixKind::kStraight : MixKind::kAlphaAware,
                  byWeightMap);
}

PF_Err BlurSharpenFilter::RenderRoad(const PixWorld& source, const PixWorld& dest, const BlurRoadOptions& options,
                                     const std::function<void(const PixWorld& input)>& renderer) {
  return RenderRoadWithFusedMix(source, dest, options, [&](const PixWorld& input, const FusedMix&) {
    renderer(input);
    return false;
  });
}

PF_Err BlurSharpenFilter::RenderRoadWithFusedMix(
    const PixWorld& source, const PixWorld& dest, const BlurRoadOptions& options,
    const std::function<bool(const PixWorld& input, const FusedMix& mix)>& renderer) {
  if (StopRequested()) return PF_Interrupt_CANCEL;
  if (MakePixChooserMap(source, dest, options.alwaysMakeMap, nullptr, false, false)) {
    RenderReactorGraph(dest);
    return PF_Err(GetErrorStatus());
  }
  if (StopRequested()) return PF_Interrupt_CANCEL;
  if (OutputReactorToKeyFrame(dest)) return 0;

  const ChooserPlacement placement = options.chooserBeforeEffect ? PlaceChooser(dest) : ChooserPlacement{};
  const bool pre = placement.beforeEffect, post = placement.afterEffect;
  // The renderer's own input where it needs one: the chooser weights the effect's input (the
  // source with alpha times the weight), and a renderer that overwrites its input gets a copy.
  if (options.rendererOverwritesInput && GetErrorStatus() != 0) throw int(GetErrorStatus());
  const bool ownInput = pre || options.rendererOverwritesInput;
  PixWorld working;
  if (pre) {
    MaskSourceByChooser(source, working);
  } else if (ownInput) {
    AllocateLike(source, working);
    working.Duplicate(source);
  }
  FusedMix fused;
  if (!pre && !ByWeightMap(options.mix, post) && options.mix != BlurRoadOptions::Mix::kStraight) {
    fused.offered = true;
    fused.amount = MixWithOriginalAmount();
  }
  const bool mixed = renderer(ownInput ? working : source, fused);
  if (!StopRequested()) {
    // The effect of the weighted copy goes over the untouched source before the final mix:
    // mixed first, a partly transparent source would be laid over itself, covering it twice
    // where the chooser left it alone. Over an opaque source both orders give the same pixels.
    // The renderer is done with the working image: it holds the composite's copy of dest.
    if (pre) CompositeEffectOverSource(source, dest, working);
    if (!mixed) MixWithSource(source, dest, options.mix, post);
  }
  RenderReactorGraph(dest);
  return PF_Err(GetErrorStatus());
}
