/*
 * Answers the host's questions for the particle filters from their Identity row and falls back to
 * the common frame where the row has no special case. It also builds and checks the parameter
 * table, registers the on-screen widgets and offers the rendering steps the filters share. Those
 * steps prepare a working copy of the source, optionally masked by the chooser or painted with
 * mask strokes, and mix the result with the original.
 */
#include "filters/particle/common/ParticleFilter.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <memory>

#include "chooser/PixelChooserSetup.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/FamilyRows.h"
#include "filters/common/SharedParamIds.h"
#include "filters/particle/common/ParticleMaskRoad.h"
#include "filters/stylize/gluegun/AEMaskPositionProvider.h"
#include "filters/stylize/gluegun/GlueGunParamIds.h"
#include "filters/stylize/gluegun/GlueGunStrokePaint.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "shell/common/HostIdentification.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "ui/ContainerOverlay.h"

namespace {

// The reference points into the static tables of ParticleFamily.cpp, so it may be kept.
const particlefamily::Identity& IdentityOf(int32_t filterId) {
  return familyrows::Require(particlefamily::FindIdentity(filterId));
}

// Any kind other than 1 or 2 gives the normal radius.
RotationWidgetRadius RadiusOf(int kind) {
  switch (kind) {
    case 1:
      return kRotationRadiusSmall;
    case 2:
      return kRotationRadiusMedium;
    default:
      return kRotationRadiusNormal;
  }
}

}  // namespace

ParticleFilter::ParticleFilter(int32_t filterId, std::span<const AEParamInfo> table)
    : FamilyIdentityFrame(true, particlefamily::FamilyIdentityOf(IdentityOf(filterId)), table, IdentityOf(filterId)),
      KRVFilterShell(this) {}

ParticleFilter::~ParticleFilter() = default;

PF_OutFlags ParticleFilter::GetMyOutFlags() const {
  // The obsolete Vo. Zizevid has always announced its flags on standard output.
  if (Identity().id == particlefamily::kVoZizevidObsID) {
    // The two numbers are written out here, not read from the row, so a change to the row's flags
    // leaves this text as it is. It prints 2097158 and 2097152.
    std::printf("TVQ_GLOBAL_SETUP_FLAGS  %d  %d\n", 0x200006, 0x200000);
  }
  return PF_OutFlags(Identity().outFlags);
}

// kByScheme leaves the switch and lets the base class decide.
bool ParticleFilter::HasMotionTracker() const {
  switch (Identity().tracker) {
    case particlefamily::Tracker::kAlways:
      return true;
    case particlefamily::Tracker::kNever:
      return false;
    case particlefamily::Tracker::kByScheme:
      break;
  }
  return FamilyIdentityFrame::HasMotionTracker();
}

// For Daridar, 0x8B000D gives 10, and an identifier without an entry gives 1.
float ParticleFilter::GetParamSliderFactor(unsigned id) {
  for (const particlefamily::SliderFactor& f : Identity().sliderFactors)
    if (f.id == id) return f.factor;
  return 1.0f;
}

// The range test comes before the popup is read, so no identifier past the last tracker is asked
// for. Clamping the count at 0 keeps a negative count from becoming a huge unsigned limit. With
// two trackers, indexes 0 and 1 pass; item 2 then yields the row's extra point, and other items go
// to the base class.
int ParticleFilter::GetMTApplyParam(unsigned tracker) {
  const uint32_t beyond = Identity().trackerItem2Beyond;
  if (beyond != 0 && tracker < unsigned(std::max(GetNumMotionTrackers(), 0)) &&
      GetParameterPopup(long(AEMotionTrackerFilter::kApplyID + tracker)) == 2)
    return int(beyond);
  return FamilyIdentityFrame::GetMTApplyParam(tracker);
}

void ParticleFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  // With the overlay checkbox off, no widget is registered.
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  using Kind = particlefamily::Widget::Kind;
  const Vector2 middle{0.5f, 0.5f};
  for (const particlefamily::Widget& w : Identity().widgets) {
    if (w.hiddenInPremiere && IsRunningPRM()) continue;
    switch (w.kind) {
      case Kind::kRotation:
        container.AddRotationOverlay(int(w.id), 0.0f, w.colour, RadiusOf(w.radiusKind), w.centreID);
        break;
      case Kind::kXY:
        container.AddXYMasterOverlay(int(w.id), w.colour, w.angle, w.centreID, middle);
        break;
      case Kind::kTwoRadius:
        // This overload takes the scale slider first, then the x and y sliders; a scaleID of -1
        // means there is none.
        container.AddXYMasterOverlay(w.scaleID, int(w.id), int(w.yID), w.colour, w.angle, 0.0f, w.centreID);
        break;
    }
  }
}

std::vector<AEParamInfo> ParticleFilter::BuildTable(int32_t filterId, std::span<const AEParamInfo> ownRows,
                                                    const particlefamily::TableParts& parts) {
  const particlefamily::Identity& identity = IdentityOf(filterId);
  familytable::TableLayout layout;
  layout.presetTitle = identity.presetHeader ? identity.displayName : nullptr;
  // A filter may store its preset header under its own identifier; without one the family's shared
  // identifier is used.
  layout.presetHeaderID = parts.presetHeaderID.value_or(familyparams::kPresetHeaderStoredID);
  layout.showOverlayFlags = parts.showOverlayFlags;
  layout.ownRows = ownRows;
  layout.trackerRows = parts.trackerRows;
  layout.chooser = parts.chooser;
  std::vector<AEParamInfo> table = familytable::BuildParamTable(layout);
  // Catches a row added to a table without raising paramCount, for example 128 rows for Daridar's
  // 127. It is checked in builds that keep assertions.
  assert(int(table.size()) == identity.paramCount && "the table's rows are the class's parameters");
  return table;
}

