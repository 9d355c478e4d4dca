#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "ChannelTestSupport.h"
#include "image/DepthTestSupport.h"
#include "image/PixWorld.h"
#include "params/ParamsTestHost.h"
#include "pixelops/floatmap/Float32Map.h"

// A channel map blurred as it is made against the map made first and then blurred into itself:
// the same values bit for bit, for every channel of both forms, box and tent, radii the sweep
// takes and radii it leaves to the passes, sizes with a partial group of four columns and
// images taller than the sweep's ring, on the job queue and without a host.
namespace {

struct AspectHost : ParamsTestHost {
  float GetPixelAspect() override { return 2.0f; }
};

using Float32MapBlurredChannelTest = ChannelTest::SixteenWorkers;
using ChannelTest::Radii;
using ChannelTest::ImageSize;

// Random colours and alphas, full and empty alpha among them; the float build adds samples
// beyond 0 .. 1 and not finite.
void FillImage(PixWorld& image, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const long width = image.GetWidth(), height = image.GetHeight();
  for (long y = 0; y < height; ++y)
    for (long x = 0; x < width; ++x) {
      const double pick = u(rng);
      const double alpha = pick < 0.2 ? 1.0 : pick < 0.3 ? 0.0 : u(rng);
      image.Line(y).pixels[x] = MakePix<Pix>(alpha, u(rng), u(rng), u(rng));
    }
  if constexpr (!BuildTraits::kIsInteger) {
    const float odd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -2.0f,
                         3.5f};
    for (size_t i = 0; i < std::size(odd); ++i) {
      Pix& p = image.Line(long(i * 13) % height).pixels[long(i * 7) % width];
      p.red = odd[i];
      p.alpha = i % 2 == 0 ? 1.0f : 0.5f;
    }
  }
}

std::vector<uint32_t> Bits(const Float32Map& map) {
  std::vector<uint32_t> bits(size_t(map.Rows()) * size_t(map.Columns()));
  for (int y = 0; y < map.Rows(); ++y)
    std::memcpy(&bits[size_t(y) * size_t(map.Columns())], map.Row(y), size_t(map.Columns()) * sizeof(float));
  return bits;
}

// The sweep's radii, wide windows, and one below the passes' 0.05 after widening.
const Radii kRadii[] = {{0.4f, 0.4f}, {2.6f, 1.2f}, {12.19f, 12.19f}, {0.02f, 3.0f}};
const ImageSize kSizes[] = {{37, 333}, {130, 29}, {1, 40}, {6, 7}};

TEST_F(Float32MapBlurredChannelTest, EqualsTheMapBlurredAfterwards) {
  AspectHost host;
  for (const ImageSize& size : kSizes) {
    PixWorld image(size.width, size.height);
    FillImage(image, unsigned(size.width * 31 + size.height));
    for (int code = kFloatMapRed; code <= kFloatMapPerceivedByAlpha; ++code)
      for (bool normalised : {false, true})
        for (bool box : {false, true})
          for (const Radii& r : kRadii)
            for (Host* h : {static_cast<Host*>(&host), static_cast<Host*>(nullptr)}) {
              const auto channel = Float32MapChannel(code);
              Float32Map expected(image, channel, false, Float32MapThreshold{}, 2, normalised);
              expected.BlurMapToMap(r.horizontal, r.vertical, h, &expected, 1.0f, box);
              const Float32Map got(image, channel, 2, normalised, Float32MapBlur{r.horizontal, r.vertical, h, 1.0f, box});
              ASSERT_EQ(got.Rows(), expected.Rows());
              ASSERT_EQ(got.Columns(), expected.Columns());
              EXPECT_EQ(got.Pad(), 2);
              EXPECT_EQ(Bits(got), Bits(expected))
                  << size.width << "x" << size.height << " channel " << code << (normalised ? " normalised" : "")
                  << (box ? " box" : " tent") << " radii " << r.horizontal << ", " << r.vertical
                  << (h ? " jobs" : "");
            }
  }
}

// The rows' alpha ranges the sweep notes: each row's least and greatest alpha as a plain loop
// finds them, a row holding a NaN alpha not known, and nothing known where no sweep reads the
// image (the integer builds).
TEST_F(Float32MapBlurredChannelTest, NotesEachRowsAlphaRange) {
  AspectHost host;
  for (const ImageSize& size : kSizes) {
    PixWorld image(size.width, size.height);
    FillImage(image, unsigned(size.width * 17 + size.height));
    const long nanRow = size.height / 2;
    if constexpr (!BuildTraits::kIsInteger) {
      const float odd[] = {std::numeric_limits<float>::quiet_NaN()};
      image.Line(nanRow).pixels[size.width - 1].alpha = odd[0];
    }
    // Luminance is made four pixels at a time, saturation pixel by pixel.
    for (Float32MapChannel channel : {kFloatMapLuminance, kFloatMapSaturation})
    for (const Radii& r : kRadii) {
      SCOPED_TRACE(int(channel));
      std::vector<Float32MapRowAlpha> ranges(size_t(size.height));
      Float32MapBlur blur{r.horizontal, r.vertical, &host, 1.0f, true};
      blur.rowAlpha = ranges.data();
      const Float32Map map(image, channel, 0, true, blur);
      // Radii the sweep surely takes; with the others a row may or may not be noted.
      const bool swept = !BuildTraits::kIsInteger && r.horizontal >= 1.0f && r.vertical >= 1.0f;
      for (long y = 0; y < size.height; ++y) {
        const Pix* row = image.Line(y).pixels;
        bool ordered = true;
        float low = float(row[0].alpha), high = float(row[0].alpha);
        for (long x = 0; x < size.width; ++x) {
          const float a = float(row[x].alpha);
          ordered = ordered && !std::isnan(a);
          low = std::min(low, a);
          high = std::max(high, a);
        }
        const Float32MapRowAlpha& got = ranges[size_t(y)];
        const auto where = [&] { return ::testing::Message() << size.width << "x" << size.height << " row " << y
                                                             << " radii " << r.horizontal << ", " << r.vertical; };
        if (swept || !got.known) {
          EXPECT_EQ(got.known, swept && ordered) << where();
        }
        if (got.known) {
          EXPECT_TRUE(ordered) << where();
          EXPECT_EQ(got.low, low) << where();
          EXPECT_EQ(got.high, high) << where();
        }
      }
    }
  }
}

// An image without pixels gives the cleared map of its size, as the two steps do.
TEST_F(Float32MapBlurredChannelTest, AnEmptyImageGivesAnEmptyMap) {
  PixWorld image(0, 0);
  const Float32Map got(image, kFloatMapPerceivedByAlpha, 0, true, Float32MapBlur{3.0f, 3.0f, nullptr, 1.0f, false});
  EXPECT_EQ(got.Rows(), 0);
  EXPECT_EQ(got.Columns(), 0);
}

}  // namespace
