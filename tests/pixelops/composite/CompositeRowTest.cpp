#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "../blend/BlendTestSupport.h"
#include "pixelops/composite/CompositeOver.h"
#include "pixelops/composite/CompositePixMaps.h"

// A row composited by the top's alpha against the over of one pixel at a time: every case of
// top and bottom alpha, with the values beyond 0..1 and not a number in the float build.
namespace {

using namespace BlendTest;

Pix OverOnePixel(const Pix& top, Pix bottom) {
#if defined(KRV_BUILD_FLOAT)
  CompositeOver::Pixel(top, bottom, top.alpha);
#else
  if (top.alpha > 0) CompositePixels(bottom, top, uint32_t(top.alpha));
#endif
  return bottom;
}

// A top and a bottom row holding every pair of the alphas, with colours that differ.
void PairEveryAlpha(const std::vector<double>& alphas, std::vector<Pix>& top, std::vector<Pix>& bottom) {
  for (size_t i = 0; i < alphas.size(); ++i)
    for (size_t j = 0; j < alphas.size(); ++j) {
      const double k = double(top.size()) / double(alphas.size() * alphas.size());
      top.push_back(Make(alphas[i], 0.9 * k, 0.2, 1.0 - k));
      bottom.push_back(Make(alphas[j], 0.1, 0.7 * k, 0.5));
    }
}

}  // namespace

TEST(CompositeRow, ByAlphaEqualsThePixelOver) {
  std::vector<double> alphas = {1.0, 0.999, 0.5, 0.25, 0.0};
  if (kFloatBuild) alphas.insert(alphas.end(), {2.0, -1.0, std::numeric_limits<double>::quiet_NaN()});
  std::vector<Pix> top, bottom;
  PairEveryAlpha(alphas, top, bottom);
  // Into a row of its own, into the bottom's and into the top's.
  std::vector<Pix> apart(bottom.size()), intoBottom = bottom, intoTop = top;
  const int n = int(top.size());
  CompositeRowByAlpha(top.data(), bottom.data(), apart.data(), n);
  CompositeRowByAlpha(top.data(), intoBottom.data(), intoBottom.data(), n);
  CompositeRowByAlpha(intoTop.data(), bottom.data(), intoTop.data(), n);
  for (const std::vector<Pix>* got : {&apart, &intoBottom, &intoTop})
    for (size_t x = 0; x < top.size(); ++x) {
      const Pix want = OverOnePixel(top[x], bottom[x]);
      EXPECT_EQ(std::memcmp(&want, &(*got)[x], sizeof(Pix)), 0)
          << "top alpha " << alphas[x / alphas.size()] << " bottom alpha " << alphas[x % alphas.size()];
    }
}

#if defined(KRV_BUILD_FLOAT)
// The one-pass row of a faded top against the pixel over of the top with its alpha scaled
// first, for the same cases of alphas and a table of fades, into its own row and in place.
TEST(CompositeRow, ByScaledAlphaEqualsThePixelOverOfTheFadedTop) {
  const std::vector<double> alphas = {1.0, 0.999, 0.5, 0.25, 0.0, 2.0, -1.0, std::numeric_limits<double>::quiet_NaN()};
  std::vector<Pix> top, bottom;
  PairEveryAlpha(alphas, top, bottom);
  for (const float scale : {0.5f, 0.3333f, 0.999f, 1.0f, 0.0f, 1e-30f}) {
    std::vector<Pix> apart(bottom.size()), inPlace = bottom;
    const int n = int(top.size());
    CompositeRowByScaledAlpha(top.data(), scale, bottom.data(), apart.data(), n);
    CompositeRowByScaledAlpha(top.data(), scale, inPlace.data(), inPlace.data(), n);
    for (const std::vector<Pix>* got : {&apart, &inPlace})
      for (size_t x = 0; x < top.size(); ++x) {
        Pix faded = top[x];
        faded.alpha = top[x].alpha * scale;
        const Pix want = OverOnePixel(faded, bottom[x]);
        EXPECT_EQ(std::memcmp(&want, &(*got)[x], sizeof(Pix)), 0)
            << "scale " << scale << " top alpha " << alphas[x / alphas.size()] << " bottom alpha "
            << alphas[x % alphas.size()];
      }
  }
}
#endif
