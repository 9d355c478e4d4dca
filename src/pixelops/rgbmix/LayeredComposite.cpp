/*
 * Composites a filter's layer with its source, leaving the mixing itself to RGBMix. The
 * constructor first brings the two modes into a standard form, on which the choice of private
 * copies depends. Render works on whole images: it replaces inputs by copies where needed, places
 * the layer behind the source if asked, mixes, and copies a kept alpha last. PrepareRows and
 * RenderRow are the row-by-row route; RenderRow relies on PrepareRows having returned true, which
 * settles mMix and mRowsCompositing.
 */
#include "pixelops/rgbmix/LayeredComposite.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pixelops/composite/CompositePixMaps.h"
#include "pixelops/maputil/PixMapAlpha.h"
#include "pixelops/rgbmix/FloatPixel.h"
#include "pixelops/rgbmix/RGBMix.h"

void LayeredCompositeDataBlock::InitForKrvIceModes(KrvIceApplyMode mode, float opacityPercent,
                                                   LayeredAlphaMode alpha) {
  // The menu's Dissolve and Dancing Dissolve entries show the blend result itself.
  alphaMode = (mode == 17 || mode == 18) ? kLayeredAlphaDissolve : alpha;
  // Percent becomes the 0..256 scale: 50 gives 128.
  layerOpacity = opacityPercent * 0.01f * 256.0f;
  behindOpacity = 0.0f;
  composite.firstMode = ConvertKrvIceModeToPixelApplyMode(mode);
  composite.secondMode = ConvertCompositeApplyMode(CompositeApplyMode(0));
  composite.modeMix = 256.0f;
  composite.mixBack = 0.0f;
  // With levels at 0 LevelsActive is false, so the 16..235 output range set below has no effect
  // until levels is switched on.
  composite.levels = 0;
  composite.inputLow = 0.0f;
  composite.inputHigh = 255.0f;
  composite.outputLow = 16.0f;
  composite.outputHigh = 235.0f;
  composite.gamma = 1.0f;
  composite.alternativeCompositing = 1;
  composite.mixBackMode = kMixBackNone;
  composite.mixBackLow = 0.0f;
  composite.mixBackHigh = 0.0f;
  trailing = 0;
}

// The images are held by pointer and must outlive this object, while the block is copied and then
// adjusted. Null choosers are dropped, so mChoosers may be shorter than chooserCount.
LayeredComposite::LayeredComposite(const PixWorld& source, const PixWorld& layer, const PixWorld& destination,
                                   const LayeredCompositeDataBlock& block, int chooserCount,
                                   MixChooser* const* choosers)
    : mSource(&source), mLayer(&layer), mDestination(&destination), mBlock(block) {
  for (int i = 0; choosers && i < chooserCount; ++i)
    if (choosers[i]) mChoosers.push_back(choosers[i]);
  CompositeDataBlock& c = mBlock.composite;
  // Two equal modes act as one, so the first takes the full share.
  if (c.firstMode != kApplyNormal && c.firstMode == c.secondMode) {
    c.modeMix = 256.0f;
    c.secondMode = kApplyNormal;
  } else if (c.firstMode == kApplyNormal && c.secondMode != kApplyNormal) {
    // A lone blend mode is moved to first place and the share is turned around with it: 64 for
    // Normal becomes 192 for the blend mode.
    c.firstMode = c.secondMode;
    c.secondMode = kApplyNormal;
    c.modeMix = 256.0f - c.modeMix;
  } else if (c.firstMode == kApplyNormal && c.secondMode == kApplyNormal) {
    c.modeMix = 256.0f;
  }
  // At full share the second mode carries no weight; it is set equal to the first, which also
  // replaces the Normal put there above.
  if (c.modeMix == 256.0f) c.secondMode = c.firstMode;
  c.compositeOpacity = mBlock.layerOpacity;
  mMixBack = c.mixBack != 0.0f;
  // Tested after the rearranging, so it holds only for two different modes, neither of them
  // Normal, that both have a share.
  mModesMixed = c.firstMode != kApplyNormal && c.secondMode != kApplyNormal && c.modeMix != 0.0f &&
                c.modeMix != 256.0f;
}

