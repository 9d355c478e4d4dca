// Shared pieces of the Wiggle Edges tests: the settings as a key frame, pixels as fractions
// of white, a soft-edged shape on transparency, and the passes run on their own.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "EdgeTestPixels.h"
#include "filters/edges/wiggleedges/WiggleEdgesParamIds.h"
#include "filters/edges/wiggleedges/WiggleEdgesPass.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"

namespace wiggleedgestest {

using namespace WiggleEdgesFilterNS;

using namespace edgetest;

// Every parameter the renderer reads, at the filter's defaults unless set.
struct WiggleSettings {
  double amplitude = 20, frequency = 20, offset = 0, sensitivity = 50, lineWidth = 50;
  double centreOpacity = 100, outerOpacity = 100, sourceOpacity = 100, speed = 1, freeze = 0, seed = 0;
  int32_t order = 0, applyMode = 0, lineKey = 0, areaKey = 0, fill = 0, border = 0, cycle = 1;
  bool showMap = false;
  int32_t edgeChannel = 3;
  Pix32 centre = Pix32{{255, 255, 255, 0}};
  Pix32 outer = Pix32{{255, 0, 0, 255}};

  void Apply(KeyFrame& key) const {
    auto f = [&key](uint32_t id, double v) { key.SetParamValue(id, ParameterValue::FromFloat(float(v))); };
    auto i = [&key](uint32_t id, int32_t v) { key.SetParamValue(id, ParameterValue::FromInt(v)); };
    f(kAmplitudeID, amplitude);
    f(kFrequencyID, frequency);
    f(kEdgeOffsetID, offset);
    f(kEdgeSensitivityID, sensitivity);
    f(kLineWidthID, lineWidth);
    f(kCenterOpacityID, centreOpacity);
    f(kOuterOpacityID, outerOpacity);
    f(kSourceOpacityID, sourceOpacity);
    f(kSpeedID, speed);
    f(kFreezeID, freeze);
    f(kRandomSeedID, seed);
    i(kCompositeOrderID, order);
    i(kApplyModeID, applyMode);
    i(kLineKeyID, lineKey);
    i(kAreaKeyID, areaKey);
    i(kAreaFillID, fill);
    i(kLayerBorderID, border);
    i(kWiggleCycleID, cycle);
    i(kShowWiggleMapID, showMap ? 1 : 0);
    i(kEdgeChannelID, edgeChannel);
    key.SetParamValue(kCenterColorID, ParameterValue::FromColour(centre));
    key.SetParamValue(kOuterColorID, ParameterValue::FromColour(outer));
  }
};

// An opaque ellipse-like blob whose alpha ramps over `soft` pixels, coloured by position, on
// transparency.
inline PixWorld SoftShape(int w, int h, double soft) {
  PixWorld world(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double dx = (x + 0.5 - 0.5 * w) / (0.35 * w), dy = (y + 0.5 - 0.5 * h) / (0.35 * h);
      const double r = std::sqrt(dx * dx + dy * dy);
      const double a = std::clamp((1.0 - r) * 0.35 * std::min(w, h) / soft + 0.5, 0.0, 1.0);
      world.Line(y).pixels[x] = MakePix({a, 0.2 + 0.6 * x / w, 0.9 - 0.7 * y / h, 0.5});
    }
  return world;
}

// One pass of `mode` over (source, dest) as the renderer runs it.
inline void RunPass(Host* host, const PixWorld& source, const PixWorld& dest, WiggleEdgesParams& params,
                    int32_t mode) {
  GenericXYProcess process(host, &source, &dest, false, 0);
  WiggleEdgesPass pass(host, &source, &dest, params, mode);
  process.Process(pass, kModeRowBlocks);
}

}  // namespace wiggleedgestest
