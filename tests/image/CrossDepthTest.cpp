// Worlds wrapping images of another depth than the build's, and the depth kernels side by side.
#include <gtest/gtest.h>

#include <memory>

#include "DepthTestSupport.h"
#include "image/PixWorld.h"
#include "image/PixelKernels.h"
#include "image/XIImageAE.h"
#include "image/XIImageNative.h"

// The rectangle is top, left, bottom, right and reaches far past the 3 x 2 image, so the fill must
// be clipped. Column 0 lies left of it and stays transparent, while (2, 1) is the last pixel
// inside.
TEST(CrossDepth, FillConvertsTheColourToTheWrappedDepth) {
  WrappedNative w8(32, 3, 2), w16(64, 3, 2), wf(128, 3, 2);
  Pix c = MakePix<Pix>(1, 0.5, 0, 1);
  for (WrappedNative* w : {&w8, &w16, &wf}) w->world.Fill(ShortRect{0, 1, 9, 9}, c);
  Pix32 p8 = w8.At<Pix32>(2, 1);
  Pix64 p16 = w16.At<Pix64>(2, 1);
  PixFloat pf = wf.At<PixFloat>(2, 1);
  EXPECT_TRUE(SamePixel(w8.At<Pix32>(0, 1), Pix32::Transparent));
  EXPECT_TRUE(SamePixel(w16.At<Pix64>(0, 0), Pix64::Transparent));
  EXPECT_TRUE(SamePixel(wf.At<PixFloat>(0, 1), PixFloat::Transparent));
  EXPECT_EQ(p8.alpha, 255);
  EXPECT_EQ(p16.alpha, 32768);
  EXPECT_EQ(pf.alpha, 1.0f);
#if defined(KRV_BUILD_8BIT)
  // MakePix rounds 0.5 x 255 up to 128, which widens to 16448 rather than the 16384 that an exact
  // half would give.
  EXPECT_EQ(p16.red, (128 * 257) >> 1);  // 8-bit colour into a 16-bit layer
#elif defined(KRV_BUILD_16BIT)
  EXPECT_EQ(p8.red, 16384 >> 7);  // 16-bit colour into an 8-bit layer
#else
  EXPECT_EQ(p16.red, 16384);  // truncate(0.5 x 32768)
#endif
  // The fill colour has full alpha, so the world must not report alpha as in use afterwards.
  EXPECT_FALSE(w8.world.GetUseAlpha());
}

// The worlds feed each other in sequence: w16 is filled from w8, one of its pixels is then
// replaced, and the result goes back to w8 and on to wf. Reordering the calls changes the expected
// numbers.
TEST(CrossDepth, DuplicateConvertsBetweenDepths) {
  WrappedNative w8(32, 2, 1), w16(64, 2, 1), wf(128, 2, 1);
  w8.At<Pix32>(0, 0) = Pix32{{255, 1, 128, 254}};
  w8.At<Pix32>(1, 0) = Pix32{{0, 2, 3, 4}};
  w16.world.Duplicate(w8.world);
  Pix64 a = w16.At<Pix64>(0, 0);
  EXPECT_EQ(a.alpha, 32768);
  EXPECT_EQ(a.red, 128);
  EXPECT_EQ(a.green, 16448);
  EXPECT_EQ(a.blue, (254 * 257) >> 1);
  // 40000 is above the 16-bit white level of 32768 and must be held at 255 instead of wrapping in
  // a byte; 129 >> 7 gives 1.
  w16.At<Pix64>(1, 0) = Pix64{{40000, 32767, 129, 0}};
  w8.world.Duplicate(w16.world);
  Pix32 b = w8.At<Pix32>(1, 0);
  EXPECT_EQ(b.alpha, 255);
  EXPECT_EQ(b.red, 32767 >> 7);
  EXPECT_EQ(b.green, 1);
  EXPECT_EQ(b.blue, 0);
  wf.world.Duplicate(w16.world);
  EXPECT_EQ(wf.At<PixFloat>(0, 0).alpha, 1.0f);
  // Dividing by 32768, a power of two, is exact in a float, so no tolerance is needed.
  EXPECT_EQ(wf.At<PixFloat>(0, 0).green, 16448.0f / 32768.0f);
}

