/*
 * Renders dissolves in which an effect can act on the source, on the layer to reveal or on the
 * finished dissolve. Render calls RenderRoad, which settles the progress, checks out the layer,
 * tries the shortcuts at both ends and splits the progress into one part for the effect and one
 * for the dissolve. RenderFilter and RenderTransition then run in the order the "filter image"
 * choice demands, passing pictures on through working images. Failed allocations travel as
 * LException up to Render. The supervision and overlay methods follow the same popups that the
 * road reads.
 */
#include "filters/transition/common/EffectDissolveFilter.h"

#include <optional>

#include "chooser/PixelChooserSetup.h"
#include "compat/MemoryHandles.h"
#include "filters/common/ApplyModeComposite.h"
#include "filters/common/SharedParamIds.h"
#include "filters/transition/common/CrossFade.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "image/BuildPixel.h"
#include "params/KeyFrame.h"
#include "pixelops/blend/ModeConversions.h"
#include "pixelops/composite/CompositePixMaps.h"
#include "platform/streams/LException.h"
#include "shell/layers/ShellLayer.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

using namespace transitionparams;
using namespace effectdissolve;

namespace effectdissolve {

FamilyIdentity FamilyIdentityOf(const Identity& identity) {
  return transitionidentity::FamilyIdentityOf(identity.displayName, identity.nameString, identity.supervisedControls);
}

}  // namespace effectdissolve

namespace {

PixelApplyMode ModeOfItem(unsigned item) { return ConvertCompositeApplyMode(CompositeApplyMode(int(item))); }

}  // namespace

EffectDissolveFilter::EffectDissolveFilter(const effectdissolve::Identity& identity, std::span<const AEParamInfo> table)
    : FamilyIdentityFrame(true, FamilyIdentityOf(identity), table, identity), KRVFilterShell(this), WipeHelper(this) {}

EffectDissolveFilter::~EffectDissolveFilter() = default;

void EffectDissolveFilter::DescribeSharedGroups(ParamDescription& map) {
  WipeHelper::InitParameterMap(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, 64);
}

const char* EffectDissolveFilter::RowName(uint32_t id) {
  // Names come from the built table because members can title the same row differently. A control
  // number outside the table, or a row without a name, gives an empty string instead of a bad
  // read.
  const long control = GetControlNumber(id);
  if (control < 0 || control >= GetNumberOfParams()) return "";
  const char* name = GetAEParamInfoArray()[control].mName;
  return name != nullptr ? name : "";
}

PF_Err EffectDissolveFilter::HandleUserChangedSupervisorParameter() {
  AEPixelChooserFilter::HandleUserChangedSupervisorParameter(false);
  if (const PF_Err err = PrepareToUpdateContextualControls(); err != 0) return err;
  EnableParameter(long(kFilterApplyMixID), RowName(kFilterApplyMixID), GetParameterPopup(kFilterApplyModeID) != 0,
                  true);
  EnableParameter(long(kDissolveApplyMixID), RowName(kDissolveApplyMixID), GetParameterPopup(kDissolveApplyModeID) != 0,
                  true);
  const bool automatic = GetParameterPopup(kAnimationID) == kAnimationAuto;
  EnableParameter(long(kPercentDoneID), "Percent Done", !automatic, true);
  EnableEaseControls(automatic, false);
  // Matches RenderRoad, which checks out no layer when the effect runs as an NLE transition.
  EnableParameter(long(kLayerToRevealID), "Layer to Reveal", !IsNLETransition(), true);
  EnableOwnControls();
  return 0;
}

void EffectDissolveFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  if (GetParameterPopup(kAnimationID) != kAnimationAuto)
    container.AddXYMasterOverlay(int(kPercentDoneID), kOverlayColorRed, 0.0f, -1, Vector2{0.5f, 0.5f});
  RegisterOwnWidgets(container);
}

float EffectDissolveFilter::SettledParam(uint32_t id, float min, float max, float dephault) {
  return Settled(GetParamFloat(id), min, max, dephault);
}

