// Runs the vortex renderer as its callers do, on a bare key frame that answers only what the
// test sets (everything else reads 0).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "TurbulenceReference.h"
#include "filters/blur/MultiPassReference.h"
#include "filters/spots/turbulence/SpotTurbulencePass.h"
#include "filters/spots/turbulence/SpotTurbulenceRenderer.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "ui/spot/ValueKeyFrame.h"

namespace turbulencetest {

using multipasstest::TapHost;
using SpotTurbulenceFilterNS::SpotTurbulenceParams;
using SpotTurbulenceFilterNS::SpotTurbulencePass;
using SpotTurbulenceFilterNS::SpotTurbulenceRenderer;

using RendererCheck = std::function<void(SpotTurbulenceRenderer&, SpotTurbulenceParams&)>;

inline void WithRenderer(TapHost& host, BaseKeyFrame& key, const PixWorld& source, const PixWorld& dest, double time,
                         const ChannelProcessMap* map, const RendererCheck& check) {
  SpotTurbulenceParams params(&host, dest);
  params.mTime = float(time);
  params.mWeightMap = map;
  SpotTurbulenceRenderer renderer(&host, key, source, dest, params);
  check(renderer, params);
}

inline void WithRenderer(TapHost& host, const Settings& s, const PixWorld& source, const PixWorld& dest, double time,
                         const ChannelProcessMap* map, const RendererCheck& check) {
  ValueKeyFrame key;
  Apply(key, s);
  WithRenderer(host, key, source, dest, time, map, check);
}

inline PixWorld Rendered(TapHost& host, const Settings& s, const PixWorld& source, double time = 0.5,
                         const ChannelProcessMap* map = nullptr) {
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  WithRenderer(host, s, source, dest, time, map, [](SpotTurbulenceRenderer& r, SpotTurbulenceParams&) { r.Render(); });
  return dest;
}

// The frame as the host shows it to the renderer.
inline Frame FrameOf(const TapHost& host, long w, long h) {
  return {double(w), double(h), double(host.xNum) / double(host.xDen) / double(host.pixelAspect),
          double(host.yNum) / double(host.yDen)};
}

// Each row's sample positions from the record a renderer built.
struct Positions {
  long w = 0, h = 0;
  std::vector<float> x, y;
  Positions(TapHost& host, const PixWorld& source, const PixWorld& dest, const SpotTurbulenceParams& params)
      : w(dest.GetWidth()), h(dest.GetHeight()), x(size_t(w * h)), y(size_t(w * h)) {
    SpotTurbulencePass pass(&host, source, dest, params, 1);
    for (long row = 0; row < h; ++row) pass.SamplePositions(int(row), 0, &x[size_t(row * w)], &y[size_t(row * w)]);
  }
};

// A smooth picture with soft alpha, so that sampling it shows positions without aliasing.
inline PixWorld SmoothPicture(long w, long h) {
  return multipasstest::MakeWorld(w, h, [w, h](long x, long y) { return multipasstest::Smooth(x, y, w, h); });
}

}  // namespace turbulencetest
