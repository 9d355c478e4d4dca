#include <algorithm>

#include "pixelops/floatmap/Float32MapMPRenderer.h"

// Five-point spatial derivatives of the first map. The five-point stencil needs five columns;
// the vertical one falls back to central differences on the second and second-to-last rows
// and leaves the first and last rows as they are, so three rows are the least.
namespace {

constexpr double kFivePointScale = 0.08333333;

inline float FivePoint(float m2, float m1, float p1, float p2) {
  return float((double(m2) - 8.0 * double(m1) + 8.0 * double(p1) - double(p2)) * kFivePointScale);
}

// The two outermost values at each end repeat the third from that end.
inline void RepeatEdges(float* row, int columns) {
  row[0] = row[1] = row[2];
  row[columns - 1] = row[columns - 2] = row[columns - 3];
}

}  // namespace

bool Float32MapMPRenderer::RenderComputeSpatialDerivatives(Float32Map* horizontal, Float32Map* vertical) {
  mHorizontal = horizontal;
  mVertical = vertical;
  const Float32Map& a = mFirst;
  if (!horizontal || !vertical || horizontal == &a || vertical == &a || horizontal == vertical) return false;
  if (a.Columns() < 5 || a.Rows() < 3) return false;
  for (const Float32Map* d : {horizontal, vertical})
    if (d->Rows() < a.Rows() || d->Columns() < a.Columns()) return false;
  return Run(kSpatialDerivatives, false);
}

void Float32MapMPRenderer::ComputeSpatialDerivativesMpStrip(const LongRect& strip) {
  const Float32Map& a = mFirst;
  const int rows = a.Rows(), columns = a.Columns();
  const int end = std::min(strip.bottom, rows);
  for (int y = std::max(strip.top, 0); y < end; ++y) {
    const float* in = a.Row(y);
    float* h = mHorizontal->Row(y);
    for (int x = 2; x < columns - 2; ++x) h[x] = FivePoint(in[x - 2], in[x - 1], in[x + 1], in[x + 2]);
    RepeatEdges(h, columns);

    if (y == 0 || y == rows - 1) continue;
    float* v = mVertical->Row(y);
    const float* up1 = a.Row(y - 1);
    const float* down1 = a.Row(y + 1);
    if (y >= 2 && y <= rows - 3) {
      const float* up2 = a.Row(y - 2);
      const float* down2 = a.Row(y + 2);
      for (int x = 0; x < columns; ++x) v[x] = FivePoint(up2[x], up1[x], down1[x], down2[x]);
    } else {
      for (int x = 0; x < columns; ++x) v[x] = (down1[x] - up1[x]) * 0.5f;
    }
    RepeatEdges(v, columns);
  }
}
