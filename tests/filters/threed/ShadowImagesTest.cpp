// The source copy placed into the output's frame on the workers, against a direct placement:
// offsets inside, partly outside and wholly outside the frame, and a source without pixels.
#include <gtest/gtest.h>

#include "../blur/MultiPassReference.h"
#include "ShadowTestImages.h"
#include "filters/threed/common/ShadowImages.h"
#include "platform/streams/LException.h"

namespace {

using multipasstest::TapHost;
using namespace shadowtest;

TEST(ShadowImages, TheCopyHoldsTheSourceAtItsOffsetAndTransparencyAround) {
  PixWorld source(7, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) source.Line(y).pixels[x] = MakePix(1, x / 8.0, y / 8.0, 0.5);
  const PixWorld output(12, 9);
  for (const auto& [ox, oy] : {std::pair{0, 0}, std::pair{3, 2}, std::pair{8, 6}, std::pair{-3, -2}, std::pair{12, 0},
                               std::pair{0, -5}, std::pair{-7, 3}}) {
    SCOPED_TRACE(testing::Message() << ox << "," << oy);
    TapHost host;
    KeyFrame key(&host);
    PixWorld copy;
    ASSERT_TRUE(shadow::CopyIntoOutputFrame(&host, key, source, output, {ox, oy}, copy));
    ASSERT_EQ(copy.GetWidth(), 12);
    ASSERT_EQ(copy.GetHeight(), 9);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 12; ++x) {
        const int sx = x - ox, sy = y - oy;
        const bool inside = sx >= 0 && sx < 7 && sy >= 0 && sy < 5;
        ASSERT_TRUE(Same(copy.Line(y).pixels[x], inside ? source.Line(sy).pixels[sx] : Pix::Transparent)) << x << "," << y;
      }
  }
}

TEST(ShadowImages, ASourceWithoutPixelsGivesATransparentCopy) {
  TapHost host;
  KeyFrame key(&host);
  const PixWorld empty, output(4, 3);
  PixWorld copy;
  ASSERT_TRUE(shadow::CopyIntoOutputFrame(&host, key, empty, output, {1, 1}, copy));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_TRUE(Same(copy.Line(y).pixels[x], Pix::Transparent));
}

TEST(ShadowImages, ACopyHandedBackServesTheNextCopyOfItsSizeWrittenAnew) {
  TapHost host;
  KeyFrame key(&host);
  const PixWorld output(12, 9), otherOutput(13, 9), empty;
  PixWorld first;
  PixWorld opaque(12, 9);
  Fill(opaque, 0, 0, 12, 9, MakePix(1, 0.25, 0.5, 0.75));
  ASSERT_TRUE(shadow::CopyIntoOutputFrame(&host, key, opaque, output, {0, 0}, first));
  const void* storage = first.GetBaseAddress();
  shadow::KeepForReuse(shadow::ShadowImage::kSourceCopy, first);
  EXPECT_EQ(first.GetBaseAddress(), nullptr);
  {
    // Refused storage stays refused while a spare is held.
    const RefuseShadowImage refuse(shadow::ShadowImage::kSourceCopy);
    PixWorld refused;
    EXPECT_THROW(shadow::CopyIntoOutputFrame(&host, key, empty, output, {0, 0}, refused), LException);
  }
  // Another size leaves the spare; the same size takes it, every pixel written again.
  PixWorld wider;
  ASSERT_TRUE(shadow::CopyIntoOutputFrame(&host, key, empty, otherOutput, {0, 0}, wider));
  EXPECT_NE(wider.GetBaseAddress(), storage);
  PixWorld second;
  ASSERT_TRUE(shadow::CopyIntoOutputFrame(&host, key, empty, output, {2, 1}, second));
  EXPECT_EQ(second.GetBaseAddress(), storage);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 12; ++x) ASSERT_TRUE(Same(second.Line(y).pixels[x], Pix::Transparent)) << x << "," << y;
  // Taken once: a third copy has storage of its own.
  PixWorld third;
  ASSERT_TRUE(shadow::CopyIntoOutputFrame(&host, key, empty, output, {0, 0}, third));
  EXPECT_NE(third.GetBaseAddress(), storage);
}

}  // namespace
