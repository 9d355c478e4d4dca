// Shared helpers of the Burn Edges tests: the settings as a key frame, pixels as fractions of
// white, a soft-edged rectangle on transparency, and the burn of one pixel worked out in
// double precision straight from the effect's description.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "EdgeTestPixels.h"
#include "filters/edges/burnedges/BurnEdgesParamIds.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"

namespace burnedgestest {

using namespace BurnEdgesFilterNS;

using namespace edgetest;

// Every parameter the renderer reads, at the filter's defaults unless set.
struct BurnSettings {
  double burnWidth = 40, fadeWidth = 0, colorBlend = 100, progression = 0, texture = 20, grain = 15;
  double intensity = 100, addOriginal = 100;
  int32_t border = 0;
  bool conform = true, disappearing = true;
  Pix32 colors[4] = {Pix32{{255, 0, 0, 0}}, Pix32{{255, 96, 32, 0}}, Pix32{{255, 160, 64, 0}},
                     Pix32{{255, 255, 128, 0}}};

  void Apply(KeyFrame& key) const {
    auto f = [&key](uint32_t id, double v) { key.SetParamValue(id, ParameterValue::FromFloat(float(v))); };
    f(kBurnWidthID, burnWidth);
    f(kFadeWidthID, fadeWidth);
    f(kColorBlendID, colorBlend);
    f(kBurnProgressionID, progression);
    f(kTextureAmountID, texture);
    f(kTextureGrainSizeID, grain);
    f(kBurnIntensityID, intensity);
    f(kAddOriginalID, addOriginal);
    key.SetParamValue(kLayerBorderOptionsID, ParameterValue::FromInt(border));
    key.SetParamValue(kConformAlphaID, ParameterValue::FromInt(conform ? 1 : 0));
    key.SetParamValue(kDisappearingEdgeID, ParameterValue::FromInt(disappearing ? 1 : 0));
    const uint32_t ids[4] = {kColor1ID, kColor2ID, kColor3ID, kColor4ID};
    for (int i = 0; i < 4; ++i) key.SetParamValue(ids[i], ParameterValue::FromColour(colors[i]));
  }
};

// An opaque rectangle with edges ramping over `soft` pixels, coloured by position, on
// transparency.
inline PixWorld SoftRectangle(int w, int h, int margin, int soft) {
  PixWorld world(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int inside = std::min({x - margin, y - margin, w - 1 - margin - x, h - 1 - margin - y});
      const double a = std::clamp((double(inside) + 1.0) / double(soft + 1), 0.0, 1.0);
      world.Line(y).pixels[x] = MakePix({a, 0.2 + 0.6 * x / w, 0.9 - 0.7 * y / h, 0.5});
    }
  return world;
}

// The settings as the renderer's record holds them, in double.
struct Model {
  double blend, progression, fadeWidth, intensity, addOriginal;
  bool conform, disappearing;
  std::array<std::array<double, 3>, 5> zones;

  explicit Model(const BurnSettings& s) {
    blend = s.colorBlend / 100 >= 0.001 ? 1 / (s.colorBlend / 100) : 1000;
    progression = s.progression / 100 - 0.3;
    fadeWidth = std::max(s.fadeWidth / 100 * 4, 0.0001);
    intensity = s.intensity / 100;
    addOriginal = s.addOriginal / 100;
    conform = s.conform;
    disappearing = s.disappearing || !s.conform;
    const int from[5] = {0, 0, 1, 2, 3};
    for (int i = 0; i < 5; ++i) {
      const Pix32& c = s.colors[from[i]];
      zones[size_t(i)] = {Level(c.red), Level(c.green), Level(c.blue)};
    }
  }
  // A colour byte as a fraction of the build's white (the 16-bit build widens it).
  static double Level(uint8_t b) {
    if constexpr (BuildTraits::kWhite == 32768) return (b == 255 ? 32768.0 : double((b * 257) >> 1)) / 32768.0;
    return b / 255.0;
  }

  // The burnt pixel (fractions) for map value v (a fraction) over source pixel s.
  Px Burn(double v, const Px& s) const {
    const double e = 2 * v - 1 - progression;
    double f = 4 * e, l, h;
    int g;
    if (f >= 4) {
      g = 3, f = 3.99, l = -0.49, h = 0.49;
    } else if (f < 0) {
      g = 0, f = 0, l = 0.5, h = -0.5;
    } else {
      g = int(f), l = g + 0.5 - f, h = f - g - 0.5;
    }
    const double fade = f >= fadeWidth ? 1 : f / fadeWidth;
    const double wa = std::clamp(blend * l + 0.5, 0.0, 1.0), wb = std::clamp(blend * h + 0.5, 0.0, 1.0);
    const double m = (1 - 0.75 * e) * intensity;
    const double w = m < 0 ? 0 : std::min(1.0, m);
    const double a = 1 - w;
    const double gw = conform ? addOriginal : addOriginal * s[0];
    const double j = a * gw + w;
    Px out{};
    for (size_t c = 0; c < 3; ++c) {
      const double burn = wa * zones[size_t(g)][c] + wb * zones[size_t(g + 1)][c];
      out[c + 1] = w > 0.99 ? w * burn : (w * burn + a * gw * s[c + 1]) / std::max(j, 1e-6);
    }
    out[0] = disappearing ? j * fade : j;
    return out;
  }
};

}  // namespace burnedgestest
