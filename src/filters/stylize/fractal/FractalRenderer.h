// The picture of "KRV Fractal": every output pixel is a point of the complex plane, one of six
// escape-time iterations runs from it, and the number of steps it takes to leave the circle of
// radius 2 picks a colour from a 257-entry table, made from a built-in palette or from colours
// sampled along the line between two points of the source. The 8-bit and 16-bit builds keep
// the tables in their own pixel type and blend with integer weights.
#pragma once

#include <cstdint>

#include "filters/stylize/fractal/FractalEscape.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/render/BaseKRVDistortionRenderer.h"

class ChannelProcessMap;

namespace FractalFilterNS {

class FractalRenderer : public BaseKRVDistortionRenderer {
 public:
  static constexpr int kTableSize = 257;

  // The map goes to the base only; the picture does not depend on it.
  FractalRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
                  ChannelProcessMap* chooserMap);
  ~FractalRenderer() override;

  void Render();
  void RenderLine(uint32_t line) override;
  // Fills mSampleLUT along the line from mSampleA to mSampleB by mLoopMode.
  void MakeLUT();

  // The colour of a pixel with the iteration's result e.
  Pix Colour(const Escape& e) const;
  // The colour table's blend of entries L0 and L1 at fraction t (0: L1, 1: L0).
  static Pix Blend(const Pix& l0, const Pix& l1, float t);

  int32_t mFractalType = 0;
  int32_t mDetail = 0;
  Pix mSampleLUT[kTableSize];
  Pix mPaletteLUT[kTableSize];
  uint32_t mPaletteCount = 1;
  float mPlaneLeft = 0.0f, mPlaneTop = 0.0f;
  float mPlaneRight = 0.0f, mPlaneBottom = 0.0f;
  float mSeed[2] = {0.0f, 0.0f};
  float mStepX = 0.0f, mStepY = 0.0f;
  bool mSmoothBorders = false;
  bool mSoftenColors = false;
  float mRotateFraction = 0.0f;
  float mSampleA[2] = {0.0f, 0.0f};
  float mSampleB[2] = {0.0f, 0.0f};
  int32_t mLoopMode = 0;
  // How the rows iterate; every kernel gives the same picture.
  EscapeKernel mKernel = BestEscapeKernel();

 private:
  EscapeSetup mEscape;
};

}  // namespace FractalFilterNS
