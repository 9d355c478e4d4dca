/*
 * Draws the ball field one band of output rows at a time. RenderBlock clears the band's depth
 * rows, prepares the row lights for standard lighting, gets the balls that can touch the band from
 * PlaceBalls and draws them. PlaceBalls starts from the same seed for each band, so neighbouring
 * bands agree on the balls they share. It picks rotations from TwistTable by index and colours
 * through SampleColour. A stop requested by the host is kept in mStopped and ends both placing and
 * drawing.
 */
#include "filters/particle/ballaction/BallActionPass.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "host/Host.h"
#include "image/PixWorld.h"
#include "lighting/AELights.h"
#include "lighting/KRVLight.h"
#include "filters/common/ChooserWeight.h"
#include "filters/particle/common/ParticleHostLights.h"
#include "platform/math/Saturate.h"
#include "resample/area/AreaResample.h"

namespace BallActionFilterNS {

namespace {

constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;
// Marks an empty depth cell. Smaller is nearer, so a ball nearer than 2^30 / 256 = 4194304 units
// lies in front of it.
constexpr int32_t kFarDepth = 1 << 30;
// Balls placed or drawn between two questions to the host whether to stop.
constexpr int64_t kBallsPerPoll = 4096;
// The twist index at which only the plain rotation is left; index 0 gets the full twist angle.
constexpr int32_t kNoTwist = 360;

struct Vec {
  double x, y, z;
};

Vec Apply(const BallMatrix& m, const Vec& p) {
  return {m[0] * p.x + m[1] * p.y + m[2] * p.z, m[3] * p.x + m[4] * p.y + m[5] * p.z,
          m[6] * p.x + m[7] * p.y + m[8] * p.z};
}

// A colour channel as the colour measures read it: a fraction of full in every build.
template <class Channel>
float Fraction(Channel c) {
  // Integer builds pass the raw level on, and ColourMeasure divides it by the white level.
  if constexpr (BuildTraits::kIsInteger)
    return float(c);
  else
    return c;
}

// trunc(scale × channel) for a colour measure; the integer builds divide by their white level
// in integers. A value that is not a number gives no twist.
int32_t ColourMeasure(float channelSum, int32_t scale) {
  if constexpr (BuildTraits::kIsInteger) {
    // 64 bits keep level × scale from overflowing. With scale 360, a channel at white gives 360,
    // no twist, and black gives 0, the full twist.
    return int32_t(int64_t(channelSum) * scale / int64_t(kBuildWhiteLevel));
  } else {
    return TruncateToInt32(double(float(scale) * channelSum), kNoTwist);
  }
}

bool Finite(double v) { return std::isfinite(v); }

}  // namespace

// Turns about X first, then Y, then Z (Rz · Ry · Rx, stored row by row), with angles in radians.
// The order matters as soon as two angles are set.
BallMatrix RotationOf(double ax, double ay, double az) {
  const double cx = std::cos(ax), sx = std::sin(ax);
  const double cy = std::cos(ay), sy = std::sin(ay);
  const double cz = std::cos(az), sz = std::sin(az);
  return {cy * cz, sx * sy * cz - cx * sz, cx * sy * cz + sx * sz,
          cy * sz, sx * sy * sz + cx * cz, cx * sy * sz - sx * cz,
          -sy,     sx * cy,                cx * cy};
}

// One matrix per twist index, so the twist needs no sines per ball. With mTwistAngle 90 and
// mRotation 10, index 0 turns by 360 · 90 / 360 + 10 = 100 degrees, index 180 by 55 and index 360
// by 10.
std::vector<BallMatrix> TwistTable(const BallActionParams& params) {
  std::vector<BallMatrix> table(kTwistEntries);
  for (int k = 0; k < kTwistEntries; ++k) {
    const int n = kNoTwist - k;
    const float g = float(n) * params.mTwistAngle * (1.0f / 360.0f) + params.mRotation;
    const double theta = double(g) * kDegreesToRadians;
    // Z turns fifteen times as fast on the two "15Z" axes: 10 degrees become 150.
    const double theta15 = double(15.0f * g) * kDegreesToRadians;
    double ax = 0, ay = 0, az = 0;
    switch (params.mRotationAxis) {
      case kAxisX: ax = theta; break;
      case kAxisY: ay = theta; break;
      case kAxisZ: az = theta; break;
      case kAxisXY: ax = ay = theta; break;
      case kAxisXZ: ax = az = theta; break;
      case kAxisYZ: ay = az = theta; break;
      case kAxisXYZ: ax = ay = az = theta; break;
      case kAxisX15Z: ax = theta; az = theta15; break;
      case kAxisXY15Z: ax = ay = theta; az = theta15; break;
      // An unknown axis leaves the angles at 0, which gives the identity matrix.
      default: break;
    }
    table[size_t(k)] = RotationOf(ax, ay, az);
  }
  return table;
}

// Keeps the address of params, so the record must outlive the pass. The resampler exists only in
// high quality, and SampleColour takes its absence as the sign to read single pixels.
BallActionPass::BallActionPass(Host* host, const PixWorld& source, const PixWorld& destination,
                               const BallActionParams& params, int, BaseKeyFrame& keyFrame)
    : BaseGenericXYPass(&source, &destination, host), mParams(&params) {
  mLight = std::make_unique<KRVLight>(params.mLight);
  if (params.mLighting == kLightingHost)
    mHostLights = particlefamily::PassHostLights(host, keyFrame, params.mInvScaleX, params.mInvScaleY);
  if (params.mHighQuality) mResampler = std::make_unique<AreaResample>(host, *mSource, true);
}

BallActionPass::~BallActionPass() = default;

// Reads the source at the ball's grid point, not where scatter and twist move it, so a ball keeps
// its colour as it travels.
Pix BallActionPass::SampleColour(float col, int32_t srcRow, float sampleY) const {
  const BallActionParams& p = *mParams;
  Pix out{};
  if (mResampler) {
    // The sampled area grows with the grid: a spacing of 12 passes 0.125 · 12 = 1.5 units, scaled
    // to pixels on each axis.
    mResampler->ResamplePix(col + 0.5f * p.mScaleX, sampleY, p.mScaleX * (0.125f * p.mGridSpacing),
                            p.mScaleY * (0.125f * p.mGridSpacing), out);
    return out;
  }
  const int32_t x = TruncateToInt32(col, -1);
  // Outside the source the empty Pix is returned; its alpha is not full, so PlaceBalls drops the
  // ball.
  if (srcRow < 0 || srcRow >= mSource->GetHeight() || x < 0 || x >= mSource->GetWidth()) return out;
  return mSource->Line(srcRow).pixels[x];
}

// The random state and the twist index carry over from ball to ball, so the loops visit the whole
// grid in a fixed order and the band only filters what is kept. Skipping rows early would change
// all the balls after them.
std::vector<PlacedBall> BallActionPass::PlaceBalls(const ShortRect& band) const {
  const BallActionParams& p = *mParams;
  std::vector<PlacedBall> balls;
  // Scales that are not positive numbers would make a grid without end or none.
  const bool scaled = p.mScaleX > 0.0f && p.mScaleY > 0.0f && std::isfinite(p.mScaleX) && std::isfinite(p.mScaleY);
  const bool hasImage = scaled && mDestination->GetBaseAddress() != nullptr;
  // The grid is laid out in full-resolution units: 960 output pixels at scale 0.5 make wi = 1920,
  // so the grid is the same at reduced resolution.
  const int32_t wi = hasImage ? TruncateToInt32(double(float(mDestination->GetWidth()) / p.mScaleX)) : 0;
  const int32_t hi = hasImage ? TruncateToInt32(double(float(mDestination->GetHeight()) / p.mScaleY)) : 0;
  const float spacing = p.mGridSpacing;
  // !(spacing > 0) also catches a NaN; a step of zero would never end the loops below.
  if (wi <= 0 || hi <= 0 || !(spacing > 0.0f) || !std::isfinite(spacing)) return balls;

  const std::vector<BallMatrix> twist = TwistTable(p);
  const float W = float(wi), H = float(hi);
  const float halfW = 0.5f * W, halfH = 0.5f * H, invW = 1.0f / W, invH = 1.0f / H;
  const float oy = 0.5f * p.mScaleY;
  // With W = 640 and scatter 1, a draw difference of 32767 moves a ball by 640 / 320 = 2 units.
  const float amp0 = (W * p.mScatter / 320.0f) * (1.0f / 32767.0f);
  // One over half the diagonal, so the radius measure approaches 360 at the corners. The 64-bit
  // products keep wi · wi from overflowing.
  const float radiusNorm =
      float(1.0 / (0.5 * std::sqrt(double(int64_t(wi) * wi + int64_t(hi) * hi))));
  const double D = double(float(W * p.mPerspective));
  const float sizeSpread = p.mSizeRandomization * (1.0f / 32767.0f);
  const int32_t colourTwist = p.mTwistProperty;
  const bool colourFirst = colourTwist >= kTwistRed && colourTwist <= kTwistBrightness;

  uint32_t s = uint32_t(p.mRandomSeed);
  int32_t t = kTwistEntries;  // the index before the first ball, kept where no measure applies
  int64_t placed = 0;
  for (float gy = spacing / 2; gy < H; gy += spacing) {
    const int32_t srcRow = TruncateToInt32(double(gy * p.mScaleY));
    const familychooser::ChooserWeightRow weights(p.mChooserMap, srcRow);
    const float dyc = gy - halfH;
    const int32_t twistY = TruncateToInt32(double(360.0f * gy * invH));
    const int32_t twistCY = std::abs(TruncateToInt32(double(360.0f * dyc * (2.0f * invH))));
    const float sampleY = gy * p.mScaleY + oy;
    for (float gx = spacing / 2; gx < W; gx += spacing) {
      // The list is incomplete after a stop; RenderBlock checks Stopped() before it draws.
      if (++placed % kBallsPerPoll == 0 && StopAsked()) return balls;
      const float col = gx * p.mScaleX;
      const float w = p.mChooserMap != nullptr ? weights.At(TruncateToInt32(double(col), -1)) : 1.0f;
      const float amp = p.mModifyScatter ? amp0 * w : amp0;
      uint32_t st[17];
      int32_t r[17];
      // All sixteen draws are taken before any continue, even with no scatter, so each ball uses
      // up the same share of the sequence. st keeps the raw state for kTwistRandom.
      for (int i = 1; i <= 16; ++i) {
        r[i] = int32_t(NextBallDraw(s));
        st[i] = s;
      }
      double dx = double(float(r[1] - r[2]) * amp);
      double dy = double(float(r[3] - r[4]) * amp);
      double dz = double(float(r[5] - r[6]) * amp);
      // Without scatter the offset is zero, and turning it would change nothing.
      if (amp0 != 0.0f) {
        const double a = double(float(r[11] - r[12]) * p.mInstability) * kDegreesToRadians;
        const double b = double(float(r[13] - r[14]) * p.mInstability) * kDegreesToRadians;
        const double c = double(float(r[15] - r[16]) * p.mInstability) * kDegreesToRadians;
        const Vec turned = Apply(RotationOf(a, b, c), {dx, dy, dz});
        dx = turned.x;
        dy = turned.y;
        dz = turned.z;
      }
      const float cx = gx - halfW;
      const Vec P{double(cx) + dx, dy + double(dyc), dz};

      Pix colour{};
      bool sampled = false;
      // The colour measures need the colour to find the index. The others sample after the band
      // tests, and so only for balls that can reach the band.
      if (colourFirst) {
        colour = SampleColour(col, srcRow, sampleY);
        sampled = true;
      }
      const int32_t centreX = std::abs(TruncateToInt32(double(cx * 360.0f * (2.0f * invW))));
      switch (colourTwist) {
        case kTwistX: t = TruncateToInt32(double(360.0f * gx * invW)); break;
        case kTwistY: t = twistY; break;
        case kTwistCenterX: t = centreX; break;
        case kTwistCenterY: t = twistCY; break;
        case kTwistRadius:
          t = TruncateToInt32(double(std::sqrt(cx * cx + dyc * dyc) * 360.0f * radiusNorm));
          break;
        case kTwistRandom:
          // The mask brings negative differences into 0..32767 too, and the shift maps that to
          // 0..359: 16384 gives 180.
          t = int32_t(((((int32_t(st[7] >> 16) - int32_t(st[8] >> 16)) & 0x7FFF) * 360) >> 15));
          break;
        case kTwistRed: t = ColourMeasure(Fraction(colour.red), 360); break;
        case kTwistGreen: t = ColourMeasure(Fraction(colour.green), 360); break;
        case kTwistBlue: t = ColourMeasure(Fraction(colour.blue), 360); break;
        case kTwistBrightness:
          t = ColourMeasure(Fraction(colour.red) + Fraction(colour.green) + Fraction(colour.blue), 120);
          break;
        case kTwistDiamond: t = TruncateToInt32(0.5 * double(centreX + twistCY)); break;
        case kTwistRectangular:
          // The signed offsets are added before the absolute value, so the index is 0 along one
          // diagonal and approaches 360 at the two corners off it.
          t = std::abs(TruncateToInt32(double(cx * 180.0f * (2.0f * invW) + (2.0f * invH) * (dyc * 180.0f))));
          break;
        case kTwistFastTop: t = TruncateToInt32(0.5 * double(centreX + twistY)); break;
        default: break;  // a damaged measure keeps the index
      }
      if (p.mModifyTwistAngle) {
        // A weight below 1 pulls the index toward no twist: t = 100 and w = 0.25 give 100 + 260 ·
        // 0.75 = 295, while w = 1 leaves an index up to 360 as it is.
        const int64_t pulled = int64_t(t) + TruncateToInt32(double(float(kNoTwist - t) * (1.0f - w)));
        t = int32_t(std::clamp<int64_t>(std::min<int64_t>(kNoTwist, pulled), INT32_MIN, INT32_MAX));
      }
      // Indices outside the table (colours beyond 0..1, weights beyond 0..1, a damaged
      // measure) read its ends.
      t = std::clamp(t, 0, kTwistEntries - 1);

      const BallMatrix& m = twist[size_t(t)];
      const double zp = m[6] * P.x + m[7] * P.y + m[8] * P.z;
      // Perspective scale for a camera D units from the centre plane: 1 at zp = 0 and 0.5 at zp =
      // D. At zp = -D the division has no finite result, and the test below drops the ball.
      const float k = float(D / (zp + D));
      float d = k * p.mBallSize * 8.0f * (1.0f + float(r[9] - r[10]) * sizeSpread);
      if (p.mModifyBallSize) d *= w;
      if (!std::isfinite(k) || !std::isfinite(d) || !Finite(zp)) continue;
      float radius;
      int32_t size;
      if (d <= 256.0f) {
        // Drops zero and negative diameters, which a negative k behind the camera can give.
        if (!(d > 0.0f)) continue;
        radius = 0.5f * d;
        size = int32_t(d);
      } else {
        d = 256.0f;
        radius = 128.0f;
        size = 256;
      }
      // P is measured from the grid centre, so half the size is added back after the projection;
      // the scale then turns units into output pixels.
      const float px = float((m[0] * P.x + m[1] * P.y + m[2] * P.z) * double(k) + double(halfW)) * p.mScaleX;
      const float py = float((m[3] * P.x + m[4] * P.y + m[5] * P.z) * double(k) + double(halfH)) * p.mScaleY;
      const float z = float(zp);
      if (!std::isfinite(px) || !std::isfinite(py) || !std::isfinite(z)) continue;
      // The rows the ball can reach: its radius plus the stamp's margin, in output pixels.
      const float reach = (std::trunc(radius + 1.0f) + 2.0f) * p.mScaleY + 1.0f;
      // A ball across a band edge passes this test for both bands and is listed in each.
      if (py + reach < float(band.top) || py - reach > float(band.bottom)) continue;
      const float reachX = (std::trunc(radius + 1.0f) + 2.0f) * p.mScaleX + 1.0f;
      if (px + reachX < float(band.left) || px - reachX > float(band.right)) continue;

      if (!sampled) colour = SampleColour(col, srcRow, sampleY);
      // A colour short of full alpha makes no ball, so half-transparent source areas leave gaps.
      if (colour.alpha != BuildTraits::kWhite) continue;
      PlacedBall ball;
      ball.radius = radius;
      ball.px = px;
      ball.py = py;
      ball.z = z;
      // d = 1.4 truncates to 1 and is raised to 2 for FX_DrawBall_rect, while radius stays 0.7 for
      // the high-quality drawing.
      ball.size = d < 2.0f ? 2 : size;
      ball.ix = TruncateToInt32(double(px));
      ball.iy = TruncateToInt32(double(py));
      // In 1/256 units like the depth buffer: z = 1.5 becomes 384.
      ball.iz = TruncateToInt32(256.0 * double(z));
      ball.twist = t;
      ball.colour = colour;
      balls.push_back(ball);
    }
  }
  return balls;
}

void BallActionPass::RenderBlock(ShortRect& band, int32_t) {
  const BallActionParams& p = *mParams;
  const int32_t width = band.right - band.left;
  const int32_t rows = band.bottom - band.top;
  if (width <= 0 || rows <= 0 || p.mDepthBuffer == nullptr) return;
  BandState state;
  state.band = band;
  // The band's width serves as the buffer's row length, so bands must span the full output width.
  state.depthRows = p.mDepthBuffer + ptrdiff_t(width) * band.top;
  std::fill(state.depthRows, state.depthRows + ptrdiff_t(width) * rows, kFarDepth);
  // The built-in light's noise follows the output row, whatever the split into bands.
  if (p.mLighting == kLightingStandard) {
    state.rowLights.assign(size_t(rows), *mLight);
    for (int32_t i = 0; i < rows; ++i) state.rowLights[size_t(i)].SeedForRow(band.top + i);
  }

  const std::vector<PlacedBall> balls = PlaceBalls(band);
  int64_t drawn = 0;
  // Counts across both high-quality loops and asks the host at every 4096th ball.
  const auto stop = [&] { return ++drawn % kBallsPerPoll == 0 && StopAsked(); };
  if (Stopped()) return;
  if (p.mHighQuality) {
    // The loops stay separate so that every ball of the band has been through the first stage
    // before any enters the second.
    for (const PlacedBall& b : balls) {
      if (stop()) return;
      SDrawSphereZNoAA_rect(state, b.radius, b.px, b.py, b.z, b.colour);
    }
    for (const PlacedBall& b : balls) {
      if (stop()) return;
      SDrawSphereZAA_rect(state, b.radius, b.px, b.py, b.z, b.colour);
    }
  } else {
    for (const PlacedBall& b : balls) {
      if (stop()) return;
      FX_DrawBall_rect(state, b.size, b.ix, b.iy, b.iz, b.colour);
    }
  }
}

// Without a host the answer is no unless the pass has already stopped.
bool BallActionPass::StopAsked() const {
  if (Stopped()) return true;
  if (mHost == nullptr || !mHost->ProgressReport(0, 0, true)) return false;
  // Relaxed order is enough, since the flag hands over no other data.
  mStopped.store(true, std::memory_order_relaxed);
  return true;
}

}  // namespace BallActionFilterNS
