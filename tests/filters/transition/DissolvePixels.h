// Pixels of the dissolve tests given and read on the 0..1 scale in every depth.
#pragma once

#include <algorithm>
#include <cmath>

#include "image/BuildPixel.h"

namespace dissolvetest {

inline constexpr double kWhite = double(kBuildWhiteLevel);

// A pixel from channel values on 0..1, rounded (and limited) in the integer builds.
inline Pix MakePix(double a, double r, double g, double b) {
  auto units = [](double v) {
    if constexpr (BuildTraits::kIsInteger)
      return BuildTraits::Channel(std::lround(std::clamp(v, 0.0, 1.0) * kWhite));
    else
      return BuildTraits::Channel(v);
  };
  Pix p;
  p.alpha = units(a);
  p.red = units(r);
  p.green = units(g);
  p.blue = units(b);
  return p;
}

inline double A(const Pix& p) { return double(p.alpha) / kWhite; }
inline double R(const Pix& p) { return double(p.red) / kWhite; }
inline double G(const Pix& p) { return double(p.green) / kWhite; }
inline double B(const Pix& p) { return double(p.blue) / kWhite; }

}  // namespace dissolvetest
