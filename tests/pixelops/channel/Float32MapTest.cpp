#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <new>

#include "ChannelTestSupport.h"
#include "image/DepthTestSupport.h"
#include "image/PixWorld.h"
#include "params/ParamsTestHost.h"
#include "pixelops/floatmap/Float32Map.h"
#include "pixelops/mix/ChannelProcessMap.h"

// Float maps: construction, filling from images, blurs, cut-outs and display.
namespace {

constexpr double kFull = double(kBuildWhiteLevel);

struct AlertHost : ParamsTestHost {
  int alerts = 0;
  float aspect = 1.0f;
  void PostMemoryAlert() override { ++alerts; }
  float GetPixelAspect() override { return aspect; }
};

void Fill(Float32Map& map, float (*f)(int y, int x)) {
  for (int y = 0; y < map.Rows(); ++y)
    for (int x = 0; x < map.Columns(); ++x) map.At(y, x) = f(y, x);
}

TEST(Float32Map, ConstructionAddsThePadAndClears) {
  Float32Map map(4, 6, 2, 1, true, false);
  EXPECT_EQ(map.Rows(), 6);
  EXPECT_EQ(map.Columns(), 8);
  EXPECT_TRUE(map.IsAllocated());
  EXPECT_TRUE(map.FieldFlag());
  EXPECT_FLOAT_EQ(map.RowLimit(), 6 - 0.004f);
  EXPECT_FLOAT_EQ(map.ColumnLimit(), 8 - 0.004f);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(map.At(y, x), 0.0f);
  EXPECT_EQ(map.FractionTable()[0], 0.0f);
  EXPECT_EQ(map.FractionTable()[128], 0.5f);
  EXPECT_EQ(map.ComplementTable()[0], 1.0f);
  EXPECT_EQ(map.ComplementTable()[64], 0.75f);
  EXPECT_EQ(map.PaddedMapLineStart(-3, 0), map.Row(0));
  EXPECT_EQ(map.PaddedMapLineStart(6 + 5, 0), map.Row(5));
  map.Set(0.5f);
  EXPECT_EQ(map.At(5, 7), 0.5f);
  Float32Map copy(3, 3, 0, 0, false, false);
  map.CopyTo(copy);  // only the part both have
  EXPECT_EQ(copy.At(2, 2), 0.5f);
}

TEST(Float32Map, AnImpossibleSizePostsTheAlertAndThrows) {
  AlertHost host;
  EXPECT_THROW(Float32Map(&host, 1 << 20, 1 << 20, 0, 0, false, false), std::bad_alloc);
  EXPECT_EQ(host.alerts, 1);
  EXPECT_THROW(Float32Map(1 << 20, 1 << 20, 0, 0, false, false), std::bad_alloc);
  Float32Map empty(-5, 3, 0, 0, false, false);  // a negative size is empty, not a wrap-around
  EXPECT_EQ(empty.Rows(), 0);
  EXPECT_EQ(empty.PaddedMapLineStart(0, 0), nullptr);
}

TEST(Float32Map, FromAProcessMap) {
  ChannelProcessMap weights(2, 3, false, true);
  weights.Row(1)[2] = BuildTraits::kIsInteger ? MapCell(256) : MapCell(0.25f);
  Float32Map map(nullptr, &weights);
  EXPECT_EQ(map.Rows(), 2);
  EXPECT_EQ(map.Columns(), 3);
  EXPECT_EQ(map.At(1, 2), 0.25f);
  map.Set(2.0f);
  map.Scale(&weights);
  EXPECT_EQ(map.At(1, 2), 0.5f);
  EXPECT_EQ(map.At(0, 0), 0.0f);
}

// Hue of grey, red, green, blue and a magenta-red; thresholds at equality give 1.
TEST(Float32Map, ChannelMapsFromAnImage) {
  PixWorld image(5, 2);
  const Pix pixels[5] = {MakePix<Pix>(1, 0.5, 0.5, 0.5), MakePix<Pix>(1, 1, 0, 0), MakePix<Pix>(1, 0, 1, 0),
                         MakePix<Pix>(1, 0, 0, 1), MakePix<Pix>(0.5, 1, 0, 0.2)};
  for (int x = 0; x < 5; ++x) image.Line(0).pixels[x] = image.Line(1).pixels[x] = pixels[x];
  Float32Map hue(image, kFloatMapHue, false, Float32MapThreshold{}, 3, true);
  EXPECT_EQ(hue.Pad(), 3);
  EXPECT_EQ(hue.Rows(), 2);
  const double tolerance = BuildTraits::kIsInteger ? 1.0 / 255 : 1e-6;
  EXPECT_NEAR(hue.At(0, 0), 0.0, tolerance);
  EXPECT_NEAR(hue.At(0, 1), 0.0, tolerance);
  EXPECT_NEAR(hue.At(0, 2), 1.0 / 3, tolerance);
  EXPECT_NEAR(hue.At(0, 3), 2.0 / 3, tolerance);
  EXPECT_GT(hue.At(0, 4), 0.9);
  EXPECT_LT(hue.At(0, 4), 1.0);
  // Plain maps hold the channel on its own scale; alpha-weighted channels are weighted.
  Float32Map red(image, kFloatMapRedByAlpha, false, Float32MapThreshold{}, 0, false);
  EXPECT_NEAR(red.At(1, 4), 0.5 * kFull, BuildTraits::kIsInteger ? 1.0 : 1e-6);
  EXPECT_NEAR(red.At(1, 1), kFull, 1e-6);
  const Float32MapThreshold half = MakePix<Pix>(0.5, 0.5, 0.5, 0.5).red;
  Float32Map binary(image, kFloatMapRed, true, half, 0, false);
  EXPECT_EQ(binary.At(0, 0), 1.0f);  // equal to the threshold
  EXPECT_EQ(binary.At(0, 2), 0.0f);
  EXPECT_EQ(binary.At(0, 1), 1.0f);
  // A channel outside the table leaves the rows as they were.
  Float32Map untouched(2, 5, 0, 0, false, false);
  untouched.Set(7.0f);
  untouched.MakeChannelMapNormalized(image, kFloatMapLightnessByAlpha);
  EXPECT_EQ(untouched.At(1, 1), 7.0f);
}

TEST(Float32Map, ExtractionWithAndWithoutLimit) {
  PixWorld image(4, 3);
  image.Fill(image.Box(), MakePix<Pix>(1, 0.5, 0.25, 1.0));
  Float32Map map(3, 4, 0, 0, false, false);
  map.Set(-1.0f);
  const ShortRect limit{1, -2, 9, 2};  // top, left, bottom, right
  map.ExtractRed(image, 2.0f, &limit);
  EXPECT_EQ(map.At(0, 0), -1.0f);
  EXPECT_NEAR(map.At(1, 0), 1.0, 0.005);
  EXPECT_NEAR(map.At(2, 1), 1.0, 0.005);
  EXPECT_EQ(map.At(2, 2), -1.0f);
  map.ExtractGreen(image, 1.0f, nullptr);
  EXPECT_NEAR(map.At(0, 3), 0.25, 0.005);
  map.ExtractLuma(image, 1.0f, nullptr);
  EXPECT_NEAR(map.At(0, 0), (77 * 0.5 + 150 * 0.25 + 29 * 1.0) / 256, 0.005);
  map.ExtractSaturation(image, 1.0f, nullptr);
  EXPECT_NEAR(map.At(0, 0), 0.75 / (2 - 1.25), 0.005);
}

TEST(Float32Map, BlurMapToMapRadiiAndFields) {
  Float32Map map(21, 25, 0, 0, false, false), out(21, 25, 0, 0, false, false);
  Fill(map, [](int y, int x) { return float((x * 7 + y * 3) % 10) / 10.0f; });
  // Both radii 0 copy exactly.
  map.BlurMapToMap(0.0f, 0.0f, nullptr, &out, 1.0f, true);
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 25; ++x) ASSERT_EQ(out.At(y, x), map.At(y, x));
  // A horizontal radius below 0.05 / 1.54 leaves the rows alone: only columns blur.
  std::vector<double> input;
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 25; ++x) input.push_back(map.At(y, x));
  map.BlurMapToMap(0.03f, 2.0f, nullptr, &out, 1.0f, false);
  const std::vector<double> columns = ChannelTest::Convolve(input, 25, 21, 2.0 * 1.54, true, false);
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 25; ++x) ASSERT_NEAR(out.At(y, x), columns[size_t(y * 25 + x)], 1e-5);
  // The host's pixel aspect divides the horizontal radius; a field map halves the vertical.
  AlertHost host;
  host.aspect = 2.0f;
  Float32Map field(21, 25, 0, 0, true, false);
  map.CopyTo(field);
  field.BlurMapToMap(3.0f, 4.0f, &host, &field, 1.0f, true);  // in place
  map.BlurMapToMap(1.5f, 2.0f, nullptr, &out, 1.0f, true);
  EXPECT_EQ(field.GetHost(), &host);
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 25; ++x) ASSERT_NEAR(field.At(y, x), out.At(y, x), 1e-6);
}

