// The fractal renderer's tests' side: settings written into a bare key frame, renders through
// the renderer on a test host, and the escape-time loop written out from its description (one
// pixel at a time, single precision, the type's step spelled out).
#pragma once

#include <cmath>
#include <cstdint>

#include "compat/Multiprocessing.h"
#include "filters/distort/DistortReference.h"
#include "filters/stylize/fractal/FractalParams.h"
#include "filters/stylize/fractal/FractalRenderer.h"
#include "params/KeyFrame.h"

namespace fractaltest {

using multipasstest::kInteger;
using multipasstest::kWhite;
using multipasstest::TapHost;

struct Settings {
  int type = 0;
  double centerX = 0.5, centerY = 0.5;
  double zoom = 0, aspect = 1, seedA = 0, seedB = 0, detail = 50;
  int palette = 0;
  double rotate = 0;
  int soften = 0;
  double sampleAX = 0.25, sampleAY = 0.5, sampleBX = 0.75, sampleBY = 0.5;

  void Apply(KeyFrame& key) const {
    using namespace FractalFilterNS;
    auto f = [&key](uint32_t id, double v) { key.SetParamValue(id, ParameterValue::FromFloat(float(v))); };
    auto i = [&key](uint32_t id, int v) { key.SetParamValue(id, ParameterValue::FromInt(v)); };
    i(kTypeID, type);
    f(kCenterID, centerX);
    f(kCenterID + 1, centerY);
    f(kZoomID, zoom);
    f(kAspectRatioID, aspect);
    f(kSeedAID, seedA);
    f(kSeedBID, seedB);
    f(kDetailID, detail);
    i(kColorPaletteID, palette);
    f(kRotatePaletteID, rotate);
    i(kSoftenColorsID, soften);
    f(kSampleAID, sampleAX);
    f(kSampleAID + 1, sampleAY);
    f(kSampleBID, sampleBX);
    f(kSampleBID + 1, sampleBY);
  }
};

struct Workers {
  explicit Workers(unsigned n) { MPSetProcessorsForTesting(n); }
  ~Workers() { MPSetProcessorsForTesting(0); }
};

// The result of one point: n (steps + 1), q after the last step, q' before it.
struct Iterated {
  int n = 1;
  float q = 0.0f, qPrevious = 0.0f;
};

inline Iterated Iterate(int type, float cr, float ci, float kr, float ki, int detail) {
  Iterated r;
  if (detail < 1) return r;
  float x = cr, y = ci;
  for (int k = 1; k <= detail; ++k) {
    if (k > 1) r.qPrevious = r.q;
    float nx = 0.0f, ny = 0.0f;
    // The Mandelbrot types add c, the Julia types k.
    const float ar = type < 2 ? cr : kr, ai = type < 2 ? ci : ki;
    switch (type) {
      case 0:
      case 2:  // z² + c or k
        nx = x * x - y * y + ar;
        ny = 2.0f * x * y + ai;
        break;
      case 1:
      case 3: {  // (z²)² + c or k
        const float a = x * x - y * y, b = 2.0f * x * y;
        nx = a * a - b * b + ar;
        ny = 2.0f * a * b + ai;
        break;
      }
      case 4: {  // (z ∓ 1) k by the sign of Re z
        const float a = x >= 0.0f ? x - 1.0f : x + 1.0f;
        nx = a * kr - y * ki;
        ny = a * ki + y * kr;
        break;
      }
      default: {  // (k z)(1 − z)
        const float px = kr * x - ki * y, py = kr * y + ki * x;
        const float ox = 1.0f - x, oy = -y;
        nx = px * ox - py * oy;
        ny = px * oy + py * ox;
        break;
      }
    }
    x = nx;
    y = ny;
    r.n = k + 1;
    r.q = x * x + y * y;
    if (r.q >= 4.0f || std::isnan(r.q)) break;
  }
  return r;
}

// The seeds the types use with both "Seed" sliders at 0.
inline void SeedOffsets(int type, float& kr, float& ki) {
  const float offsets[6][2] = {{0, 0}, {0, 0}, {0.3f, 0.6f}, {0.6f, 0.55f}, {0.6f, 1.1f}, {0.85f, 0.6f}};
  kr += offsets[type][0];
  ki += offsets[type][1];
}

// A palette level 0..255 in the build's units, as the colour table holds it.
inline double Level(int v) {
  if constexpr (!kInteger) return double(float(v) * 0.003921569f);
  else if constexpr (kWhite == 255.0) return v;
  else return double(int(float(v) * 128.50197f));
}

}  // namespace fractaltest
