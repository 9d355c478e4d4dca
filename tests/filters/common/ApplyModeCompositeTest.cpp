// The "Apply Mode" composite's weight: the threshold filters form "Apply Mix" x 2.56 as a
// float product, whole 256ths in the integer builds; the stylize filters in double precision,
// rounded to float once. The composite itself is checked through the threshold filters.
#include <gtest/gtest.h>

#include <cmath>

#include "filters/common/ApplyModeComposite.h"
#include "image/BuildPixel.h"

namespace {

using applymode::ApplyMixWeight;
using applymode::MixWeight;

TEST(ApplyModeComposite, EachFamilyFormsTheWeightItsOwnWay) {
  const struct {
    float mix;
    double floatProduct;  // before the integer builds' truncation
    double doubleProduct;
  } cases[] = {{0.0f, 0.0, 0.0}, {100.0f, 256.0, 256.0}, {50.5f, 129.28, 129.28}, {33.3f, 85.248, 85.248}};
  for (const auto& c : cases) {
    const float truncated = ApplyMixWeight(c.mix, MixWeight::kFloatProductTruncated);
    if constexpr (BuildTraits::kIsInteger) {
      EXPECT_EQ(truncated, std::floor(c.floatProduct)) << c.mix;
    } else {
      EXPECT_NEAR(truncated, c.floatProduct, 1e-4) << c.mix;
    }
    EXPECT_EQ(ApplyMixWeight(c.mix, MixWeight::kDoubleProduct), float(double(c.mix) * 2.56)) << c.mix;
    EXPECT_NEAR(ApplyMixWeight(c.mix, MixWeight::kDoubleProduct), c.doubleProduct, 1e-4) << c.mix;
  }
}

}  // namespace
