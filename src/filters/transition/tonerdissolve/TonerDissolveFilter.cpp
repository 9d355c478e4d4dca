/*
 * Renders the colour part of a dissolve: optional levels, then a two-colour tint or a three-colour
 * toner. RenderFilter handles one step, choosing the path from "Filter Rendering" and passing the
 * levelled picture through a temporary when both stages run. RenderLevels and RenderToning work
 * without the step's strength; it enters through KeepsInputWhole before them and
 * ApplyModeAndMixBack after them. EnableFilterControls follows the same choice of path to decide
 * which rows are usable.
 */
#include "filters/transition/tonerdissolve/TonerDissolveFilter.h"

#include "chooser/PcParms.h"
#include "filters/color/common/ColourParameter.h"
#include "filters/color/tint/TintRenderer.h"
#include "filters/color/toner/TonerRenderer.h"
#include "filters/common/DescriptorRows.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "pixelops/filter/LevelsGamma.h"
#include "shell/registry/AERegistry.h"

namespace TonerDissolveFilterNS {

namespace {

using namespace effectdissolve;
using namespace familydescriptors;
using namespace transitionparams;

constexpr const char* kDisplayName = "KRV Toner Dissolve";

// In the order they are described; an earlier description of an identifier wins.
constexpr DescriptorRow kDescriptors[] = {
    PopupRow(kFilterRenderingID, kLevelsAndToner),
    ColourRow(kHighlightsID, Pix32{{255, 255, 255, 255}}),
    ColourRow(kMidtonesID, Pix32{{255, 127, 100, 70}}),
    ColourRow(kShadowsID, Pix32{{255, 0, 0, 0}}),
    CheckboxRow(kUseMidtonesID, false),
    SliderRow(kLevelsBlackID, {0, 100}, {0, 100}, 0),
    SliderRow(kLevelsWhiteID, {0, 100}, {0, 100}, 100),
    SliderRow(kLevelsGammaID, {1, 500}, {33, 300}, 100),
    CheckboxRow(kReverseColorsID, false),
};

// "Filter Rendering" and "Use Midtones Color" are here because EnableFilterControls reads both to
// set the state of other rows.
constexpr uint32_t kSupervised[] = {kAnimationID,         kFilterApplyModeID, kDissolveApplyModeID,
                                    kFilterRenderingID,   kUseMidtonesID};

constexpr Identity kIdentity{kFilterID,
                             kDisplayName,
                             357,
                             62,
                             true,
                             StrengthScale::kDoubled,
                             filtereddissolve::kEZModeControls,
                             filtereddissolve::kCheckOutControls,
                             kSupervised,
                             {}};

TAEFilterRegistrar<TonerDissolveFilter> sRegistrar(kFilterID);

}  // namespace

TonerDissolveFilter::TonerDissolveFilter() : FilteredDissolveFilter(kIdentity, sParamArray(), kDescriptors) {}

TonerDissolveFilter::~TonerDissolveFilter() = default;

void TonerDissolveFilter::EnableFilterControls() {
  const unsigned r = GetParameterPopup(kFilterRenderingID);
  // Depends on the enumerator order: the two items that tone are 0 and 1, so a new item placed
  // between or before them would break this test.
  const bool toning = r <= kTonerOnly;
  EnableRow(kHighlightsID, toning);
  EnableRow(kShadowsID, toning);
  EnableRow(kUseMidtonesID, toning);
  // Midtones needs both conditions: with "Levels" chosen it is off even if its checkbox is ticked.
  EnableRow(kMidtonesID, toning && IsParameterChecked(kUseMidtonesID));
  const bool levels = r == kLevelsAndToner || r == kLevelsOnly;
  EnableRow(kLevelsBlackID, levels);
  EnableRow(kLevelsWhiteID, levels);
  EnableRow(kLevelsGammaID, levels);
}

// Converts percentages to fractions: a gamma of 250 becomes 2.5 and a white of 80 becomes 0.8. The
// defaults 0, 100 and 100 come out as exactly 0, 1 and 1, which matters because Levels::Neutral
// compares for equality.
Levels TonerDissolveFilter::ReadLevels() {
  Levels levels;
  levels.gamma = float(double(SettledParam(kLevelsGammaID, 1, 500, 100)) * 0.01);
  // A second floor after the conversion, keeping gamma above zero.
  if (levels.gamma < 0.01f) levels.gamma = 0.01f;
  levels.black = float(double(SettledParam(kLevelsBlackID, 0, 100, 0)) * 0.01);
  levels.white = float(double(SettledParam(kLevelsWhiteID, 0, 100, 100)) * 0.01);
  return levels;
}

void TonerDissolveFilter::RenderLevels(const PixWorld& source, const PixWorld& dest, const Levels& levels) {
  // Levels arrive as fractions, but integer builds count channels up to kBuildWhiteLevel. If that
  // were 255, a black of 0.2 would be passed as 51; in a floating-point build it stays 0.2.
  float scale = 1.0f;
  if constexpr (BuildTraits::kIsInteger) scale = float(kBuildWhiteLevel);
  const PcParms noChooser{};
  LevelsGamma(GetHost(), source, dest, source, &noChooser, 0.0f, levels.black * scale, levels.white * scale,
              levels.gamma, 0.0f, scale, kOutputAllColours, GetFieldRendering() ? 1 : 0, nullptr, nullptr, 2, 2);
}

// Reversing swaps highlights and shadows but leaves the midtone colour in place. With the default
// white highlights and black shadows, reversing gives black highlights and white shadows.
void TonerDissolveFilter::RenderToning(const PixWorld& source, const PixWorld& dest) {
  BaseKeyFrame& keyFrame = KeyFrameForRender();
  const auto colour = [&](uint32_t id) { return colorfamily::ColourOfBuild(keyFrame.GetParamValue(id).Colour()); };
  const bool reverse = GetOption(kReverseColorsID) != 0;
  const Pix highlights = colour(reverse ? kShadowsID : kHighlightsID);
  const Pix shadows = colour(reverse ? kHighlightsID : kShadowsID);
  if (GetOption(kUseMidtonesID) != 0) {
    TonerFilterNS::TonerParams params(GetHost(), &dest);
    params.mHighlights = highlights;
    params.mMidtones = colour(kMidtonesID);
    params.mShadows = shadows;
    TonerFilterNS::TonerRenderer renderer(GetHost(), keyFrame, source, dest, params, true);
    renderer.Render();
  } else {
    // The tint has no midtone, so its two ends take the shadow and highlight colours. The amount
    // is fixed at full, leaving any partial effect to the mix back in RenderFilter.
    TintFilterNS::TintParams params(GetHost(), &dest, false);
    params.mBlack = shadows;
    params.mWhite = highlights;
    params.mAmount = 1.0f;
    TintFilterNS::TintRenderer renderer(GetHost(), keyFrame, source, dest, params, true);
    renderer.Render();
  }
}

// Returns true when the chooser has drawn its own view or an error is pending, and false when the
// step ended normally, including the case where the input is kept whole.
bool TonerDissolveFilter::RenderFilter(const FilterStep& step) {
  const PixWorld& input = step.input;
  const PixWorld& output = step.output;
  const float s = AcceleratedStrength(step.strength);
  if (ChooserDrewView(input, output)) return true;

  // Handed to KeepsInputWhole first and to ApplyModeAndMixBack later, so both calls must share
  // this variable and keep their order.
  float b = 0.0f;
  if (KeepsInputWhole(s, input, output, b)) return false;
  const unsigned r = GetOption(kFilterRenderingID);
  const Levels levels = ReadLevels();
  // Neutral levels would change nothing, so this flag saves the temporary picture and the extra
  // pass.
  const bool levelsActive = (r == kLevelsAndToner || r == kLevelsOnly) && !levels.Neutral();
  if (r == kLevelsAndToner || r == kTonerOnly) {
    // Points at the input or at the levelled copy. That copy is declared in this block, outside
    // the inner one, so that it is still alive when RenderToning reads it.
    const PixWorld* toningInput = &input;
    PixWorld levelled;
    if (levelsActive) {
      AllocateLike(input, levelled);
      RenderLevels(input, levelled, levels);
      toningInput = &levelled;
    }
    RenderToning(*toningInput, output);
  } else if (r == kLevelsOnly && levelsActive) {
    RenderLevels(input, output, levels);
  } else {
    // Also reached by "Levels" with neutral settings. That case copies the input and then carries
    // on to the apply mode, which may still alter the picture.
    input.CopyTo(output);
    // "Dissolve Only" (and a damaged item): no apply mode, no mix back.
    if (r != kLevelsOnly) return GetErrorStatus() != 0;
  }
  // An error from any of the passes above ends the step before the blend uses an unfinished
  // output.
  if (GetErrorStatus() != 0) return true;
  ApplyModeAndMixBack(input, output, s, b);
  return false;
}

}  // namespace TonerDissolveFilterNS
