// The per-frame record of "KRV Bender": the view fields the filter fills from the host, the
// geometry of the bend line the renderer works out from the key frame. Positions are in
// layer space (full-resolution square pixels); the pass reads the record and never writes it.
#pragma once

#include <cstdint>

namespace BenderFilterNS {

struct BenderParams {
  float mPointAX = 0.0f, mPointAY = 0.0f;  // A in layer space
  float mShiftX = 0.0f;   // uy x amplitude: the sample's move along x at shape value 1
  float mShiftY = 0.0f;   // ux x amplitude: its move against y
  float mAlongY = 0.0f;   // uy / d: t per layer unit along y
  float mAlongX = 0.0f;   // ux / d
  float mSpreadX = 0.0f;  // growth of the best-quality box across x per unit of box factor
  float mSpreadY = 0.0f;
  float mBend = 0.0f;       // "Bend" x 0.005
  float mAmplitude = 0.0f;  // displacement in layer units at shape value 1
  float mLength = 0.0f;     // |AB|
  int32_t mStyle = 0;       // "Bend Style" item
  bool mNoEffect = true;
  bool mHighQuality = false;

  // The view: filled before the renderer is built.
  float mInvPixelAspect = 1.0f;
  float mFieldFactor = 1.0f;
  float mDownsampleX = 1.0f, mDownsampleY = 1.0f;
  float mToSourceX = 1.0f, mToSourceY = 1.0f;  // layer units to source pixels
  float mToLayerX = 1.0f, mToLayerY = 1.0f;    // destination pixels to layer units

  // Fills the view fields from the host's downsampling ratios, pixel aspect and field factor
  // (0.5 while a field is rendered).
  void SetView(float downsampleX, float downsampleY, float pixelAspect, float fieldFactor) {
    mDownsampleX = downsampleX;
    mDownsampleY = downsampleY;
    mInvPixelAspect = 1.0f / pixelAspect;
    mFieldFactor = fieldFactor;
    mToSourceX = mDownsampleX * mInvPixelAspect;
    mToSourceY = mFieldFactor * mDownsampleY;
    mToLayerX = 1.0f / mToSourceX;
    mToLayerY = 1.0f / mToSourceY;
  }
};

}  // namespace BenderFilterNS
