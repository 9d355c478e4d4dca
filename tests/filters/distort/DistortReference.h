// What a distortion renderer's pixel should be, worked out in double precision from where the
// pixel maps to: the source pixel at its own place, transparent, or a sample of the source at
// a point (the pixel under it, or the exact area average of a box about it by brute force).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DistortMappingReference.h"
#include "filters/blur/MultiPassReference.h"
#include "image/DepthTestSupport.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "resample/ResamplingServices.h"

namespace distorttest {

using multipasstest::Image;
using multipasstest::kInteger;
using multipasstest::kWhite;
using multipasstest::Px;
using multipasstest::TapHost;

// Renderers sample through the resampling services, which a test program installs itself.
inline const bool kResamplingInstalled = (InstallResamplingServices(), true);

using Mapping = std::function<Mapped(long x, long y)>;

// The area average of the box [x0, x1] x [y0, y1], each source pixel weighted by its coverage
// and its alpha, outside the source counting as transparent.
inline Px BoxAverage(const Image& in, double x0, double x1, double y0, double y1) {
  double coverage = 0.0, alpha = 0.0, colour[3] = {0.0, 0.0, 0.0};
  for (long j = long(std::floor(y0)); j < long(std::ceil(y1)); ++j)
    for (long i = long(std::floor(x0)); i < long(std::ceil(x1)); ++i) {
      const double c = (std::min(x1, double(i + 1)) - std::max(x0, double(i))) *
                       (std::min(y1, double(j + 1)) - std::max(y0, double(j)));
      coverage += c;
      if (i < 0 || j < 0 || i >= in.w || j >= in.h) continue;
      const Px& p = in.at(i, j);
      const double a = c * p[0] / kWhite;
      alpha += a;
      for (int k = 0; k < 3; ++k) colour[k] += a * p[size_t(k + 1)];
    }
  if (!(alpha > 0.0)) return {};
  return {std::min(alpha / coverage, 1.0) * kWhite, colour[0] / alpha, colour[1] / alpha, colour[2] / alpha};
}

// The same of the box of half-sizes (hw, hh) about (cx, cy): half-sizes limited to 8, boxes
// narrower than a pixel widened to one.
inline Px AreaAverage(const Image& in, double cx, double cy, double hw, double hh) {
  auto limit = [](double half) { return std::clamp(half, 0.5, 8.0); };
  hw = limit(hw);
  hh = limit(hh);
  return BoxAverage(in, cx - hw, cx + hw, cy - hh, cy + hh);
}

// Whether the point lies within `margin` of a pixel edge (either axis).
inline bool NearPixelEdge(double x, double y, double margin = 0.01) {
  auto near = [margin](double v) {
    const double f = v - std::floor(v);
    return f < margin || f > 1.0 - margin;
  };
  return near(x) || near(y);
}

// Compares every pixel of the render with the mapping: at normal quality exactly (the pixel
// under the point, skipped within 0.01 of a pixel edge), at best quality the box average
// within `tolerance` of the build's units per channel (boxes across the border within 1/256
// more).
inline void ExpectMatchesMapping(const PixWorld& got, const Image& source, const Mapping& map, bool highQuality,
                                 double tolerance, const std::string& what) {
  const Image have = multipasstest::Read(got);
  int misses = 0, compared = 0;
  double worst = 0.0;
  for (long y = 0; y < have.h; ++y)
    for (long x = 0; x < have.w; ++x) {
      const Mapped m = map(x, y);
      if (m.undecided) continue;
      Px want{};
      double allowed = 0.0;
      if (m.kind == Mapped::kCopy) {
        want = source.at(x, y);
      } else if (m.kind == Mapped::kSample && !highQuality) {
        if (!m.exact && NearPixelEdge(m.x, m.y)) continue;
        if (m.x >= 0.0 && m.x < double(source.w) && m.y >= 0.0 && m.y < double(source.h))
          want = source.at(long(m.x), long(m.y));
      } else if (m.kind == Mapped::kSample) {
        want = AreaAverage(source, m.x + 0.5, m.y + 0.5, m.hw, m.hh);
        if (want[0] > 0.0) want[0] = kInteger ? std::floor(want[0] * m.alphaFactor + 1e-9) : want[0] * m.alphaFactor;
        // A box across the source's border: the resampler places the box's edges to 1/256
        // pixel, which moves the covered share of the border pixels by up to that much.
        const double hw = std::clamp(m.hw, 0.5, 8.0), hh = std::clamp(m.hh, 0.5, 8.0);
        const bool inside = m.x + 0.5 - hw >= 0.0 && m.y + 0.5 - hh >= 0.0 && m.x + 0.5 + hw <= double(source.w) &&
                            m.y + 0.5 + hh <= double(source.h);
        allowed = inside ? tolerance : tolerance + kWhite / 256.0;
      }
      ++compared;
      const Px& p = have.at(x, y);
      for (int c = 0; c < 4; ++c) {
        // Sampled colour is compared times alpha: the colour of a nearly clear sample means little.
        const bool weighted = c > 0 && allowed > 0.0;
        const double e = weighted ? std::fabs(p[size_t(c)] * p[0] - want[size_t(c)] * want[0]) / kWhite
                                  : std::fabs(p[size_t(c)] - want[size_t(c)]);
        worst = std::max(worst, e);
        if (e > allowed && misses++ < 6)
          ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") channel " << c << " is " << p[size_t(c)]
                        << ", wants " << want[size_t(c)] << " (alpha " << p[0] << ", wants " << want[0] << "; point " << m.x << ", " << m.y << ")";
      }
    }
  EXPECT_EQ(misses, 0) << what << ": worst difference " << worst;
  EXPECT_GT(compared, have.w * have.h / 4) << what << ": too few pixels decided";
}

// Best-quality tolerance in the build's units: 1e-4 of full scale in float, about a level in
// the integer builds (whose resampler rounds its sums).
inline const double kAreaTolerance = kInteger ? (kWhite == 255.0 ? 1.01 : 3.0) : 1e-4;

// An opaque picture of gentle gradients (a few hundredths per pixel at most), so that the
// resampler's 1/256-pixel positions move a sample by far less than the tolerance.
inline PixWorld SmoothOpaque(long w, long h) {
  return multipasstest::MakeWorld(w, h, [w, h](long x, long y) {
    const double u = double(x) / double(w), v = double(y) / double(h);
    return Px{1.0, 0.3 + 0.4 * u, 0.2 + 0.5 * v, 0.5 + 0.2 * std::sin(2.0 * u + 1.5 * v)};
  });
}

// A picture where every pixel differs from its neighbours, so a sample of the wrong pixel shows.
inline PixWorld Checkered(long w, long h) {
  return multipasstest::MakeWorld(w, h, [](long x, long y) {
    return Px{x % 7 == 3 ? 0.5 : 1.0, double((x * 37 + y * 11) % 97) / 96.0, double((x * 5 + y * 41) % 89) / 88.0,
              double((x * y + 3 * x) % 83) / 82.0};
  });
}

// A transparent picture with colour: a resampled pixel comes out all 0, a copied one keeps
// its colour, so the two show apart.
inline PixWorld ClearWithColour(long w, long h) {
  return multipasstest::MakeWorld(w, h, [](long x, long y) {
    return Px{0.0, 0.2 + 0.6 * double(x % 5) / 4.0, 0.3 + 0.5 * double(y % 3) / 2.0, 0.7};
  });
}

// Whether a pixel of ClearWithColour's render was resampled.
inline bool Resampled(const PixWorld& world, long x, long y) {
  const Pix& p = world.Line(int(y)).pixels[x];
  return p.alpha == 0 && p.red == 0 && p.green == 0 && p.blue == 0;
}

// A chooser map of the given size with weight(x, y) in every cell (levels of 1024 in the
// integer builds, rounded).
inline std::unique_ptr<ChannelProcessMap> MakeWeightMap(long w, long h,
                                                        const std::function<double(long, long)>& weight) {
  auto made = std::make_unique<ChannelProcessMap>(int(h), int(w), false, true);
  ChannelProcessMap& map = *made;
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x) {
      const double v = weight(x, y);
      if constexpr (kInteger) map.Row(int(y))[x] = MapCell(std::lround(v * double(kMapCellFull)));
      else map.Row(int(y))[x] = MapCell(v);
    }
  return made;
}

