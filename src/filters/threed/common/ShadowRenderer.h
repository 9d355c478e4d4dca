// The drop shadow both shadow filters cast: the source's alpha moved by the frame-scaled
// offset into a scratch image, softened by the alpha process into the destination, then the
// source laid over it. The filters' renderers colour the shadow their own way in between.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "image/PixWorld.h"
#include "image/render/BaseKRVDistortionRenderer.h"

class ChannelProcessMap;

namespace shadow {

class ShadowRenderer : public BaseKRVDistortionRenderer {
 public:
  // `sourceWidth` and `sourceHeight`: the layer as the host hands it, for the frame scale.
  // Throws LException when the scratch image cannot be had.
  ShadowRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                 ChannelProcessMap* map, int sourceWidth, int sourceHeight);
  ~ShadowRenderer() override;

  float mAngle = 0.0f;          // radians
  float mDistance = 0.0f;       // "Distance" as set
  float mStrength = 0.0f;       // "Shadow Strength" x 0.01
  float mSourceOpacity = 0.0f;  // "Blend with Original" x 0.01
  float mBloomX = 0.0f;         // half the bloom, frame-scaled
  float mBloomY = 0.0f;
  float mFrameScale = 1.0f;     // u
  float mOffsetX = 0.0f;        // parameter units, capped to the destination's size
  float mOffsetY = 0.0f;        // rows grow downward
  float mBoost = 0.0f;          // above full strength
  // Entry 0 is 0, entry i is 1000 / i: the division by the result's alpha.
  std::array<float, 1001> mReciprocalTable{};
  // The translated source, the destination's size, where the alpha is not moved straight
  // into mShadowMatte (see ShiftAlphaFollowsResampler).
  PixWorld mShadowWorld;
  // The shadow's alpha, translated then softened: the destination's size.
  std::unique_ptr<ChannelProcessMap> mShadowMatte;

  // The reciprocal of a result alpha through the table; NaN reads entry 0.
  float Reciprocal(float alpha) const;
  // The shadow's opacity at softened alpha d: boosted above full strength, else scaled.
  float ShadowOpacity(float d) const;

 protected:
  // The offsets before their caps.
  float mUncappedOffsetX = 0.0f;
  float mUncappedOffsetY = 0.0f;

  // The host's answer to a stop request (which then records 517 in the shell).
  bool StopRequested();
  // The source's alpha moved by the offset into mShadowMatte, 0 elsewhere.
  void TranslateSource();
  // mShadowMatte softened by the bloom; true when the process was stopped (or there is no
  // destination to draw).
  bool Soften();
  // Destination row `line`'s alpha becomes the softened shadow's; its colours are left to
  // the caller.
  void WriteShadowAlpha(uint32_t line);
  // One destination row: the source copy laid over the shadow held there, whose colour
  // channels come from `colour` when one is given.
  void CompositeBehind(uint32_t line, const Pix* colour = nullptr);
  // op(source pixel, destination pixel) along destination row `line`; the source reads
  // transparent where it has no pixel.
  template <class Op>
  void ForEachPixelOfRow(uint32_t line, Op op) {
    if (int(line) >= mDstHeight) return;
    Pix* dst = mDestination->Line(int(line)).pixels;
    const PixLine src = mSource->Line(int(line));
    const int srcWidth = int(line) < mSource->GetHeight() && src.pixels != nullptr ? src.width : 0;
    for (int i = 0; i < mDstWidth; ++i) op(i < srcWidth ? src.pixels[i] : Pix::Transparent, dst[i]);
  }
};

}  // namespace shadow
