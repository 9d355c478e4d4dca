/*
 * Rasterises lines, ellipses and circles straight into an image's pixels. Circles become ellipses,
 * ellipses become a closed chain of 180 segments, and each segment becomes one or more midpoint
 * lines that end in Canvas::Plot. Clipping and the pixel depth check sit at that lowest level, so
 * the shapes above may run past the image edge.
 */
#include "ui/spot/PreviewDrawing.h"

#include <cmath>
#include <cstdlib>

#include "image/PixWorld.h"

namespace {

// Row access to an image of the build's depth; empty otherwise.
struct Canvas {
  explicit Canvas(const PixWorld& image)
      : base(static_cast<unsigned char*>(image.GetBaseAddress())),
        rowBytes(image.GetRowBytes()),
        width(image.GetWidth()),
        height(image.GetHeight()) {
    // Pixels are written as Pix, so a different depth would give wrong offsets; a null base turns
    // every Plot into a no-op.
    if (image.ImageBitDepth() != kBuildBitsPerPixel) base = nullptr;
  }
  void Plot(long x, long y, Pix colour) const {
    // The row offset counts bytes and the column counts pixels, hence the cast between the two
    // steps.
    if (base && x >= 1 && x < width && y >= 1 && y < height)
      reinterpret_cast<Pix*>(base + y * rowBytes)[x] = colour;
  }
  unsigned char* base;
  long rowBytes, width, height;
};

}  // namespace

void MidPointLine(const PixWorld& image, float x1, float y1, float x2, float y2, Pix colour) {
  const Canvas canvas(image);
  if (!canvas.base) return;
  // Adding 0.5 before the truncating cast rounds non-negative coordinates to the nearest pixel:
  // 10.6 becomes 11 and 10.4 stays 10.
  long x = static_cast<long>(x1 + 0.5f), y = static_cast<long>(y1 + 0.5f);
  const long xEnd = static_cast<long>(x2 + 0.5f), yEnd = static_cast<long>(y2 + 0.5f);
  if (x == xEnd && y == yEnd) {
    canvas.Plot(x, y, colour);
    return;
  }
  const long dx = std::labs(xEnd - x), dy = std::labs(yEnd - y);
  const long sx = xEnd > x ? 1 : -1, sy = yEnd > y ? 1 : -1;
  if (dy < dx) {
    // The error term decides when the row moves. From (1, 1) to (5, 3), dx is 4, dy is 2 and e
    // runs 0, 4, 0, 4, 0, which plots (1, 1), (2, 1), (3, 2), (4, 2), (5, 3).
    long e = 2 * dy - dx;
    for (long i = 0; i <= dx; ++i, x += sx) {
      canvas.Plot(x, y, colour);
      if (e < 1) {
        e += 2 * dy;
      } else {
        e += 2 * (dy - dx);
        y += sy;
      }
    }
  } else {
    // Steep lines step by row so that no row is skipped. Exact diagonals land here too: e stays at
    // dy, so x moves on every row.
    long e = 2 * dx - dy;
    for (long i = 0; i <= dy; ++i, y += sy) {
      canvas.Plot(x, y, colour);
      if (e < 1) {
        e += 2 * dx;
      } else {
        x += sx;
        e += 2 * (dx - dy);
      }
    }
  }
}

void DrawLineLQ(const PixWorld& image, float x1, float y1, float x2, float y2, Pix colour, int width) {
  MidPointLine(image, x1, y1, x2, y2, colour);
  // Each step of width adds the pair of lines shifted by the next offset.
  static constexpr float kOffsets[] = {1.0f, -1.0f, 2.0f, -2.0f};
  // The upper bound of 5 also keeps the index into kOffsets in range. Width 4 draws seven lines:
  // the base line and three shifted pairs.
  for (int w = 2; w <= width && w <= 5; ++w) {
    const float d = kOffsets[w - 2];
    MidPointLine(image, x1 + d, y1, x2 + d, y2, colour);
    MidPointLine(image, x1, y1 + d, x2, y2 + d, colour);
  }
}

bool OutlineEllipsePoints(Vector2 c, Vector2 u, Vector2 v, float kx, float ky,
                          std::array<Vector2, kOutlinePointCount>& points) {
  const bool uMajor = std::hypot(u.x, u.y) > std::hypot(v.x, v.y);
  const Vector2 major = uMajor ? u : v, other = uMajor ? v : u;
  const float a = std::hypot(major.x, major.y);
  // Written as a negation so that a NaN length is refused along with zero.
  if (!(a > 0.0f)) return false;
  const float theta = std::atan2(major.y, major.x);
  const float s = std::sin(theta), co = std::cos(theta);
  // t and q are the other vector's parts along and across the main axis. Solving t²/a² + q²/b² = 1
  // for b gives the second radius: with a 10, t 6 and q 4, k is 0.8 and b is 5.
  const float t = co * other.x + s * other.y;
  const float q = co * other.y - s * other.x;
  const float k = std::sqrt(1.0f - t * t / (a * a));
  // A k near zero, or NaN from a slightly negative root, fails the comparison and flattens the
  // outline onto the main axis.
  const float b = k >= 0.00001f ? std::fabs(q / k) : 0.0f;
  // c holds the row first; the formulas run on (horizontal, vertical).
  const float cx = c.y, cy = c.x;
  for (int i = 0; i < kOutlinePointCount; ++i) {
    const float phi = static_cast<float>(i) * 2.0f * static_cast<float>(M_PI) / kOutlinePointCount;
    const float cp = std::cos(phi), sp = std::sin(phi);
    // The centre is scaled to square pixels, the rotated offset added there, and the sum scaled
    // back to output pixels.
    points[i].x = (kx * cx + co * a * cp - s * b * sp) / kx;
    points[i].y = (ky * cy + s * a * cp + co * b * sp) / ky;
  }
  return true;
}

void DrawOutlineEllipse(const PixWorld& image, Vector2 c, Vector2 u, Vector2 v, float kx, float ky, Pix colour,
                        int width) {
  std::array<Vector2, kOutlinePointCount> p;
  if (!OutlineEllipsePoints(c, u, v, kx, ky, p)) return;
  for (int i = 0; i < kOutlinePointCount; ++i) {
    // The modulo joins the last point to the first and closes the outline.
    const Vector2 a = p[i], b = p[(i + 1) % kOutlinePointCount];
    DrawLineLQ(image, a.x, a.y, b.x, b.y, colour, width);
  }
}

void DrawCircle(const PixWorld& image, Vector2 c, float r, Pix colour, int width, float dsX, float dsY, float kx,
                float ky) {
  DrawOutlineEllipse(image, c, Vector2{r * dsX, 0.0f}, Vector2{0.0f, r * dsY}, kx, ky, colour, width);
}
