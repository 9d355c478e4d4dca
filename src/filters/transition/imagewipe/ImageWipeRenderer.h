// Image Wipe's line renderer: a gradient (one channel of an image, or the pixel chooser's
// weights) orders the wipe. A band of "Border Softness" gradient units sweeps from below 0 to
// above 1 as the transition advances: below it the layer is gone, inside it fades, above it
// the layer stays. Only alpha changes.
#pragma once

#include <cstdint>
#include <memory>

#include "filters/transition/imagewipe/ImageWipeIds.h"
#include "image/ImageView.h"
#include "image/render/BaseKRVDistortionRenderer.h"
#include "pixelops/floatmap/Float32Map.h"

class ChannelProcessMap;

namespace ImageWipeFilterNS {

// The map channel of a "Gradient Channel" item.
Float32MapChannel GradientMapChannel(int32_t item);

// The band of gradient values that fades at a fraction p of the transition, for a band width
// b (limited to 0 .. kLargestBorderSoftness, a value that is not a number reads as 0.1).
struct GradientBand {
  float lo = 0.0f, hi = 0.0f;
  float k = 1000.0f;  // 1 / (hi − lo + 0.001)
};
GradientBand MakeGradientBand(float percentDone, float borderSoftness);

// The share of a pixel's alpha that stays at gradient value g: 0 below the band, (g − lo) k
// inside it, all of it above (and where g is not a number).
inline float GradientShare(const GradientBand& band, float g) {
  if (g < band.lo) return 0.0f;
  if (g <= band.hi) return (g - band.lo) * band.k;
  return 1.0f;
}

// The blur radius of a "Gradient Softness" (limited to 0 .. 100, not a number reads as 0).
float GradientBlurRadius(float gradientSoftness);

class ImageWipeRenderer : public BaseKRVDistortionRenderer {
 public:
  // `gradient` has the source's size; `map` is the chooser's weights or null.
  ImageWipeRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld* source, const PixWorld* destination,
                    const PixWorld* gradient, ChannelProcessMap* map);
  ~ImageWipeRenderer() override;

  // The gradient map of this frame: the channel (or the weights), blurred twice.
  void MakeGradientMap();
  void Render();
  void RenderLine(uint32_t line) override;
  using BaseKRVRenderer::RenderLine;

  const GradientBand& Band() const { return mBand; }
  const Float32Map* GradientMap() const { return mGradientMap.get(); }
  bool UsesWeightMap() const { return mUseWeightMap; }

 private:
  // The unblurred map of an image channel is filled row by row inside the line jobs, each
  // row just before it is used (the same values as a whole map made first).
  bool MapFilledInRows() const;

  bool mCopyOnly = false;
  bool mFillRows = false;
  ImageView mGradientView;
  bool mDone = false;
  const PixWorld* mGradientImage;
  std::unique_ptr<Float32Map> mGradientMap;
  ChannelProcessMap* mWeightMap;
  bool mUseWeightMap = false;
  int32_t mChannel = kLuminance;
  bool mInverse = false;
  float mRadius = 0.0f;
  GradientBand mBand;
};

}  // namespace ImageWipeFilterNS
