#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "BlendTestSupport.h"
#include "pixelops/blend/ApplyPixelLineForms.h"

namespace {

using BlendTest::RawPix;

// The vector row kernels against the per-pixel arithmetic of the depth, over whole rows
// (odd lengths, so the tail runs too): over the top, into another line, and in place.
template <typename P, int M>
void ExpectRowMatchesPixels(const std::vector<P>& bottom, const std::vector<P>& top) {
  StdRand rand(1);
  std::vector<P> want = top, got = top;
  for (size_t i = 0; i < top.size(); ++i) BlendModePixel::Apply<P, M>(bottom[i], want[i], rand);
  ApplyPixelLineForms::TwoLine<P, M>(bottom.data(), got.data(), int(got.size()), rand);
  for (size_t i = 0; i < top.size(); ++i) {
    ASSERT_EQ(got[i].alpha, want[i].alpha) << "mode " << M << " at " << i;
    ASSERT_EQ(got[i].red, want[i].red) << "mode " << M << " at " << i;
    ASSERT_EQ(got[i].green, want[i].green) << "mode " << M << " at " << i;
    ASSERT_EQ(got[i].blue, want[i].blue) << "mode " << M << " at " << i;
  }
  // Into a separate line, the top left as it was.
  std::vector<P> out(top.size());
  ApplyPixelLineForms::TwoLineTo<P, M>(bottom.data(), top.data(), out.data(), int(out.size()), rand);
  for (size_t i = 0; i < top.size(); ++i) {
    ASSERT_EQ(out[i].red, want[i].red) << "separate out, mode " << M << " at " << i;
    ASSERT_EQ(out[i].alpha, want[i].alpha) << "separate out, mode " << M << " at " << i;
  }
  std::vector<P> same = bottom, sameWant = bottom;
  for (auto& p : sameWant) BlendModePixel::Apply<P, M>(p, p, rand);
  ApplyPixelLineForms::TwoLine<P, M>(same.data(), same.data(), int(same.size()), rand);
  for (size_t i = 0; i < same.size(); ++i) ASSERT_EQ(same[i].red, sameWant[i].red) << "in place, mode " << M;
}

TEST(RowKernelTest, EightBitEveryValuePair) {
  std::vector<Pix32> bottom, top;
  for (uint32_t b = 0; b < 256; ++b)
    for (uint32_t t = 0; t < 256; ++t) {
      bottom.push_back(RawPix<Pix32>(t, b, 255 - b, b ^ 0x55));
      top.push_back(RawPix<Pix32>(b, t, t ^ 0xAA, 255 - t));
    }
  bottom.push_back(RawPix<Pix32>(1, 2, 3, 4));
  top.push_back(RawPix<Pix32>(5, 255, 7, 8));
  ExpectRowMatchesPixels<Pix32, kApplyMultiply>(bottom, top);
  ExpectRowMatchesPixels<Pix32, kApplyOverlay>(bottom, top);
}

// 16-bit words across the whole 0..65535 range: values above full are clamped alike.
TEST(RowKernelTest, SixteenBitWordsIncludingAboveFull) {
  const uint32_t values[] = {0,     1,     2,     127,   16383, 16384, 16385, 20000, 32767,
                             32768, 32769, 40000, 49151, 65534, 65535, 3,     9999,  24576};
  std::vector<Pix64> bottom, top;
  for (uint32_t b : values)
    for (uint32_t t : values)
      for (uint32_t step : {0u, 7u, 13u}) {
        bottom.push_back(RawPix<Pix64>(t, b, (b + step * 1000) % 65536, 32768 - std::min(b, 32768u)));
        top.push_back(RawPix<Pix64>(b, t, (t * 3 + step) % 65536, std::min(t, 32768u)));
      }
  // And a spread of word pairs over the whole range (a 32-bit linear congruential walk).
  uint32_t state = 12345;
  auto next = [&state] { return (state = state * 1664525u + 1013904223u) >> 16; };
  for (int i = 0; i < 200000; ++i) {
    bottom.push_back(RawPix<Pix64>(next(), next(), next(), next()));
    top.push_back(RawPix<Pix64>(next(), next(), next(), next()));
  }
  bottom.push_back(RawPix<Pix64>(1, 2, 3, 4));
  top.push_back(RawPix<Pix64>(5, 65535, 7, 8));
  ExpectRowMatchesPixels<Pix64, kApplyMultiply>(bottom, top);
  ExpectRowMatchesPixels<Pix64, kApplyOverlay>(bottom, top);
}

// The float lanes' Multiply and Overlay against their definitions written out per channel
// (strict comparisons, clamping by comparisons), bit for bit over values at and around the
// ends, outside 0..1, -0, infinities and NaN, in every channel position of a pixel.
TEST(RowKernelTest, FloatLanesFollowTheDefinitionsBitForBit) {
  auto clamped = [](float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); };
  auto multiply = [](float b, float t) {
    return (t > 0.0f && t < 1.0f && b > 0.0f && b < 1.0f) ? t * b : (b < t ? b : t);
  };
  auto overlay = [&](float b, float t) {
    const float bc = clamped(b), tc = clamped(t);
    const float v = bc < 0.5f ? 2.0f * bc * tc : 1.0f - 2.0f * (1.0f - bc) * (1.0f - tc);
    return v + (t - tc) + (b - bc);
  };
  auto same = [](float a, float b) {
    uint32_t x, y;
    std::memcpy(&x, &a, 4);
    std::memcpy(&y, &b, 4);
    return x == y || (std::isnan(a) && std::isnan(b));
  };
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<float> values = {0.0f, -0.0f, 1.0f, 0.5f, 0.49999997f, 0.99999994f, 1.0000001f, 1e-45f, -1e-45f,
                               -1.0f, 2.0f, -0.2f, 1e30f, inf, -inf, nan};
  for (int i = 0; i <= 64; ++i) values.push_back(-0.25f + float(i) / 42.0f);
  StdRand rand(1);
  for (float b : values)
    for (float t : values) {
      const PixFloat bottom{{0.5f, b, t, b}}, top{{0.25f, t, b, 0.5f}};
      PixFloat m = top, o = top;
      BlendModePixel::Apply<PixFloat, kApplyMultiply>(bottom, m, rand);
      BlendModePixel::Apply<PixFloat, kApplyOverlay>(bottom, o, rand);
      ASSERT_TRUE(same(m.red, multiply(b, t)) && same(m.green, multiply(t, b)) && same(m.blue, multiply(b, 0.5f)))
          << b << " " << t;
      ASSERT_TRUE(same(o.red, overlay(b, t)) && same(o.green, overlay(t, b)) && same(o.blue, overlay(b, 0.5f)))
          << b << " " << t;
      ASSERT_EQ(m.alpha, 0.25f);
      ASSERT_EQ(o.alpha, 0.25f);
    }
}

}  // namespace