// Kept as the filter's look relies on it: taps past the edges are dropped, not renormalised.
TEST(Float32Map, FiveTapBlurDarkensTheEdges) {
  Float32Map map(6, 7, 0, 0, false, false), out(6, 7, 0, 0, false, false);
  map.Set(1.0f);
  map.BlurFloatMap(&out);
  const float across[7] = {0.6875f, 0.9375f, 1, 1, 1, 0.9375f, 0.6875f};
  for (int x = 0; x < 7; ++x) EXPECT_FLOAT_EQ(out.At(2, x), across[x]);  // a row with all its taps
  EXPECT_FLOAT_EQ(out.At(0, 0), 0.6875f * 0.6875f);
  EXPECT_FLOAT_EQ(out.At(5, 6), 0.6875f * 0.6875f);
  EXPECT_FLOAT_EQ(out.At(1, 3), 0.9375f);
  map.BlurFloatMap(&map);  // in place
  EXPECT_FLOAT_EQ(map.At(0, 0), 0.6875f * 0.6875f);
}

TEST(Float32Map, ExtractSectionClampsAtTheSourceEdges) {
  Float32Map source(4, 5, 0, 0, false, false);
  Fill(source, [](int y, int x) { return float(10 * y + x); });
  Float32Map section(3, 3, 0, 0, false, false);
  struct Case {
    ShortRect rect;  // top, left, bottom, right
    float expected[9];
  };
  const Case cases[] = {
      {{1, 1, 4, 4}, {11, 12, 13, 21, 22, 23, 31, 32, 33}},
      {{-1, -2, 2, 1}, {0, 0, 0, 0, 0, 0, 10, 10, 10}},   // over the top-left: first row and column repeat
      {{2, 3, 5, 6}, {23, 24, 24, 33, 34, 34, 33, 34, 34}}, // over the bottom-right: last ones repeat
      {{0, -5, 3, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},       // right <= 0: cleared
      {{-4, 0, 0, 3}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},       // bottom <= 0: cleared
      {{0, 5, 3, 8}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},        // beyond the right side: cleared
  };
  for (const Case& c : cases) {
    section.Set(99.0f);
    section.ExtractSection(&source, c.rect);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(section.At(i / 3, i % 3), c.expected[i]) << c.rect.top << "," << c.rect.left << " " << i;
  }
}

TEST(Float32Map, TranslateToWritesLimitedGreyAndEnlarges) {
  Float32Map map(2, 2, 0, 0, false, false);
  map.At(0, 0) = -0.5f;
  map.At(0, 1) = 1.5f;
  map.At(1, 0) = 0.5f;
  map.At(1, 1) = std::numeric_limits<float>::quiet_NaN();
  PixWorld image(3, 3);
  image.Fill(image.Box(), MakePix<Pix>(0.25, 0.25, 0.25, 0.25));
  map.TranslateTo(image);
  EXPECT_EQ(double(image.Line(0).pixels[0].red), 0.0);
  EXPECT_EQ(double(image.Line(0).pixels[1].green), kFull);
  EXPECT_NEAR(double(image.Line(1).pixels[0].blue) / kFull, 0.5, 0.005);
  EXPECT_EQ(double(image.Line(1).pixels[1].red), 0.0);
  EXPECT_EQ(double(image.Line(0).pixels[0].alpha), kFull);
  EXPECT_EQ(image.Line(2).pixels[2].alpha, MakePix<Pix>(0.25, 0, 0, 0).alpha);  // beyond the map
  // Shift 1: pixel x samples the map at x / 2 between neighbours; the last column repeats.
  Float32Map half(1, 2, 0, 1, false, false);
  half.At(0, 0) = 0.0f;
  half.At(0, 1) = 0.8f;
  PixWorld wide(4, 2);
  half.TranslateTo(wide);
  const double expected[4] = {0.0, 0.4, 0.8, 0.8};
  for (int x = 0; x < 4; ++x) EXPECT_NEAR(double(wide.Line(1).pixels[x].red) / kFull, expected[x], 0.005) << x;
}

}  // namespace