TEST(CrossDepth, BuildPixelOperationsLeaveOtherDepthsAlone) {
  // An image of another depth is never walked with the build's pixel size.
  long other = kBuildBitsPerPixel == 32 ? 128 : 32;
  WrappedNative w(other, 3, 3), same(kBuildBitsPerPixel, 3, 3);
  // A raw byte snapshot catches a stray write anywhere in the rows, including one made with the
  // wrong pixel size that no single-pixel check would notice.
  std::vector<uint8_t> before(static_cast<uint8_t*>(w.image->GetBaseAddress()),
                              static_cast<uint8_t*>(w.image->GetBaseAddress()) + w.image->GetRowBytes() * 3);
  w.world.SetAlpha(BuildTraits::kWhite);
#if defined(KRV_BUILD_FLOAT)
  w.world.FillRGB(1, 1, 1);
#else
  w.world.FillRGB(1, 1, 1);
#endif
  // From here the foreign image takes turns as target and as source, since either role could walk
  // its rows with the wrong pixel size.
  w.world.DuplicateColor(same.world);
  same.world.DuplicateAlpha(w.world);
  w.world.CompositeMask(same.world, nullptr, Pix::White);
  same.world.CompositeMask(w.world, nullptr, Pix::White);
  same.world.Composite(w.world, nullptr, same.world.Box(), same.world.Box(), 256.0f, nullptr);
  std::vector<uint8_t> after(static_cast<uint8_t*>(w.image->GetBaseAddress()),
                             static_cast<uint8_t*>(w.image->GetBaseAddress()) + w.image->GetRowBytes() * 3);
  EXPECT_EQ(before, after);
}

TEST(CrossDepth, FlipAndAlphaEditingWorkAtTheImagesOwnDepth) {
  WrappedNative w(kBuildBitsPerPixel == 64 ? 32 : 64, 3, 1);
  // The depth is known only at run time here, while At needs a pixel type at compile time, hence
  // one branch for each type.
  if (w.image->GetBitDepth() == 32) {
    w.At<Pix32>(0, 0) = Pix32{{9, 8, 7, 6}};
    w.world.FlipImage(1);
    EXPECT_TRUE(SamePixel(w.At<Pix32>(2, 0), Pix32{{9, 8, 7, 6}}));
    // After the flip (0, 0) holds a zero pixel; with both flags 0, the pixel inside the rectangle
    // must get the full alpha of its own depth, 255 here and 32768 below.
    w.world.EraseAlpha(ShortRect{0, 0, 1, 1}, 0, 0);
    EXPECT_EQ(w.At<Pix32>(0, 0).alpha, 255);
  } else {
    w.At<Pix64>(0, 0) = Pix64{{9, 8, 7, 6}};
    w.world.FlipImage(1);
    EXPECT_TRUE(SamePixel(w.At<Pix64>(2, 0), Pix64{{9, 8, 7, 6}}));
    w.world.EraseAlpha(ShortRect{0, 0, 1, 1}, 0, 0);
    EXPECT_EQ(w.At<Pix64>(0, 0).alpha, 32768);
  }
  EXPECT_EQ(w.image->GetWidth(), 3);
}

TEST(CrossDepth, Copy8toFloatNeedsMatchingSizesAndDepths) {
  WrappedNative w8(32, 2, 2), wf(128, 2, 2), wf3(128, 3, 2);
  w8.At<Pix32>(1, 1) = Pix32{{255, 51, 0, 1}};
  // The target is 3 wide and the source 2, so nothing may be written, not even the part they
  // share.
  wf3.world.Copy8toFloat(w8.world);
  EXPECT_EQ(wf3.At<PixFloat>(1, 1).alpha, 0.0f);
  // A float source is not an 8-bit picture; this call must be refused without disturbing the valid
  // copy that follows.
  wf.world.Copy8toFloat(wf.world);
  wf.world.Copy8toFloat(w8.world);
  PixFloat p = wf.At<PixFloat>(1, 1);
  // The exact comparison ties the result to a single multiplication by this float constant; 51
  // comes out near 0.2.
  EXPECT_EQ(p.alpha, 255 * 0.003921568859368563f);
  EXPECT_EQ(p.red, 51 * 0.003921568859368563f);
  EXPECT_EQ(p.blue, 0.003921568859368563f);
}

