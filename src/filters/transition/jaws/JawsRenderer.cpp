#include "filters/transition/jaws/JawsRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/common/WipeAlpha.h"
#include "filters/transition/common/WipeRows.h"
#include "image/render/KRVRenderProcess.h"
#include "params/BaseKeyFrame.h"

namespace JawsFilterNS {

namespace {

// v inside [low, high]; not a number gives `fallback`.
float Limit(float v, float low, float high, float fallback) {
  if (std::isnan(v)) return fallback;
  return std::clamp(v, low, high);
}

// Where u falls in the teeth's cells of width w: the remainder r in [0, w) and whether the
// cell's index is odd. Only the parity of the index matters, so it stays a float.
struct ToothCell {
  float r;
  bool odd;
};

inline ToothCell CellOf(float u, float w) {
  const float j = std::floor(u / w);
  ToothCell cell{u - j * w, std::fmod(j, 2.0f) != 0.0f};
  if (cell.r < 0.0f) {
    cell.r += w;
    cell.odd = !cell.odd;
  }
  return cell;
}

// The triangle of a cell: r in even cells, w − r in odd ones.
inline float Triangle(const ToothCell& cell, float w) { return cell.odd ? w - cell.r : cell.r; }

// The half-width of a block tooth at r: the distance to the cell's nearer side.
inline float BlockSide(float r, float w) { return double(r) > double(w) * 0.5 ? w - r : r; }

// The soft base of a RoboJaw or Block tooth: where the base lies nearer than `limit`,
// 1 − (reach − d) × scale is added (RoboJaw: limit and scale 1; Block: e and 1 / e).
inline float AddBase(float c, float reach, float d, float limit, float scale) {
  const float left = reach - d;
  if (left < limit) c = float(double(c) + 1.0 - double(left) * double(scale));
  return c;
}

float SpikesCoverage(const JawsGeometry& g, float u, float v, float d) {
  const float w = g.toothWidth, e = g.band;
  const float edge = Triangle(CellOf(u, w), w) * g.slope;
  float c1 = 0.0f;
  if (d > edge) {
    if (d - e > edge) return 1.0f;
    c1 = (d - edge) * g.inverseBand;
  }
  if (v >= -g.pos) return c1;
  const float d2 = -v - g.pos;
  const float edge2 = Triangle(CellOf(u + w, w), w) * g.slope;
  if (d2 <= edge2) return c1;
  if (d2 - e > edge2) return 1.0f;
  const float c = (d2 - edge2) * g.inverseBand + c1;
  return c > 1.0f ? 1.0f : c;
}

// RoboJaw's steep flank: (d − edge) / e past the edge, faded in over the first unit.
inline float RoboFlank(const JawsGeometry& g, float u, float d) {
  const float w = g.toothWidth;
  const float edge = (3.0f * Triangle(CellOf(u, w), w) - w) * g.slope;
  if (!(d > edge)) return 0.0f;
  float c = (d - edge) * g.inverseBand;
  if (d < 1.0f) c = std::min(1.0f, c) * d;
  return c;
}

float RoboJawCoverage(const JawsGeometry& g, float u, float v, float d) {
  float c1 = AddBase(RoboFlank(g, u, d), g.reach, d, 1.0f, 1.0f);
  if (c1 >= 1.0f) return 1.0f;
  if (v >= -g.pos) return c1;
  const float d2 = -v - g.pos;
  c1 += RoboFlank(g, u + g.toothWidth, d2);
  if (c1 >= 1.0f) return 1.0f;
  c1 = AddBase(c1, g.reach, d2, 1.0f, 1.0f);
  return c1 >= 1.0f ? 1.0f : c1;
}

// A block tooth's coverage at depth d: its sides r' / e, faded in over the first e.
inline float BlockTooth(const JawsGeometry& g, float r, float d) {
  float c = BlockSide(r, g.toothWidth) * g.inverseBand;
  if (d < g.band) c = std::min(1.0f, c) * (g.inverseBand * d);
  return c;
}

float BlockCoverage(const JawsGeometry& g, float u, float v, float d) {
  const ToothCell cell = CellOf(u, g.toothWidth);
  float c1 = cell.odd ? BlockTooth(g, cell.r, d) : 0.0f;
  c1 = AddBase(c1, g.reach, d, g.band, g.inverseBand);
  if (c1 >= 1.0f) return 1.0f;
  if (v >= -g.pos) return c1;
  const float d2 = -v - g.pos;
  if (!cell.odd) {
    c1 += BlockTooth(g, cell.r, d2);
    if (c1 >= 1.0f) return 1.0f;
  }
  c1 = AddBase(c1, g.reach, d2, g.band, g.inverseBand);
  return c1 >= 1.0f ? 1.0f : c1;
}

}  // namespace

JawsSettings LimitJawsSettings(JawsSettings s) {
  s.percentDone = std::isnan(s.percentDone) ? 0.0f : s.percentDone;
  s.centerX = Limit(s.centerX, 0.0f, 1.0f, 0.5f);
  s.centerY = Limit(s.centerY, 0.0f, 1.0f, 0.5f);
  s.rotation = Limit(s.rotation, -35999.0f, 35999.0f, 0.0f);
  s.height = Limit(s.height, 0.0f, 1.0f, 0.125f);
  s.width = Limit(s.width, 2.0f, 50.0f, 10.0f);
  return s;
}

JawsGeometry MakeJawsGeometry(const JawsSettings& s, int32_t width, int32_t height, float inverseScaleX,
                              float inverseScaleY) {
  JawsGeometry g;
  const float p = s.percentDone;
  if (p == 0.0f) {
    g.copyOnly = true;
    return g;
  }
  if (p >= 1.0f) {
    g.done = true;
    return g;
  }
  g.type = s.type;
  g.cx = float(width) * s.centerX * inverseScaleX;
  g.cy = float(height) * s.centerY * inverseScaleY;
  // A frame of no width still gets teeth of some width.
  float W = float(width) * inverseScaleX;
  if (!(W > 0.0f)) W = 1.0f;
  const float H = float(height) * inverseScaleY;
  const float theta = s.rotation * -0.017453292f;
  g.cosine = double(std::cos(theta));
  g.sine = double(std::sin(theta));
  const float corners[4][2] = {{0.0f, 0.0f}, {W, 0.0f}, {0.0f, H}, {W, H}};
  float extent = 1.0f;
  for (const auto& corner : corners) {
    const double dx = double(corner[0] - g.cx), dy = double(corner[1] - g.cy);
    extent = std::max(extent, std::fabs(float(dx * g.sine + dy * g.cosine)));
  }
  g.extent = extent;
  const float w = s.width * W / 100.0f;
  const float h = s.height * W;
  g.toothWidth = w;
  g.toothHeight = h;
  g.slope = h / w;
  const float flank = std::sqrt(w * w + h * h) / w;
  g.band = g.type == kSpikes ? flank : g.type == kRoboJaw ? 3.0f * flank : 1.5f;
  g.reach = h + g.band;
  g.inverseBand = 1.0f / g.band;
  const double bracket = double(p) + double(1.0f - p) * -0.5 * double(g.reach) / double(extent);
  g.pos = float(bracket) * extent;
  return g;
}

float JawsCoverage(const JawsGeometry& g, float u, float v) {
  if (v < 0.0f) {
    v = -v;
    u += g.toothWidth;
  }
  if (v >= g.pos + g.reach) return 1.0f;
  if (v <= g.pos) return 0.0f;
  const float d = v - g.pos;
  switch (g.type) {
    case kSpikes: return SpikesCoverage(g, u, v, d);
    case kRoboJaw: return RoboJawCoverage(g, u, v, d);
    default: return BlockCoverage(g, u, v, d);
  }
}

JawsRenderer::JawsRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld* source, const PixWorld* destination,
                           ChannelProcessMap* map)
    : BaseKRVDistortionRenderer(host, keyFrame, source, destination, map) {
  JawsSettings s;
  s.percentDone = keyFrame.GetParamValue(transitionparams::kPercentDoneID).Float();
  s.centerX = keyFrame.GetParamValue(kCenterID).Float();
  s.centerY = keyFrame.GetParamValue(kCenterID + 1).Float();
  s.rotation = keyFrame.GetParamValue(kRotationID).Float();
  s.height = keyFrame.GetParamValue(kHeightID).Float();
  s.width = keyFrame.GetParamValue(kWidthID).Float();
  s.type = keyFrame.GetParamValue(kTransitionTypeID).Int();
  mGeometry = MakeJawsGeometry(LimitJawsSettings(s), mDstWidth, mDstHeight, mInverseScaleX, mInverseScaleY);
  if (mGeometry.copyOnly || mGeometry.done) return;
  mColumns.Make(mDstWidth, mGeometry.cx, mGeometry.cosine, mGeometry.sine, mInverseScaleX);
}

