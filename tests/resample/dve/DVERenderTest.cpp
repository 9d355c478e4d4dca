#include <gtest/gtest.h>

#include "../PolygonTestSupport.h"
#include "../ResampleTestSupport.h"
#include "DVETestSupport.h"
#include "image/ImageGeometry.h"
#include "pixelops/maputil/ResizePixMap.h"
#include "resample/ResamplingServices.h"

using namespace resampletest;
using namespace dvetest;

namespace {

void ExpectSameImages(const PixWorld& got, const PixWorld& want) {
  for (int y = 0; y < int(want.GetHeight()); ++y)
    for (int x = 0; x < int(want.GetWidth()); ++x) ASSERT_TRUE(Same(At(got, x, y), At(want, x, y))) << x << "," << y;
}

struct LayerCase {
  float scaleX, scaleY, positionX, positionY;
  // The layer's corners worked out by hand: the source centred in the 64 x 48 frame, scaled
  // about the frame centre and moved by the position's distance from the centre.
  float top, left, bottom, right;
};

TEST(DVERender, WithoutLightsOrShadowItIsThePlainPolygonResample) {
  const LayerCase cases[] = {
      {100, 100, 0.5f, 0.5f, 9, 12, 39, 52},         // whole-pixel placement
      {150, 150, 0.5f, 0.5f, 1.5f, 2, 46.5f, 62},    // zoomed about the centre
      {50, 75, 0.25f, 0.5f, 12.75f, 6, 35.25f, 26},  // shrunk unevenly and moved left
  };
  for (const LayerCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scaleX << "," << c.scaleY);
    Scene s(64, 48);
    s.SetFloat(DVE::kScaleX, c.scaleX);
    s.SetFloat(DVE::kScaleY, c.scaleY);
    s.SetFloat(Matrix4::kPositionX, c.positionX);
    s.SetFloat(Matrix4::kPositionY, c.positionY);
    PixWorld source(40, 30), dest(64, 48), want(64, 48);
    FillRandom(source, 21);
    FillWith(dest, polygontest::Marker());
    FillWith(want, polygontest::Marker());
    DVE dve(&s.host, s.keyFrame, s.Matrix(), dest, false);
    EXPECT_TRUE(dve.DrawDVE(source, false, kFaceFlipNone, nullptr));
    Vector2 poly[4] = {{c.top, c.left}, {c.top, c.right}, {c.bottom, c.right}, {c.bottom, c.left}};
    PlainPolygon(&s.host, source, want, poly);
    ExpectSameImages(dest, want);
  }
}

// A layer that fills the frame exactly with nothing to do is copied as it is, alpha and all.
TEST(DVERender, AnUntouchedFullFrameLayerIsCopied) {
  Scene s(32, 24);
  PixWorld source(32, 24), dest(32, 24);
  FillRandom(source, 4);
  DVE dve(&s.host, s.keyFrame, s.Matrix(), dest, false);
  dve.DrawDVE(source, false, kFaceFlipNone, nullptr);
  ExpectSameImages(dest, source);
}

TEST(DVERender, AZeroScaleDrawsNothing) {
  for (uint32_t id : {DVE::kScaleX, DVE::kScaleY}) {
    Scene s(32, 24);
    s.SetFloat(id, 0);
    PixWorld source(32, 24), dest(32, 24);
    FillRandom(source, 4);
    FillWith(dest, polygontest::Marker());
    DVE dve(&s.host, s.keyFrame, s.Matrix(), dest, false);
    dve.DrawDVE(source, false, kFaceFlipNone, nullptr);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 32; ++x) ASSERT_TRUE(Same(At(dest, x, y), polygontest::Marker()));
  }
}

// A face flip draws the mirrored layer: the plain resample of the mirrored source.
TEST(DVERender, FaceFlipsDrawTheMirroredLayer) {
  for (FaceFlip flip : {kFaceFlipLeftRight, kFaceFlipTopBottom, kFaceFlipBoth}) {
    Scene s(32, 24);
    PixWorld source(20, 16), mirrored(20, 16), dest(32, 24), want(32, 24);
    FillRandom(source, 8);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 20; ++x)
        At(mirrored, x, y) = At(source, flip == kFaceFlipTopBottom ? x : 19 - x, flip == kFaceFlipLeftRight ? y : 15 - y);
    DVE dve(&s.host, s.keyFrame, s.Matrix(), dest, false);
    dve.DrawDVE(source, false, flip, nullptr);
    Vector2 poly[4] = {{4, 6}, {4, 26}, {20, 26}, {20, 6}};
    PlainPolygon(&s.host, mirrored, want, poly);
    ExpectSameImages(dest, want);
  }
}

