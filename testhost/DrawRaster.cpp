// Paints a drawing recording onto an RGBA raster so a person can look at what a control drew:
// rectangles and images exactly, paths flattened to polygons (filled by scan lines, stroked
// with a square pen), strings in a small bitmap font (an outlined box for a character it lacks).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "testhost/BitmapFont.h"
#include "testhost/DrawRecorder.h"
#include "testhost/PngEncoder.h"

namespace testhost {

namespace {

// Window coordinates, with y growing downwards.
struct Point {
  float x;
  float y;
};

class Raster {
 public:
  // The size is clamped so that an inverted area gives an empty raster. The background goes in
  // with replace set, so its alpha is stored as given and not mixed with the zeroed pixels.
  Raster(const PF_LRect& area, DRAWBOT_ColorRGBA background)
      : mLeft(area.left), mTop(area.top), mWidth(std::max(0, area.right - area.left)),
        mHeight(std::max(0, area.bottom - area.top)), mPixels(size_t(mWidth) * size_t(mHeight) * 4) {
    for (int y = 0; y < mHeight; ++y) {
      for (int x = 0; x < mWidth; ++x) Blend(x + mLeft, y + mTop, background, 1.0f, true);
    }
  }

  // Window coordinates; colour channels 0..1.
  void Blend(int x, int y, const DRAWBOT_ColorRGBA& c, float coverage, bool replace = false) {
    // Clipping happens here and nowhere else, so the shapes may pass coordinates far outside the
    // area.
    x -= mLeft;
    y -= mTop;
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return;
    uint8_t* p = &mPixels[(size_t(y) * size_t(mWidth) + size_t(x)) * 4];
    const float a = replace ? 1.0f : std::clamp(c.alpha * coverage, 0.0f, 1.0f);
    const float in[3] = {c.red, c.green, c.blue};
    for (int i = 0; i < 3; ++i) {
      const float v = std::clamp(in[i], 0.0f, 1.0f) * 255.0f;
      // Half-transparent white over opaque black gives 255 * 0.5 = 127.5, rounded to 128, while
      // alpha stays 127.5 + 127.5 = 255.
      p[i] = static_cast<uint8_t>(std::lround(v * a + p[i] * (1.0f - a)));
    }
    p[3] = replace ? static_cast<uint8_t>(std::lround(std::clamp(c.alpha, 0.0f, 1.0f) * 255.0f))
                   : static_cast<uint8_t>(std::lround(255.0f * a + p[3] * (1.0f - a)));
  }

  // Edges round to whole pixels and the right and bottom ones are left out: 1.4 to 3.6 paints
  // columns 1, 2 and 3. Rectangles that share an edge therefore neither overlap nor leave a gap.
  void FillRect(float left, float top, float right, float bottom, const DRAWBOT_ColorRGBA& c) {
    for (int y = int(std::lround(top)); y < int(std::lround(bottom)); ++y) {
      for (int x = int(std::lround(left)); x < int(std::lround(right)); ++x) Blend(x, y, c, 1.0f);
    }
  }

  const std::vector<uint8_t>& Pixels() const { return mPixels; }

