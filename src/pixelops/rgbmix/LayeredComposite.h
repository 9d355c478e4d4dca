#pragma once

#include <memory>
#include <vector>

#include "image/PixWorld.h"
#include "pixelops/rgbmix/CompositeDataBlock.h"
#include "pixelops/rgbmix/MixChooser.h"

class RGBMix;

// A filter's rendered layer composited with its source into the destination through an RGB
// mix: the two modes normalised, the layer optionally placed behind the source, and the
// destination's alpha taken from the source, the compositing or the layer. Neither the
// source nor the layer is changed, and the destination may be either of them.
class LayeredComposite {
 public:
  // Allocation failure throws the memory error.
  LayeredComposite(const PixWorld& source, const PixWorld& layer, const PixWorld& destination,
                   const LayeredCompositeDataBlock& block, int chooserCount = 0, MixChooser* const* choosers = nullptr);
  LayeredComposite(const LayeredComposite&) = delete;
  LayeredComposite& operator=(const LayeredComposite&) = delete;
  ~LayeredComposite();

  void Render(const PixWorld* matte);

  // Readies RenderRow: false where Render's pixels need more than a row at a time (the
  // layer placed behind, a mix back, choosers, two modes mixed, a boost curve, a dissolve).
  bool PrepareRows();
  // Render's pixels (without a matte) for one row of count pixels at one place of the source
  // and the layer, into out (which may be either row). After PrepareRows answered true;
  // re-entrant, so rows may run on several threads at once.
  void RenderRow(const Pix* source, const Pix* layer, Pix* out, int count) const;

  void SetSeed(int seed) { mSeed = seed; }
  // The block after normalising the modes.
  const LayeredCompositeDataBlock& Block() const { return mBlock; }
  bool ModesMixed() const { return mModesMixed; }

 private:
  bool CompositingNeeded() const;
  void CopyAliasedInput();
  CompositeDataBlock MixBlock() const;
  std::unique_ptr<RGBMix> MakeMix(const PixWorld& background, const CompositeDataBlock& block) const;

  const PixWorld* mSource;
  const PixWorld* mLayer;
  const PixWorld* mDestination;
  PixWorld mScratchCopy;  // an input the destination aliases, while modes are mixed
  PixWorld mLayerCopy;    // the layer with the matte applied
  LayeredCompositeDataBlock mBlock;
  bool mModesMixed = false;
  bool mMixBack = false;
  bool mRowsCompositing = false;
  std::unique_ptr<RGBMix> mMix;
  std::vector<MixChooser*> mChoosers;
  int mSeed = 0;
};

// count pixels of b mixed from a by weight w: every channel while 0 <= w <= 1; beyond it
// only the colours, extrapolated, and b's alpha stays.
void MixLineRGBANormalize(const Pix* a, Pix* b, int count, float weight);
