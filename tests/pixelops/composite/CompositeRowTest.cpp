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

}  // namespace

TEST(CompositeRow, ByAlphaEqualsThePixelOver) {
  std::vector<double> alphas = {1.0, 0.999, 0.5, 0.25, 0.0};
  if (kFloatBuild) alphas.insert(alphas.end(), {2.0, -1.0, std::numeric_limits<double>::quiet_NaN()});
  std::vector<Pix> top, bottom;
  for (size_t i = 0; i < alphas.size(); ++i)
    for (size_t j = 0; j < alphas.size(); ++j) {
      const double k = double(top.size()) / double(alphas.size() * alphas.size());
      top.push_back(Make(alphas[i], 0.9 * k, 0.2, 1.0 - k));
      bottom.push_back(Make(alphas[j], 0.1, 0.7 * k, 0.5));
    }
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
