// "KRV Brightness-Contrast"'s snapshot, renderer and pass: red, green and blue each become
// (v - mid-grey) x c + mid-grey + brightness, c from the contrast.
#pragma once

#include <cstdint>

#include "image/BuildPixel.h"
#include "image/render/BaseGenericXYParams.h"
#include "image/render/BaseRenderer.h"

class PixWorld;

namespace BrightnessContrastFilterNS {

inline constexpr uint32_t kBrightnessID = 1;
inline constexpr uint32_t kContrastID = 2;

class BrightnessContrastParams : public BaseGenericXYParams {
 public:
  using BaseGenericXYParams::BaseGenericXYParams;
  float mBrightness = 0.0f;  // -100 to 100
  float mContrast = 0.0f;    // -100 to 100
};

// The arithmetic of one pixel in this build, from the snapshot.
class BrightnessContrastPass {
 public:
  explicit BrightnessContrastPass(const BrightnessContrastParams& params);
  void operator()(const Pix& in, Pix& out) const;

  float mFactor;  // c
  float mOffset;  // where mid-grey lands
};

class BrightnessContrastRenderer : public BaseRenderer {
 public:
  BrightnessContrastRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                             BrightnessContrastParams& params);
  void Render();

 private:
  const PixWorld& mSource;
  const PixWorld& mDest;
  BrightnessContrastParams& mParams;
};

}  // namespace BrightnessContrastFilterNS
