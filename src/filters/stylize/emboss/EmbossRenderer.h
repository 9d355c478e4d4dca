// The emboss: each pixel becomes a background (a colour, a second layer's pixel, or black
// with an alpha from the relief's lightness) plus the contrast-scaled difference of two
// source samples on either side of it along the light direction. Samples outside the source
// are mirrored into it; a relief map (the chooser's weights) shortens the distance per pixel.
#pragma once

#include <cstdint>

#include "image/PixWorld.h"
#include "image/render/BaseKRVDistortionRenderer.h"

class ChannelProcessMap;

namespace EmbossFilterNS {

// The red, green and blue of a pixel on a 0..1 scale.
struct UnitRgb {
  float red = 0.0f, green = 0.0f, blue = 0.0f;
};

// An offset split into a sign s, a whole step n = s × trunc(|v|) and the fraction of |v|.
struct OffsetSteps {
  int32_t sign = 0;
  int32_t whole = 0;
  float fraction = 0.0f;
};

// The offsets the rows can reach: NaN becomes 0 and magnitudes are held to 2^24, where every
// mirrored index has long fallen outside any image and floats have no fraction left.
float LimitOffset(float v);
// v rounded half away from zero (after LimitOffset).
int32_t RoundOffset(float v);
OffsetSteps SplitOffset(float v);
// Index i mirrored once about 0 and about n - 1, as the source rows are; 0 where it still
// falls outside.
int32_t ReflectIndex(int32_t i, int32_t n);

class EmbossRenderer : public BaseKRVDistortionRenderer {
 public:
  // The relief map and the background are not owned and may be null; both have the size of
  // the source, as has the result.
  EmbossRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& result,
                 ChannelProcessMap* reliefMap, const PixWorld* background);

  void Render();
  void RenderLine(uint32_t line) override;
  using BaseKRVRenderer::RenderLine;

  void RenderDraftLine(uint32_t line);
  void RenderBestLine(uint32_t line);
  void RenderDraftLineWithReliefMap(uint32_t line);
  void RenderBestLineWithReliefMap(uint32_t line);
  void MixLineChannels(uint32_t line);

  bool mCopyOnly = false;
  float mOffsetX = 0.0f, mOffsetY = 0.0f;
  float mContrast = 0.0f;
  int32_t mChannels = 0;
  UnitRgb mBackgroundColor;
  const PixWorld* mBackgroundWorld = nullptr;
  bool mRoughLook = false;
  float mPCReliefAmount = 0.0f;
  bool mTransparent = false;

 private:
  struct Row;
  // The row's setting for the pixel loops; false when the row has nothing to render.
  bool StartRow(uint32_t line, Row& row) const;
  // Whether the row's inner columns run as float vectors (opaque or layered ground).
  bool VectorInterior(const Row& row) const;
  // A relief-map row: per pixel, samples(row, column, offsetX, offsetY, P, Q) with the
  // offsets shortened by the pixel's weight.
  template <class Samples>
  void RenderReliefRow(uint32_t line, const Samples& samples);
  // The offset factor 1 - f of a pixel with relief-map weight m.
  float ReliefFactor(float m) const;
};

}  // namespace EmbossFilterNS