// The bordered layer is larger than an image can be: the render fails as out of memory
// instead of leaving the layer undrawn.
TEST(DVERender, ABorderedLayerThatCannotBeHadIsOutOfMemory) {
  Scene s(64, 4);
  s.SetFloat(DVE::kBorderWidth, 20);
  s.SetFloat(DVE::kBorderOpacity, 100);
  PixWorld source(16380, 2), dest(64, 4);
  FillWith(dest, polygontest::Marker());
  DVE dve(&s.host, s.keyFrame, s.Matrix(), dest, false);
  try {
    dve.DrawDVE(source, false, kFaceFlipNone, nullptr);
    FAIL() << "no error";
  } catch (int code) {
    EXPECT_EQ(code, kImageMemFullErr);
  }
  EXPECT_TRUE(Same(At(dest, 3, 1), polygontest::Marker()));
}

// A bordered layer: the source sits inside a frame of the border colour as wide as the
// border, and the whole is drawn as one layer.
TEST(DVERender, AHardBorderFramesTheLayer) {
  Scene s(40, 30);
  s.SetFloat(DVE::kBorderWidth, 3);
  s.SetFloat(DVE::kBorderOpacity, 100);
  s.SetInt(DVE::kBorderColour, int32_t(0xFF00FF00u));  // bytes from the lowest: alpha, red, green, blue
  PixWorld source(20, 10), dest(40, 30);
  FillWith(source, MakePixel(1, 0.5, 0.25, 0.125));
  DVE dve(&s.host, s.keyFrame, s.Matrix(), dest, false);
  dve.DrawDVE(source, false, kFaceFlipNone, nullptr);
  // The bordered layer is 26 x 16, centred: columns 7..32, rows 7..22.
  const Pix border = At(dest, 7, 7);
  const Fractions b = ToFractions(border);
  EXPECT_NEAR(b.a, 1.0, 1e-6);
  EXPECT_NEAR(b.r, 1.0, 1e-6);
  EXPECT_NEAR(b.g, 0.0, 1e-6);
  EXPECT_NEAR(b.b, 1.0, 1e-6);
  for (int y = 7; y < 23; ++y)
    for (int x = 7; x < 33; ++x) {
      const bool inner = x >= 10 && x < 30 && y >= 10 && y < 20;
      ASSERT_TRUE(Same(At(dest, x, y), inner ? At(source, x - 10, y - 10) : border)) << x << "," << y;
    }
}

// Zooming renders through the DVE: a 200 percent zoom about the centre matches the area
// average of each destination pixel's footprint in the source, honouring the source's alpha.
// The host's default interpolation is 0, under which a key frame keeps no value it is not
// first given a record for: the zoom still applies.
TEST(DVERender, ZoomPixMapDrawsThroughTheLayerRenderer) {
  InstallResamplingServices();
  for (bool opaque : {true, false}) {
    SCOPED_TRACE(opaque ? "opaque source" : "source with transparency");
    ScriptedHost host;
    ASSERT_EQ(host.GetDefInterpolation(), 0);
    host.mAspectX = 48.0f;
    host.mAspectY = 36.0f;
    host.SetDestinationWorld(std::make_shared<PixWorld>(48, 36), ShortRect{0, 0, 36, 48});
    PixWorld source(48, 36), dest(48, 36);
    FillRandom(source, 17);
    if (opaque)
      for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 48; ++x) At(source, x, y).alpha = BuildTraits::kWhite;
    Vector2 centre{0.5f, 0.5f};
    ZoomPixMap(&host, source, dest, centre, 200.0f);
    Vector2 poly[4] = {{-18, -24}, {-18, 72}, {54, 72}, {54, -24}};
    Vector2 frame[4] = {{0, 0}, {0, 48}, {36, 48}, {36, 0}};
    const auto toSource = polygontest::Solve(polygontest::AsPoints(poly), polygontest::AsPoints(frame));
    const double tol = BuildTraits::kIsInteger ? 1.01 / kFull : 2e-4;
    for (int y = 0; y < 36; ++y)
      for (int x = 0; x < 48; ++x) {
        const Fractions want = polygontest::ReferencePixel(source, toSource, x, y, false);
        const Fractions got = ToFractions(At(dest, x, y));
        ASSERT_NEAR(got.a, want.a, tol) << x << "," << y;
        if (want.a <= tol) continue;
        ASSERT_NEAR(got.r, want.r, tol) << x << "," << y;
        ASSERT_NEAR(got.g, want.g, tol) << x << "," << y;
        ASSERT_NEAR(got.b, want.b, tol) << x << "," << y;
      }
  }
}

}  // namespace