// The second mode reads the inputs after the first wrote the destination, and the layer's
// alpha is copied after the destination is written: an input the destination aliases is
// read from a copy.
void LayeredComposite::CopyAliasedInput() {
  // Two image objects over the same pixels count as one, so base addresses are compared as well.
  // The null check keeps images without pixels from matching each other by address.
  const bool aliased = mDestination == mSource || mDestination == mLayer ||
                       (mDestination->GetBaseAddress() &&
                        (mDestination->GetBaseAddress() == mSource->GetBaseAddress() ||
                         mDestination->GetBaseAddress() == mLayer->GetBaseAddress()));
  const bool layerAlphaAliased = mBlock.alphaMode == kLayeredAlphaLayer &&
                                 (mDestination == mLayer || (mDestination->GetBaseAddress() &&
                                                             mDestination->GetBaseAddress() == mLayer->GetBaseAddress()));
  if ((mModesMixed && aliased) || layerAlphaAliased) {
    mScratchCopy.Size(*mDestination, true);
    mDestination->CopyTo(mScratchCopy);
    if (mDestination->GetBaseAddress() == mSource->GetBaseAddress()) mSource = &mScratchCopy;
    else mLayer = &mScratchCopy;
  }
}

LayeredComposite::~LayeredComposite() = default;

// At layer opacity 0 the mix still runs when one of the red or neutral settings tested here
// departs from its default; otherwise the callers pass the source through.
bool LayeredComposite::CompositingNeeded() const {
  const CompositeDataBlock& c = mBlock.composite;
  return mBlock.layerOpacity != 0.0f || c.brightnessRed != 0.0f || c.contrastRed != 0.0f || c.neutralOne1 != 1.0f ||
         c.neutralZero != 0.0f || c.neutralOne2 != 1.0f;
}

// Aliased inputs are copied first, so the matte step then works from whichever layer is current.
// Both steps redirect mSource or mLayer, and the redirection stays in the object after the call.
void LayeredComposite::Render(const PixWorld* matte) {
  CopyAliasedInput();
  // The matte goes onto our own copy of the layer: the host's image stays as it was, and the
  // layer's alpha copied at the end still carries the matte.
  if (matte && matte->GetBaseAddress() && mLayer->GetBaseAddress()) {
    mLayerCopy.Size(*mLayer, true);
    mLayer->CopyTo(mLayerCopy);
    MultiplyAlpha(*matte, mLayerCopy, nullptr);
    mLayer = &mLayerCopy;
  }
  const bool compositing = CompositingNeeded();
  // Declared outside the block below because background may point to it until the mix has
  // rendered.
  PixWorld behind;
  const PixWorld* background = mSource;
  if (mBlock.behindOpacity != 0.0f) {
    PixWorld placed;
    placed.Size(*mLayer, true);
    // The 0..256 opacity is turned into percent, so 128 becomes 50. The source then goes over this
    // faded layer, and the result is either the mix's background or, without compositing, the
    // output itself.
    CopyAndScaleAlpha(*mLayer, placed, mBlock.behindOpacity / 256.0f * 100.0f, nullptr);
    CompositePixMaps(*mSource, placed, nullptr, 256.0f, false);
    if (compositing) {
      behind = placed;
      background = &behind;
    } else {
      placed.CopyTo(*mDestination);
    }
  }
  if (compositing) {
    mMix = MakeMix(*background, MixBlock());
    mMix->SetLayerIsOwnCopy(mLayer == &mLayerCopy);
    mMix->Render(nullptr);
  } else if (mBlock.behindOpacity == 0.0f) {
    mSource->CopyTo(*mDestination);
  }
  // Must come last, since the steps above write the destination's alpha too.
  if (mBlock.alphaMode == kLayeredAlphaSource) CopyAlpha(*mSource, *mDestination, nullptr);
  else if (mBlock.alphaMode == kLayeredAlphaLayer) CopyAlpha(*mLayer, *mDestination, nullptr);
}

