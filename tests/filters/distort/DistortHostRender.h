// Renders of a distort filter through the test host, read back as the build's pixels, and
// their comparison.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "compat/Multiprocessing.h"
#include "filters/FilterHostFixture.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"

namespace distorttest {

inline testhost::LayerSource Picture(int width, int height) {
  testhost::LayerSource layer;
  layer.mWidth = width;
  layer.mHeight = height;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    return PF_PixelFloat{1.0f, float(x % 8) / 7.0f, float(y % 6) / 5.0f, float((x + 2 * y) % 11) / 10.0f};
  };
  return layer;
}

struct Rendered {
  PF_Err err = 0;
  int width = 0, height = 0;
  PF_LRect rect{};  // the output's place in layer coordinates
  std::vector<Pix> pixels;
};

using Setter = std::function<void(filtertest::HostedFilter&)>;

inline Rendered RenderFilter(uint32_t filterId, const testhost::LayerSource& layer, const Setter& set,
                      testhost::HostProfile profile = testhost::HostProfile::AfterEffects()) {
  filtertest::HostedFilter hosted(filterId, std::move(profile));
  hosted.BindSource(layer);
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  if (set) set(hosted);
  testhost::OwnedWorld out;
  Rendered r;
  r.err = hosted.Render(out);
  const PF_LayerDef& w = out.World();
  r.width = w.width;
  r.height = w.height;
  r.rect = out.Rect();
  for (int y = 0; y < w.height; ++y) {
    const Pix* row = reinterpret_cast<const Pix*>(static_cast<const char*>(w.data) + ptrdiff_t(y) * w.rowbytes);
    r.pixels.insert(r.pixels.end(), row, row + w.width);
  }
  out.Release();
  hosted.Finish();
  return r;
}

inline bool Same(const std::vector<Pix>& a, const std::vector<Pix>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Pix)) == 0;
}

inline double Largest(const std::vector<Pix>& a, const std::vector<Pix>& b) {
  double largest = a.size() == b.size() ? 0.0 : INFINITY;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    for (auto [u, v] : {std::pair{a[i].alpha, b[i].alpha}, std::pair{a[i].red, b[i].red},
                        std::pair{a[i].green, b[i].green}, std::pair{a[i].blue, b[i].blue}})
      largest = std::max(largest, std::fabs(double(u) - double(v)) / double(kBuildWhiteLevel));
  return largest;
}

// The render succeeded and every channel of every pixel is a number from 0, up to white unless
// the filter may light pixels beyond it (float builds).
inline void ExpectDefinedPixels(const Rendered& r, bool upToWhite = true) {
  const double most = upToWhite ? double(kBuildWhiteLevel) * (1.0 + 1e-5) : INFINITY;
  ASSERT_EQ(r.err, 0);
  ASSERT_EQ(r.pixels.size(), size_t(r.width) * size_t(r.height));
  for (size_t i = 0; i < r.pixels.size(); ++i) {
    const Pix& p = r.pixels[i];
    for (double v : {double(p.alpha), double(p.red), double(p.green), double(p.blue)})
      ASSERT_TRUE(std::isfinite(v) && v >= 0.0 && v <= most)
          << "pixel " << i << " (" << p.alpha << ", " << p.red << ", " << p.green << ", " << p.blue << ")";
  }
}

// Every case of `cases` (a `name`, settings `s` with a `quality`, and where the case has one a
// `more` to set after them), at low and high quality on pictures of each of `sizes`, renders
// defined pixels; `set(s, width, height)` gives the filter's setter for settings `s`.
template <class Cases, class MakeSetter>
void ExpectDefinedPixelsInEveryCase(uint32_t filterId, const Cases& cases, std::initializer_list<std::pair<int, int>> sizes,
                                    const MakeSetter& set) {
  for (const auto& c : cases)
    for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI})
      for (const auto& [w, h] : sizes) {
        SCOPED_TRACE(testing::Message() << c.name << " quality " << quality << " " << w << "x" << h);
        auto s = c.s;
        s.quality = quality;
        const Setter apply = set(s, w, h);
        ExpectDefinedPixels(RenderFilter(filterId, Picture(w, h), [&](filtertest::HostedFilter& hosted) {
          apply(hosted);
          if constexpr (requires { c.more; }) {
            if (c.more) c.more(hosted);
          }
        }));
      }
}

// The same render on one worker and on sixteen gives the same pixels.
inline void ExpectSameOnOneAndSixteenWorkers(const std::function<Rendered()>& render) {
  Rendered r[2];
  const unsigned long counts[2] = {1, 16};
  for (int i = 0; i < 2; ++i) {
    MPSetProcessorsForTesting(counts[i]);
    r[i] = render();
  }
  MPSetProcessorsForTesting(0);
  ASSERT_EQ(r[0].err, 0);
  ASSERT_EQ(r[1].err, 0);
  EXPECT_TRUE(Same(r[0].pixels, r[1].pixels));
}

}  // namespace distorttest
