/*
 * Blends frame marks into an image and outlines squares on it, in the build's integer or float
 * pixels. CompositeFrameMark gets its columns from FrameMarkColumns and one colour per row from
 * FrameMarkColour, then blends pixel by pixel; DrawCenteredQuad leaves its blending to
 * XiaolinLine. Colours are straight, not multiplied by alpha.
 */
#include "tracker/TrackerViewDrawing.h"

#include <algorithm>
#include <cmath>

#include "pixelops/lines/XiaolinLine.h"

namespace tracker_view {

namespace {

using Channel = BuildTraits::Channel;
constexpr float kWhite = float(kBuildWhiteLevel);

// Integer builds round and clamp to 0 up to white; float builds pass values outside 0 to 1
// through.
Channel ToChannel(float v) {
  if constexpr (BuildTraits::kIsInteger) {
    return Channel(std::clamp(std::lround(v * kWhite), 0L, kBuildWhiteLevel));
  } else {
    return v;
  }
}

// One pixel under a mark of alpha a (0 to 1) and colour m.
template <typename P>
void CompositeMarkPixel(P& p, const PixFloat& m) {
  if constexpr (BuildTraits::kIsInteger) {
    // Alpha on 0 to 255, blends shifted by 8.
    const long a = std::lround(m.alpha * 255.0f);
    if (a == 0) return;
    const P mark = ToBuildPixel(m);
    // Full alpha needs its own case because the shifted blend falls short of the mark: from 0 to
    // 255 at a = 255 it gives 65025 >> 8 = 254.
    if (a == 255 || p.alpha == 0) {
      p = mark;
      return;
    }
    // The shift rounds down, so at a = 128 a step from 100 to 101 stays at 100, while one from 101
    // to 100 arrives.
    const auto toward = [a](long from, long to) { return Channel(from + (((to - from) * a) >> 8)); };
    if (p.alpha == Channel(kBuildWhiteLevel)) {
      p.red = toward(p.red, mark.red);
      p.green = toward(p.green, mark.green);
      p.blue = toward(p.blue, mark.blue);
      return;
    }
    const long pa = long(p.alpha) * 255 / kBuildWhiteLevel;
    // What still shows of the pixel below. With a = 128 and pa = 128, d is 16256 >> 8 = 63 and sum
    // 191. As a is at least 1 here, sum is never 0, and d cannot exceed 255 − a, so sum stays
    // within 255.
    const long d = ((255 - a) * pa) >> 8;
    const long sum = a + d;
    const auto over = [&](long under, long top) { return Channel((d * under + a * top) / sum); };
    p.alpha = Channel(sum * kBuildWhiteLevel / 255);
    p.red = over(p.red, mark.red);
    p.green = over(p.green, mark.green);
    p.blue = over(p.blue, mark.blue);
  } else {
    const float a = m.alpha;
    if (a == 0.0f) return;
    if (a == 1.0f || p.alpha == 0.0f) {
      p = m;
      return;
    }
    if (p.alpha == 1.0f) {
      p.red += (m.red - p.red) * a;
      p.green += (m.green - p.green) * a;
      p.blue += (m.blue - p.blue) * a;
      return;
    }
    const float d = (1.0f - a) * p.alpha;
    const float sum = a + d;
    p.alpha = sum;
    p.red = (d * p.red + a * m.red) / sum;
    p.green = (d * p.green + a * m.green) / sum;
    p.blue = (d * p.blue + a * m.blue) / sum;
  }
}

// To 16.16 fixed point, vertical first: 1.5 becomes 98304.
LPoint Fixed(float v, float h) { return LPoint{int32_t(std::lround(v * 65536.0f)), int32_t(std::lround(h * 65536.0f))}; }

}  // namespace

Pix ToBuildPixel(const PixFloat& c) {
  Pix p;
  p.alpha = ToChannel(c.alpha);
  p.red = ToChannel(c.red);
  p.green = ToChannel(c.green);
  p.blue = ToChannel(c.blue);
  return p;
}

PixFloat ToFloat(const Pix& p) {
  const float w = kWhite;
  return PixFloat{{float(p.alpha) / w, float(p.red) / w, float(p.green) / w, float(p.blue) / w}};
}

bool FrameMarkColumns(float frame, long frames, long width, int markWidth, long& first, long& last) {
  if (frames <= 0 || frame < 0.0f || frame >= float(frames)) return false;
  first = long(double(frame) * double(width) / double(frames));
  if (markWidth != 0) {
    last = std::min(width - 1, first + markWidth - 1);
  } else {
    // Frame 3 of 10 over 100 columns covers 30 to 39. With more frames than columns the span can
    // come out empty, as for frame 4 of 200 (first 2, last 1), and the maximum keeps one column.
    last = std::max(long((double(frame) + 1.0) * double(width) / double(frames)) - 1, first);
  }
  return first < width && last < width;
}

PixFloat FrameMarkColour(const FrameMark& mark, int n, int rows) {
  // Steps of 1/256 down from the top colour: n = 0 gives 0, and n = 11 of 12 gives 234/256, about
  // 0.91 of the way to the bottom colour. rows must not be 0.
  const float u = float(n * 256 / rows) / 256.0f;
  const PixFloat& a = mark.bottom;
  const PixFloat& b = mark.top;
  PixFloat c{{b.alpha + (a.alpha - b.alpha) * u, b.red + (a.red - b.red) * u, b.green + (a.green - b.green) * u,
              b.blue + (a.blue - b.blue) * u}};
  if (mark.opacity < 100.0f) c.alpha *= mark.opacity / 100.0f;
  return c;
}

void CompositeFrameMark(const PixWorld& image, float frame, long frames, const FrameMark& mark) {
  if (image.GetBaseAddress() == nullptr) return;
  const long width = image.GetWidth();
  const long height = image.GetHeight();
  long first = 0;
  long last = 0;
  if (!FrameMarkColumns(frame, frames, width, mark.width, first, last)) return;
  // An image 8 rows high with a 12-row mark gets rows 0 to 7, and the gradient is spread over
  // those 8.
  const long top = std::max(0L, height - mark.rows - mark.offset);
  const long bottom = std::max(0L, height - mark.offset - 1);
  const int rows = int(bottom - top + 1);
  for (long y = top; y <= bottom && y < height; ++y) {
    const PixFloat colour = FrameMarkColour(mark, int(y - top), rows);
    Pix* line = image.Line(int(y)).pixels;
    for (long x = std::max(0L, first); x <= last; ++x) CompositeMarkPixel(line[x], colour);
  }
}

void DrawCenteredQuad(const PixWorld& image, float s, const Pix& colour, Vector2 centre) {
  const float v = centre.x;
  const float h = centre.y;
  const Vector2 corners[4] = {{v - s, h - s}, {v - s, h + s}, {v + s, h + s}, {v + s, h - s}};
  constexpr float kShorten = 0.17f;
  XiaolinLine line(image, colour, kXiaolinPaint, nullptr);
  for (int side = 0; side < 4; ++side) {
    const Vector2 a = corners[side];
    const Vector2 b = corners[(side + 1) % 4];
    const float length = std::hypot(b.x - a.x, b.y - a.y);
    // Shortening both ends would leave nothing of such a side, and skipping it also avoids
    // dividing by a zero length.
    if (length <= 2.0f * kShorten) continue;
    const float dv = (b.x - a.x) / length * kShorten;
    const float dh = (b.y - a.y) / length * kShorten;
    line.DoLine(Fixed(a.x + dv, a.y + dh), Fixed(b.x - dv, b.y - dh));
  }
}

}  // namespace tracker_view
