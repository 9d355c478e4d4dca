/*
 * Dissolves one layer into another with separate timing for red, green and blue. Render gets the
 * plain percentage p from StartRender, bends it three times with RemapPctDone, once for each
 * channel's four sliders, and hands the results to RGBMix in the block that ChannelMixBlock fills;
 * alpha follows p itself. PreviewEaseCurves can then plot the same three curves over the result,
 * using the reverse setting that Render stored. The table and the identity are static and shared
 * by the instances.
 */
#include "filters/transition/rgbdissolve/RGBDissolveFilter.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/transition/common/EffectDissolveTable.h"
#include "filters/transition/common/EffectDissolveTiming.h"
#include "filters/transition/common/RevealImage.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "host/Host.h"
#include "image/BuildPixel.h"
#include "image/text/RenderMessage.h"
#include "pixelops/maputil/PixMapColour.h"
#include "pixelops/rgbmix/RGBMix.h"
#include "platform/streams/LException.h"
#include "shell/layers/ShellLayer.h"
#include "shell/registry/AERegistry.h"

namespace RGBDissolveFilterNS {

namespace {

using namespace effectdissolve;
using namespace familydescriptors;
using namespace transitionparams;

constexpr const char *kDisplayName = "KRV RGB Dissolve";

constexpr uint32_t kRedGroupID = 0x7100D5, kRedGroupEndID = 0x7100D6;
constexpr uint32_t kGreenGroupID = 0x7100D7, kGreenGroupEndID = 0x7100D8;
constexpr uint32_t kBlueGroupID = 0x7100D9, kBlueGroupEndID = 0x7100DA;

// The default holds split the transition between the channels: red has 0 and 65 and so moves from
// 0 to 35 percent, green has 35 and 35 and moves from 35 to 65, blue has 65 and 0 and moves from
// 65 to 100. The offsets + 0 to + 3 are Hold In, Hold Out, Ease In and Ease Out for each channel.
constexpr DescriptorRow kDescriptors[] = {
    WithReservedFlag(PopupRow(kAnimationID, 1)),
    CheckboxRow(kReverseEaseCurvesID, false),
    CheckboxRow(kViewEaseCurvesID, false),
    SliderRow(kRedFirstID + 0, {0, 100}, {0, 100}, 0),
    SliderRow(kRedFirstID + 1, {0, 100}, {0, 100}, 65),
    SliderRow(kRedFirstID + 2, {-100, 100}, {-100, 100}, 0),
    SliderRow(kRedFirstID + 3, {-100, 100}, {-100, 100}, 0),
    SliderRow(kGreenFirstID + 0, {0, 100}, {0, 100}, 35),
    SliderRow(kGreenFirstID + 1, {0, 100}, {0, 100}, 35),
    SliderRow(kGreenFirstID + 2, {-100, 100}, {-100, 100}, 0),
    SliderRow(kGreenFirstID + 3, {-100, 100}, {-100, 100}, 0),
    SliderRow(kBlueFirstID + 0, {0, 100}, {0, 100}, 65),
    SliderRow(kBlueFirstID + 1, {0, 100}, {0, 100}, 0),
    SliderRow(kBlueFirstID + 2, {-100, 100}, {-100, 100}, 0),
    SliderRow(kBlueFirstID + 3, {-100, 100}, {-100, 100}, 0),
    CheckboxRow(familyparams::kShowOverlayControlsID, true),
    GroupRow(kRedGroupID, kParamTypeGroupStart),
    GroupRow(kGreenGroupID, kParamTypeGroupStart),
    GroupRow(kBlueGroupID, kParamTypeGroupStart),
    GroupRow(kRedGroupEndID, kParamTypeGroupEnd),
    GroupRow(kGreenGroupEndID, kParamTypeGroupEnd),
    GroupRow(kBlueGroupEndID, kParamTypeGroupEnd),
};

// One channel's group: start, Hold In, Hold Out, Ease In, Ease Out, end.
constexpr void AddChannel(std::vector<AEParamInfo> &rows, uint32_t group,
                          const char *name, uint32_t first,
                          const char *const (&sliders)[4], uint32_t end) {
  rows.push_back(DissolveRow(group, name, 2));
  // The names must come in the order of the identifiers, Hold In, Hold Out, Ease In, Ease Out,
  // because only the offset i ties a name to its slider.
  for (uint32_t i = 0; i < 4; ++i)
    rows.push_back(DissolveRow(first + i, sliders[i], 1, nullptr, 0x2));
  rows.push_back(DissolveRow(end, "", 2));
}

std::vector<AEParamInfo> BuildTable() {
  std::vector<AEParamInfo> rows = {
      DissolvePopupRow(kAnimationID, "Animation", kAutoPctDoneItems),
      DissolveRow(kPercentDoneID, "Percent Done", 2, nullptr, 0x800),
  };
  // This row needs a default of its own, so it is completed in a local copy before it joins the
  // list.
  AEParamInfo reveal = DissolveRow(kLayerToRevealID, "Layer to Reveal", 0);
  reveal.mHasDefault = 1;
  reveal.mDefault = 0xFFFFFFFFu;
  rows.push_back(reveal);
  rows.push_back(DissolveRow(kViewEaseCurvesID, "View Ease Curves", 2, ""));
  rows.push_back(
      DissolveRow(kReverseEaseCurvesID, "Reverse Ease Curves", 2, ""));
  static const char *const kRed[4] = {"Red Hold In", "Red Hold Out",
                                      "Red Ease In", "Red Ease Out"};
  static const char *const kGreen[4] = {"Green Hold In", "Green Hold Out",
                                        "Green Ease In", "Green Ease Out"};
  static const char *const kBlue[4] = {"Blue Hold In", "Blue Hold Out",
                                       "Blue Ease In", "Blue Ease Out"};
  // The order of these calls is the order of the groups among the controls.
  AddChannel(rows, kRedGroupID, "Red", kRedFirstID, kRed, kRedGroupEndID);
  AddChannel(rows, kGreenGroupID, "Green", kGreenFirstID, kGreen,
             kGreenGroupEndID);
  AddChannel(rows, kBlueGroupID, "Blue", kBlueFirstID, kBlue, kBlueGroupEndID);

  familytable::TableLayout table;
  table.presetTitle = kDisplayName;
  table.showOverlayFlags = 0x2;
  table.ownRows = rows;
  table.trackerRows = false;
  return familytable::BuildParamTable(table);
}

// The frame keeps a reference to its identity: it lives as long as the module.
const effectdissolve::Identity &IdentityRow();

TAEFilterRegistrar<RGBDissolveFilter> sRegistrar(kFilterID);

} // namespace

const int32_t kRGBDissolveCheckOutParams[1] = {-1};
const int32_t kRGBDissolveEZModeControls[1] = {-1};

namespace {
const effectdissolve::Identity &IdentityRow() {
  // Built on the first call, so it does not depend on the order in which the module's static
  // objects are initialised.
  static const effectdissolve::Identity sRow = plaindissolve::IdentityOf(kFilterID, kDisplayName,
                                                    315, 26,
                                                    kRGBDissolveEZModeControls,
                                                    kRGBDissolveCheckOutParams);
  return sRow;
}
} // namespace

std::span<const AEParamInfo> sParamArray() {
  // Built once; the span handed out refers to this vector, which must therefore stay static.
  static const std::vector<AEParamInfo> sTable = BuildTable();
  return sTable;
}

CompositeDataBlock ChannelMixBlock(float r, float g, float b, float p) {
  // Written as a negated test so that a p that is not a number becomes 0 too; a plain p < 0 would
  // let it through.
  if (!(p >= 0.0f))
    p = 0.0f;
  p = std::min(p, 1.0f);
  CompositeDataBlock block;
  // The mixer's amounts run from 0 to 256, so r = 0.25 becomes 64. Only p is limited in this
  // function; r, g and b are taken as they come.
  block.redOpacity = 256.0f * r;
  block.greenOpacity = 256.0f * g;
  block.blueOpacity = 256.0f * b;
  block.alphaOpacity = 256.0f * p;
  // From here on the settings are the same for each frame; just the four amounts above vary.
  block.firstMode = kApplyNormal;
  block.secondMode = PixelApplyMode(0);
  block.modeMix = 256.0f;
  block.mixBack = 0.0f;
  block.compositeOpacity = 256.0f;
  block.levels = 0;
  block.inputLow = 0.0f;
  block.inputHigh = 0.0f;
  block.gamma = 1.0f;
  block.alphaMode = kLayeredAlphaComposite;
  block.noScratch = 0;
  block.alternativeCompositing = 0;
  block.mixBackMode = kMixBackNone;
  return block;
}

RGBDissolveFilter::RGBDissolveFilter()
    : PlainDissolveFilter(IdentityRow(), sParamArray()) {
  // Both calls name their class, so each runs exactly that version: this filter's rows go in
  // first, the transition mix-in's after them.
  RGBDissolveFilter::InitParameterMap(GetParamDescription(), 0);
  WipeHelper::InitParameterMap(GetParamDescription(), 0);
}

RGBDissolveFilter::~RGBDissolveFilter() = default;

void RGBDissolveFilter::InitParameterMap(ParamDescription &map, unsigned) {
  Describe(map, kDescriptors, ValuesLimitedToSliderRange());
  // The groups enter the map with Describe, so they can be marked as open only after it.
  StartParamOpen(kRedGroupID);
  StartParamOpen(kGreenGroupID);
  StartParamOpen(kBlueGroupID);
}

PF_Err RGBDissolveFilter::Render(const PixWorld &source, const PixWorld &dest) {
  float p = 0.0f;
  // When StartRender answers true the render ends here, before a layer is fetched or a pixel
  // written.
  if (StartRender(p))
    return 517;
  // Kept in a member because PreviewEaseCurves reads it later and has to plot the curves this
  // frame was mixed with.
  mReverseEaseCurves = GetOption(kReverseEaseCurvesID) != 0;

  const bool hasImage = source.GetBaseAddress() != nullptr;
  // A source without pixels is passed on as 0 by 0, so its size is not asked for.
  const ShellLayer layer(this, int(GetControlNumber(kLayerToRevealID)),
                         short(hasImage ? source.GetHeight() : 0),
                         short(hasImage ? source.GetWidth() : 0));
  // Declared out here because reveal may point to it, or into layer, until the mix is done;
  // neither may move into a narrower scope.
  PixWorld blank;
  const PixWorld *reveal =
      &transitionreveal::RevealOrBlank(layer, source, blank);

  // With the default sliders and p = 0.5 red has finished, green is half way through its span and
  // blue has not begun, so the block gets 256, 128 and 0, with 128 for alpha.
  const float r = RemapPctDone(p, kRedFirstID, mReverseEaseCurves, true);
  const float g = RemapPctDone(p, kGreenFirstID, mReverseEaseCurves, true);
  const float b = RemapPctDone(p, kBlueFirstID, mReverseEaseCurves, true);
  try {
    // The rows at once where they suffice, without the mixer's scratch copy of the layer.
    CompositeDataBlock block = ChannelMixBlock(r, g, b, p);
    block.noScratch = 1;
    RGBMix mix(source, source, *reveal, dest, block, 0, nullptr);
    // RenderRows answers false when it did not do the job; the general Render then draws the
    // frame.
    if (!mix.RenderRows(GetHost()))
      mix.Render(nullptr);
  } catch (const LException &e) {
    // Only the numeric code leaves this method, as a plain int; exceptions of other types pass
    // through unchanged.
    throw int(e.GetErrorCode());
  }
  // Runs after the mix, since it darkens and draws over the finished pixels.
  if (GetOption(kViewEaseCurvesID) != 0)
    PreviewEaseCurves(dest);
  return PF_Err(GetErrorStatus());
}

void RGBDissolveFilter::PreviewEaseCurves(const PixWorld &dest) {
  Host *host = GetHost();
  // A stop request skips the preview; without a host there is nobody to ask and it is drawn.
  if (host != nullptr && host->ProgressReport(0, 0, true))
    return;
  MakeColoredMask(dest, Pix::Black, 0.7f);
  RenderMessage(dest, "Preview Ease Curves", 16.0f, 192,
                RenderMessagePosition(5), Vector2{0.0f, 0.0f});
  const int width = int(dest.GetWidth());
  const int height = int(dest.GetHeight());
  // Also protects the clamp below, whose upper bound height - 1 must not fall under 0.
  if (width <= 0 || height <= 0 || dest.GetBaseAddress() == nullptr)
    return;
  // Full level in the pixel type of this build, so the comparisons below hold at each bit depth.
  const auto one = Pix::White.red;
  for (int x = 0; x < width; ++x) {
    // t starts at 0 and stays just under 1: with a width of 100 the last column plots 0.99.
    const float t = float(x) / float(width);
    const uint32_t firsts[3] = {kRedFirstID, kGreenFirstID, kBlueFirstID};
    for (int c = 0; c < 3; ++c) {
      float v = RemapPctDone(t, firsts[c], mReverseEaseCurves, true);
      if (!(v >= 0.0f))
        v = 0.0f; // not a number plots at the bottom
      const int row = std::clamp(
          int(std::min(v, 1.0f) * float(height - 1) + 0.5f), 0, height - 1);
      Pix &pixel = dest.Line(height - 1 - row).pixels[x];
      Pix colour = c == 0 ? Pix::Red : c == 1 ? Pix::Green : Pix::Blue;
      // Where curves meet their colours add up: green on red turns yellow, blue on red magenta,
      // blue on green cyan, and blue on yellow white. This relies on red, green and blue being
      // drawn in that order.
      if (c >= 1 && pixel.red == one)
        colour.red = one;
      if (c == 2 && pixel.green == one)
        colour.green = one;
      pixel = colour;
    }
  }
}

} // namespace RGBDissolveFilterNS
