// One render of "KRV Difference Blend" or "KRV Difference Wipe" through the test host: the
// source and, where given, the second layer (0x790038) bound, the settings applied, the
// output's pixels read back; pictures as images for running the limiter directly.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <functional>
#include <memory>
#include <vector>

#include "DifferenceReference.h"
#include "DissolvePixels.h"
#include "DissolveRender.h"
#include "compat/Multiprocessing.h"
#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "image/PixWorld.h"
#include "ui/ContainerOverlay.h"

namespace differencetest {

inline constexpr uint32_t kSecondLayerID = 0x790038;

// One level in the integer builds (the direct evaluation is not rounded), float's own error.
inline const double kTol = BuildTraits::kIsInteger ? 1.0 / dissolvetest::kWhite + 1e-9 : 2e-6;
inline constexpr int kW = 23, kH = 9;

// The tests of both filters; the worker count is put back after each.
class DifferenceTest : public filtertest::FilterHostTest {
 protected:
  void TearDown() override {
    MPSetProcessorsForTesting(0);
    FilterHostTest::TearDown();
  }
};

inline dissolvetest::Rendered Render(int32_t id, const colortest::Picture& source, const colortest::Picture* second,
                                     const dissolvetest::Setting& set) {
  filtertest::HostedFilter hosted{uint32_t(id)};
  hosted.BindSource(colortest::LayerOf(source));
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  if (second != nullptr)
    hosted.effect.Params().BindLayer(hosted.IndexOf(kSecondLayerID),
                                     std::make_shared<testhost::LayerSource>(colortest::LayerOf(*second)));
  set(hosted);
  testhost::OwnedWorld out;
  dissolvetest::Rendered r;
  r.err = hosted.Render(out);
  r.pixels = colortest::PixelsOf(out);
  r.width = int(out.World().width);
  out.Release();
  hosted.Finish();
  return r;
}

// The upper picture limited against the lower one by the direct evaluation.
inline std::vector<Channels> Expected(const colortest::Picture& lower, const colortest::Picture& upper, double limit,
                                      double slope, bool combined) {
  std::vector<Channels> out;
  for (size_t i = 0; i < lower.pixels.size(); ++i)
    out.push_back(Limited(Of(lower.pixels[i]), Of(upper.pixels[i]), limit, slope, combined));
  return out;
}

inline void ExpectNear(const std::vector<Pix>& got, const std::vector<Channels>& want, double tol) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    const Channels g = Of(got[i]);
    EXPECT_NEAR(g.a, want[i].a, tol);
    EXPECT_NEAR(g.r, want[i].r, tol);
    EXPECT_NEAR(g.g, want[i].g, tol);
    EXPECT_NEAR(g.b, want[i].b, tol);
  }
}

inline bool SameBits(const std::vector<Pix>& a, const std::vector<Pix>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Pix)) == 0;
}

// Pictures that differ from each other by every amount: an opaque ramp and a varied one with
// some transparency.
inline colortest::Picture Lower(int w, int h) {
  return colortest::MakePicture(w, h, [=](int x, int y) {
    return dissolvetest::MakePix(1, double((x * 7 + y * 3) % 11) / 10.3, double(y) / (h + 1.7), 0.93 - 0.021 * x);
  });
}
inline colortest::Picture Upper(int w, int h) {
  return colortest::MakePicture(w, h, [=](int x, int y) {
    const double a = x % 4 == 0 ? 0.0 : x % 4 == 1 ? 0.5 : 1.0;
    return dissolvetest::MakePix(a, double((x * 5 + y) % 13) / 12.4, double((y * 3) % 7) / 6.3, 0.21 + 0.027 * x);
  });
}

// A grey picture whose float pixels carry not-a-number, both infinities and 1e30 in one colour
// channel and in alpha (a plain grey in the integer builds).
inline colortest::Picture WildPicture(int w, int h) {
  return colortest::MakePicture(w, h, [](int x, int y) {
    Pix p = dissolvetest::MakePix(1, 0.5, 0.5, 0.5);
    if constexpr (!BuildTraits::kIsInteger) {
      const float inf = std::numeric_limits<float>::infinity();
      const float v[] = {std::nanf(""), inf, -inf, 1e30f};
      p.green = v[x % 4];
      p.alpha = v[(x + y) % 4];
    }
    return p;
  });
}

// The same picture with 1 and with 16 workers, bit for bit.
inline void ExpectSameOnWorkers(const std::function<dissolvetest::Rendered()>& render) {
  MPSetProcessorsForTesting(1);
  const dissolvetest::Rendered one = render();
  MPSetProcessorsForTesting(16);
  const dissolvetest::Rendered many = render();
  MPSetProcessorsForTesting(0);
  EXPECT_TRUE(SameBits(one.pixels, many.pixels));
}

// The handles a filter registers: parameter, colour, angle and centre of each.
struct Handle {
  int param;
  Pix32 colour;
  float angle;
  int centre;
};
class HandleRecorder : public ContainerOverlay {
 public:
  using ContainerOverlay::ContainerOverlay;
  void AddXYMasterOverlay(int param, Pix32 colour, float angle, int centre, Vector2) override {
    handles.push_back({param, colour, angle, centre});
  }
  std::vector<Handle> handles;
};
inline std::vector<Handle> Handles(filtertest::HostedFilter& hosted) {
  std::vector<Handle> handles;
  filtertest::InCall(hosted, [&](FilterShell& shell) {
    HandleRecorder recorder(nullptr, shell);
    shell.RegisterGenericWidgets(nullptr, recorder);
    handles = recorder.handles;
  });
  return handles;
}
inline void ExpectHandle(const Handle& h, uint32_t param, Pix32 colour, float angle) {
  EXPECT_EQ(h.param, int(param));
  EXPECT_TRUE(h.colour.alpha == colour.alpha && h.colour.red == colour.red && h.colour.green == colour.green &&
              h.colour.blue == colour.blue);
  EXPECT_EQ(h.angle, angle);
  EXPECT_EQ(h.centre, -1);
}

}  // namespace differencetest
