#include <gtest/gtest.h>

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

}  // namespace
