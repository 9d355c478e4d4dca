#include <gtest/gtest.h>

#include "image/BuildPixel.h"

// Each depth's test program is built with that depth's definition; the build constants must
// match the pixel type it selects.
TEST(BuildPixel, ConstantsFollowTheSelectedPixel) {
  EXPECT_EQ(kBuildBitsPerPixel, static_cast<long>(sizeof(Pix) * 8));
#if defined(KRV_BUILD_FLOAT)
  EXPECT_EQ(kBuildWhiteLevel, 1);
#elif defined(KRV_BUILD_8BIT)
  EXPECT_EQ(kBuildWhiteLevel, 255);
#else
  EXPECT_EQ(kBuildWhiteLevel, 32768);
#endif
}
