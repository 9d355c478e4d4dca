// "KRV Color Balance RGB"'s snapshot, renderer and pass: a fixed offset added to each of
// red, green and blue.
#pragma once

#include <cstdint>

#include "image/BuildPixel.h"
#include "image/render/BaseGenericXYParams.h"
#include "image/render/BaseRenderer.h"

class PixWorld;

namespace ColorBalanceRGBFilterNS {

inline constexpr uint32_t kRedID = 1;
inline constexpr uint32_t kGreenID = 2;
inline constexpr uint32_t kBlueID = 3;

class ColorBalanceRGBParams : public BaseGenericXYParams {
 public:
  using BaseGenericXYParams::BaseGenericXYParams;
  // Fractions of full scale, -1 to 1.
  float mRed = 0.0f, mGreen = 0.0f, mBlue = 0.0f;
};

class ColorBalanceRGBPass {
 public:
  explicit ColorBalanceRGBPass(const ColorBalanceRGBParams& params);
  void operator()(const Pix& in, Pix& out) const;

#if defined(KRV_BUILD_FLOAT)
  float mRed, mGreen, mBlue;
#else
  long mRed, mGreen, mBlue;  // whole levels, rounded half up
#endif
};

class ColorBalanceRGBRenderer : public BaseRenderer {
 public:
  ColorBalanceRGBRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                          ColorBalanceRGBParams& params);
  void Render();

 private:
  const PixWorld& mSource;
  const PixWorld& mDest;
  ColorBalanceRGBParams& mParams;
};

}  // namespace ColorBalanceRGBFilterNS
