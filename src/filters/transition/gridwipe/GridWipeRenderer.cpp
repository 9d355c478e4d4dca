/*
 * Computes how much of each pixel's alpha survives a grid of shrinking tiles and writes the
 * source's pixels with that alpha. The constructor limits the settings, turns them once into a
 * GridGeometry and prepares per-column products; RenderLine then turns the coordinates a run at a
 * time and asks CoverageRun for their coverage. CoverageRun is the fast path and GridCoverage the
 * reference it defers to, so a change to the metric or the thresholds in one has to be made in
 * both.
 */
#include "filters/transition/gridwipe/GridWipeRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/common/WipeAlpha.h"
#include "filters/transition/common/WipeRows.h"
#include "filters/transition/gridwipe/GridWipeIds.h"
#include "image/render/KRVRenderProcess.h"
#include "params/BaseKeyFrame.h"

namespace GridWipeFilterNS {

namespace {

// v inside [low, high]; not a number gives `fallback`.
float Limit(float v, float low, float high, float fallback) {
  if (std::isnan(v)) return fallback;
  return std::clamp(v, low, high);
}

// A length in parameter units, truncated: at least 1, and far below any integer overflow.
int32_t Units(int32_t pixels, float inverseScale) {
  const double units = double(float(pixels) * inverseScale);
  // The negated test sends NaN and anything under 1 to 1, which keeps the tile width and the band
  // depth positive; the cap keeps the cast inside int32_t.
  if (!(units >= 1.0)) return 1;
  return int32_t(std::min(units, 1.0e9));
}

// The tile offset of a rotated coordinate: how far q lies from the middle of its tile.
inline float TileOffset(float q, float tile, float halfTile) {
  const float j = std::floor(q / tile);
  float o = q - j * tile;
  // Rounding in q / tile can lift the floor a step too high and leave o just below 0; adding a
  // tile brings it back. In a tile of 40, q = -10 gives j = -1, o = 30 and an offset of 10.
  if (o < 0.0f) o += tile;
  return std::fabs(o - halfTile);
}

}  // namespace

GridSettings LimitGridSettings(GridSettings s) {
  s.tiles = Limit(s.tiles, 0.01f, 100.0f, 10.0f);
  s.percentDone = Limit(s.percentDone, 0.0f, 1.0f, 0.0f);
  s.centerX = Limit(s.centerX, 0.0f, 1.0f, 0.5f);
  s.centerY = Limit(s.centerY, 0.0f, 1.0f, 0.5f);
  s.border = Limit(s.border, 30.0f, 200.0f, 75.0f);
  s.rotation = Limit(s.rotation, -35999.0f, 35999.0f, 45.0f);
  return s;
}

GridGeometry MakeGridGeometry(const GridSettings& s, int32_t width, int32_t height, float inverseScaleX,
                              float inverseScaleY) {
  GridGeometry g;
  const float w = float(Units(width, inverseScaleX));
  const float h = float(Units(height, inverseScaleY));
  g.cx = float(width) * s.centerX * inverseScaleX;
  g.cy = float(height) * s.centerY * inverseScaleY;
  float p = s.percentDone;
  // Both ends return before the front is worked out, with the centre and one flag set, so the
  // flags have to be tested before the other fields are used.
  if (p == 0.0f) {
    g.copyOnly = true;
    return g;
  }
  if (p == 1.0f) {
    g.cleared = true;
    return g;
  }
  g.reverse = s.reverse;
  // Reversal runs the front backward here and RenderLine complements the coverage, so a share of
  // 0.25 uses the front at 0.75 and keeps 1 - f. Neither half works without the other.
  if (g.reverse) p = 1.0f - p;
  const float b = float(double(s.border) * 0.01);
  const float theta = float(-double(s.rotation) * 0.017453292519943295);
  g.cosine = double(std::cos(theta));
  g.sine = double(std::sin(theta));
  g.type = s.type;
  const float corners[4][2] = {{0.0f, 0.0f}, {w, 0.0f}, {0.0f, h}, {w, h}};
  float extent = 0.0f;
  for (const auto& corner : corners) {
    const double dx = double(corner[0] - g.cx), dy = double(corner[1] - g.cy);
    // The farthest corner bounds the metric. Doors measure along one turned axis; the other types
    // use the distance, which is never less than the larger of |u| and |v|.
    const double reach = g.type == kDoors ? std::fabs(dx * g.sine + dy * g.cosine) : std::sqrt(dx * dx + dy * dy);
    extent = std::max(extent, float(reach));
  }
  g.extent = std::max(extent, 1.0f);
  g.tile = w / s.tiles;
  g.halfTile = 0.5f * g.tile;
  const float depth = b * w;
  // At p = 1 the inner edge would reach the farthest corner, and at p = 0 the outer edge would sit
  // at the centre. A centred 400 by 300 frame at scale 1, with border 75, p = 0.5 and a type other
  // than doors, has extent 250, depth 300, outer 275 and inner -25.
  float outer = (depth + g.extent) * p;
  float inner = outer - depth;
  if (g.type == kRadial) {
    outer = outer * outer;
    // The radial metric is a squared distance, so the bounds are squared too, but inner keeps its
    // sign: -25 becomes -625, where a plain square would clear the pixels around the centre.
    inner = inner * std::fabs(inner);
  }
  g.outer = outer;
  g.inner = inner;
  g.inverseDepth = 1.0f / (outer - inner);
  return g;
}

float GridCoverage(const GridGeometry& g, float u, float v) {
  float m;
  if (g.type == kDoors) {
    m = std::fabs(v);
  } else if (g.type == kRadial) {
    m = u * u + v * v;
  } else {
    m = std::max(std::fabs(u), std::fabs(v));
  }
  if (m >= g.outer) return 1.0f;
  if (m <= g.inner) return 0.0f;
  const float ou = TileOffset(u, g.tile, g.halfTile);
  const float ov = TileOffset(v, g.tile, g.halfTile);
  // The square's half side grows from 0 at inner to halfTile at outer. In that 400 by 300 frame
  // with the rectangular type and 10 tiles, halfTile is 20 and m = 100 gives s = 8.33; an offset
  // of 9 on one axis then lies on the soft edge and yields about 0.56.
  const float s = (m - g.inner) * g.inverseDepth * g.halfTile;
  const double edge = double(s) + 1.5;
  if (double(ou) > edge || double(ov) > edge) return 0.0f;
  float f = 1.0f;
  if (ou > s) f = float((edge - double(ou)) * 0.6666667);
  // Near a corner the two fades multiply: half on each axis leaves a quarter.
  if (ov > s) f = float(double(f) * (edge - double(ov)) * 0.6666667);
  return f;
}

GridWipeRenderer::GridWipeRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld* source,
                                   const PixWorld* destination, ChannelProcessMap* map)
    : BaseKRVDistortionRenderer(host, keyFrame, source, destination, map) {
  GridSettings s;
  s.tiles = keyFrame.GetParamValue(kTilesID).Float();
  s.percentDone = keyFrame.GetParamValue(transitionparams::kPercentDoneID).Float();
  s.centerX = keyFrame.GetParamValue(kCenterID).Float();
  s.centerY = keyFrame.GetParamValue(kCenterID + 1).Float();
  s.border = keyFrame.GetParamValue(kBorderID).Float();
  s.rotation = keyFrame.GetParamValue(kRotationID).Float();
  s.type = keyFrame.GetParamValue(kTransitionTypeID).Int();
  s.reverse = keyFrame.GetParamValue(kReverseTransitionID).Int() != 0;
  mGeometry = MakeGridGeometry(LimitGridSettings(s), mDstWidth, mDstHeight, mInverseScaleX, mInverseScaleY);
  // The column products stay empty at either end; Render finishes those cases through DrawEnds,
  // before any line is asked for.
  if (mGeometry.copyOnly || mGeometry.cleared) return;
  mColumns.Make(mDstWidth, mGeometry.cx, mGeometry.cosine, mGeometry.sine, mInverseScaleX);
}

