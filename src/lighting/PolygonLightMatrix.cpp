/*
 * Finds which part of a destination row the lights reach, then turns that part into source
 * coordinates and has each light compute its values from them. Set3DLightRange comes first, as its
 * lo and hi are the range the two computing methods are given.
 */
#include "lighting/PolygonLightMatrix.h"

#include <algorithm>

#include "lighting/ThreeDSpotLight.h"
#include "resample/polygon/PolygonMatrix.h"

namespace {

constexpr float kNoPoint = 8388608.0f;

// A source coordinate as a float: not a number is no point, the rest held to a float's range.
float SourceFloat(double v) { return v == v ? float(std::clamp(v, -1e30, 1e30)) : kNoPoint; }

}  // namespace

PolygonLightMatrix::PolygonLightMatrix(const PolygonMatrix& face, ThreeDSpotLight* const* lights, int count,
                                       int width)
    : mFace(face), mLights(lights), mCount(count), mWidth(width) {}

void PolygonLightMatrix::CornerSource(int row, int column, float& sourceRow, float& sourceColumn) const {
  double h = 0.0, v = 0.0;
  // SourcePoint takes the column before the row and answers horizontal before vertical, the
  // reverse of this method's own order.
  if (!mFace.SourcePoint(double(column), double(row), h, v)) {
    sourceRow = sourceColumn = kNoPoint;
    return;
  }
  sourceRow = SourceFloat(v);
  sourceColumn = SourceFloat(h);
}

// Only ever sets lit to true, so the caller must start it at false. Without lights the range stays
// empty, with lo at the width and hi at -1.
bool PolygonLightMatrix::Set3DLightRange(int row, bool& lit, int& lo, int& hi, int a, int b) const {
  lo = mWidth;
  hi = -1;
  if (mCount == 0) return lit;
  // Keeps the two end points apart: columns 10 to 20 use 10 and 19, while the single pixel 10 to
  // 11 uses 10 and 11.
  const int last = std::max(b - 1, a + 1);
  float v0, h0, v1, h1;
  CornerSource(row, a, v0, h0);
  CornerSource(row, last, v1, h1);
  for (int j = 0; j < mCount; ++j) {
    ThreeDSpotLight& light = *mLights[j];
    light.LimitLightToFootprint(row, light.FacePoint(h0, v0), light.FacePoint(h1, v1));
    if (!light.LineLit(row)) continue;
    lit = true;
    lo = std::min(lo, light.LineFirst(row));
    hi = std::max(hi, light.LineEnd(row));
  }
  // Holds the union to the row, since it indexes the line buffers.
  lo = std::max(lo, 0);
  hi = std::min(hi, mWidth);
  return lit;
}

void PolygonLightMatrix::ComputeLights(int row, const ResampleLighting::LightLines& lines) const {
  for (int j = 0; j < mCount; ++j) mLights[j]->ComputeLightForLine(lines.sourceRows, lines.sourceColumns, row,
                                                                   lines.values[j]);
}

void PolygonLightMatrix::ComputeMapPointsAndLight(int row, int first, int end,
                                                  const ResampleLighting::LightLines& lines, bool withLight) const {
  if (!withLight) return;
  mFace.RowSourcePoints(double(row), first, end, 1e30, kNoPoint, lines.sourceRows, lines.sourceColumns);
  ComputeLights(row, lines);
}

void PolygonLightMatrix::ResampleAndLight(int row, int first, int end, const ResampleLighting::LightLines& lines,
                                          bool withLight) const {
  if (!withLight) return;
  // The buffers are indexed by destination column, not from the start of the range. They must be
  // filled before the lights read them.
  for (int i = first; i < end; ++i) {
    double h, v;
    mFace.DraftSourcePixel(row, i, h, v);
    lines.sourceRows[i] = SourceFloat(v);
    lines.sourceColumns[i] = SourceFloat(h);
  }
  ComputeLights(row, lines);
}
