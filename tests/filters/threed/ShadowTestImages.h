// Images for the drop-shadow tests: pixels given and read as fractions of white in the build's
// units, a square on transparency, and key frames holding the shadow settings.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "filters/threed/common/ShadowImages.h"
#include "filters/threed/common/ShadowParams.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"

namespace shadowtest {

// alpha, red, green, blue
using Fractions = std::array<double, 4>;

inline BuildTraits::Channel Units(double v) {
  if constexpr (BuildTraits::kIsInteger) return BuildTraits::Channel(std::lround(v * double(BuildTraits::kWhite)));
  else return BuildTraits::Channel(v);
}

inline Pix MakePix(double a, double r, double g, double b) {
  Pix p;
  p.alpha = Units(a);
  p.red = Units(r);
  p.green = Units(g);
  p.blue = Units(b);
  return p;
}

inline Fractions At(const PixWorld& world, int x, int y) {
  const Pix& p = world.Line(y).pixels[x];
  const double w = double(BuildTraits::kWhite);
  return {double(p.alpha) / w, double(p.red) / w, double(p.green) / w, double(p.blue) / w};
}

inline bool Same(const Pix& a, const Pix& b) {
  return a.alpha == b.alpha && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

inline void Fill(const PixWorld& world, int left, int top, int width, int height, const Pix& p) {
  for (int y = top; y < top + height && y < world.GetHeight(); ++y)
    for (int x = left; x < left + width && x < world.GetWidth(); ++x) world.Line(y).pixels[x] = p;
}

// The settings both shadow filters read, at their descriptions' defaults unless set.
struct ShadowSettings {
  Pix32 color{{255, 0, 0, 0}};  // alpha, red, green, blue
  float strength = 50, direction = 135, distance = 5;
  float horizontalBloom = 0, verticalBloom = 0;
  bool lockBloom = true;
  float blend = 100;

  void Apply(KeyFrame& key) const {
    using namespace shadow;
    key.SetParamValue(kColorID, ParameterValue::FromColour(color));
    key.SetParamValue(kStrengthID, ParameterValue::FromFloat(strength));
    key.SetParamValue(kDirectionID, ParameterValue::FromFloat(direction));
    key.SetParamValue(kDistanceID, ParameterValue::FromFloat(distance));
    key.SetParamValue(kHorizontalBloomID, ParameterValue::FromFloat(horizontalBloom));
    key.SetParamValue(kVerticalBloomID, ParameterValue::FromFloat(verticalBloom));
    key.SetParamValue(kLockBloomID, ParameterValue::FromInt(lockBloom ? 1 : 0));
    key.SetParamValue(kBlendWithOriginalID, ParameterValue::FromFloat(blend));
  }
};

// The shadow's opacity over its alpha d (0..1) at "Shadow Strength" `percent`: boosted by
// sqrt((s - 1) / 10) above full strength, d + (1 - d) x boost x (3d - 2d^2) at most 1, else
// scaled.
inline double ShadowOpacityOf(double d, double percent) {
  const double s = percent / 100.0;
  if (!(s > 1)) return d * s;
  const double boost = std::sqrt((s - 1) * 0.1);
  return std::min(1.0, d + (1 - d) * boost * (3 * d - 2 * d * d));
}

// The division by a result alpha through the composite's table of 1000 / i by thousandths.
inline double ReciprocalOf(double a) {
  const int index = int(a * 1000 + 1e-9);
  return index <= 0 ? 0 : 1000.0 / index;
}

// While it lives, storage for one of the shadow's images cannot be had.
class RefuseShadowImage {
 public:
  explicit RefuseShadowImage(shadow::ShadowImage refused) {
    sRefused = refused;
    shadow::gShadowStorageGate = [](shadow::ShadowImage which) { return which != sRefused; };
  }
  ~RefuseShadowImage() { shadow::gShadowStorageGate = mSaved; }
  RefuseShadowImage(const RefuseShadowImage&) = delete;
  RefuseShadowImage& operator=(const RefuseShadowImage&) = delete;

 private:
  static inline shadow::ShadowImage sRefused = shadow::ShadowImage::kSourceCopy;
  shadow::ShadowStorageGate mSaved = shadow::gShadowStorageGate;
};

}  // namespace shadowtest
