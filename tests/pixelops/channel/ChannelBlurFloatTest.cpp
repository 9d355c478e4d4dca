#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ChannelTestSupport.h"
#include "pixelops/channel/ChannelBlur.h"

// The float channel blurs against a brute-force convolution with clamped edges, and the
// behaviours pinned as they are: the box limited to 0 .. 1, the tent not; a radius below 0.05
// is a transposing copy; non-finite samples do not spread along the row.
namespace {

using namespace ChannelTest;

struct Case {
  float horizontal, vertical;
};

std::vector<float> Blurred(const std::vector<float>& values, int width, int height, float h, float v, bool tent) {
  ChannelBuffer<float> source(width, height), destination(width, height);
  FillRows(source, values);
  if (tent) {
    ChannelTriangleBlur<float> blur(nullptr, destination, source, nullptr);
    blur.blur(h, v);
  } else {
    ChannelBoxBlur<float> blur(nullptr, destination, source, nullptr);
    blur.blur(h, v);
  }
  return Values(destination);
}

TEST(ChannelBlurFloat, MatchesBruteForceConvolutionWithClampedEdges) {
  const int width = 37, height = 23;
  const std::vector<float> values = RandomUnit(size_t(width * height), 3);
  const std::vector<double> input(values.begin(), values.end());
  const Case cases[] = {{0.3f, 0.3f}, {0.5f, 1.0f}, {1.0f, 0.5f}, {7.5f, 0.3f}, {0.3f, 7.5f},
                        {7.5f, 7.5f}, {0.04f, 1.0f}, {1.0f, 0.04f}, {30.0f, 2.25f}, {2.0f, 12.5f}, {0.04f, 11.7f}};
  for (bool tent : {false, true})
    for (const Case& c : cases) {
      const std::vector<double> across = Convolve(input, width, height, c.horizontal, tent, true);
      const std::vector<double> expected = Convolve(across, width, height, c.vertical, tent, false);
      const std::vector<float> got = Blurred(values, width, height, c.horizontal, c.vertical, tent);
      for (size_t i = 0; i < got.size(); ++i)
        ASSERT_NEAR(got[i], expected[i], 2e-6) << "tent " << tent << " h " << c.horizontal << " v " << c.vertical
                                               << " at " << i % width << "," << i / width;
    }
}

TEST(ChannelBlurFloat, KernelWeightsOfSmallRadii) {
  struct Weights {
    bool tent;
    float radius;
    double side, centre;
  };
  const Weights table[] = {{false, 1.0f, 1.0 / 3, 1.0 / 3}, {false, 0.5f, 0.25, 0.5},   {false, 0.3f, 0.3 / 1.6, 1 / 1.6},
                           {true, 1.0f, 0.25, 0.5},         {true, 0.5f, 0.5 / 2.5, 1.5 / 2.5}};
  for (const Weights& w : table) {
    const std::vector<float> got = Blurred({0, 0, 1, 0, 0}, 5, 1, w.radius, 0.0f, w.tent);
    EXPECT_NEAR(got[1], w.side, 1e-6) << w.tent << " " << w.radius;
    EXPECT_NEAR(got[2], w.centre, 1e-6) << w.tent << " " << w.radius;
    EXPECT_NEAR(got[3], w.side, 1e-6) << w.tent << " " << w.radius;
    EXPECT_EQ(got[0], 0.0f);
  }
}

TEST(ChannelBlurFloat, RadiusBelowOneTwentiethIsATransposingCopy) {
  const int width = 7, height = 4;
  const std::vector<float> values = RandomUnit(size_t(width * height), 5);
  ChannelBuffer<float> source(width, height), destination(width, height);
  FillRows(source, values);
  ChannelBoxBlur<float> blur(nullptr, destination, source, nullptr);
  blur.blur(0.04f, 0.04f);
  EXPECT_EQ(Values(destination), values);
  // The first pass alone leaves the source transposed in the work buffer.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) EXPECT_EQ(blur.Work().Row(x)[y], values[size_t(y * width + x)]);
  // A radius that is not a number counts as below the limit.
  blur.blur(std::numeric_limits<float>::quiet_NaN(), 0.0f);
  EXPECT_EQ(Values(destination), values);
  // In either direction, beside a blurring one, of either shape.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (bool tent : {false, true}) {
    EXPECT_EQ(Blurred(values, width, height, nan, 1.5f, tent), Blurred(values, width, height, 0.0f, 1.5f, tent));
    EXPECT_EQ(Blurred(values, width, height, 2.5f, nan, tent), Blurred(values, width, height, 2.5f, 0.0f, tent));
  }
}

TEST(ChannelBlurFloat, BoxIsLimitedToUnitTentIsNot) {
  const std::vector<float> bright(9, 1.75f), dark(9, -0.5f);
  for (float v : Blurred(bright, 3, 3, 1.5f, 1.5f, false)) EXPECT_EQ(v, 1.0f);
  for (float v : Blurred(dark, 3, 3, 1.5f, 1.5f, false)) EXPECT_EQ(v, 0.0f);
  for (float v : Blurred(bright, 3, 3, 1.5f, 1.5f, true)) EXPECT_NEAR(v, 1.75f, 1e-6);
  for (float v : Blurred(dark, 3, 3, 1.5f, 1.5f, true)) EXPECT_NEAR(v, -0.5f, 1e-6);
}

TEST(ChannelBlurFloat, ConstantAndSingleSampleRowsKeepTheirValue) {
  for (bool tent : {false, true}) {
    for (float v : Blurred(std::vector<float>(40, 0.625f), 40, 1, 12.7f, 0.0f, tent)) EXPECT_NEAR(v, 0.625f, 1e-6);
    EXPECT_NEAR(Blurred({0.25f}, 1, 1, 5.0f, 5.0f, tent)[0], 0.25f, 1e-7);
  }
  EXPECT_EQ(Blurred({3.0f}, 1, 1, 5.0f, 5.0f, false)[0], 1.0f);
}

// NaN and infinite samples are taken as 0 and a limited value where the pass reads them,
// so they reach no further than the kernel: the rest of the row is as without them.
TEST(ChannelBlurFloat, NonFiniteSamplesStayWithinTheKernel) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  for (bool tent : {false, true}) {
    for (float bad : {nan, inf, -inf}) {
      std::vector<float> row = RandomUnit(60, 9), clean = row;
      row[10] = bad;
      clean[10] = 0.0f;
      const std::vector<float> got = Blurred(row, 60, 1, 3.5f, 0.0f, tent);
      const std::vector<float> expected = Blurred(clean, 60, 1, 3.5f, 0.0f, tent);
      for (int x = 0; x < 60; ++x) {
        ASSERT_TRUE(std::isfinite(got[size_t(x)])) << x;
        if (x > 14) {
          ASSERT_NEAR(got[size_t(x)], expected[size_t(x)], 1e-6) << "tent " << tent << " at " << x;
        }
      }
    }
  }
}

}  // namespace