// `weight` as MakeWeightMap's map holds it: rounded to the levels in the integer builds.
inline std::function<double(long, long)> StoredWeight(const std::function<double(long, long)>& weight) {
  if constexpr (kInteger)
    return [weight](long x, long y) { return std::round(weight(x, y) * kMapCellFull) / kMapCellFull; };
  else
    return weight;
}

// A full-resolution square layer of w x h as the renderer sees it on a host: itself, at pixel
// aspect 2 (half the columns) and at half resolution; scale = output pixels per layer unit.
struct Layout {
  const char* name;
  long w, h;
  float aspect;
  unsigned down;
  double scaleX, scaleY;

  void SetUp(TapHost& host) const {
    host.pixelAspect = aspect;
    host.xDen = host.yDen = down;
  }
};

inline std::vector<Layout> LayoutsOf(long w, long h) {
  return {{"square", w, h, 1.0f, 1, 1.0, 1.0},
          {"pixel aspect 2", w / 2, h, 2.0f, 1, 0.5, 1.0},
          {"half resolution", w / 2, h / 2, 1.0f, 2, 0.5, 0.5}};
}

// A fresh destination of the source's size rendered by renderer type R.
template <class R>
PixWorld RenderWith(Host& host, BaseKeyFrame& key, const PixWorld& source, ChannelProcessMap* map = nullptr) {
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  R renderer(&host, key, source, dest, map);
  renderer.Render();
  return dest;
}

inline bool SameImages(const PixWorld& a, const PixWorld& b) {
  if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
  for (int y = 0; y < int(a.GetHeight()); ++y)
    for (int x = 0; x < int(a.GetWidth()); ++x) {
      if (!SamePixel(a.Line(y).pixels[x], b.Line(y).pixels[x])) return false;
    }
  return true;
}


}  // namespace distorttest
