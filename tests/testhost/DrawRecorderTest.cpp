// The host's drawing suites: what they record, how they count and police the objects they
// hand out, and the raster a recording becomes (checked pixel by pixel against the shapes).
#include <gtest/gtest.h>

#include <cstring>

#include "aesdk/pf_suites.h"
#include "testhost/DrawRecorder.h"
#include "testhost/SuiteRegistry.h"

namespace {

using testhost::DrawCall;
using testhost::DrawRecorder;

struct Suites {
  Suites() {
    testhost::OfferDrawingSuites(registry);
    const void* table = nullptr;
    registry.Acquire(kPFEffectCustomUISuite, 1, &table);
    customUI = static_cast<const PF_EffectCustomUISuite1*>(table);
    registry.Acquire(kDRAWBOT_DrawSuite, 1, &table);
    draw = static_cast<const DRAWBOT_DrawSuite1*>(table);
    registry.Acquire(kDRAWBOT_SupplierSuite, 1, &table);
    supplier = static_cast<const DRAWBOT_SupplierSuite1*>(table);
    registry.Acquire(kDRAWBOT_SurfaceSuite, 1, &table);
    surface = static_cast<const DRAWBOT_SurfaceSuite1*>(table);
    registry.Acquire(kDRAWBOT_PathSuite, 1, &table);
    path = static_cast<const DRAWBOT_PathSuite1*>(table);
  }
  testhost::SuiteRegistry registry;
  const PF_EffectCustomUISuite1* customUI = nullptr;
  const DRAWBOT_DrawSuite1* draw = nullptr;
  const DRAWBOT_SupplierSuite1* supplier = nullptr;
  const DRAWBOT_SurfaceSuite1* surface = nullptr;
  const DRAWBOT_PathSuite1* path = nullptr;
};

class DrawRecording : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(s.customUI->PF_GetDrawingReference(recorder.Context(), &ref), PF_Err_NONE);
    ASSERT_EQ(s.draw->GetSupplier(ref, &supplier), PF_Err_NONE);
    ASSERT_EQ(s.draw->GetSurface(ref, &surface), PF_Err_NONE);
  }
  // A closed polygon through the points.
  DRAWBOT_PathRef Polygon(std::initializer_list<DRAWBOT_PointF32> points) {
    DRAWBOT_PathRef p = nullptr;
    s.supplier->NewPath(supplier, &p);
    bool first = true;
    for (const DRAWBOT_PointF32& q : points) {
      (first ? s.path->MoveTo : s.path->LineTo)(p, q.x, q.y);
      first = false;
    }
    s.path->Close(p);
    return p;
  }
  Suites s;
  DrawRecorder recorder;
  DRAWBOT_DrawRef ref = nullptr;
  DRAWBOT_SupplierRef supplier = nullptr;
  DRAWBOT_SurfaceRef surface = nullptr;
};

TEST_F(DrawRecording, OnlyARecordersContextGivesADrawingReference) {
  PF_Context other{};
  other.w_type = PF_Window_EFFECT;
  DRAWBOT_DrawRef none = reinterpret_cast<DRAWBOT_DrawRef>(1);
  EXPECT_NE(s.customUI->PF_GetDrawingReference(&other, &none), PF_Err_NONE);
  EXPECT_EQ(none, nullptr);
  EXPECT_NE(s.customUI->PF_GetDrawingReference(nullptr, &none), PF_Err_NONE);
}

TEST_F(DrawRecording, ObjectsAreCountedUntilReleasedAndMisuseIsCaught) {
  const DRAWBOT_ColorRGBA red{1, 0, 0, 1};
  DRAWBOT_PenRef pen = nullptr;
  DRAWBOT_BrushRef brush = nullptr;
  ASSERT_EQ(s.supplier->NewPen(supplier, &red, 2.0f, &pen), PF_Err_NONE);
  ASSERT_EQ(s.supplier->NewBrush(supplier, &red, &brush), PF_Err_NONE);
  DRAWBOT_PathRef line = Polygon({{0, 0}, {4, 0}});
  EXPECT_EQ(recorder.LiveObjects(), 3);
  // A brush is no pen.
  EXPECT_NE(s.surface->StrokePath(surface, brush, line), PF_Err_NONE);
  EXPECT_EQ(s.surface->StrokePath(surface, pen, line), PF_Err_NONE);
  EXPECT_EQ(s.supplier->ReleaseObject(pen), PF_Err_NONE);
  EXPECT_NE(s.supplier->ReleaseObject(pen), PF_Err_NONE) << "released twice";
  EXPECT_NE(s.surface->StrokePath(surface, pen, line), PF_Err_NONE) << "used after release";
  EXPECT_EQ(recorder.Misuses(), 2);
  s.supplier->ReleaseObject(brush);
  s.supplier->ReleaseObject(line);
  EXPECT_EQ(recorder.LiveObjects(), 0);
  const std::vector<DrawCall> calls = recorder.Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].mKind, DrawCall::Kind::kStrokePath);
  EXPECT_FLOAT_EQ(calls[0].mPenSize, 2.0f);
  ASSERT_EQ(calls[0].mPath.size(), 3u);
  EXPECT_EQ(calls[0].mPath[2].mKind, testhost::DrawPathStep::Kind::kClose);
}

