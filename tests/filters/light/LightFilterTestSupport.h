// What the light filters' host tests share: a render of a picture through the test host with
// settings, pixel comparisons and the pixel chooser switched on over a rectangle.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/stylize/StylizeRoadLayers.h"
#include "image/BuildPixel.h"
#include "testhost/LayerSource.h"

namespace lighttest {

using filtertest::HostedFilter;
using Setting = std::function<void(HostedFilter&)>;

inline constexpr int kW = 40, kH = 30;
inline constexpr double kWhite = double(kBuildWhiteLevel);
inline const double kLevel = BuildTraits::kIsInteger ? 1.0 : 1e-5;

namespace chooser {
inline constexpr uint32_t kViewModeID = 0x610021, kShapeID = 0x610004, kRegionBlendID = 0x61000B;
inline constexpr int kOn = 1, kInsideRectangle = 1;
}  // namespace chooser

inline testhost::LayerSource Picture() { return stylizetest::GradientPicture(kW, kH); }

struct Rendered {
  std::vector<Pix> pixels;
  PF_Err err = 0;
};

// One frame of filter `id` over the picture (or `layer`) in the host of `profile`; a stop from
// host call `stopAt` on (0: none).
inline Rendered RenderFilter(uint32_t id, const Setting& set, int64_t stopAt = 0,
                             const testhost::LayerSource& layer = Picture(),
                             testhost::HostProfile profile = testhost::HostProfile::AfterEffects()) {
  HostedFilter hosted(id, std::move(profile));
  hosted.BindSource(layer);
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  set(hosted);
  if (stopAt > 0) hosted.host.Abort().AtCall(stopAt);
  testhost::OwnedWorld out;
  Rendered r;
  r.err = hosted.dispatcher.Render(0, &out);
  hosted.host.Abort().Never();
  r.pixels = colortest::PixelsOf(out);
  out.Release();
  hosted.Finish();
  return r;
}

// The picture (or `picture`) in the build's units.
inline std::vector<Pix> SourcePixels(const testhost::LayerSource& picture = Picture()) {
  std::vector<Pix> pixels;
  for (int y = 0; y < picture.mHeight; ++y)
    for (int x = 0; x < picture.mWidth; ++x) {
      const PF_PixelFloat p = picture.mPixel(0, x, y);
      auto level = [](float v) {
        return BuildTraits::kIsInteger ? BuildTraits::Channel(std::lround(v * kWhite)) : BuildTraits::Channel(v);
      };
      Pix q;
      q.alpha = level(p.alpha);
      q.red = level(p.red);
      q.green = level(p.green);
      q.blue = level(p.blue);
      pixels.push_back(q);
    }
  return pixels;
}

inline double Distance(const Pix& a, const Pix& b) { return centredtest::Distance(a, b); }

inline bool Same(const std::vector<Pix>& a, const std::vector<Pix>& b) {
  return a.size() == b.size() && centredtest::Largest(a, b) == 0.0;
}

// The chooser on over the rectangle it starts with, its edge hard.
inline void ChooseRectangle(HostedFilter& h) {
  h.SetPopup(chooser::kViewModeID, chooser::kOn);
  h.SetPopup(chooser::kShapeID, chooser::kInsideRectangle);
  h.SetSlider(chooser::kRegionBlendID, 0);
}

// Pixels inside and outside the chooser's starting rectangle (the middle of the layer).
inline constexpr std::pair<int, int> kInside[] = {{kW / 2, kH / 2}, {kW / 2 + 2, kH / 2 - 1}};
inline constexpr std::pair<int, int> kOutside[] = {{1, 1}, {kW - 2, 2}, {2, kH - 2}};

}  // namespace lighttest