 private:
  int mLeft;
  int mTop;
  int mWidth;
  int mHeight;
  // Has to stay declared after the width and height, since members are initialised in declaration
  // order and its size comes from both.
  std::vector<uint8_t> mPixels;
};

// Sub-paths as point lists; arcs become short segments. Closed sub-paths end at their start.
std::vector<std::vector<Point>> Flatten(const std::vector<DrawPathStep>& path) {
  std::vector<std::vector<Point>> polygons;
  for (const DrawPathStep& step : path) {
    switch (step.mKind) {
      case DrawPathStep::Kind::kMove: polygons.push_back({{step.mX, step.mY}}); break;
      case DrawPathStep::Kind::kLine:
        // A line or arc with no move before it starts a sub-path of its own, so back() always has
        // a list to work on.
        if (polygons.empty()) polygons.emplace_back();
        polygons.back().push_back({step.mX, step.mY});
        break;
      case DrawPathStep::Kind::kArc: {
        if (polygons.empty()) polygons.emplace_back();
        // About five degrees per segment and never fewer than eight: a full circle gets 72
        // segments, and a 30 degree arc gets 8 instead of 6. The points join the current sub-path,
        // so a line leads from its last point to the start of the arc.
        const int n = std::max(8, int(std::fabs(step.mSweep) / 5.0f));
        for (int i = 0; i <= n; ++i) {
          const float a = (step.mStart + step.mSweep * float(i) / float(n)) * std::numbers::pi_v<float> / 180.0f;
          polygons.back().push_back({step.mX + step.mRadius * std::cos(a), step.mY + step.mRadius * std::sin(a)});
        }
        break;
      }
      case DrawPathStep::Kind::kClose:
        if (!polygons.empty() && !polygons.back().empty()) polygons.back().push_back(polygons.back().front());
        break;
    }
  }
  return polygons;
}

// Tests each pixel centre in the bounding box by following a ray to the right and summing the
// edges it crosses, +1 for one going down and -1 for one going up. All sub-paths share one sum,
// which is how an inner outline can cut a hole.
void FillPolygons(Raster& raster, const std::vector<std::vector<Point>>& polygons, const DRAWBOT_ColorRGBA& c,
                  bool evenOdd) {
  float top = 1e9f, bottom = -1e9f, left = 1e9f, right = -1e9f;
  for (const auto& polygon : polygons) {
    for (const Point& p : polygon) {
      top = std::min(top, p.y), bottom = std::max(bottom, p.y);
      left = std::min(left, p.x), right = std::max(right, p.x);
    }
  }
  // With no points the bounds keep their starting values, top above bottom, and nothing is
  // painted.
  if (top > bottom) return;
  for (int y = int(std::floor(top)); y <= int(std::ceil(bottom)); ++y) {
    const float cy = float(y) + 0.5f;
    for (int x = int(std::floor(left)); x <= int(std::ceil(right)); ++x) {
      const float cx = float(x) + 0.5f;
      int winding = 0;
      for (const auto& polygon : polygons) {
        const size_t n = polygon.size();
        for (size_t i = 0; i < n; ++i) {
          const Point a = polygon[i];
          const Point b = polygon[(i + 1) % n];  // every sub-path is filled as if closed
          // An end exactly on the scan line counts as above it, so a corner shared by two edges is
          // not counted twice. Horizontal and zero-length edges are skipped too, which keeps the
          // division below from dividing by zero.
          if ((a.y <= cy) == (b.y <= cy)) continue;
          const float t = (cy - a.y) / (b.y - a.y);
          if (a.x + t * (b.x - a.x) > cx) winding += b.y > a.y ? 1 : -1;
        }
      }
      // Each crossing changes the sum by one, so its lowest bit is the even-odd answer. Inside two
      // nested squares drawn the same way round the sum is 2 or -2: filled by the winding rule, a
      // hole by even-odd.
      if (evenOdd ? (winding & 1) != 0 : winding != 0) raster.Blend(x, y, c, 1.0f);
    }
  }
}

// Stamps a square pen at most half a pixel apart, so the line has no gaps: length 10 gives 20
// steps and 21 stamps. The pen is at least one pixel wide. At x = 3 a pen of size 1 covers column
// 3, and one of size 3 covers columns 2 to 4.
void StrokeSegment(Raster& raster, Point a, Point b, float size, const DRAWBOT_ColorRGBA& c) {
  const float half = std::max(0.5f, size * 0.5f);
  const float length = std::hypot(b.x - a.x, b.y - a.y);
  const int steps = std::max(1, int(std::ceil(length * 2.0f)));
  for (int i = 0; i <= steps; ++i) {
    const float t = float(i) / float(steps);
    const float x = a.x + t * (b.x - a.x);
    const float y = a.y + t * (b.y - a.y);
    for (int py = int(std::floor(y - half + 0.5f)); py < int(std::floor(y + half + 0.5f)); ++py) {
      for (int px = int(std::floor(x - half + 0.5f)); px < int(std::floor(x + half + 0.5f)); ++px) {
        raster.Blend(px, py, c, 1.0f, c.alpha >= 1.0f);
      }
    }
  }
}

// An outlined box for a character the bitmap font lacks.
void DrawCharacterBox(Raster& raster, float x, float baseline, float width, float height,
                      const DRAWBOT_ColorRGBA& colour) {
  // The far edges lie one pixel in because the one-pixel pen paints the pixel that starts at each
  // coordinate. The bottom line thus lands on the row just above the baseline.
  const Point corners[5] = {{x, baseline - height}, {x + width - 1, baseline - height}, {x + width - 1, baseline - 1},
                            {x, baseline - 1}, {x, baseline - height}};
  for (int i = 0; i < 4; ++i) StrokeSegment(raster, corners[i], corners[i + 1], 1.0f, colour);
}

// Glyph pixels as scale x scale blocks, the cell's left edge at x and its last row above the
// baseline on the row just above the origin, where the boxes sat.
void DrawGlyph(Raster& raster, char32_t c, float x, float baseline, int scale, const DRAWBOT_ColorRGBA& colour) {
  const int left = int(std::floor(x));
  const int top = int(std::floor(baseline)) - font::kAscent * scale;
  for (int row = 0; row < font::kGlyphHeight; ++row) {
    for (int column = 0; column < font::kGlyphWidth; ++column) {
      if (!font::Ink(c, column, row)) continue;
      const float px = float(left + column * scale);
      const float py = float(top + row * scale);
      raster.FillRect(px, py, px + float(scale), py + float(scale), colour);
    }
  }
}

// Each character takes the advance a box of the font size takes (so layouts keep their
// spacing); the glyph is the largest whole multiple of the font's cell that fits that box.
void DrawText(Raster& raster, const DrawCall& call) {
  // The lower limits keep tiny text visible: size 4 gives 2.8 x 2, raised to 4 x 3. Size 20 gives
  // a box 14 high and 10 wide, with an advance of 11.
  const float height = std::max(4.0f, call.mFontSize * 0.7f);
  const float width = std::max(3.0f, call.mFontSize * 0.5f);
  const int scale = std::max(1, int(std::min(height / font::kAscent, width / font::kGlyphWidth)));
  float x = call.mOrigin.x;
  // The text is walked by UTF-16 unit, so a surrogate pair is looked up as two units and takes two
  // advances.
  for (char16_t ch : call.mText) {
    if (font::HasGlyph(ch)) {
      DrawGlyph(raster, ch, x, call.mOrigin.y, scale, call.mColour);
    } else {
      DrawCharacterBox(raster, x, call.mOrigin.y, width, height, call.mColour);
    }
    x += width + 1;
  }
}

// Pixels are copied one to one from tightly packed RGBA rows, without scaling. The call's opacity
// multiplies the alpha of each pixel.
void DrawImage(Raster& raster, const DrawCall& call) {
  const int left = int(std::lround(call.mOrigin.x));
  const int top = int(std::lround(call.mOrigin.y));
  for (int y = 0; y < call.mImageHeight; ++y) {
    for (int x = 0; x < call.mImageWidth; ++x) {
      const uint8_t* p = &call.mRgba[(size_t(y) * size_t(call.mImageWidth) + size_t(x)) * 4];
      const DRAWBOT_ColorRGBA c{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
      raster.Blend(left + x, top + y, c, call.mOpacity);
    }
  }
}

}  // namespace

// Calls are painted in recorded order, so later ones cover earlier ones. A stroke joins
// neighbouring points only, so an open sub-path stays open and a single point draws nothing.
std::vector<uint8_t> DrawRecorder::Rasterize(const PF_LRect& area, DRAWBOT_ColorRGBA background) const {
  Raster raster(area, background);
  for (const DrawCall& call : Calls()) {
    switch (call.mKind) {
      case DrawCall::Kind::kPaintRect:
        raster.FillRect(call.mRect.left, call.mRect.top, call.mRect.left + call.mRect.width,
                        call.mRect.top + call.mRect.height, call.mColour);
        break;
      case DrawCall::Kind::kFillPath:
        FillPolygons(raster, Flatten(call.mPath), call.mColour, call.mFillType == kDRAWBOT_FillType_EvenOdd);
        break;
      case DrawCall::Kind::kStrokePath:
        for (const auto& polygon : Flatten(call.mPath)) {
          for (size_t i = 1; i < polygon.size(); ++i) {
            StrokeSegment(raster, polygon[i - 1], polygon[i], call.mPenSize, call.mColour);
          }
        }
        break;
      case DrawCall::Kind::kDrawString: DrawText(raster, call); break;
      case DrawCall::Kind::kDrawImage: DrawImage(raster, call); break;
    }
  }
  return raster.Pixels();
}

std::filesystem::path DrawRecorder::WritePng(const std::string& name, const PF_LRect& area,
                                             DRAWBOT_ColorRGBA background) const {
  // Clamped the same way as in Raster, so the size given to the encoder matches the number of
  // pixels.
  const uint32_t w = static_cast<uint32_t>(std::max(0, area.right - area.left));
  const uint32_t h = static_cast<uint32_t>(std::max(0, area.bottom - area.top));
  return png::WriteSnapshot(name, w, h, Rasterize(area, background));
}

}  // namespace testhost
