// The Split 2 renderer on whatever a key frame or a curve may hold: splits at and beyond
// their valid range, coinciding and corner points, values that are not numbers, curves of 0,
// 1, above 1, random and not numbers, and images of one pixel or none; the pixels stay
// defined and nothing is read or written outside the images.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "DistortReference.h"
#include "Split2Reference.h"
#include "filters/distort/split2/Split2Renderer.h"

namespace {

using namespace distorttest;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// ASSERT_TRUE leaves only this function, so a bad image reports its first bad pixel and the test
// goes on to the next combination. With no pixels the loops do nothing, and the check is just that
// building the renderer and rendering return.
void ExpectDefinedPixels(const PixWorld& out, const std::string& what) {
  for (int y = 0; y < int(out.GetHeight()); ++y)
    for (int x = 0; x < int(out.GetWidth()); ++x) {
      const Pix& p = out.Line(y).pixels[x];
      for (double v : {double(p.alpha), double(p.red), double(p.green), double(p.blue)})
        ASSERT_TRUE(std::isfinite(v) && v >= 0.0 && v <= kWhite * 1.5) << what << " at (" << x << ", " << y << ")";
    }
}

// Runs the full product of 6 curves, 11 settings, 2 qualities, 3 sizes and with or without a
// weight map, 792 renders. Pixels are held to a range, not to a reference image.
TEST(Split2BadInput, DefinedPixelsWhateverTheSettingsAndTheCurve) {
  uint32_t seed = 12345;
  auto random = [&seed] {
    // A fixed seed and unsigned wrap-around give the same sequence on every run, so a failure can
    // be repeated. The first draw is 21468 / 32767, about 0.655; both 0 and 1 can occur.
    seed = seed * 1103515245u + 12345u;
    return float((seed >> 16) & 0x7FFF) / 32767.0f;
  };
  // Drawn before the curves are built, so an entry depends on its index alone and not on the order
  // of calls. The valid indices are 0 to 256.
  std::vector<float> randomValues(257);
  for (float& v : randomValues) v = random();
  // The last two curves mix values: NaN at every third index among 0.5, and infinity alternating
  // with -1e30, so neighbouring entries differ wildly.
  const struct {
    const char* name;
    GraphData curve;
  } curves[] = {
      {"zero", CurveOf([](int) { return 0.0f; })},
      {"one", CurveOf([](int) { return 1.0f; })},
      {"above one", CurveOf([](int i) { return 1.0f + float(i) / 64.0f; })},
      {"random", CurveOf([&](int i) { return randomValues[size_t(i)]; })},
      {"not numbers", CurveOf([](int i) { return i % 3 == 0 ? std::numeric_limits<float>::quiet_NaN() : 0.5f; })},
      {"infinite", CurveOf([](int i) { return i % 2 == 0 ? std::numeric_limits<float>::infinity() : -1e30f; })},
  };
  // Fields a case does not name keep the defaults of Split2Settings.
  const struct {
    const char* name;
    Split2Settings s;
  } cases[] = {
      {"splits 250", {.split1 = 250, .split2 = 250}},
      {"splits -250", {.split1 = -250, .split2 = -250}},
      {"coinciding points", {.ax = 0.4, .ay = 0.4, .bx = 0.4, .by = 0.4, .split1 = 200, .split2 = 200}},
      {"corner points", {.ax = 0, .ay = 0, .bx = 1, .by = 1, .split1 = 250, .split2 = -250}},
      {"points beyond the frame", {.ax = -3, .ay = 5, .bx = 4, .by = -2, .split1 = 150, .split2 = 150}},
      {"NaN splits", {.split1 = kNaN, .split2 = kNaN}},
      {"NaN points", {.ax = kNaN, .ay = kNaN, .bx = 0.5, .by = 0.2, .split1 = 100, .split2 = 100}},
      {"NaN undistort", {.split1 = 100, .split2 = 100, .undistort = kNaN}},
      {"huge splits", {.split1 = 1e30, .split2 = -1e30}},
      {"undistort 10000", {.split1 = 100, .split2 = 100, .undistort = 10000}},
      {"undistort -10000", {.split1 = 100, .split2 = 100, .undistort = -10000}},
  };
  for (const auto& curve : curves)
    for (const auto& c : cases)
      for (int quality : {0, 2})
        for (const auto& [w, h] : {std::pair{37L, 23L}, {1L, 1L}, {0L, 0L}}) {
          TapHost host;
          host.quality = quality;
          KeyFrame key(&host);
          Apply(key, c.s);
          const PixWorld source = Checkered(w, h);
          // Columns cycle through the weights 0, 0.5 and 1; the one-pixel image has only the
          // weight 0.
          auto map = MakeWeightMap(w, h, [](long x, long) { return double(x % 3) / 2.0; });
          // The cast gives both list entries one type, which the loop's deduction needs.
          for (ChannelProcessMap* m : {static_cast<ChannelProcessMap*>(nullptr), map.get()}) {
            // A new destination for each pass, so pixels of the pass without a map cannot stand in
            // for those with it.
            PixWorld dest(static_cast<int>(w), static_cast<int>(h));
            Split2Renderer renderer(&host, key, source, dest, m, curve.curve);
            renderer.Render();
            ExpectDefinedPixels(dest, std::string(c.name) + ", curve " + curve.name + ", quality " +
                                          std::to_string(quality) + ", " + std::to_string(w) + " x " + std::to_string(h));
          }
        }
}

}  // namespace
