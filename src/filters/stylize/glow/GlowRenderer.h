// The glow: the bright parts of a source (each colour on its own, or one chosen channel
// recoloured by looping between two colours), blurred, raised by an intensity, optionally
// combined with the source in a blend mode and laid on top of or behind it. It reads only its
// own parameters (and the base's amount) and works without a chooser map, so the glow
// transition builds it too.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/render/BaseKRVDistortionRenderer.h"
#include "filters/stylize/glow/GlowParams.h"
#include "pixelops/channel/ChannelBuffer.h"
#include "pixelops/rgbmix/CompositeDataBlock.h"

class ChannelProcessMap;
class CompositeAreaRenderer;
class KRVRenderProcess;
class LayeredComposite;

namespace GlowFilterNS {

// The threshold window: 0 at or below low, 1 above high, a ramp of `slope` 256ths between.
struct ThresholdWindow {
  float low = 0.0f, high = 1.0f;
  int32_t slope = 256;
  // Selects rather than branches, so rows of pixels vectorise.
  float Apply(float v) const {
    const float ramp = (float(slope) / 256.0f) * (v - low);
    const float limited = v > high ? 1.0f : ramp;
    return v > low ? limited : 0.0f;
  }
  // The window at chooser weight m (1: this window, 0: no threshold).
  ThresholdWindow Weighted(float m) const;
};

class GlowRenderer : public BaseKRVDistortionRenderer {
 public:
  using GlowChannel = ChannelBuffer<BuildChannel>;

  // Source and destination are distinct images of one size; the map may be null. Throws
  // std::bad_alloc when the glow channel cannot be had.
  GlowRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
               ChannelProcessMap* chooserMap);
  ~GlowRenderer() override;

  void Render();

  void RenderLine(uint32_t line) override;
  void RenderLine(uint32_t line, uint32_t pass) override;
  void RenderScaleAndThresholdColors(uint32_t line);
  void RenderScaleAndThresholdChannel(uint32_t line);
  void MapGlowChannelToColor(uint32_t line);

  // The glow colour (alpha, red, green, blue, 0..1) of glow value w at intensity I.
  PixFloat GlowColour(float w, float intensity) const;
  // The blur radii per direction in output pixels, after the aspect and the render scale.
  void BlurRadii(float& horizontal, float& vertical) const;

  int32_t mBasedOn = kBasedOnColor;
  int32_t mCompositeMode = 0;
  int32_t mOperation = 0;
  int32_t mApplyMode = 0;
  int32_t mColourMode = 0;
  int32_t mLooping = 0;
  PixFloat mColourA{}, mColourB{};
  float mThreshold = 0.0f;
  float mMidpoint = 0.0f;
  float mAspect = 0.0f;
  float mRadius = 0.0f;
  float mIntensity = 0.0f;
  float mLoops = 0.0f;
  float mPhase = 0.0f;
  ThresholdWindow mWindow;
  bool mBoostByChooser = false;
  bool mBlurByChooser = false;
  bool mIntensityByChooser = false;
  bool mFade = false;
  float mMid = 0.5f, mInverseMid = 2.0f, mInverseOneMinusMid = 2.0f;
  // The intensity of "Original Colors" in 256ths.
  int32_t mIntensityK = 256;
  std::unique_ptr<GlowChannel> mGlowChannel;

  // Whether the glow takes the scratch route: "Original Colors" blurred into an image of its
  // own, where the later steps run, or (FusedRoute) out of the source straight into the
  // destination with every step fused into the blur.
  bool UsesScratch() const { return mUseScratch; }
  bool FusedRoute() const { return mFused; }
  // False makes "Original Colors" blur the destination in place instead (the same pixels).
  bool mScratchAllowed = true;

 private:
  bool RenderFused(float horizontal, float vertical);
  void FinishFusedRow(Pix* row, const Pix* source, long count) const;
  void ThresholdRow(const Pix* in, long first, long end, Pix* out) const;
  LayeredCompositeDataBlock OperationBlock();
  void BlurGlow(float horizontal, float vertical);
  void RunOperation(const PixWorld& glow);
  void Composite(KRVRenderProcess& process, const PixWorld& glow);
  void FinishLine(uint32_t line);
  bool Stopped();

  bool mUseScratch = false;
  bool mFused = false;
  PixWorld mScratch;
  // The image pass 1 and the operation work on: the destination or the scratch image.
  const PixWorld* mGlow = nullptr;
  // The integer builds' thresholds and glow colours per channel level.
  std::vector<BuildChannel> mThresholdTable;
  std::vector<Pix> mColourTable;
  // The scratch route's finish: the image copied into each destination row and the
  // composite laid over it (none for "None").
  const PixWorld* mUnder = nullptr;
  std::unique_ptr<CompositeAreaRenderer> mOver;
  // The fused route's operation, row by row.
  std::unique_ptr<LayeredComposite> mOperationRows;
};

}  // namespace GlowFilterNS