TEST(CrossDepth, CopyToMovesBytesWithinBothRows) {
  // CopyTo copies bytes: a narrower destination row limits the length.
  WrappedNative w8(32, 3, 2), w16(64, 1, 2);
  w8.At<Pix32>(0, 1) = Pix32{{1, 2, 3, 4}};
  w8.At<Pix32>(1, 1) = Pix32{{5, 6, 7, 8}};
  w8.At<Pix32>(2, 1) = Pix32{{9, 9, 9, 9}};
  w8.world.CopyTo(w16.world);
  const uint8_t* row = static_cast<uint8_t*>(w16.image->GetBaseAddress()) + w16.image->GetRowBytes();
  const uint8_t want[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(std::memcmp(row, want, 8), 0);
}

// The same cases over the three pixel types.
template <typename P>
class DepthKernels : public ::testing::Test {};
TYPED_TEST_SUITE(DepthKernels, AllPixelTypes);

TYPED_TEST(DepthKernels, BlendOverFollowsTheFourRules) {
  using P = TypeParam;
  using Base = typename PixelTraits<P>::Base;
  // Blends into a copy, so every case starts from the same d. The opacity goes through MakePix
  // because the kernel takes it in channel units: 0.5 becomes 128 in 8-bit and 16384 in 16-bit.
  auto over = [](P d, P s, double a) {
    Base out = d;
    PixelKernels::BlendOver<P>(out, s, MakePix<P>(a, 0, 0, 0).alpha);
    return P{out};
  };
  P s = MakePix<P>(1, 1, 0, 0);
  P d = MakePix<P>(0.5, 0, 0, 1);
  EXPECT_TRUE(SamePixel(over(d, s, 0), d));                                  // a = 0: unchanged
  EXPECT_TRUE(SamePixel(over(d, s, 1), MakePix<P>(1, 1, 0, 0)));             // a = full: copy
  // Nothing visible lies below, so the source colour is taken whole and only alpha carries the
  // opacity; the 0.3 colour must not bleed in.
  EXPECT_TRUE(SamePixel(over(MakePix<P>(0, 0.3, 0.3, 0.3), s, 0.5), MakePix<P>(0.5, 1, 0, 0)));
  P opaque = over(MakePix<P>(1, 0, 0, 1), s, 0.5);                           // opaque below: lerp
  // Alpha is 0.5 + 0.5 x (1 - 0.5) = 0.75. Red is 0.5 / 0.75 = 2/3 and blue is 0.5 x 0.5 / 0.75 =
  // 1/3, because colours are not premultiplied.
  P general = over(d, s, 0.5);                                               // the worked example
  double full = double(PixelTraits<P>::kWhiteLevel);
  // Integer kernels may be off by two channel steps, about 0.0078 of full scale in 8-bit.
  double tol = PixelTraits<P>::kIsInteger ? 2.0 / full : 1e-6;
  EXPECT_NEAR(opaque.alpha / full, 1.0, tol);
  EXPECT_NEAR(opaque.red / full, 0.5, tol);
  EXPECT_NEAR(opaque.blue / full, 0.5, tol);
  EXPECT_NEAR(general.alpha / full, 0.75, tol);
  EXPECT_NEAR(general.red / full, 2.0 / 3.0, tol);
  EXPECT_NEAR(general.green / full, 0.0, tol);
  EXPECT_NEAR(general.blue / full, 1.0 / 3.0, tol);
}

TYPED_TEST(DepthKernels, ConvertOverlapBetweenAllDepths) {
  using P = TypeParam;
  // The 8 spare bytes make the source stride differ from width x pixel size, so a kernel that
  // ignores the stride reads the wrong second row.
  TestImage<P> src(3, 2, 8);
  // The only coloured pixel sits in column 2, beyond the two-column destination, so the trip
  // through dst must lose it.
  src.At(2, 1) = MakePix<P>(1, 0.5, 0.25, 0);
  auto check = [&](auto tag) {
    using To = decltype(tag);
    TestImage<To> dst(2, 3);
    PixelKernels::ConvertOverlap<To, P>(dst.View(), src.View());
    EXPECT_TRUE(SamePixel(dst.At(1, 1), PixelConvert::Pixel<To, P>(src.At(1, 1))));
    EXPECT_TRUE(SamePixel(dst.At(0, 2), To::Transparent));  // outside the overlap
    TestImage<P> back(3, 2);
    PixelKernels::ConvertOverlap<P, To>(back.View(), dst.View());
    EXPECT_TRUE(SamePixel(back.At(2, 1), P::Transparent));  // column 2 was not in dst
  };
  // Each source type meets all three targets, its own type included.
  check(PixFloat{});
  check(Pix32{});
  check(Pix64{});
  EXPECT_EQ(PixelConvert::Pixel<Pix64>(Pix32{{255, 255, 0, 0}}).alpha, 32768);
}

TYPED_TEST(DepthKernels, ScaleAlphaAndEraseAlpha) {
  using P = TypeParam;
  TestImage<P> img(2, 1);
  img.At(0, 0) = MakePix<P>(0.8, 0.1, 0.1, 0.1);
  img.At(1, 0) = MakePix<P>(0.2, 0.1, 0.1, 0.1);
  PixelKernels::ScaleAlpha<P>(img.View(), 150.0f);
  double full = double(PixelTraits<P>::kWhiteLevel);
  // 0.8 x 1.5 = 1.2: integer channels stop at white, while float keeps the value above 1.
  if constexpr (PixelTraits<P>::kIsInteger) EXPECT_EQ(img.At(0, 0).alpha, PixelTraits<P>::kWhite);
  else EXPECT_FLOAT_EQ(img.At(0, 0).alpha, 1.2f);
  EXPECT_NEAR(img.At(1, 0).alpha / full, 0.3, 2.0 / full + 1e-6);
  // With these flags the pixel inside the rectangle, column 1, loses its alpha and the one outside
  // gets exactly full alpha, which also brings the float 1.2 back to 1.
  PixelKernels::EraseAlpha<P>(img.View(), ShortRect{0, 1, 1, 2}, false, true);
  EXPECT_EQ(img.At(0, 0).alpha, PixelTraits<P>::kWhite);
  EXPECT_EQ(img.At(1, 0).alpha, 0);
}

TEST(CrossDepth, HostLayersAreWalkedAtTheirStatedDepth) {
  // An 8-bit layer whose rows are padded to 16 bytes a pixel: operations stay within its
  // 4-byte pixels and never touch the padding.
  const int width = 4, height = 2, rowbytes = 64;
  // The marker byte differs from the values the operations write, so any touched padding shows.
  std::vector<uint8_t> bytes(rowbytes * height, 0xEE);
  PF_LayerDef layer{};
  layer.pixel_format = PF_PixelFormat_ARGB32;
  layer.data = bytes.data();
  layer.rowbytes = rowbytes;
  layer.width = width;
  layer.height = height;
  XIImageAE image(&layer, false);
  PixWorld world(static_cast<const XIImage*>(&image));
  world.Fill(world.Box(), Pix::White);
  // The picture is uniform at this point, so flipping changes no pixel; the call is here to show
  // that it keeps to the 4-byte pixels.
  world.FlipImage(3);
  world.ScaleAlpha(50.0f);
  world.EraseAlpha(ShortRect{0, 0, 1, 1}, 1, 0);
  for (int y = 0; y < height; ++y)
    for (int i = 0; i < rowbytes; ++i) {
      uint8_t b = bytes[y * rowbytes + i];
      // Byte 0 of each pixel is alpha and is left out here, because its value depends on the
      // rectangle; it is checked after the loop.
      if (i >= width * 4) ASSERT_EQ(b, 0xEE) << "padding of row " << y << " byte " << i;
      else if (i % 4 != 0) ASSERT_EQ(b, 255) << "colour of row " << y << " byte " << i;
    }
  EXPECT_EQ(bytes[0], (255 * 128) >> 8);  // inside the kept rectangle: scaled by 50%
  EXPECT_EQ(bytes[4], 0);                 // outside it: erased
}
