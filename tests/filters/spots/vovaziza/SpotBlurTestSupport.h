// The Vova Ziza renderer's fixture: a bare key frame holding a circle spot and the filter's
// own values, a 48 x 32 source with soft alpha and a transparent hole, and one render.
#pragma once

#include <cmath>
#include <cstdint>

#include "filters/spots/vovaziza/SpotBlurIds.h"
#include "filters/spots/vovaziza/SpotBlurParams.h"
#include "filters/spots/vovaziza/SpotBlurRenderer.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "ui/spot/SpotShapeTypes.h"
#include "ui/spot/ValueKeyFrame.h"

namespace spotblurtest {

inline constexpr int kW = 48, kH = 32;

struct Knobs {
  int32_t quality = 2, composite = 0, preview = 0;
  bool blurAlpha = false;
  float amount = 150.0f;
  int32_t shape = kSpotCircle;
  // The circle: centre and a rim point in layer pixels.
  float cx = 24.0f, cy = 16.0f, rimX = 34.0f, rimY = 16.0f;
  float border = 8.0f, angle = 0.0f;
  int32_t borderPosition = 1;
};

inline void Fill(ValueKeyFrame& frame, const Knobs& k, long width = kW, long height = kH) {
  using namespace SpotShapeParams;
  auto f = [&](uint32_t id, float v) { frame.SetParamValue(id, ParameterValue::FromFloat(v)); };
  auto i = [&](uint32_t id, int32_t v) { frame.SetParamValue(id, ParameterValue::FromInt(v)); };
  i(SpotBlurFilterNS::kBlurQuality, k.quality);
  i(SpotBlurFilterNS::kCompositeOptions, k.composite);
  i(SpotBlurFilterNS::kPreviewMode, k.preview);
  i(SpotBlurFilterNS::kBlurAlpha, k.blurAlpha ? 1 : 0);
  f(SpotBlurFilterNS::kBlurAmount, k.amount);
  i(kShape, k.shape);
  const float w = float(width), h = float(height);
  f(kPosition1, k.cx / w), f(kPosition1 + 1, k.cy / h);
  f(kPosition2, k.rimX / w), f(kPosition2 + 1, k.rimY / h);
  f(kPosition3, 0.8f), f(kPosition3 + 1, 0.3f);
  f(kPosition4, 0.3f), f(kPosition4 + 1, 0.7f);
  f(kOffset, 0.5f), f(kOffset + 1, 0.5f);
  f(kBorderWidth, k.border);
  i(kBorderPosition, k.borderPosition);
  f(kAngle, k.angle);
  i(kRotateAbout, 0);
  f(kCornerRounding, 0.0f);
}

// Smooth colours, alpha from 0.35 to 1 across the frame, a transparent 6 x 6 hole at (30, 10).
inline PixWorld SoftSource(int width = kW, int height = kH) {
  PixWorld world(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const double a = (x >= 30 && x < 36 && y >= 10 && y < 16) ? 0.0 : 0.35 + 0.65 * double(x + 2 * y) / (width + 2 * height);
      const double v[4] = {a, 0.5 + 0.5 * std::sin(x * 0.37 + y * 0.11), 0.5 + 0.5 * std::cos(x * 0.05 - y * 0.29),
                           double((x * 7 + y * 13) % 17) / 16.0};
      Pix& p = world.Line(y).pixels[x];
      using C = BuildTraits::Channel;
      auto level = [](double c) {
        if constexpr (BuildTraits::kIsInteger) return C(std::lround(c * double(kBuildWhiteLevel)));
        else return C(c);
      };
      p = Pix{level(v[0]), level(v[1]), level(v[2]), level(v[3])};
    }
  return world;
}

// Renders the knobs from source into a new world of its size; false when stopped.
inline bool RenderSpotBlur(Host* host, const Knobs& k, const PixWorld& source, PixWorld& out,
                           float* radius = nullptr) {
  ValueKeyFrame frame;
  Fill(frame, k, source.GetWidth(), source.Height());
  SpotBlurFilterNS::SpotBlurParams params(host, out);
  SpotBlurFilterNS::SpotBlurRenderer renderer(host, frame, source, out, params);
  const bool done = renderer.Render();
  if (radius) *radius = params.mRadius;
  return done;
}

}  // namespace spotblurtest