void GridWipeRenderer::Render() {
  if (mSource == nullptr || mDestination == nullptr) return;
  if (wiperows::DrawEnds(*mSource, *mDestination, mGeometry.copyOnly, mGeometry.cleared)) return;
  KRVRenderProcess process(GetHost(), this, false);
  process.Process();
}

namespace {

// The front's metric of each turned coordinate pair.
template <int32_t Type>
inline float Metric(float u, float v) {
  if constexpr (Type == kDoors) {
    return std::fabs(v);
  } else if constexpr (Type == kRadial) {
    return u * u + v * v;
  } else {
    return std::max(std::fabs(u), std::fabs(v));
  }
}

// GridCoverage over a run of pixels. The first loop runs without branches in vector lanes and
// settles every pixel whose answer float comparisons decide for certain: ahead of or behind
// the front, wholly inside its square, or clearly between the squares. The few left (on the
// square's soft edge, or too close to it to tell) get GridCoverage itself, so every pixel has
// the value GridCoverage gives it.
template <int32_t Type>
void CoverageRun(const GridGeometry& g, const float* u, const float* v, float* f, int32_t n) {
  const float outer = g.outer, inner = g.inner, k = g.inverseDepth, tile = g.tile, halfTile = g.halfTile;
  int32_t open = 0;
  for (int32_t i = 0; i < n; ++i) {
    const float m = Metric<Type>(u[i], v[i]);
    const float ou = TileOffset(u[i], tile, halfTile);
    const float ov = TileOffset(v[i], tile, halfTile);
    const float s = (m - inner) * k * halfTile;
    // ou − s rounds by at most (ou + s) · 2^-24: beyond the margin it lies past L = s + 1.5.
    const float margin = 1.5f + (ou + ov + s) * 2.5e-7f + 1e-6f;
    const bool square = ou <= s && ov <= s;
    const bool between = ou - s > margin || ov - s > margin;
    const bool ahead = m >= outer, behind = m <= inner;
    // Keeps GridCoverage's order: ahead is decided first, then behind, which overrides a pixel
    // inside its square.
    const float settled = ahead ? 1.0f : (behind || between ? 0.0f : 1.0f);
    const bool decided = ahead || behind || square || between;
    // The -1 marks an open pixel; coverage itself is never negative, so the second loop cannot
    // mistake a settled one.
    f[i] = decided ? settled : -1.0f;
    open += decided ? 0 : 1;
  }
  if (open == 0) return;
  for (int32_t i = 0; i < n; ++i)
    if (f[i] < 0.0f) f[i] = GridCoverage(g, u[i], v[i]);
}

}  // namespace

