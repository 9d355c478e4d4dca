/*
 * Turns the dissolve's controls into one request for LayeredComposite, which does the drawing.
 * Render obtains the progress and the reveal image, limits the sliders into a BlendSettings, and
 * passes that with the progress to BlendBlock, which converts percentages to the composite's
 * scales. The preview curve is drawn afterwards, on a finished picture. The rest describes the
 * controls and registers the filter.
 */
#include "filters/transition/superdissolve/SuperDissolveFilter.h"

#include <algorithm>
#include <vector>

#include "filters/common/ApplyModeComposite.h"
#include "filters/common/DescriptorRows.h"
#include "filters/common/SharedParamIds.h"
#include "filters/transition/common/EffectDissolveTable.h"
#include "filters/transition/common/EffectDissolveTiming.h"
#include "filters/transition/common/RevealImage.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "host/Host.h"
#include "pixelops/blend/ModeConversions.h"
#include "pixelops/rgbmix/LayeredComposite.h"
#include "platform/streams/LException.h"
#include "shell/layers/ShellLayer.h"
#include "shell/registry/AERegistry.h"

namespace SuperDissolveFilterNS {

namespace {

using namespace effectdissolve;
using namespace familydescriptors;
using namespace transitionparams;

constexpr const char *kDisplayName = "KRV Super Dissolve";

// The defaults recur in BlendSettings and as the fallbacks Render gives to Settled, so a changed
// default has to be changed in all three places.
constexpr DescriptorRow kDescriptors[] = {
    WithReservedFlag(PopupRow(kAnimationID, 1)),
    PopupRow(kApplyModeID, 26),
    PopupRow(kMixFromID, 16),
    SliderRow(kApplyMixID, {0, 100}, {0, 100}, 100),
    SliderRow(kInputBlackID, {0, 100}, {0, 100}, 10),
    SliderRow(kInputWhiteID, {0, 100}, {0, 100}, 90),
    SliderRow(kGammaID, {1, 500}, {1, 500}, 110),
    SliderRow(kOutputBlackID, {0, 100}, {0, 100}, 0),
    SliderRow(kOutputWhiteID, {0, 100}, {0, 100}, 100),
    CheckboxRow(familyparams::kShowOverlayControlsID, true),
    CheckboxRow(kLevelsOnID, true),
};

// Rows 15 to 20, after "Apply Mode" and "Apply Mix".
constexpr AEParamInfo kLevelsRows[] = {
    DissolvePopupRow(kMixFromID, "Mix From", applymode::kApplyModeItems),
    DissolveRow(kInputBlackID, "Input Black", 1),
    DissolveRow(kInputWhiteID, "Input White", 1),
    DissolveRow(kGammaID, "Gamma", 1),
    DissolveRow(kOutputBlackID, "Output Black", 1),
    DissolveRow(kOutputWhiteID, "Output White", 1),
};
constexpr DissolveTableLayout kLayout{.displayName = kDisplayName,
                                      .filterRows = false,
                                      .accelerationRow = false,
                                      .dissolveModeName = "Apply Mode",
                                      .dissolveMixName = "Apply Mix",
                                      .dissolveRowsAfter = kLevelsRows,
                                      .extrasGroup = false,
                                      .chooser = std::nullopt};

// The frame keeps a reference to its identity: it lives as long as the module.
const effectdissolve::Identity &IdentityRow();

TAEFilterRegistrar<SuperDissolveFilter> sRegistrar(kFilterID);

// The popup item is cast straight to the enumeration, so the item order and the CompositeApplyMode
// values must agree.
PixelApplyMode ModeOfItem(unsigned item) {
  return ConvertCompositeApplyMode(CompositeApplyMode(int(item)));
}

} // namespace

const int32_t kSuperDissolveCheckOutParams[1] = {-1};
const int32_t kSuperDissolveEZModeControls[1] = {-1};

namespace {
// The function-local static is built on the first call and stays alive until exit, which keeps the
// reference held by the frame valid after any one filter is destroyed.
const effectdissolve::Identity &IdentityRow() {
  static const effectdissolve::Identity sRow = plaindissolve::IdentityOf(kFilterID, kDisplayName, 314, 21,
                                    kSuperDissolveEZModeControls,
                                    kSuperDissolveCheckOutParams);
  return sRow;
}
} // namespace

std::span<const AEParamInfo> sParamArray() { return DissolveTable<kLayout>(); }

// Opacities and mixes go out on a scale of 0 to 256, levels on 0 to 255 and gamma as a plain
// exponent. No state is kept, so equal settings and progress give an equal request.
LayeredCompositeDataBlock BlendBlock(const BlendSettings &s, float t) {
  // Written as a negated comparison so that a progress that is not a number also becomes 0;
  // std::min below would let it through.
  if (!(t >= 0.0f))
    t = 0.0f;
  t = std::min(t, 1.0f);
  LayeredCompositeDataBlock block;
  block.layerOpacity = 256.0f;
  block.behindOpacity = 0.0f;
  block.alphaMode = kLayeredAlphaComposite;
  block.trailing = 256;
  CompositeDataBlock &c = block.composite;
  c.firstMode = ModeOfItem(s.applyMode);
  c.secondMode = ModeOfItem(s.mixFrom);
  // 50 percent becomes 128 and 100 percent becomes 256.
  c.modeMix = float(double(s.applyMix) * 2.56);
  // Signed position around the midpoint: t = 0 gives -256 (the source), 0.25 gives -128, 0.5 gives
  // 0 (the blend image in full) and 1 gives 256 (the reveal).
  c.mixBack = float((2.0 * double(t) - 1.0) * 256.0);
  c.compositeOpacity = 256.0f;
  c.levels = s.levels ? 1 : 0;
  // The default 10 percent becomes 25.5, and the default white of 90 percent becomes 229.5.
  c.inputLow = float(double(s.inputBlack) * 2.55);
  c.inputHigh = float(double(s.inputWhite) * 2.55);
  c.outputLow = float(double(s.outputBlack) * 2.55);
  c.outputHigh = float(double(s.outputWhite) * 2.55);
  // The default 110 becomes 1.1. The slider's lower limit of 1 keeps the result at 0.01 or more,
  // so it does not reach zero.
  c.gamma = float(double(s.gamma) * 0.01);
  c.alphaMode = kLayeredAlphaComposite;
  c.noScratch = 0;
  c.alternativeCompositing = 1;
  c.mixBackMode = kMixBackNone;
  return block;
}

// This filter's controls are described before the transition mix-in's, both into the same
// description. The qualified names state which InitParameterMap runs, as a constructor would not
// reach a further override anyway.
SuperDissolveFilter::SuperDissolveFilter()
    : PlainDissolveFilter(IdentityRow(), sParamArray()) {
  SuperDissolveFilter::InitParameterMap(GetParamDescription(), 0);
  WipeHelper::InitParameterMap(GetParamDescription(), 0);
}

SuperDissolveFilter::~SuperDissolveFilter() = default;

void SuperDissolveFilter::InitParameterMap(ParamDescription &map, unsigned) {
  Describe(map, kDescriptors, ValuesLimitedToSliderRange());
}

// A true answer from StartRender ends the render before the reveal layer is fetched; otherwise t
// holds the progress.
PF_Err SuperDissolveFilter::Render(const PixWorld &source,
                                   const PixWorld &dest) {
  float t = 0.0f;
  if (StartRender(t))
    return 517;

  const bool hasImage = source.GetBaseAddress() != nullptr;
  // The reveal is requested at the source's size, or at 0 by 0 when the source has no pixels.
  const ShellLayer layer(this, int(GetControlNumber(kLayerToRevealID)),
                         short(hasImage ? source.GetHeight() : 0),
                         short(hasImage ? source.GetWidth() : 0));
  // Declared out here because `reveal` may refer to it, so it has to live until the composite has
  // run.
  PixWorld blank;
  const PixWorld &reveal =
      transitionreveal::RevealOrBlank(layer, source, blank);

  BlendSettings s;
  s.applyMode = GetOption(kApplyModeID);
  s.mixFrom = GetOption(kMixFromID);
  // Sliders a damaged project holds beyond their ranges read as their nearest
  // ends: an apply mix past 100 would weigh the two modes' results beyond the
  // picture's range.
  s.applyMix = Settled(GetParamFloat(kApplyMixID), 0, 100, 100);
  // Each fallback is the slider's default, used for a value that is not a number; a value out of
  // range moves to the nearer end.
  s.inputBlack = Settled(GetParamFloat(kInputBlackID), 0, 100, 10);
  s.inputWhite = Settled(GetParamFloat(kInputWhiteID), 0, 100, 90);
  s.gamma = Settled(GetParamFloat(kGammaID), 1, 500, 110);
  s.outputBlack = Settled(GetParamFloat(kOutputBlackID), 0, 100, 0);
  s.outputWhite = Settled(GetParamFloat(kOutputWhiteID), 0, 100, 100);
  s.levels = GetOption(kLevelsOnID) != 0;
  try {
    LayeredComposite composite(source, reveal, dest, BlendBlock(s, t), 0,
                               nullptr);
    composite.Render(nullptr);
  } catch (const LException &e) {
    // Rethrown as a bare int carrying the error code, so the curve and the status return below are
    // skipped.
    throw int(e.GetErrorCode());
  }
  // Comes after the composite, which would otherwise paint over the curve, and is left out once an
  // error stands.
  if (GetErrorStatus() == 0)
    PreviewEaseCurve(dest);
  return PF_Err(GetErrorStatus());
}

} // namespace SuperDissolveFilterNS
