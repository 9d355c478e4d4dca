// The column-block pass of the hair renderer. The strands of the grid are grown once (in groups
// of grid rows, each starting the generator where the walk from the seed reaches it), the
// segments that reach the destination kept and shaded; each block draws those that reach it,
// clipped to it. A frame whose kept segments would be too many to hold has every block grow
// the whole grid itself instead, with the same result. The built-in light's noise follows the
// strand, so a frame does not depend on how it was split.
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <vector>

#include "filters/color/common/ColourParameter.h"
#include "filters/particle/hair/HairSettings.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/render/GenericXYProcess.h"
#include "pixelops/blend/StdRand.h"
#include "pixelops/floatmap/Float32Map.h"
#include "platform/math/Saturate.h"

class Host;
class KRVLight;
struct FX_D_2DLine;

namespace HairFilterNS {


// The per-call constants of the strand model.
struct HairModel {
  float aC = 0.0f;             // the forward component before noise
  double segmentDensity = 0;   // segments per unit of length
  int32_t minSegments = 8;
  float gain = 0.0f;           // G
  float exponent = 0.0f;       // p
  int32_t bend = kHeavy;       // which t(u)
};
HairModel ModelOf(const HairSettings& s);

// The growth curve t(u) of a bend (a growth style, "Heavy" for any other).
inline float BendOf(int32_t bend, float u) {
  switch (bend) {
    case kLightDroopy: return u * u;
    case kLightStiff: return std::sqrt(u);
    case kFloatingHooked: return u * u * u * u * u;
    case kConstant: return std::pow(u, 1.5f);
    default: return u;
  }
}

// One strand as it grows: its grid point, its unit direction, its segments' constants and its
// unlit colour in the build's channels.
struct HairStrand {
  int32_t index = 0;  // row × columns + column
  int32_t ix = 0, iy = 0;
  int32_t n = 0;      // the strand draws n + 1 segments
  float h = 0.0f;
  float dx = 0.0f, dy = 0.0f, gz = 0.0f, phi = 0.0f;
  float ex = 0.0f, ey = 0.0f;
  float gs = 0.0f, gc = 0.0f;
  float x0 = 0.0f, y0 = 0.0f;
  Pix colour{};
  PixFloat levels{};  // the colour before rounding, in the build's units
};

struct HairSegment {
  int32_t m = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Vector3 v{0.0f, 0.0f, 0.0f};  // the segment's vector before scaling (unit in the legacy model)
};

// One generator draw as a fraction of 32767.
inline float NextHairDraw(uint32_t& rs) {
  rs = rs * 1103515245u + 12345u;
  return float((rs >> 16) & 0x7FFFu) / 32767.0f;
}

inline bool Finite(float v) { return std::isfinite(v); }

// A channel value as a fraction of white, and back (rounded and limited in the integer builds).
inline float HairFraction(BuildTraits::Channel c) {
  if constexpr (BuildTraits::kIsInteger)
    return float(c) / float(kBuildWhiteLevel);
  else
    return c;
}
inline BuildTraits::Channel HairLevel(float levels) {
  if constexpr (BuildTraits::kIsInteger) {
    const float v = levels > 0.0f ? std::min(levels, float(kBuildWhiteLevel)) : 0.0f;
    return BuildTraits::Channel(v + 0.5f);
  } else {
    return levels;
  }
}

// A colour in the build's units, rounded and limited to its levels in the integer builds.
inline Pix RoundedLevels(const PixFloat& v) {
#if defined(KRV_BUILD_FLOAT)
  return v;
#else
  return Pix{{HairLevel(v.alpha), HairLevel(v.red), HairLevel(v.green), HairLevel(v.blue)}};
#endif
}

// Grows every strand of the grid in drawing order. `visit.Strand(strand)` comes before the
// strand's segments, `visit.Segment(strand, segment)` for each; `stop()` is asked before every
// 16th grid row and answers whether to end. Answers false when stopped.
// GrowStrandRows does the same for the grid rows firstRow to endRow − 1 alone, its generator
// starting where the walk from the seed reaches the first of them.
template <class Visit, class Stop>
bool GrowStrandRows(const HairSettings& s, const HairModel& model, const PixWorld& source, Visit& visit, Stop&& stop,
                    int32_t firstRow, int32_t endRow) {
  const int32_t width = int32_t(source.GetWidth()), height = int32_t(source.GetHeight());
  if (source.GetBaseAddress() == nullptr || width <= 0 || height <= 0) return true;
  const Float32Map* hm = s.mHairfallMap;
  const Float32Map* wm = s.mUseWeightMap ? s.mWeightMap : nullptr;
  const float r = s.mHairfallRandomness, M = r / 64.0f, keep = 1.0f - r;
  const float cosR = std::cos(s.mRotation), sinR = std::sin(s.mRotation);
  const float sinG = std::sin(s.mGravityAngle), cosG = std::cos(s.mGravityAngle);
  const bool curled = s.mCurlStrength > 0.0001f;
  const BuildTraits::Channel hair[3] = {colorfamily::ColourByteOfBuild(s.mHairColorBytes.red),
                                        colorfamily::ColourByteOfBuild(s.mHairColorBytes.green),
                                        colorfamily::ColourByteOfBuild(s.mHairColorBytes.blue)};
  firstRow = std::max(firstRow, 0);
  endRow = std::min(endRow, s.mRows);
  StdRand start(uint32_t(s.mSeed));
  if (firstRow > 0 && s.mColumns > 0) start.Skip(uint64_t(firstRow) * uint64_t(s.mColumns) * 6u);
  uint32_t rs = start.seed;
  HairStrand st;
  HairSegment seg;
  for (int32_t k = firstRow; k < endRow; ++k) {
    if (k % 16 == 0 && stop()) return false;
    const float y = float(k) * s.mStepY;
    const int32_t iy = TruncateToInt32(double(y));
    for (int32_t j = 0; j < s.mColumns; ++j) {
      const float x = float(j) * s.mStepX;
      const int32_t ix = TruncateToInt32(double(x));
      const float q1 = NextHairDraw(rs), q2 = NextHairDraw(rs), q3 = NextHairDraw(rs);
      const float q4 = NextHairDraw(rs), q5 = NextHairDraw(rs), q6 = NextHairDraw(rs);
      if (ix < 0 || iy < 0 || ix >= width || iy >= height) continue;
      const Pix& root = source.Line(iy).pixels[ix];
      if (root.alpha == 0) continue;
      const float A = HairFraction(root.alpha);

      float gx = 0.0f, gy = 0.0f;
      if (hm != nullptr && ix < width - 1 && iy < height - 1 && iy + 1 < hm->Rows() && ix + 1 < hm->Columns()) {
        const float here = hm->At(iy, ix);
        gx = (here - hm->At(iy, ix + 1)) * s.mUnitScaleX;
        gy = (here - hm->At(iy + 1, ix)) * s.mUnitScaleY;
        if (s.mLegacy) {
          gx /= s.mAspectScaleX;
          gy /= s.mAspectScaleY;
        }
      }
      const float z1 = 2.0f * q1 - 1.0f, z2 = 2.0f * q2 - 1.0f, z3 = 2.0f * q3 - 1.0f;
      gx = z1 * M + keep * gx;
      gy = z2 * M + keep * gy;
      const float gz = keep * model.aC + M * z3;
      float dx = gx * cosR - gy * sinR;
      float dy = gx * sinR + gy * cosR;
      float dz = gz;
      const float phi = std::atan2(dy, dx);
      const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
      if (len > 0.0f) {
        dx /= len;
        dy /= len;
        dz /= len;
      }
      float L = (0.85f * A + 0.15f) * s.mLength;
      if (s.mLengthRandomness > 0.0f) L *= 1.0f + s.mLengthRandomness * (2.0f * q4 - 1.0f);
      if (!Finite(dx) || !Finite(dy) || !Finite(dz) || !Finite(phi) || !Finite(L)) continue;

      int32_t n;
      float h, step;
      if (s.mLegacy) {
        n = 7;
        h = 1.0f / 7.0f;
        step = L / 7.0f;
      } else {
        n = std::max(TruncateToInt32(model.segmentDensity * double(L)), model.minSegments);
        h = 1.0f / float(n);
        step = h * L;
      }
      float ex = s.mUnitScaleX * step, ey = s.mUnitScaleY * step;
      if (s.mLegacy) {
        ex /= s.mAspectScaleX;
        ey /= s.mAspectScaleY;
      }
      float wf = 1.0f;
      if (wm != nullptr && iy < wm->Rows() && ix < wm->Columns()) wf = 2.0f * wm->At(iy, ix) - 1.0f;
      const float g = s.mLegacy ? step * s.mWeight
                                : wf * model.gain * std::pow(step * float(n), model.exponent);
      const float gs = sinG * g, gc = cosG * g;

      PixFloat levels;
      levels.alpha = float(root.alpha) * s.mOpacity;
      const BuildTraits::Channel src[3] = {root.red, root.green, root.blue};
      float* out[3] = {&levels.red, &levels.green, &levels.blue};
      for (int c = 0; c < 3; ++c) {
        const float hc = float(hair[c]);
        *out[c] = hc + s.mColorInheritance * (float(src[c]) - hc);
      }
      const Pix colour = RoundedLevels(levels);
      const float x0 = x + s.mPositionRandomness * (q5 * 2.0f * s.mStepX - s.mStepX);
      const float y0 = y + s.mPositionRandomness * (q6 * 2.0f * s.mStepY - s.mStepY);
      if (!Finite(x0) || !Finite(y0) || !Finite(ex) || !Finite(ey) || !Finite(gs) || !Finite(gc)) continue;
      if constexpr (!BuildTraits::kIsInteger) {
        if (!Finite(colour.alpha) || !Finite(colour.red) || !Finite(colour.green) || !Finite(colour.blue)) continue;
      }

      st = HairStrand{int32_t(int64_t(k) * s.mColumns + j), ix, iy, n, h, dx, dy, dz, phi, ex, ey, gs, gc, x0, y0, colour,
                      levels};
      visit.Strand(st);

      double px = double(x0), py = double(y0);
      for (int32_t m = 0; m <= n; ++m) {
        const float u = float(m) * h;
        const float t = s.mLegacy ? u * u : BendOf(model.bend, u);
        Vector3 V{dx, dy, dz};
        if (curled) {
          const float kappa = std::pow(u, s.mLoopExponent);
          const float theta = phi + kappa * s.mLoopAngle;
          V.x += s.mCurlStrength * u * std::cos(theta) + gs * t;
          V.y += s.mCurlStrength * u * std::sin(theta) + gc * t;
        } else {
          V.x += gs * t;
          V.y += gc * t;
        }
        if (s.mLegacy) {
          const float vl = std::sqrt(V.x * V.x + V.y * V.y + V.z * V.z);
          if (vl > 0.0f) V = {V.x / vl, V.y / vl, V.z / vl};
        }
        const double qx = px + double(ex * V.x), qy = py + double(ey * V.y);
        if (!std::isfinite(qx) || !std::isfinite(qy)) break;
        seg.m = m;
        seg.x1 = px;
        seg.y1 = py;
        seg.x2 = qx;
        seg.y2 = qy;
        seg.v = V;
        if (!visit.Segment(st, seg)) return false;
        px = qx;
        py = qy;
      }
    }
  }
  return true;
}

template <class Visit, class Stop>
bool GrowStrands(const HairSettings& s, const HairModel& model, const PixWorld& source, Visit& visit, Stop&& stop) {
  return GrowStrandRows(s, model, source, visit, stop, 0, s.mRows);
}

class HairPass : public BaseGenericXYPass {
 public:
  HairPass(Host* host, const PixWorld& source, const PixWorld& destination, const HairSettings& settings);
  ~HairPass() override;

