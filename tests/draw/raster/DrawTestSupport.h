// Worlds, pixel values by depth and picture sheets for the drawing tests, which run in each
// build's pixels.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "draw/raster/Drawing.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/text/PngSnapshot.h"

namespace drawtest {

inline constexpr bool kFloat = !BuildTraits::kIsInteger;
inline constexpr bool k8Bit = BuildTraits::kWhiteLevel == 255;
inline const std::string kDepth = kFloat ? "float" : k8Bit ? "8bit" : "16bit";

// The channel value of a fraction of full scale, rounded in the integer builds.
inline auto Chan(double v) {
  if constexpr (kFloat) return float(v);
  else return BuildTraits::Channel(v * double(BuildTraits::kWhiteLevel) + 0.5);
}

// One expected value per depth, side by side.
inline double ByDepth(double inFloat, double in8Bit, double in16Bit) {
  return kFloat ? inFloat : k8Bit ? in8Bit : in16Bit;
}

inline Pix Colour(double a, double r, double g, double b) {
  Pix p;
  p.alpha = Chan(a);
  p.red = Chan(r);
  p.green = Chan(g);
  p.blue = Chan(b);
  return p;
}

inline Pix& At(const PixWorld& w, int x, int y) { return w.Line(y).pixels[x]; }

inline void FillWorld(const PixWorld& w, Pix c) {
  for (int y = 0; y < w.GetHeight(); ++y)
    for (int x = 0; x < w.GetWidth(); ++x) At(w, x, y) = c;
}

inline bool Same(const Pix& a, const Pix& b) {
  return a.alpha == b.alpha && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Number of pixels that differ between two worlds of one size.
inline long CountDifferent(const PixWorld& a, const PixWorld& b) {
  long n = 0;
  for (int y = 0; y < a.GetHeight(); ++y)
    for (int x = 0; x < a.GetWidth(); ++x) n += !Same(At(a, x, y), At(b, x, y));
  return n;
}

inline ShortRect Whole(const PixWorld& w) { return ShortRect{0, 0, int16_t(w.GetHeight()), int16_t(w.GetWidth())}; }

// The tolerance of a float value, one integer step in the integer builds' exact values.
inline constexpr double kTol = kFloat ? 1e-6 : 0.0;

// Writes the world flattened onto a grey checker, so transparent parts show as such.
inline void WriteSheet(const PixWorld& w, const std::string& name) {
  PixWorld flat(int(w.GetWidth()), int(w.GetHeight()));
  for (int y = 0; y < w.GetHeight(); ++y)
    for (int x = 0; x < w.GetWidth(); ++x) {
      const Pix p = At(w, x, y);
      const double a = double(p.alpha) / double(BuildTraits::kWhiteLevel);
      const double back = ((x / 8 + y / 8) % 2) ? 0.55 : 0.45;
      auto mix = [&](double c) { return (c / double(BuildTraits::kWhiteLevel)) * a + back * (1.0 - a); };
      At(flat, x, y) = Colour(1.0, std::clamp(mix(p.red), 0.0, 1.0), std::clamp(mix(p.green), 0.0, 1.0),
                              std::clamp(mix(p.blue), 0.0, 1.0));
    }
  snapshot::Write(flat, "draw_" + name + "_" + kDepth);
}

}  // namespace drawtest
