// "KRV Replace Color"'s snapshot, renderer and pass: each pixel's match with the key colour,
// by hue, lightness and saturation with soft edges, weighs a shift of its HLS over its own
// colour, or shows as a grey mask, or becomes transparency.
#pragma once

#include <cstdint>

#include "image/BuildPixel.h"
#include "image/render/BaseGenericXYParams.h"
#include "image/render/BaseRenderer.h"

class PixWorld;

namespace ReplaceColorFilterNS {

// Not kViewID: inside the filters that name is the tracker's "View".
inline constexpr uint32_t kViewPopupID = 1;
inline constexpr uint32_t kKeySelectionID = 2;
inline constexpr uint32_t kKeyColorID = 3;
inline constexpr uint32_t kHueToleranceID = 4;
inline constexpr uint32_t kLightnessToleranceID = 5;
inline constexpr uint32_t kSaturationToleranceID = 6;
inline constexpr uint32_t kMatchSoftnessID = 7;
inline constexpr uint32_t kInvertSelectionID = 8;
inline constexpr uint32_t kHueTransformID = 9;
inline constexpr uint32_t kLightnessTransformID = 10;
inline constexpr uint32_t kSaturationTransformID = 11;

class ReplaceColorParams : public BaseGenericXYParams {
 public:
  using BaseGenericXYParams::BaseGenericXYParams;
  bool mShowMask = false;
  bool mKeySelection = false;
  float mHueTolerance = 0.0f;  // turns
  float mSaturationTolerance = 0.0f;
  float mLightnessTolerance = 0.0f;  // fraction of white
  float mSoftness = 0.0f;
  PixFloat mKeyColor{{1.0f, 0.0f, 0.0f, 0.0f}};
  float mKeyHue = 0.0f;  // degrees
  float mKeySaturation = 0.0f;
  float mKeyLightness = 0.0f;  // in the build's levels
  bool mInvertSelection = false;
  float mHueShift = 0.0f;  // degrees, 0 to 360
  float mLightnessShift = 0.0f;  // -1 to 1
  float mSaturationShift = 0.0f;  // -1 to 1
};

// How strongly distance x lies inside tolerance t with softness s: 1 up to t - s t, a
// raised cosine down to 0 at t + s t.
float MatchWeight(float x, float t, float s);

// The arithmetic of one pixel in this build, from the prepared snapshot.
class ReplaceColorPass {
 public:
  explicit ReplaceColorPass(const ReplaceColorParams& params) : mParams(params) {}
  void operator()(const Pix& in, Pix& out) const;

 private:
  const ReplaceColorParams& mParams;
};

class ReplaceColorRenderer : public BaseRenderer {
 public:
  // Reads the key frame into params and prepares the key and the tolerances.
  ReplaceColorRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                       ReplaceColorParams& params);
  void Render();

 private:
  const PixWorld& mSource;
  const PixWorld& mDest;
  ReplaceColorParams& mParams;
};

// Prepares the snapshot from the controls' values, as the renderer does from the key frame.
struct ReplaceColorControls {
  int view = 0;
  bool keySelection = false;
  uint32_t keyColor = 0;  // packed bytes: alpha, red, green, blue from the lowest
  float hueTolerance = 20, lightnessTolerance = 20, saturationTolerance = 20, softness = 50;
  bool invertSelection = false;
  float hueTransform = 0, lightnessTransform = 0, saturationTransform = 0;
};
void PrepareReplaceColor(const ReplaceColorControls& controls, ReplaceColorParams& params);

}  // namespace ReplaceColorFilterNS
