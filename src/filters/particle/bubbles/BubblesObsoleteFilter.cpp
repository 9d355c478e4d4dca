/*
 * Renders the older filter by filling the same BubblesParams record and using the same
 * BubblesRenderer as the current one, with the legacy motion flag set. Its seven own controls are
 * declared here, and one popup is split into the renderer's separate shading type and transparency
 * map. Light defaults, late descriptors, light brightening and travel integration come from the
 * current filter. Render makes no chooser map and never mixes the layer back in, so what the
 * renderer draws is the result.
 */
#include "filters/particle/bubbles/BubblesObsoleteFilter.h"

#include <vector>

#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/particle/bubbles/BubblesFilter.h"
#include "filters/particle/bubbles/BubblesRenderer.h"
#include "filters/stylize/glassfamily/RenderScales.h"
#include "host/Host.h"
#include "image/PixWorld.h"
#include "lighting/KRVLightUI.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"

namespace BubblesFilterObsNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;
using namespace BubblesFilterNS;

// Fixed, because no control offers it; changing it would move every bubble in existing projects.
constexpr int32_t kSeed = 1024;

// The identifiers are this namespace's own, 1 to 7. They hide the equally named ones brought in by
// the using directive for BubblesFilterNS, and so do kFilterID, sParamArray and BubblesFilter.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kBubbleAmountID, "Bubble Amount", 2),
    OwnRow(kDriftSpeedID, "Drift Speed", 2),
    OwnRow(kWobbleAmplitudeID, "Wobble Amplitude", 2),
    OwnRow(kWobbleFrequencyID, "Wobble Frequency", 2),
    OwnRow(kBubbleSizeID, "Bubble Size", 2),
    OwnRow(kReflectionTypeID, "Reflection Type", 2, "Inverse|World"),
    OwnRow(kShadingTypeID, "Shading Type", 5, "None|Lighten|Darken|Fade Inwards|Fade Outwards"),
};

// The slider ranges are the same on every host.
constexpr DescriptorRow kDescriptors[] = {
    SliderRow(kBubbleAmountID, {0, 5000}, {0, 500}, 150),
    SliderRow(kDriftSpeedID, {-30, 30}, {0, 5}, 1),
    SliderRow(kWobbleAmplitudeID, {0, 600}, {0, 50}, 10),
    SliderRow(kWobbleFrequencyID, {0, 50}, {0, 4}, 0.5f),
    SliderRow(kBubbleSizeID, {1, 50}, {1, 10}, 4),
    PopupRow(kReflectionTypeID, 0),
    PopupRow(kShadingTypeID, kNone),
};

TAEFilterRegistrar<BubblesFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = [] {
    particlefamily::TableParts parts;
    // Tracker rows and the chooser part are switched off before the table is built, unlike in the
    // current filter.
    parts.trackerRows = false;
    parts.chooser.reset();
    return ParticleFilter::BuildTable(kFilterID, kOwnRows, parts);
  }();
  return sTable;
}

// Both outputs are reset first, so at most one of them ends up away from neutral and nothing of an
// earlier choice survives. Item 2 gives Darken on a flat map; item 3 gives no shading with the
// fade-in map. An unknown item stays flat and unshaded.
void SplitShadingType(unsigned item, BubblesParams& params) {
  params.mTransparencyMap = kTransparencyFlat;
  params.mShadingType = kShadeNone;
  switch (item) {
    case kLighten:
      params.mShadingType = kShadeLighten;
      break;
    case kDarken:
      params.mShadingType = kShadeDarken;
      break;
    case kFadeInwards:
      params.mTransparencyMap = BubblesFilterNS::kFadeIn;
      break;
    case kFadeOutwards:
      params.mTransparencyMap = BubblesFilterNS::kFadeOut;
      break;
    default:
      break;
  }
}

// Describes light, late rows and chooser as well, although the table has no controls for them.
BubblesFilter::BubblesFilter() : ParticleFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  KRVLightUI::InitParameterMap(map, BubblesFilterNS::LightDefaults(), 0);
  InitParameterMap2(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, 0);
}

BubblesFilter::~BubblesFilter() = default;

// Passes false where the current filter asks the host, which keeps one set of ranges.
void BubblesFilter::InitParameterMap(ParamDescription& map, unsigned) { Describe(map, kDescriptors, false); }

void BubblesFilter::InitParameterMap2(ParamDescription& map, unsigned) {
  Describe(map, LateDescriptors(), ValuesLimitedToSliderRange());
}

// No control here depends on another, so nothing is enabled or disabled.
PF_Err BubblesFilter::HandleUserChangedSupervisorParameter() {
  if (HasPixelChooserUI()) AEPixelChooserFilter::HandleUserChangedSupervisorParameter(false);
  return 0;
}

PF_Err BubblesFilter::Render(const PixWorld& source, const PixWorld& dest) {
  if (StopRequested()) return kStopped;
  Host* host = GetHost();

  PixWorld texture;
  MakeWorkingImage(source, false, texture);
  BubblesParams params;
  params.mModifySize = false;
  params.mModifyWobble = false;
  // Together with the two flags above, this keeps the motion code from asking for chooser weights.
  params.mChooserMap = nullptr;
  glassfamily::FillRenderScales(*this, params);
  // Selects four draws per bubble, a field one frame to each side of the centre, and no spreads.
  params.mLegacyMotion = true;

  params.mBubbleAmount = GetParamFloat(kBubbleAmountID);
  // The negated comparison also turns away an amount that is not a number.
  if (!(params.mBubbleAmount >= kLeastAmount)) return PF_Err(GetErrorStatus());

  params.mBubbleRadius = GetParamFloat(kBubbleSizeID) * 8.0f;
  params.mWobbleAmplitude = GetParamFloat(kWobbleAmplitudeID);
  // No spreads, straight up, no deflector and a floating reflection without a pin.
  if (GetOption(kReflectionTypeID) == 1) {
    params.mReflectionType = kReflectWorld;
    params.mReflectionAmount = 1.0f;
  } else {
    params.mReflectionType = kReflectInverse;
    params.mReflectionAmount = -1.0f;
  }
  // Must precede BrightenForTransparency, which reads the map chosen here.
  SplitShadingType(GetOption(kShadingTypeID), params);
  // Opacity and shading have no sliders, so both are set to full strength.
  params.mOpacity = 1.0f;
  params.mShading = 1.0f;
  params.mRandomSeed = kSeed;

  KRVLightUI::InitializeLightParams(params.mLight, *this, dest, params.mScaleX, params.mScaleY, false);
  BrightenForTransparency(params);
  params.mHighQuality = host != nullptr && host->GetQuality() == 2;

  // Passes this filter's own identifiers, 2 and 4, to the shared integration.
  if (!IntegrateTravel(*this, kDriftSpeedID, kWobbleFrequencyID, params)) return PF_Err(GetErrorStatus());

  // Reached only when there is something to draw; earlier returns keep the previous record.
  mLast = params;
  {
    BubblesRenderer renderer(host, KeyFrameForRender(), texture, dest, params);
    renderer.Render();
  }
  return PF_Err(GetErrorStatus());
}

}  // namespace BubblesFilterObsNS
