#pragma once

#include <cmath>
#include <type_traits>

#include "image/BuildPixel.h"
#include "image/DepthTestSupport.h"
#include "image/PixWorld.h"

// Images on the build's scale for the pixel-filter tests.
namespace FilterTest {

inline constexpr bool kFloatBuild = std::is_same_v<Pix, PixFloat>;
inline constexpr bool k8BitBuild = std::is_same_v<Pix, Pix32>;
inline constexpr double kFull = double(kBuildWhiteLevel);
using Channel = PixelTraits<Pix>::Channel;  // (Host.h has a class of this name)

// Fractions of full scale on the build's scale (rounded for the integer builds).
inline Pix Make(double a, double r, double g, double b) { return MakePix<Pix>(a, r, g, b); }

template <typename F>
void FillWorld(const PixWorld& w, F f) {
  for (int y = 0; y < w.GetHeight(); ++y)
    for (int x = 0; x < w.GetWidth(); ++x) w.Line(y).pixels[x] = f(x, y);
}
inline Pix& At(const PixWorld& w, int x, int y) { return w.Line(y).pixels[x]; }

// A ramp through every channel value the build distinguishes, with varied alpha.
inline Pix RampPixel(int x, int y) {
  const double r = double((x * 7 + y * 13) % 101) / 100.0, g = double((x * 3 + y * 29) % 97) / 96.0;
  return Make(double((x + y) % 11) / 10.0, r, g, 1.0 - r);
}

}  // namespace FilterTest
