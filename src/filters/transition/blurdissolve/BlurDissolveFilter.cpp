/*
 * Renders an effect dissolve whose filter is a blur, and gives the shared dissolve base the
 * identity, control table, descriptions and overlay it works with. The constructor passes the
 * identity and table down, then fills the parameter description. For a filter step, RenderFilter
 * prepares the chooser, stores blur amounts scaled by the step's strength, runs RunBlurRenderer,
 * then applies the apply mode and the mix with the original. The amounts must be stored before the
 * blur parameters are built, and the mix has to come last because it works on the composed output.
 */
#include "filters/transition/blurdissolve/BlurDissolveFilter.h"

#include "filters/blur/blur/BlurParams.h"
#include "filters/blur/blur/BlurRenderer.h"
#include "filters/common/DescriptorRows.h"
#include "filters/common/SharedParamIds.h"
#include "filters/transition/common/EffectDissolveTable.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace BlurDissolveFilterNS {

namespace {

using namespace effectdissolve;
using namespace familydescriptors;
using namespace transitionparams;
using KRVBlurFilterNS::kBlurTypeID;
using KRVBlurFilterNS::kChannelID;
using KRVBlurFilterNS::kHorizontalID;
using KRVBlurFilterNS::kLinkVerticalID;
using KRVBlurFilterNS::kVerticalID;

constexpr const char* kDisplayName = "KRV Blur Dissolve";

// In the order they are described; an earlier description of an identifier wins.
constexpr DescriptorRow kDescriptors[] = {
    WithReservedFlag(PopupRow(kAnimationID, 1)),
    PopupRow(kBlurTypeID, 1),
    PopupRow(kChannelID, 5),
    CheckboxRow(kLinkVerticalID, false),
    Limited(SliderRow(kMasterBlurID, {0, 1000}, {0, 100}, 50), {0, 300}),
    Limited(SliderRow(kHorizontalID, {0, 1000}, {0, 100}, 100), {0, 300}),
    Limited(SliderRow(kVerticalID, {0, 1000}, {0, 100}, 100), {0, 300}),
    SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0),
    PopupRow(kFilterApplyModeID, 0),
    SliderRow(kFilterApplyMixID, {0, 100}, {0, 100}, 100),
    PopupRow(kDissolveApplyModeID, 16),
    SliderRow(kDissolveApplyMixID, {0, 100}, {0, 100}, 100),
    CheckboxRow(kBoostContrastID, true),
    GroupRow(kExtrasGroupID, kParamTypeGroupStart),
    GroupRow(kExtrasGroupEndID, kParamTypeGroupEnd),
    CheckboxRow(familyparams::kShowOverlayControlsID, true),
};

constexpr uint32_t kSupervised[] = {kAnimationID, kFilterApplyModeID, kDissolveApplyModeID};

// The two control lists named here are defined further down. That works because the header
// declares them and a constant needs just their addresses.
constexpr Identity kIdentity{kFilterID,
                             kDisplayName,
                             299,
                             58,
                             false,
                             StrengthScale::kDoubled,
                             kBlurEZModeControls,
                             kBlurDissolveCheckOutParams,
                             kSupervised,
                             {}};

// Rows 15 and 16, after the head without "Filter Acceleration".
constexpr AEParamInfo kOwnRows[] = {
    DissolvePopupRow(kBlurTypeID, "Blur Type", KRVBlurFilterNS::kBlurTypeItems),
    DissolveRow(kMasterBlurID, "Master Blur", 1),
};
// Rows 20 to 22, first in "Blur Extras".
constexpr AEParamInfo kExtrasRows[] = {
    DissolvePopupRow(kChannelID, "Channel", KRVBlurFilterNS::kChannelItems),
    DissolveRow(kHorizontalID, "Horizontal", 1),
    DissolveRow(kVerticalID, "Vertical", 1),
};
// The table is indexed by control number, so switching a row on or off here, or adding one to
// kOwnRows, moves the controls behind it. With the acceleration row left out, the own rows land on
// 15 and 16.
constexpr DissolveTableLayout kLayout{.displayName = kDisplayName,
                                      .accelerationRow = false,
                                      .filterImageName = "Blur Image",
                                      .filterDelayName = "Blur Delay",
                                      .ownRows = kOwnRows,
                                      .extrasName = "Blur Extras",
                                      .extrasRows = kExtrasRows,
                                      .applyRows = true,
                                      .applyModeName = "Blur Apply Mode",
                                      .applyMixName = "Blur Apply Mix",
                                      .mixRow = true,
                                      .mixName = "Blur Mix w Orig.",
                                      .chooser = pixelchooser::PCVariant::B};