void GridWipeRenderer::RenderLine(uint32_t line) {
  const PixLine in = mSource->Line(int(line));
  const PixLine out = mDestination->Line(int(line));
  if (in.pixels == nullptr || out.pixels == nullptr) return;
  const int32_t width = std::min({in.width, out.width, int32_t(mColumns.cosine.size())});
  const GridGeometry& g = mGeometry;
  const float dy = float(line) * mInverseScaleY - g.cy;
  const double dySine = double(dy) * g.sine, dyCosine = double(dy) * g.cosine;
  constexpr int32_t kRun = 256;
  float u[kRun], v[kRun], f[kRun];
  // A width of 600 is taken as runs of 256, 256 and 88, so the fixed stack buffers serve any
  // width.
  for (int32_t first = 0; first < width; first += kRun) {
    const int32_t n = std::min(kRun, width - first);
    const double* dxCosine = mColumns.cosine.data() + first;
    const double* dxSine = mColumns.sine.data() + first;
    for (int32_t i = 0; i < n; ++i) {
      u[i] = float(dxCosine[i] - dySine);
      v[i] = float(dxSine[i] + dyCosine);
    }
    if (g.type == kDoors) {
      CoverageRun<kDoors>(g, u, v, f, n);
    } else if (g.type == kRadial) {
      CoverageRun<kRadial>(g, u, v, f, n);
    } else {
      CoverageRun<kRectangular>(g, u, v, f, n);
    }
    if (g.reverse)
      for (int32_t i = 0; i < n; ++i) f[i] = 1.0f - f[i];
    const Pix* src = in.pixels + first;
    Pix* dst = out.pixels + first;
    std::memcpy(dst, src, size_t(n) * sizeof(Pix));
    for (int32_t i = 0; i < n; ++i) dst[i].alpha = wipealpha::ScaleAlpha(src[i].alpha, f[i]);
  }
}

}  // namespace GridWipeFilterNS
