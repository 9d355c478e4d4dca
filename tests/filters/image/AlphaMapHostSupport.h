// "KRV Alpha Map" hosted over a soft picture: a render's pixels, and the check that each one
// is its source pixel with the alpha of the table worked out in the test.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "AlphaMapReference.h"
#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/image/alphamap/AlphaMapFilter.h"
#include "filters/light/LightFilterTestSupport.h"
#include "params/curve/GraphData.h"

namespace alphamaptest {

inline constexpr int kPictureW = 24, kPictureH = 16;
inline constexpr uint32_t kMixID = 0x74;

// Alphas over the whole range, colours that differ from pixel to pixel.
inline testhost::LayerSource SoftPicture() {
  testhost::LayerSource layer;
  layer.mWidth = kPictureW;
  layer.mHeight = kPictureH;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    const int k = y * kPictureW + x;
    // Whole 8-bit levels, so that no depth's conversion meets a tie.
    return PF_PixelFloat{float((k * 37) % 256) / 255.0f, float((k * 7) % 251) / 255.0f, float(x * 11) / 255.0f,
                         float(y * 17) / 255.0f};
  };
  return layer;
}

inline std::vector<Pix> RenderPixels(filtertest::HostedFilter& hosted, PF_Err* err = nullptr) {
  testhost::OwnedWorld out;
  const PF_Err result = hosted.Render(out);
  if (err != nullptr) *err = result;
  else EXPECT_EQ(result, 0);
  std::vector<Pix> pixels = colortest::PixelsOf(out);
  out.Release();
  return pixels;
}

// The table position a pixel's alpha reads.
inline size_t PositionOf(BuildTraits::Channel alpha) {
  if constexpr (kFloat) {
    const double p = std::floor(double(alpha * 32768.0f) + 0.5);
    return std::isnan(p) || p <= 0.0 ? 0 : p >= 32768.0 ? 32768 : size_t(p);
  } else {
    return std::min<size_t>(size_t(alpha), size_t(kBuildWhiteLevel));
  }
}

inline bool SameBits(BuildTraits::Channel a, BuildTraits::Channel b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every pixel of `have` is its source pixel of `in` with the alpha the curve maps it to.
inline void ExpectMapped(const std::vector<Pix>& have, const std::vector<Pix>& in, int item, double outputLevel,
                         const GraphData& curve, const std::string& what) {
  ASSERT_EQ(have.size(), in.size()) << what;
  const std::vector<double> table = ReferenceTable(item, outputLevel, curve.mData);
  int wrong = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    const bool colours = SameBits(have[i].red, in[i].red) && SameBits(have[i].green, in[i].green) &&
                         SameBits(have[i].blue, in[i].blue);
    const double want = table[PositionOf(in[i].alpha)];
    const bool alpha = kFloat ? std::fabs(double(have[i].alpha) - want) <= 1e-6 : double(have[i].alpha) == want;
    if ((!colours || !alpha) && ++wrong <= 3)
      ADD_FAILURE() << what << ": pixel " << i << " alpha " << double(in[i].alpha) << " became "
                    << double(have[i].alpha) << ", not " << want << (colours ? "" : "; colours changed")
                    << " (" << double(in[i].red) << "," << double(in[i].green) << "," << double(in[i].blue) << " became "
                    << double(have[i].red) << "," << double(have[i].green) << "," << double(have[i].blue) << ")";
  }
  EXPECT_EQ(wrong, 0) << what;
}

}  // namespace alphamaptest