TAEFilterRegistrar<BlurDissolveFilter> sRegistrar(kFilterID);

}  // namespace

// Twenty-four identifiers and the closing -1. The header repeats the size 25, so a new entry
// changes both places and goes in before the -1.
const int32_t kBlurEZModeControls[25] = {0x710038, 0x710039, 0x7100b0, 0x7100ab, 0x7100ac, 0x7100ad, 0x7100ae,
                                         0x7100af, 0x7100b1, 0x71003f, 0x7100ba, 0x7100bb, 0x8f0001, 0x8f002d,
                                         0x7100bf, 0x7100c0, 0x7100bc, 0x8f0002, 0x8f0004, 0x8f0005, 0x840027,
                                         0x840028, 0x74,     0x7100bd, -1};
// Holds nothing but the end mark, so no control is listed.
const int32_t kBlurDissolveCheckOutParams[1] = {-1};

std::span<const AEParamInfo> sParamArray() { return DissolveTable<kLayout>(); }

// The filter's own rows go in before the shared groups because the first description of an
// identifier wins; in the other order a shared default could replace one from kDescriptors. Called
// from a constructor, InitParameterMap runs this class's version even when a derived class
// overrides it.
BlurDissolveFilter::BlurDissolveFilter() : EffectDissolveFilter(kIdentity, sParamArray()) {
  InitParameterMap(GetParamDescription(), 0);
  DescribeSharedGroups(GetParamDescription());
}

BlurDissolveFilter::~BlurDissolveFilter() = default;

void BlurDissolveFilter::InitParameterMap(ParamDescription& map, unsigned) {
  Describe(map, kDescriptors, ValuesLimitedToSliderRange());
}

void BlurDissolveFilter::RegisterOwnWidgets(ContainerOverlay& container) {
  container.AddXYMasterOverlay(int(kMasterBlurID), int(kHorizontalID), int(kVerticalID), kOverlayColorBlue, -1000.0f,
                               0.0f, -1);
}

// As a virtual step it can be replaced while the chooser, apply mode and mix in RenderFilter stay
// as they are. The parameters are built anew on each call, after the scaled amounts have been
// stored.
void BlurDissolveFilter::RunBlurRenderer(BaseKeyFrame& keyFrame, const PixWorld& input, const PixWorld& output) {
  KRVBlurFilterNS::BlurParams params(*this, output);
  KRVBlurFilterNS::BlurRenderer renderer(GetHost(), keyFrame, input, output, params, false);
  renderer.Render();
}

// Answers true when building the chooser map ends the step early, before anything is blurred. The
// masked copy is filled, and read by the blur, just when the chooser acts before the effect;
// otherwise the blur reads the input itself.
bool BlurDissolveFilter::RenderFilter(const FilterStep& step) {
  const PixWorld& input = step.input;
  const PixWorld& output = step.output;
  if (MakePixChooserMap(input, output, false, nullptr, false, false)) return true;
  const ChooserPlacement placement = PlaceChooser(output);
  PixWorld masked;
  if (placement.beforeEffect) MaskSourceByChooser(input, masked);

  // The amounts scaled from the controls' values, so that a second call does not compound.
  BaseKeyFrame& keyFrame = KeyFrameForRender();
  // Master Blur acts as a percentage on both directions. With strength 0.5, master 50 and
  // Horizontal 100, the stored amount is 100 * 0.5 * 50 * 0.01 = 25. A master or strength of 0
  // brings both amounts to 0.
  const float master = GetParamFloat(kMasterBlurID);
  SetParam(kHorizontalID, float(double(GetParamFloat(kHorizontalID) * step.strength * master) * 0.01));
  SetParam(kVerticalID, float(double(GetParamFloat(kVerticalID) * step.strength * master) * 0.01));
  RunBlurRenderer(keyFrame, placement.beforeEffect ? masked : input, output);

  ComposeFilterApplyMode(input, output, step.strength);
  if (!StopRequested()) {
    // The blurred chosen pixels go over the input before the mix: mixed first, a partly
    // transparent input would be laid over itself where the chooser left it alone.
    if (placement.beforeEffect) CompositeEffectOverSource(input, output, masked);
    // The percentage becomes a share of 256: a mix of 25 gives 0.25 and then 64, while the default
    // 0 asks for none of the original.
    const float mix = float(double(SettledParam(familyparams::kMixWithOriginalID, 0, 100, 0)) / 100.0);
    MixTowardSource(input, output, WholeAmountInBuild(mix * 256.0f), MixKind::kAlphaAware, placement.afterEffect);
  }
  // A stop skips the compositing and the mix but still ends here with false, so callers cannot
  // tell a stopped step from a finished one by this result.
  return false;
}

}  // namespace BlurDissolveFilterNS