void JawsRenderer::Render() {
  if (mSource == nullptr || mDestination == nullptr) return;
  if (wiperows::DrawEnds(*mSource, *mDestination, mGeometry.copyOnly, mGeometry.done)) return;
  KRVRenderProcess process(GetHost(), this, false);
  process.Process();
}

void JawsRenderer::RenderLine(uint32_t line) {
  const PixLine in = mSource->Line(int(line));
  const PixLine out = mDestination->Line(int(line));
  if (in.pixels == nullptr || out.pixels == nullptr) return;
  const int32_t width = std::min({in.width, out.width, int32_t(mColumns.cosine.size())});
  const JawsGeometry& g = mGeometry;
  const float dy = float(line) * mInverseScaleY - g.cy;
  const double dySine = double(dy) * g.sine, dyCosine = double(dy) * g.cosine;
  const float inside = g.pos + g.reach, gap = g.pos;
  std::memcpy(out.pixels, in.pixels, size_t(width) * sizeof(Pix));
  // Inside a jaw the copy stands; in the gap alpha is 0; only the toothed bands work out
  // their coverage.
  for (int32_t i = 0; i < width; ++i) {
    const float v = float(mColumns.sine[size_t(i)] + dyCosine);
    const float across = std::fabs(v);
    if (across >= inside) continue;
    if (across <= gap) {
      out.pixels[i].alpha = 0;
      continue;
    }
    const float u = float(mColumns.cosine[size_t(i)] - dySine);
    out.pixels[i].alpha = wipealpha::ScaleAlpha(in.pixels[i].alpha, JawsCoverage(g, u, v));
  }
}

}  // namespace JawsFilterNS