TEST_F(DrawRecording, RasterMatchesTheShapesPixelByPixel) {
  const DRAWBOT_ColorRGBA white{1, 1, 1, 1};
  const DRAWBOT_ColorRGBA blue{0, 0, 1, 1};
  const DRAWBOT_RectF32 rect{2, 3, 5, 4};
  s.surface->PaintRect(surface, &white, &rect);
  // Two nested squares: even-odd leaves the inner one open.
  DRAWBOT_BrushRef brush = nullptr;
  s.supplier->NewBrush(supplier, &blue, &brush);
  DRAWBOT_PathRef squares = Polygon({{10, 10}, {20, 10}, {20, 20}, {10, 20}});
  s.path->MoveTo(squares, 13, 13);
  s.path->LineTo(squares, 17, 13);
  s.path->LineTo(squares, 17, 17);
  s.path->LineTo(squares, 13, 17);
  s.path->Close(squares);
  s.surface->FillPath(surface, brush, squares, kDRAWBOT_FillType_EvenOdd);
  s.supplier->ReleaseObject(brush);
  s.supplier->ReleaseObject(squares);

  const PF_LRect area{0, 0, 24, 24};
  const std::vector<uint8_t> raster = recorder.Rasterize(area, {0, 0, 0, 1});
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      const uint8_t* p = &raster[(size_t(y) * 24 + size_t(x)) * 4];
      const bool inRect = x >= 2 && x < 7 && y >= 3 && y < 7;
      const bool inOuter = x >= 10 && x < 20 && y >= 10 && y < 20;
      const bool inInner = x >= 13 && x < 17 && y >= 13 && y < 17;
      const bool isBlue = inOuter && !inInner;
      ASSERT_EQ(p[0], inRect ? 255 : 0) << x << "," << y;
      ASSERT_EQ(p[2], inRect || isBlue ? 255 : 0) << x << "," << y;
      ASSERT_EQ(p[3], 255);
    }
  }
}

TEST_F(DrawRecording, ImagesOfEveryLayoutBecomeStraightRgba) {
  struct Case {
    DRAWBOT_PixelLayout layout;
    std::vector<uint8_t> bytes;
  };
  // One pixel of red 10, green 20, blue 30, alpha 40 in each layout.
  const Case cases[] = {{kDRAWBOT_PixelLayout_32ARGB_Straight, {40, 10, 20, 30}},
                        {kDRAWBOT_PixelLayout_32BGRA_Straight, {10, 20, 30, 40}},
                        {kDRAWBOT_PixelLayout_24BGR, {30, 20, 10}}};
  for (const Case& c : cases) {
    DRAWBOT_ImageRef image = nullptr;
    ASSERT_EQ(s.supplier->NewImageFromBuffer(supplier, 1, 1, 4, c.layout, c.bytes.data(), &image), PF_Err_NONE);
    const DRAWBOT_PointF32 origin{3, 4};
    s.surface->DrawImage(surface, image, &origin, 1.0f);
    s.supplier->ReleaseObject(image);
  }
  const std::vector<DrawCall> calls = recorder.Calls();
  ASSERT_EQ(calls.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const std::vector<uint8_t> expected{10, 20, 30, uint8_t(i == 2 ? 255 : 40)};
    EXPECT_EQ(calls[i].mRgba, expected) << i;
  }
  // Row bytes shorter than a row are refused.
  DRAWBOT_ImageRef image = nullptr;
  const uint8_t bytes[8] = {};
  EXPECT_NE(s.supplier->NewImageFromBuffer(supplier, 2, 1, 4, kDRAWBOT_PixelLayout_32ARGB_Straight, bytes, &image),
            PF_Err_NONE);
}

}  // namespace