// The layer opacity replaces all four channel opacities, and the outer alpha mode replaces the one
// inside the composite settings.
CompositeDataBlock LayeredComposite::MixBlock() const {
  CompositeDataBlock block = mBlock.composite;
  block.redOpacity = block.greenOpacity = block.blueOpacity = block.alphaOpacity = mBlock.layerOpacity;
  block.alphaMode = mBlock.alphaMode;
  return block;
}

std::unique_ptr<RGBMix> LayeredComposite::MakeMix(const PixWorld& background, const CompositeDataBlock& block) const {
  auto mix = std::make_unique<RGBMix>(*mSource, background, *mLayer, *mDestination, block, int(mChoosers.size()),
                                      mChoosers.data());
  mix->SetSeed(mSeed);
  return mix;
}

// Decides whether rows can be rendered on their own. A layer placed behind the source needs whole
// images, so it is refused. True with a null mMix means that RenderRow only copies the source. On
// refusal mMix is left null.
bool LayeredComposite::PrepareRows() {
  mMix.reset();
  mRowsCompositing = CompositingNeeded();
  if (mBlock.behindOpacity != 0.0f) return false;
  if (!mRowsCompositing) return true;
  CompositeDataBlock block = MixBlock();
  // The mixes that need more than a row make a scratch image or a copy as they are built.
  if (block.mixBackMode != kMixBackNone || !mChoosers.empty()) return false;
  // Set before the mix is built, so that its construction makes no scratch image.
  block.noScratch = 1;
  mMix = MakeMix(*mSource, block);
  if (mMix->PrepareRows()) return true;
  mMix.reset();
  return false;
}

void LayeredComposite::RenderRow(const Pix* source, const Pix* layer, Pix* out, int count) const {
  const Pix* alphaFrom = mBlock.alphaMode == kLayeredAlphaSource  ? source
                         : mBlock.alphaMode == kLayeredAlphaLayer ? layer
                                                                  : nullptr;
  // Bounds the alpha buffer on the stack: a row of 600 pixels runs as 256, 256 and 88.
  constexpr int kChunk = 256;
  decltype(Pix::alpha) alpha[kChunk];
  for (int x0 = 0; x0 < count; x0 += kChunk) {
    const int n = std::min(kChunk, count - x0);
    // The alpha to keep, read before out (which may be its row) is written.
    if (alphaFrom)
      for (int x = 0; x < n; ++x) alpha[x] = alphaFrom[x0 + x].alpha;
    // Only this chunk of out is written, so later chunks still find their alpha intact when out is
    // also the row it comes from. The copy is a memmove because out may be the source row.
    if (mRowsCompositing) mMix->CompositeRow(source + x0, layer + x0, out + x0, n);
    else std::memmove(out + x0, source + x0, size_t(n) * sizeof(Pix));
    if (alphaFrom)
      for (int x = 0; x < n; ++x) out[x0 + x].alpha = alpha[x];
  }
}

// Mixes b in place away from a: weight 0 gives a, 1 gives b. A weight outside 0..1 extrapolates
// the colours, so 0.2 and 0.6 at 1.5 give 0.8, and leaves b's alpha alone.
void MixLineRGBANormalize(const Pix* a, Pix* b, int count, float weight) {
  const bool withAlpha = weight >= 0.0f && weight <= 1.0f;
  for (int i = 0; i < count; ++i) {
    const PixFloat from = FloatPixel::From(a[i]);
    PixFloat to = FloatPixel::From(b[i]);
    to.red = from.red + (to.red - from.red) * weight;
    to.green = from.green + (to.green - from.green) * weight;
    to.blue = from.blue + (to.blue - from.blue) * weight;
    if (withAlpha) to.alpha = from.alpha + (to.alpha - from.alpha) * weight;
    // Saved before the pixel is overwritten and put back in its stored form, so an alpha that is
    // not mixed skips the trip through float.
    const auto keep = b[i].alpha;
    b[i] = FloatPixel::To(to);
    if (!withAlpha) b[i].alpha = keep;
  }
}
