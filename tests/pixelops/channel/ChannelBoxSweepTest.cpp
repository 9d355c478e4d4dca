#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "ChannelTestSupport.h"
#include "pixelops/channel/ChannelBlur.h"

// The float box blur with both radii blurring, which sweeps the image once instead of running
// two transposing passes, against a brute-force convolution that limits each pass to 0 .. 1
// as the passes do: awkward sizes (one row, one column, widths off the vector and strip sizes,
// images taller than the ring of blurred rows, widths of several strips and chunks), a
// destination smaller or larger than the source, storage that is not aligned, the source as
// its own destination, samples outside 0 .. 1 and non-finite samples.
namespace {

using namespace ChannelTest;

// The passes' sanitising: NaN to 0, everything else within +-1e6.
double Sanitised(float v) {
  if (v != v) return 0.0;
  return std::clamp<double>(v, -1.0e6, 1.0e6);
}

// One clamped-edge box pass along rows or columns of a width x height image, limited to 0 .. 1.
std::vector<double> BoxPass(const std::vector<double>& in, long width, long height, double r, bool alongRows) {
  std::vector<double> out = Convolve(in, width, height, r, false, alongRows);
  for (double& v : out) v = std::clamp(v, 0.0, 1.0);
  return out;
}

struct Case {
  int width, height;       // the source
  int outWidth, outHeight; // the destination
  float horizontal, vertical;
};

// Blurs values (width x height) into a destination prefilled with 7 and returns it.
std::vector<float> Swept(const std::vector<float>& values, const Case& c, bool wrapped) {
  ChannelBuffer<float> owned(c.width, c.height), ownedOut(c.outWidth, c.outHeight);
  // Wrapped storage: rows packed with no padding, one float past a line start.
  std::vector<float> raw(size_t(c.width) * size_t(c.height) + 1), rawOut(size_t(c.outWidth) * size_t(c.outHeight) + 1);
  ChannelBuffer<float> packed(c.width, c.height, raw.data() + 1, int(sizeof(float)) * c.width);
  ChannelBuffer<float> packedOut(c.outWidth, c.outHeight, rawOut.data() + 1, int(sizeof(float)) * c.outWidth);
  ChannelBuffer<float>& source = wrapped ? packed : owned;
  ChannelBuffer<float>& destination = wrapped ? packedOut : ownedOut;
  FillRows(source, values);
  FillRows(destination, std::vector<float>(size_t(c.outWidth) * size_t(c.outHeight), 7.0f));
  ChannelBoxBlur<float> blur(nullptr, destination, source, nullptr);
  blur.blur(c.horizontal, c.vertical);
  return Values(destination);
}

void ExpectMatchesReference(const std::vector<float>& values, const Case& c, bool wrapped) {
  std::vector<double> input;
  for (float v : values) input.push_back(Sanitised(v));
  const std::vector<double> across = BoxPass(input, c.width, c.height, c.horizontal, true);
  const std::vector<double> expected = BoxPass(across, c.width, c.height, c.vertical, false);
  const std::vector<float> got = Swept(values, c, wrapped);
  for (int y = 0; y < c.outHeight; ++y)
    for (int x = 0; x < c.outWidth; ++x) {
      const float v = got[size_t(y) * size_t(c.outWidth) + size_t(x)];
      if (x < c.width && y < c.height) {
        ASSERT_NEAR(v, expected[size_t(y) * size_t(c.width) + size_t(x)], 1e-6)
            << c.width << "x" << c.height << " into " << c.outWidth << "x" << c.outHeight << " h " << c.horizontal
            << " v " << c.vertical << " wrapped " << wrapped << " at " << x << "," << y;
      } else {
        ASSERT_EQ(v, 7.0f) << "outside the source at " << x << "," << y;
      }
    }
}

// Samples spread over -0.5 .. 1.5, so limiting the first pass changes the second's input.
std::vector<float> Spread(size_t n, unsigned seed) {
  std::vector<float> v = RandomUnit(n, seed);
  for (float& x : v) x = 2.0f * x - 0.5f;
  return v;
}

TEST(ChannelBoxSweep, MatchesTwoLimitedPassesOnAwkwardSizes) {
  const Case cases[] = {
      {1, 1, 1, 1, 3.0f, 3.0f},          {1, 40, 1, 40, 2.5f, 4.3f},      {40, 1, 40, 1, 4.3f, 2.5f},
      {37, 23, 37, 23, 0.3f, 0.05f},     {37, 23, 37, 23, 7.5f, 12.5f},   {5, 300, 5, 300, 0.5f, 30.0f},
      {301, 7, 301, 7, 30.0f, 0.5f},     {33, 200, 33, 200, 1.0f, 3.3f},  {70, 600, 70, 600, 2.2f, 200.5f},
      {1030, 9, 1030, 9, 12.7f, 1.0f},   {37, 23, 20, 10, 4.5f, 3.5f},    {37, 23, 50, 30, 4.5f, 3.5f},
      {2000, 120, 2000, 120, 9.5f, 100.0f}, {130, 40, 130, 40, 60.0f, 1.5f}, {64, 64, 64, 64, 1.0f, 256.0f},
      {1500, 300, 1500, 300, 3.5f, 120.0f},
      // Beyond the sweep's radii: the two passes.
      {150, 20, 150, 20, 70.0f, 2.0f},    {40, 600, 40, 600, 1.5f, 300.0f}};
  unsigned seed = 20;
  for (const Case& c : cases)
    for (bool wrapped : {false, true}) {
      const std::vector<float> values = Spread(size_t(c.width) * size_t(c.height), seed++);
      ExpectMatchesReference(values, c, wrapped);
    }
}

// An output of 16 MB and more is streamed past the cache.
TEST(ChannelBoxSweep, LargeImageMatchesTheReference) {
  const Case c{2048, 2048, 2048, 2048, 1.5f, 2.5f};
  ExpectMatchesReference(Spread(size_t(c.width) * size_t(c.height), 41), c, false);
}

TEST(ChannelBoxSweep, NonFiniteAndHugeSamplesAreSanitised) {
  const Case c{61, 45, 61, 45, 3.5f, 2.5f};
  std::vector<float> values = RandomUnit(size_t(c.width) * size_t(c.height), 42);
  const float inf = std::numeric_limits<float>::infinity();
  values[size_t(10 * c.width + 7)] = std::numeric_limits<float>::quiet_NaN();
  values[size_t(30 * c.width + 40)] = inf;
  values[size_t(3 * c.width + 59)] = -inf;
  values[size_t(44 * c.width)] = 3.0e7f;
  values[size_t(20 * c.width + 20)] = -3.0e7f;
  ExpectMatchesReference(values, c, false);
}

// The source as its own destination cannot be swept (bands would read rows others have
// written); the two passes through the work buffer give the same blur.
TEST(ChannelBoxSweep, InPlaceBlurMatchesTheReference) {
  const int width = 45, height = 31;
  const std::vector<float> values = Spread(size_t(width * height), 43);
  std::vector<double> input(values.begin(), values.end());
  const std::vector<double> expected =
      BoxPass(BoxPass(input, width, height, 3.5, true), width, height, 6.25, false);
  ChannelBuffer<float> buffer(width, height);
  FillRows(buffer, values);
  ChannelBoxBlur<float> blur(nullptr, buffer, buffer, nullptr);
  blur.blur(3.5f, 6.25f);
  const std::vector<float> got = Values(buffer);
  for (size_t i = 0; i < got.size(); ++i) ASSERT_NEAR(got[i], expected[i], 1e-6) << i;
}

}  // namespace