// Reads the chooser's current settings into a temporary keyframe and asks a setup made from it, so
// mPixelChooserMap need not exist yet.
bool ParticleFilter::ChooserActive(const PixWorld& dest) {
  KeyFrame chooserSettings(GetHost());
  StuffPixelChooserParmsInKeyframe(chooserSettings);
  const PixelChooserSetup setup(GetHost(), chooserSettings, dest);
  return setup.mActive != 0;
}

void ParticleFilter::MakeWorkingImage(const PixWorld& source, bool maskSource, PixWorld& work) {
  // An empty source leaves the working image untouched, so the caller cannot rely on it having
  // pixels.
  if (source.GetBaseAddress() == nullptr || source.GetWidth() <= 0 || source.GetHeight() <= 0) return;
  AllocateLike(source, work);
  // The mask is applied if the chooser map has already been made; without a map the source is
  // copied unmasked.
  if (maskSource && mPixelChooserMap != nullptr) {
    ChannelProcessMap::MaskPixMap(mPixelChooserMap.get(), source, work);
  } else {
    source.CopyTo(work);
  }
}

FamilyFilter::ChooserPlacement ParticleFilter::PlaceAndCopySource(const PixWorld& source, const PixWorld& dest,
                                                                 PixWorld& work) {
  // The chooser is placed before the source is tested, so the caller gets a valid placement even
  // for an empty source.
  const ChooserPlacement placement = PlaceChooser(dest);
  if (source.GetBaseAddress() == nullptr || source.GetWidth() <= 0 || source.GetHeight() <= 0) return placement;
  if (placement.beforeEffect) {
    MaskSourceByChooser(source, work);
  } else {
    AllocateLike(source, work);
    source.CopyTo(work);
  }
  return placement;
}

void ParticleFilter::EnableMaskRoadControls() {
  using particlemask::Rule;
  const bool maskOn = IsParameterChecked(particlemask::kApplyAEMaskID);
  const bool single = GetParameterPopup(gluegunids::kChoosePathID) == kChooseSinglePath;
  const bool wobbly = GetParameterPopup(gluegunids::kPaintActionID) != 0;
  for (const particlemask::Control& c : particlemask::Controls()) {
    // With the mask off every listed control is disabled. With it on, kMask controls are enabled,
    // kSinglePath ones need the single-path choice, and the rest need a paint action other than 0.
    const bool on = maskOn && (c.rule == Rule::kMask ? true : c.rule == Rule::kSinglePath ? single : wobbly);
    EnableParameter(long(c.id), c.label, on, true);
  }
}

// Paints the mask strokes into the destination, then moves the picture into the working image so
// the effect can use it as its source. A result of 0 with strokes at 0 means there was nothing to
// paint and both images are unchanged.
PF_Err ParticleFilter::PaintMaskRoad(const PixWorld& dest, PixWorld& work, int32_t& strokes) {
  strokes = 0;
  const auto provider = std::make_unique<AEMaskPositionProvider>(
      this, int(gluegunids::kPositionID), int(gluegunids::kSinglePhaseID),
      ChooseMaskPath(GetOption(gluegunids::kChoosePathID)), int(gluegunids::kSinglePathID),
      int(gluegunids::kPathDirectionID), kOffsetFromPathEnd, 1.0f, -1);
  // The error is tested before the stop and the stop before the count, so a failed or interrupted
  // provider is not taken for one without strokes.
  if (GetErrorStatus() != 0) return PF_Err(GetErrorStatus());
  if (provider->Stopped()) return kStopped;
  // Joined masks make one stroke; a single path holds its chosen mask alone.
  strokes = provider->GetNumberOfEntities();
  if (strokes <= 0) return 0;
  if (const int failed = GlueGunFilterNS::PaintMaskStrokes(*this, KeyFrameForRender(), *provider, strokes, work, dest,
                                                           mPixelChooserMap.get(), false))
    return PF_Err(failed);
  // The copy must precede the fill, which wipes the strokes from the destination to leave it empty
  // for the effect.
  dest.CopyTo(work);
  if (dest.GetBaseAddress() != nullptr)
    dest.Fill(ShortRect{0, 0, int16_t(dest.GetHeight()), int16_t(dest.GetWidth())}, Pix{});
  return 0;
}

// Clears the destination so that no half-drawn frame remains, then returns the stop code for the
// caller to pass on.
PF_Err ParticleFilter::StoppedRender(const PixWorld& dest) {
  if (dest.GetBaseAddress() != nullptr)
    dest.Fill(ShortRect{0, 0, int16_t(dest.GetHeight()), int16_t(dest.GetWidth())}, Pix{});
  return kStopped;
}

void ParticleFilter::MixWithOriginal(const PixWorld& source, const PixWorld& dest, bool byWeightMap) {
#if defined(KRV_BUILD_FLOAT)
  const float amount = MixWithOriginalAmount();
#else
  // Builds without float colour drop the fraction: 37.8 mixes as 37.
  const float amount = std::trunc(MixWithOriginalAmount());
#endif
  MixTowardSource(source, dest, amount, MixKind::kAlphaAware, byWeightMap);
}