bool EffectDissolveFilter::LaysFilterApplyMode() { return ModeOfItem(GetOption(kFilterApplyModeID)) != kApplyNormal; }

void EffectDissolveFilter::ComposeFilterApplyMode(const PixWorld& input, const PixWorld& output, float strength) {
  const PixelApplyMode mode = ModeOfItem(GetOption(kFilterApplyModeID));
  if (mode == kApplyNormal) return;
  // Turns the percentage into an amount on a scale of 256: 50 becomes 128 and 100 becomes 256. The
  // ramp for the given strength then scales it.
  const float mix = float(double(SettledParam(kFilterApplyMixID, 0, 100, 100)) * 2.56);
  applymode::ComposeInMode(input, output, mode, WholeAmountInBuild(mix * ApplyMixRamp(strength)));
}

void EffectDissolveFilter::SizeWorkingImage(const PixWorld& source, PixWorld& image) {
  image.Size(source.Box(), false, false);
  // Size reports no failure here, so the missing pixels are the test. When MemError answers 0,
  // -108 is thrown instead, so the exception never carries the code for no error.
  if (image.GetBaseAddress() == nullptr) {
    const int error = MemError();
    LException::Throw(error != 0 ? error : -108);
  }
}

void EffectDissolveFilter::RenderTransition(const PixWorld& source, const PixWorld* reveal, const PixWorld& target,
                                            float g) {
  Host* host = GetHost();
  const PixelApplyMode mode = ModeOfItem(GetOption(kDissolveApplyModeID));
  const float c = float(double(SettledParam(kDissolveApplyMixID, 0, 100, 100)) * 2.56);
  // The source's opacity falls as g rises: g = 0.25 gives 75.
  float opacity = float((1.0 - double(g)) * 100.0);
  if (GetOption(kBoostContrastID) != 0 && mode != kApplyNormal) {
    // The boosted curve holds 100 up to the middle, then falls to 0 at g = 1. At g = 0.75 the
    // plain opacity is 25 and the boosted one 50; a mix of 50 % (c = 128) goes halfway, to 37.5.
    const float toward = g < 0.5f ? 100.0f : float((double((g - 0.5f) * -2.0f) + 1.0) * 100.0);
    opacity = opacity + (c * 0.00390625f) * (toward - opacity);
  }
  // Normal lays the faded source straight over the reveal, in one pass where the sizes agree.
  if (reveal != nullptr && mode == kApplyNormal && FadeSourceOverReveal(host, source, *reveal, target, opacity)) return;
  // Reached without a reveal, in a mode other than Normal, or when the single pass refused the
  // sizes. That refusal writes nothing, so the fade starts afresh and the reveal is laid in below.
  FadeSource(host, source, target, opacity);
  if (reveal == nullptr) return;
  if (mode == kApplyNormal) {
    CompositePixMapsBehind(*reveal, target, nullptr, 256.0f, false, host);
    return;
  }
  applymode::ComposeInMode(*reveal, target, mode, WholeAmountInBuild(ApplyMixRamp(g) * c));
}

// Because the exception is caught outside RenderRoad, the checked-out layer and the working images
// are already destroyed when the integer code is thrown on.
PF_Err EffectDissolveFilter::Render(const PixWorld& source, const PixWorld& dest) {
  try {
    return RenderRoad(source, dest);
  } catch (const LException& e) {
    // The shell answers a thrown memory code as out of memory.
    throw int(e.GetErrorCode());
  }
}

