#pragma once

#include <array>
#include <memory>
#include <vector>

#include "image/PixWorld.h"
#include "image/render/SimpleMPRenderer.h"
#include "pixelops/blend/ApplyPixelLine.h"
#include "pixelops/boost/Boost.h"
#include "pixelops/rgbmix/ColourPipeline.h"
#include "pixelops/rgbmix/CompositeDataBlock.h"
#include "pixelops/rgbmix/MixChooser.h"

class ChannelProcessMap;
class Host;
class PixMapApply;

// Lays a layer over a background in one blend mode or a mix of two, with opacities per
// channel, a colour adjustment of the result, a mix back toward the layer or the
// background and the pixel choosers' maps. The blend goes into a scratch image first; line
// renderers then composite it in front of the background with the layer's alpha. Lines run
// on the job queue; everything else on the calling thread.
//
// The images may differ in size: the work covers the rows and columns that all of them share.
class RGBMix : public SimpleMPRenderer {
 public:
  // The first image is the one the filter started from; the destination may be the layer.
  // choosers are not owned. Allocation failure throws the memory error.
  RGBMix(const PixWorld& first, const PixWorld& background, const PixWorld& layer, const PixWorld& destination,
         const CompositeDataBlock& block, int chooserCount = 0, MixChooser* const* choosers = nullptr);
  RGBMix(const RGBMix&) = delete;
  RGBMix& operator=(const RGBMix&) = delete;
  ~RGBMix() override;

  // The whole composite into the destination. With a matte the layer's alpha is multiplied
  // by the matte's; that happens on a copy unless the layer was handed over as the
  // caller's own (SetLayerIsOwnCopy).
  void Render(const PixWorld* matte);
  // One blend mode at an amount (0..256) into output.
  void Apply(const PixWorld& output, PixelApplyMode mode, float amount);
  void DoPixelByPixelMixBack();

  void RenderLine(uint32_t line) override;
  void RenderLine(uint32_t line, uint32_t pass) override;

  // One pixel blended over another in one mode: the top, or at full strength the blend;
  // strength in the build's amount units (1.0, 256 or 32768 = full) mixes every channel
  // back toward the top. result must not be top. Re-entrant.
  void SingleApplyPixel(Pix& result, const Pix& top, const Pix& bottom, PixelApplyMode mode, bool fullStrength,
                        ApplyAmount strength) const;
  // A line pixel: top (its alpha the line's coverage) blended and composited in front of
  // bottom through this mixer's modes, colour adjustment and mix back.
  void CompositePixel(Pix& out, const Pix& top, const Pix& bottom) const;
#if defined(KRV_BUILD_FLOAT)
  // Over an opaque bottom: mixed toward the blend by fraction, then colour-adjusted.
  void MixRGBOverOpaqueLookup(const Pix& bottom, const Pix& blended, Pix& out, float fraction) const;
  // The blend in front of the bottom through the colour adjustment.
  void MixPixelInFrontTVQLookup(Pix& result, const Pix& blended, const Pix& top, const Pix& bottom) const;
#endif

  // Readies CompositeRow: false where Render's pixels need more than a row at a time (two
  // modes mixed, a mix back, choosers, the dissolve alpha, a boost curve).
  bool PrepareRows();
  // Render's pixels (without a matte) for one row of count pixels at one place of the
  // background and the layer, into out (which may be either row). After PrepareRows answered
  // true; re-entrant.
  void CompositeRow(const Pix* background, const Pix* layer, Pix* out, int count) const;
  // Render without a matte through CompositeRow, in groups of rows on the job queue: no
  // scratch image, no copy of the layer. False, with nothing written, where PrepareRows
  // answers false or the three images are not of one size; Render does the work then.
  bool RenderRows(Host* host);

  void SetSeed(int seed) { mSeed = seed; }
  void SetLayerIsOwnCopy(bool own) { mLayerIsOwnCopy = own; }

  const CompositeDataBlock& Block() const { return mBlock; }
  const ColourPipeline& Pipeline() const { return mPipeline; }
  bool HasScratch() const { return mScratch.GetBaseAddress() != nullptr; }
  // Mix-back weight of a level 0..1 (NaN counts as 0, beyond the ends as the ends).
  float MixBackWeight(float level) const;
  const std::vector<float>& MixBackTable() const { return mMixBackTable; }

 private:
  void CommonInits();
  void EnsureScratch();
  void RunLines(uint32_t pass);
  void InFrontRow(const Pix* background, const Pix* layer, const Pix* blend, Pix* out, int count) const;
  void PerChannelRow(const Pix* background, const Pix* layer, const Pix* blend, Pix* out, int count,
                     const ColourPipeline* pipe) const;
  void TVQRow(const Pix* background, const Pix* layer, const Pix* blend, Pix* out, int count,
              const ColourPipeline* pipe) const;
  bool BlendsNothing(PixelApplyMode mode) const;
  std::unique_ptr<PixMapApply> BlendOf(const PixWorld& output, PixelApplyMode mode, float amount) const;
  void RenderMixBackRow(int y) const;
  void Blend(Pix& blended, const Pix& top, const Pix& bottom) const;
  void MixBackPixel(Pix& out, const Pix& top, const Pix& before) const;
  int SharedRows() const;
  int SharedWidth() const;

  const PixWorld* mFirst;
  const PixWorld* mBackground;       // the opaque copy for mix-back mode 2, else as passed
  const PixWorld* mPassedBackground;
  const PixWorld* mLayer;
  const PixWorld* mOutput = nullptr;  // of the running pass
  PixWorld mScratch;
  PixWorld mOpaqueBackground;
  PixWorld mMattedLayer;
  std::unique_ptr<ChannelProcessMap> mMixBackMap;
  std::unique_ptr<PixMapApply> mRowBlend;  // the blend of CompositeRow, none for the layer itself
  CompositeDataBlock mBlock;
  ColourPipeline mPipeline;
  std::vector<float> mMixBackTable;
  std::vector<MixChooser*> mChoosers;
  // The boost curves of modes 29..33 for single pixels.
  std::array<std::unique_ptr<Boost>, 5> mBoostCurves;
  int mSeed = 0;
  bool mLayerIsOwnCopy = false;
  bool mBlendNeeded = false;
  bool mSingleMode = true;
  bool mNegativeMixBack = false;
  bool mFullModeMix = true;
  float mMixBackOpacity = 0.0f;
};