  void RenderBlock(ShortRect& block, int32_t group) override;

  // One anti-aliased segment of width w with feathered ends, clipped to `clip`, laid over the
  // destination; the colour in the build's units, unrounded.
  void FX_SLineDAAComp(const ShortRect& clip, const FX_D_2DLine& line, float width, const PixFloat& colour);
  // A one-pixel line between the rounded end points, clipped to `clip`, replacing pixels.
  void MidPointLine(const ShortRect& clip, float x1, float y1, float x2, float y2, const Pix& colour);

  // The shaded colour of a segment (current or legacy model) with the block's light, in the
  // build's units before rounding (the host lights' sum is rounded in the integer builds), and
  // rounded.
  PixFloat ShadeLevels(const HairStrand& strand, const HairSegment& segment, KRVLight* light) const;
  Pix Shade(const HairStrand& strand, const HairSegment& segment, KRVLight* light) const {
    return RoundedLevels(ShadeLevels(strand, segment, light));
  }

  // Whether a segment is kept: one of its ends (as floats) lies in the destination, grown by
  // the thickness in high quality.
  bool Kept(const HairSegment& segment) const;

  // The most kept segments a frame holds once for all its blocks (48 bytes each); beyond them
  // every block grows the grid itself. Tests lower it to compare the two ways.
  static constexpr size_t kMostGrownSegments = size_t(1) << 20;
  static void SetMostGrownSegments(size_t count);

  const HairModel& Model() const { return mModel; }
  bool Stopped() const { return mStopped.load(std::memory_order_relaxed); }

 private:
  bool StopAsked() const;
  // Grows, culls and shades every strand once for all blocks, on the job queue, unless the
  // kept segments would outgrow the limit above: then each block grows them itself.
  void GrowOnce();
  // A block's share of the segments grown once.
  void DrawGrown(const ShortRect& clip, double left, double right, double top, double bottom);
  // A kept segment and its shaded colour; a strand's kept segments and their columns' extent.
  struct GrownSegment {
    double x1, y1, x2, y2;
    PixFloat colour;
  };
  struct GrownStrand {
    double left, right;  // the least and the greatest x of its kept segments' ends
    size_t first, count;
  };

  const HairSettings* mSettings;
  HairModel mModel;
  float mCullLeft = 0, mCullTop = 0, mCullRight = 0, mCullBottom = 0;
  mutable std::atomic<bool> mStopped{false};
  bool mGrown = false;
  std::vector<GrownStrand> mGrownStrands;
  std::vector<GrownSegment> mGrownSegments;
};

}  // namespace HairFilterNS