PF_Err EffectDissolveFilter::RenderRoad(const PixWorld& source, const PixWorld& dest) {
  KeyFrameForRender();
  CaptureRoadValues(RoadPoint::kStart);
  const bool automatic = GetOption(kAnimationID) == kAnimationAuto;
  // Must run before "Percent Done" is read below, so that the read sees whatever it sets.
  NewSetPercentDoneKeyFrame();
  // Progress from 0 to 1. Limiting the value first lets the ends come out as exactly 0 and 1,
  // which the equality tests of the shortcuts rely on.
  const float p = float(double(Settled(GetFloatParam(kPercentDoneID), 0, 100, 50)) * 0.01);
  CaptureRoadValues(RoadPoint::kPercentDoneRead);

  // The layer to reveal, at the source's size; it stays checked out until the road ends.
  std::optional<ShellLayer> layer;
  const PixWorld* reveal = nullptr;
  if (ParameterHasAControl(kLayerToRevealID) && !IsNLETransition()) {
    const bool hasImage = source.GetBaseAddress() != nullptr;
    layer.emplace(this, int(GetControlNumber(kLayerToRevealID)), short(hasImage ? source.GetHeight() : 0),
                  short(hasImage ? source.GetWidth() : 0));
    // A layer that is invalid or has no pixels leaves reveal null, and the source then fades into
    // transparency. The pointer refers into layer, which is why layer is declared outside this
    // block.
    if (layer->IsValid() && layer->World().GetBaseAddress() != nullptr) reveal = &layer->World();
  }

  Host* host = GetHost();
  KeyFrame chooserSettings(host);
  StuffPixelChooserParmsInKeyframe(chooserSettings);
  const PixelChooserSetup setup(host, chooserSettings, dest);
  // The shortcuts would hide the view of the chosen pixels, so that view always takes the full
  // road, even at 0 and 1.
  if (setup.mViewMode != kViewChosen && TakesShortcuts()) {
    if (p == 0.0f) {
      source.CopyTo(dest);
      return PF_Err(GetErrorStatus());
    }
    if (p == 1.0f) {
      if (reveal != nullptr) {
        reveal->CopyTo(dest);
      } else {
        dest.Fill(dest.Box(), Pix::Transparent);
      }
      return PF_Err(GetErrorStatus());
    }
  }

  const unsigned filterImage = GetOption(kFilterImageID);
  const Progress t = TimeProgress(p, filterImage, SettledParam(kFilterDelayID, -100, 100, 0));
  const StrengthScale scale = Identity().strengths;
  // Declared at this level because from, target and reveal may point to them until the last step.
  PixWorld filteredSource, filteredReveal, dissolved;

  const PixWorld* from = &source;
  if (filterImage == kOnSource || filterImage == kOnSourceAndReveal) {
    SizeWorkingImage(source, filteredSource);
    const float strength = SourceStrength(t.filter, scale);
    // True means filteredSource already holds the final frame, so it is copied out and no dissolve
    // is laid over it.
    if (RenderFilter({source, filteredSource, strength, false, strength})) {
      filteredSource.CopyTo(dest);
      return PF_Err(GetErrorStatus());
    }
    from = &filteredSource;
  }
  // The dissolve goes straight into dest unless the effect must run on it afterwards; then it
  // needs its own image to serve as that effect's input.
  const PixWorld* target = &dest;
  if (filterImage == kOnDissolve) {
    SizeWorkingImage(source, dissolved);
    target = &dissolved;
  }
  // Without a reveal there is nothing to filter, and RenderTransition fades the source alone.
  if ((filterImage == kOnReveal || filterImage == kOnSourceAndReveal) && reveal != nullptr) {
    SizeWorkingImage(source, filteredReveal);
    const float strength = RevealStrength(t.filter, scale);
    if (RenderFilter({*reveal, filteredReveal, strength, true, strength})) {
      filteredReveal.CopyTo(dest);
      return PF_Err(GetErrorStatus());
    }
    reveal = &filteredReveal;
  }
  RenderTransition(*from, reveal, *target, t.dissolve);
  if (filterImage == kOnDissolve) {
    // The effect writes into dest itself, so ending here needs no copy, unlike the two earlier
    // runs.
    if (RenderFilter({dissolved, dest, DissolveStrength(t.filter), false, t.filter})) return PF_Err(GetErrorStatus());
  }
  if (automatic) PreviewEaseCurve(dest);
  return PF_Err(GetErrorStatus());
}
