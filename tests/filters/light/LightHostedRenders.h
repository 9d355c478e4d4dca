// Renders of a light filter through the test host that several members' tests share: one
// stopped at a given check of the host, the distance of a render from the layer it lit, and
// two renders equal bit for bit.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"

namespace lighttest {

struct Stopped {
  PF_Err err;
  int64_t checks;  // the host's checks the render made
  std::vector<Pix> pixels;
};

// One render of `layer` after `set`, the host answering stop from check `stopAt` on (0:
// never); Finish checks that every checkout was checked in.
inline Stopped RenderStoppingAt(uint32_t filterId, const testhost::LayerSource& layer, int64_t stopAt,
                                const std::function<void(filtertest::HostedFilter&)>& set) {
  filtertest::HostedFilter hosted{filterId};
  hosted.BindSource(layer);
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  set(hosted);
  if (stopAt > 0) hosted.host.Abort().AtCall(stopAt);
  const int64_t before = hosted.host.Abort().Checks();
  testhost::OwnedWorld out;
  Stopped s;
  s.err = hosted.dispatcher.Render(0, &out);
  s.checks = hosted.host.Abort().Checks() - before;
  hosted.host.Abort().Never();
  const PF_LayerDef& w = out.World();
  for (int y = 0; y < w.height; ++y) {
    const Pix* row = reinterpret_cast<const Pix*>(static_cast<const char*>(w.data) + ptrdiff_t(y) * w.rowbytes);
    s.pixels.insert(s.pixels.end(), row, row + w.width);
  }
  out.Release();
  hosted.Finish();
  return s;
}

// The largest channel difference, in build units, of `got` (rows top first) from `layer`.
inline double LargestFromLayer(const std::vector<Pix>& got, const testhost::LayerSource& layer) {
  double worst = 0.0;
  const double white = double(kBuildWhiteLevel);
  for (int y = 0; y < layer.mHeight; ++y)
    for (int x = 0; x < layer.mWidth; ++x) {
      const PF_PixelFloat p = layer.mPixel(0, x, y);
      const Pix& g = got.at(size_t(y * layer.mWidth + x));
      worst = std::max({worst, std::fabs(g.alpha - p.alpha * white), std::fabs(g.red - p.red * white),
                        std::fabs(g.green - p.green * white), std::fabs(g.blue - p.blue * white)});
    }
  return worst;
}

// Two worlds of one size equal bit for bit, row by row (values that are not numbers too).
inline void ExpectSameBits(const PixWorld& a, const PixWorld& b, const std::string& what) {
  ASSERT_EQ(a.GetWidth(), b.GetWidth());
  ASSERT_EQ(a.GetHeight(), b.GetHeight());
  for (long y = 0; y < a.GetHeight(); ++y)
    ASSERT_EQ(std::memcmp(a.Line(int(y)).pixels, b.Line(int(y)).pixels, sizeof(Pix) * size_t(a.GetWidth())), 0)
        << what << " row " << y;
}

}  // namespace lighttest
