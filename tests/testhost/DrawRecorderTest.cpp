// The host's drawing suites: what they record, how they count and police the objects they
// hand out, and the raster a recording becomes (checked pixel by pixel against the shapes).
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "aesdk/pf_suites.h"
#include "testhost/DrawRecorder.h"
#include "testhost/PngEncoder.h"
#include "testhost/SuiteRegistry.h"

namespace {

using testhost::DrawCall;
using testhost::DrawRecorder;

// Fetches the five drawing suites from a registry by name and version, as a plug-in would, and
// keeps their tables typed. The registry is a member so that it lives as long as the tables in
// use.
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
    // The order matters: the context gives the drawing reference, and only that reference leads to
    // the supplier, which makes objects, and the surface, which draws with them.
    ASSERT_EQ(s.customUI->PF_GetDrawingReference(recorder.Context(), &ref), PF_Err_NONE);
    ASSERT_EQ(s.draw->GetSupplier(ref, &supplier), PF_Err_NONE);
    ASSERT_EQ(s.draw->GetSurface(ref, &surface), PF_Err_NONE);
  }
  // A closed polygon through the points.
  DRAWBOT_PathRef Polygon(std::initializer_list<DRAWBOT_PointF32> points) {
    // The caller owns the returned path and must release it through the supplier.
    DRAWBOT_PathRef p = nullptr;
    s.supplier->NewPath(supplier, &p);
    // The first point starts the contour and the rest extend it. Closing adds a step of its own,
    // so two points give three steps.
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

// Glyphs as a person would draw them, 5 wide: seven rows down to the baseline, two below.
using GlyphArt = std::array<const char*, 9>;
// Row 6 is the one that stands on the baseline; only the g uses rows 7 and 8. The test compares
// these drawings with the raster, so they must change together with the font's glyphs.
const GlyphArt kArtA = {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#", ".....", "....."};
const GlyphArt kArtZero = {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###.", ".....", "....."};
const GlyphArt kArtG = {".....", ".....", ".####", "#...#", "#...#", "#...#", ".####", "....#", ".###."};

class DrawText : public DrawRecording {
 protected:
  // Draws left-aligned text with its baseline starting at origin. Font and brush live only for
  // this call.
  void Draw(const std::u16string& text, float size, DRAWBOT_PointF32 origin, const DRAWBOT_ColorRGBA& colour) {
    DRAWBOT_FontRef font = nullptr;
    DRAWBOT_BrushRef brush = nullptr;
    ASSERT_EQ(s.supplier->NewDefaultFont(supplier, size, &font), PF_Err_NONE);
    ASSERT_EQ(s.supplier->NewBrush(supplier, &colour, &brush), PF_Err_NONE);
    ASSERT_EQ(s.surface->DrawString(surface, brush, font, reinterpret_cast<const DRAWBOT_UTF16Char*>(text.c_str()),
                                    &origin, kDRAWBOT_TextAlignment_Left, kDRAWBOT_TextTruncation_None, 0.0f),
              PF_Err_NONE);
    // Released before anything is rasterized, so the recording has to keep what it needs of the
    // font and the brush.
    s.supplier->ReleaseObject(brush);
    s.supplier->ReleaseObject(font);
  }
};

TEST_F(DrawText, GlyphsSitOnTheBaselineScaledToTheFontSizeAtTheBoxesAdvance) {
  // Where a glyph's cell grid is expected: left is its first pixel column, baseline the first
  // pixel row below the letters, scale the pixels per cell side. The left edge of 8.5 is expected
  // at column 8.
  struct Placed {
    const GlyphArt* art;
    int left;
    int baseline;
    int scale;
  };
  // Size 11: cells 1x, advancing 6.5 pixels (left edges 2, 8.5, 15). Size 20: 2x, advancing 11.
  const Placed placed[] = {{&kArtA, 2, 12, 1}, {&kArtZero, 8, 12, 1}, {&kArtG, 15, 12, 1},
                           {&kArtA, 2, 40, 2}, {&kArtZero, 13, 40, 2}, {&kArtG, 24, 40, 2}};
  const DRAWBOT_ColorRGBA red{1, 0, 0, 1};
  Draw(u"A0g", 11.0f, {2.0f, 12.0f}, red);
  Draw(u"A0g", 20.0f, {2.0f, 40.0f}, red);
  const auto inked = [&placed](int x, int y) {
    for (const Placed& p : placed) {
      const int column = x - p.left;
      // The top of the grid lies seven cells above the baseline. At baseline 40 and scale 2 that
      // is 40 - 14 = 26, so pixel row 31 falls in art row (31 - 26) / 2 = 2.
      const int row = y - (p.baseline - 7 * p.scale);
      if (column < 0 || row < 0 || column >= 5 * p.scale || row >= 9 * p.scale) continue;
      if ((*p.art)[size_t(row / p.scale)][column / p.scale] == '#') return true;
    }
    return false;
  };
  const int side = 48;
  const std::vector<uint8_t> raster = recorder.Rasterize(PF_LRect{0, 0, side, side}, {0, 0, 0, 1});
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // The red channel is enough, since the text is pure red on black. Checking the whole square
      // also catches ink outside the glyphs.
      ASSERT_EQ(raster[(size_t(y) * side + size_t(x)) * 4], inked(x, y) ? 255 : 0) << x << "," << y;
    }
  }
}

TEST_F(DrawText, CharactersOutsidePrintableAsciiShowAsBoxes) {
  // Between two A's at size 11: an outlined box from the second cell's left edge (8.5) over
  // the box's 5.5 x 7.7, its bottom edge on the row above the baseline.
  Draw(u"A\u00e9A", 11.0f, {2.0f, 60.0f}, {1, 1, 1, 1});
  const std::vector<uint8_t> raster = recorder.Rasterize(PF_LRect{0, 0, 24, 64}, {0, 0, 0, 1});
  const auto at = [&raster](int x, int y) { return raster[(size_t(y) * 24 + size_t(x)) * 4]; };
  // The box spans 8.5 to 14 across and 52.3 to 60 down, which lands on columns 8 to 13 and rows 52
  // to 59.
  for (int y = 52; y <= 59; ++y) {
    EXPECT_EQ(at(8, y), 255) << y;
    EXPECT_EQ(at(13, y), 255) << y;
    // Only the top and bottom rows are inked between the sides, so the box is an outline and not a
    // filled block.
    for (int x = 9; x <= 12; ++x) EXPECT_EQ(at(x, y), y == 52 || y == 59 ? 255 : 0) << x << "," << y;
  }
  for (int y = 0; y < 64; ++y) EXPECT_EQ(at(14, y), 0) << "the gap before the next glyph, row " << y;
  // The second A starts two advances on, at 2 + 2 * 6.5 = 15. Row 56 is its crossbar row, inked
  // from the first column.
  EXPECT_EQ(at(15, 56), 255) << "the second A's left stroke";
}

TEST_F(DrawText, PictureOfTheWholeFont) {
  // For a person to look at: printable ASCII in three lines at the default size and at twice it.
  const DRAWBOT_ColorRGBA ink{0.1f, 0.1f, 0.1f, 1.0f};
  for (int line = 0; line < 3; ++line) {
    std::u16string text;
    // Lines start at 32, 64 and 96 with 32 characters each; the second condition ends the last one
    // at 126.
    for (char16_t c = char16_t(32 + line * 32); c < 32 + (line + 1) * 32 && c <= 126; ++c) text += c;
    Draw(text, 11.0f, {4.0f, 14.0f + 14.0f * float(line)}, ink);
    Draw(text, 22.0f, {4.0f, 74.0f + 26.0f * float(line)}, ink);
  }
  // The arrow is outside printable ASCII, so the picture also shows a box within running text.
  Draw(u"Shift Whole Shape \u2192 Tracker Center KF", 11.0f, {4.0f, 146.0f}, {0.8f, 0.1f, 0.1f, 1.0f});
  const uint32_t w = 400, h = 156;
  const auto path = testhost::png::WriteGolden("draw_bitmap_font", w, h,
                                               recorder.Rasterize(PF_LRect{0, 0, int(w), int(h)}, {1, 1, 1, 1}));
  // Only the existence of the file is checked; the pixels are left to the viewer.
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(DrawRecording, OnlyARecordersContextGivesADrawingReference) {
  PF_Context other{};
  other.w_type = PF_Window_EFFECT;
  // Starts as a non-null value, so that the null check below proves the refusal cleared it.
  DRAWBOT_DrawRef none = reinterpret_cast<DRAWBOT_DrawRef>(1);
  // This context has an effect window type but comes from no recorder, so the type alone must not
  // be accepted.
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
  // Pen, brush and path count alike; each stays counted until it is released.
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
  // Refused strokes leave no trace in the recording: only the one with a live pen is there. The
  // count is asserted first because the lines below index into it.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].mKind, DrawCall::Kind::kStrokePath);
  EXPECT_FLOAT_EQ(calls[0].mPenSize, 2.0f);
  // Move, line and close, from the two points given to Polygon.
  ASSERT_EQ(calls[0].mPath.size(), 3u);
  EXPECT_EQ(calls[0].mPath[2].mKind, testhost::DrawPathStep::Kind::kClose);
}

TEST_F(DrawRecording, RasterMatchesTheShapesPixelByPixel) {
  const DRAWBOT_ColorRGBA white{1, 1, 1, 1};
  const DRAWBOT_ColorRGBA blue{0, 0, 1, 1};
  // Left, top, width and height: columns 2 to 6 and rows 3 to 6 are painted.
  const DRAWBOT_RectF32 rect{2, 3, 5, 4};
  s.surface->PaintRect(surface, &white, &rect);
  // Two nested squares: even-odd leaves the inner one open.
  DRAWBOT_BrushRef brush = nullptr;
  s.supplier->NewBrush(supplier, &blue, &brush);
  DRAWBOT_PathRef squares = Polygon({{10, 10}, {20, 10}, {20, 20}, {10, 20}});
  // Continues the path Polygon has already closed, so both squares belong to one fill. Filled as
  // two paths, the inner square would be painted over instead of left open.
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
      // The bounds are half-open: a pixel at the left or top edge is inside, one at the right or
      // bottom edge is not.
      const bool inRect = x >= 2 && x < 7 && y >= 3 && y < 7;
      const bool inOuter = x >= 10 && x < 20 && y >= 10 && y < 20;
      const bool inInner = x >= 13 && x < 17 && y >= 13 && y < 17;
      const bool isBlue = inOuter && !inInner;
      ASSERT_EQ(p[0], inRect ? 255 : 0) << x << "," << y;
      // White carries blue too, so this channel is set in both shapes, while red is set only in
      // the rectangle.
      ASSERT_EQ(p[2], inRect || isBlue ? 255 : 0) << x << "," << y;
      // The opaque background keeps alpha full everywhere, painted or not.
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
    // Released before the calls are read, so each recorded call must hold pixels of its own.
    s.supplier->ReleaseObject(image);
  }
  const std::vector<DrawCall> calls = recorder.Calls();
  ASSERT_EQ(calls.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    // The last layout has no alpha channel, so its pixel must come out opaque.
    const std::vector<uint8_t> expected{10, 20, 30, uint8_t(i == 2 ? 255 : 40)};
    EXPECT_EQ(calls[i].mRgba, expected) << i;
  }
  // Row bytes shorter than a row are refused.
  DRAWBOT_ImageRef image = nullptr;
  const uint8_t bytes[8] = {};
  // Two pixels of four bytes need 8 bytes per row, and only 4 are offered.
  EXPECT_NE(s.supplier->NewImageFromBuffer(supplier, 2, 1, 4, kDRAWBOT_PixelLayout_32ARGB_Straight, bytes, &image),
            PF_Err_NONE);
}

}  // namespace
