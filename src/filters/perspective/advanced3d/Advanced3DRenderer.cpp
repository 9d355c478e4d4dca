/*
 * Draws a layer as a flat card in space by sending a ray from the eye through each output pixel,
 * sampling the source where the ray meets the card and shading the result by the card's light.
 * RenderLine handles one destination line and changes no member, working from the scales, first
 * pose and power table the constructor prepared. A single pose sizes its sampling box from
 * neighbouring rays; several poses share one box size and are averaged into motion blur. The poses
 * array is kept by pointer, so it must outlive the rendering.
 */
#include "filters/perspective/advanced3d/Advanced3DRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "filters/distort/common/SourceSampling.h"
#include "filters/perspective/common/LevelShading.h"
#include "image/BuildPixel.h"
#include "image/render/KRVRenderProcess.h"
#include "resample/area/AreaResample.h"

namespace Advanced3DFilterNS {

namespace {

constexpr float kMissU = -100000.0f;  // a pose the ray misses
constexpr float kSmallFootprint = 0.96f;
constexpr float kSmallBox = 0.49824f;  // 0.96 x 0.519
constexpr float kBoxPerFootprint = 0.519f;
constexpr float kFootprintCap = 80.0f;
constexpr float kMissedNeighbourFootprint = 64.0f;

double Dot(const FX_D_Point& a, const float d[3]) { return a.x * d[0] + a.y * d[1] + a.z * d[2]; }
double Dot(const FX_D_Point& a, const FX_D_Point& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Where a ray from p (on the image plane) along d meets the pose's card: false when it runs
// parallel to the card or meets the plane at or behind the eye (or not at a number).
struct Hit {
  float u = 0.0f, v = 0.0f;  // layer coordinates from the layer centre
  // The z of the hit measured from the eye, which sits at the origin with the image plane at z =
  // distance.
  float depth = 0.0f;
};

bool Intersect(const WorldInfo& pose, const float p[3], const float d[3], float distance, Hit& hit) {
  const float denom = static_cast<float>(Dot(pose.normal, d));
  if (denom == 0.0f) return false;
  const float reciprocal = 1.0f / denom;
  const FX_D_Point& c = pose.centre;
  const FX_D_Point& n = pose.normal;
  // The distance from p to the card's plane along its normal; over denom it gives the ray length.
  // With normal and ray both (0, 0, 1), the centre at z = 600 and p at 500, t is 100 and depth
  // 600. A negative t is still a hit while depth stays positive, as for a card between eye and
  // image plane.
  const double along = (c.x - p[0]) * n.x + (c.y - p[1]) * n.y + (c.z - p[2]) * n.z;
  const float t = static_cast<float>(along * reciprocal);
  const float depth = d[2] * t + distance;
  if (!(depth > 0.0f)) return false;
  const FX_D_Point h{p[0] + double(t) * d[0] - c.x, p[1] + double(t) * d[1] - c.y, p[2] + double(t) * d[2] - c.z};
  // The offset from the pose's centre is read along the card's own axes, and the anchor then
  // shifts it to count from the layer centre.
  hit.u = static_cast<float>(Dot(pose.axisU, h) + pose.anchor[0]);
  hit.v = static_cast<float>(Dot(pose.axisV, h) + pose.anchor[1]);
  hit.depth = depth;
  return true;
}

// Brightens (level above 0) or darkens (below 0) a colour by whole steps of the level; the
// alpha stays.
void ShadeByLevel(Pix& p, float level) {
  // A level of 0, or one that is not a number, takes neither branch and leaves the colour alone.
  if (level > 0.0f) levelshading::Brighten(p, levelshading::WholeLevel(level));
  else if (level < 0.0f) levelshading::Darken(p, levelshading::WholeLevel(-level));
}

// The colour sums of the motion-blur average: colour weighted by alpha.
template <class P>
struct PoseAverageOf {
  using Traits = PixelTraits<P>;
  using Sum = std::conditional_t<Traits::kIsInteger, int64_t, float>;
  // Integer formats sum in 64 bits, leaving room for the alpha times colour products of every
  // pose.
  Sum colour[3] = {0, 0, 0};
  Sum weight = 0;

  void Add(const P& p) {
    // A transparent sample adds no colour, but its pose still counts in the alpha divisor of
    // Result.
    if (p.alpha == 0) return;
    const Sum a = Sum(p.alpha);
    colour[0] += a * Sum(p.red);
    colour[1] += a * Sum(p.green);
    colour[2] += a * Sum(p.blue);
    weight += a;
  }

  // The mean colour; the alpha sum over 2^level.
  P Result(int level) const {
    if (weight == 0) return P::Transparent;
    P p;
    if constexpr (Traits::kIsInteger) {
      auto mean = [&](Sum s) {
        // Rounds up: a sum of 10 over weight 3 gives 4.
        const Sum rounded_up = (s + weight - 1) / weight;
        return static_cast<Traits::Channel>(std::min<Sum>(rounded_up, Traits::kWhiteLevel));
      };
      p.red = mean(colour[0]);
      p.green = mean(colour[1]);
      p.blue = mean(colour[2]);
      // Dividing by the pose count rather than by the hits fades pixels that only some poses
      // cover: two opaque 8-bit samples out of four give 510 >> 2 = 127.
      p.alpha = static_cast<Traits::Channel>(std::min<Sum>(weight >> level, Traits::kWhiteLevel));
    } else {
      p.red = colour[0] / weight;
      p.green = colour[1] / weight;
      p.blue = colour[2] / weight;
      p.alpha = weight / static_cast<float>(1 << level);
    }
    return p;
  }
};

using PoseAverage = PoseAverageOf<Pix>;

// The base-2 logarithm of the listed counts, so 16 samples give 4; other counts give 0, which
// leaves the alpha sum undivided.
int LevelOf(unsigned samples) {
  switch (samples) {
    case 4: return 2;
    case 8: return 3;
    case 16: return 4;
    case 32: return 5;
    default: return 0;
  }
}

}  // namespace

Advanced3DRenderer::Advanced3DRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                                       const WorldInfo* poses, unsigned samples, unsigned width, unsigned height)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &dest, nullptr),
      mSamples(int(std::min<unsigned>(samples, kPoseCapacity))),
      mLevel(LevelOf(samples)),
      mW(float(width)),
      mHW(float(width) / 2.0f),
      mH(float(height)),
      mHH(float(height) / 2.0f),
      mOutWidth(mDstWidth),
      mOutHeight(mDstHeight),
      mPoses(poses),
      mMulti(samples > 1) {
  // Output pixels per layer unit: 200 units drawn on 100 pixels give 0.5, and the inverse 2 is the
  // ray step per column. An empty side gives 0 instead of a division by zero.
  mSX = mW > 0.0f ? float(mOutWidth) / mW : 0.0f;
  mSY = mH > 0.0f ? float(mOutHeight) / mH : 0.0f;
  mInvSX = mSX > 0.0f ? 1.0f / mSX : 0.0f;
  mInvSY = mSY > 0.0f ? 1.0f / mSY : 0.0f;
  // Zero samples is the state that Render and RenderLine test before touching any pose.
  if (poses == nullptr) mSamples = 0;
  if (mSamples == 0) return;
  mFirstPose = poses[0];
  bool sameShininess = true;
  // One table serves one exponent only. When the poses differ in shininess no table is built, and
  // LightLevel computes the power directly.
  for (int i = 1; i < mSamples; ++i)
    sameShininess = sameShininess && poses[i].shininess == mFirstPose.shininess;
  if (!mMulti || sameShininess) mPowerTable = BuildPowerTable(mFirstPose.shininess);
}

Advanced3DRenderer::~Advanced3DRenderer() = default;

float Advanced3DRenderer::BoxHalfSize(float footprint) {
  // Small footprints share one minimum box, and the two branches meet at 0.96. A footprint of 2
  // gives 1.038 and one of 200 is capped to 80, giving 41.52.
  if (footprint < kSmallFootprint) return kSmallBox;
  // A neighbour far along a card seen nearly edge-on can give an infinite or undefined
  // footprint; it counts as the cap.
  if (!std::isfinite(footprint)) footprint = kFootprintCap;
  return std::min(footprint, kFootprintCap) * kBoxPerFootprint;
}

std::vector<float> Advanced3DRenderer::BuildPowerTable(float shininess) {
  std::vector<float> table(kPowerTableLength);
  float x = 0.0f;
  for (float& entry : table) {
    // Entry i holds about (i / kPowerTableSteps) to the power shininess, the spacing TableSpecular
    // relies on when it scales s.
    entry = std::pow(x, shininess);
    x += 1.0f / kPowerTableSteps;
  }
  return table;
}

float Advanced3DRenderer::TableSpecular(const float* table, float s) {
  // Stopping one short of the last entry keeps i + 1 inside the table. The caller must pass no
  // negative s, since only the upper end is limited here.
  constexpr int kLast = kPowerTableLength - 2;
  float scaled = s * kPowerTableSteps;
  if (!(scaled < float(kLast))) scaled = float(kLast);  // also a NaN
  const int i = static_cast<int>(scaled);
  // The fraction blends two neighbouring entries: a scaled value of 10.25 takes 0.75 of entry 10
  // and 0.25 of entry 11.
  const float f = scaled - float(i);
  return (1.0f - f) * table[std::min(i, kLast)] + f * table[std::min(i + 1, kLast)];
}

float Advanced3DRenderer::LightLevel(const WorldInfo& pose, const float d[3], const float* table) {
  const double facing = Dot(pose.normal, d);
  // The normal toward the eye.
  const double sign = facing > 0.0 ? -1.0 : 1.0;
  const FX_D_Point n{pose.normal.x * sign, pose.normal.y * sign, pose.normal.z * sign};
  const double diffuseTerm = std::max(Dot(n, pose.light), 0.0);
  double specularTerm = 0.0;
  if (pose.specular != 0.0f) {
    double dn = facing * sign, twice = 2.0 * dn;
    if (table != nullptr) {
      dn = static_cast<float>(dn);
      twice = static_cast<float>(2.0f * static_cast<float>(dn));
    }
    // This is the ray's mirror direction negated, which is why s negates the dot product again. s
    // reaches 1 when the mirrored ray runs straight toward the light.
    const FX_D_Point r{twice * n.x - d[0], twice * n.y - d[1], twice * n.z - d[2]};
    const double s = -Dot(pose.light, r);
    // A mirrored ray heading away from the light gives no highlight; a negative base with a
    // fractional exponent would also make pow return NaN.
    if (!(s < 0.0))
      specularTerm = table != nullptr ? TableSpecular(table, static_cast<float>(s)) : std::pow(s, double(pose.shininess));
  }
  const double light = pose.ambient + diffuseTerm * pose.diffuse + pose.specular * specularTerm;
  // Light 0.5 maps to level 0, which leaves the colour unchanged; 0 maps to -256 and 1 to 256.
  return static_cast<float>(light) * 512.0f - 256.0f;
}

FX_D_Point Advanced3DRenderer::GetPolyP(FX_D_Point corners[4], const FX_3D_Matrix& m, const FX_D_Point& centre, float hw,
                                        float hh, float aox, float aoy, float distance) {
  // The anchor offset is taken off before the turn, so the card turns about its anchor, which
  // lands on centre.
  const double xs[4] = {-hw - aox, hw - aox, hw - aox, -hw - aox};
  const double ys[4] = {-hh - aoy, -hh - aoy, hh - aoy, hh - aoy};
  bool nearEye = false;
  for (int i = 0; i < 4; ++i) {
    corners[i] = {m.m0 * xs[i] + m.m1 * ys[i] + centre.x, m.m3 * xs[i] + m.m4 * ys[i] + centre.y,
                  m.m6 * xs[i] + m.m7 * ys[i] + centre.z};
    nearEye = nearEye || corners[i].z < 1.0;
  }
  // A single corner closer than 1 to the eye, or behind it, would project to a huge or mirrored
  // position. All four then fall back to the flat, unturned rectangle in x and y, and the centre
  // is returned unprojected.
  if (nearEye) {
    const double flatX[4] = {-hw, hw, hw, -hw}, flatY[4] = {-hh, -hh, hh, hh};
    for (int i = 0; i < 4; ++i) {
      corners[i].x = flatX[i];
      corners[i].y = flatY[i];
    }
    return centre;
  }
  auto project = [distance](FX_D_Point& p) {
    // With distance 500, a corner at z = 1000 is scaled by 0.5, so x = 100 becomes 50 and z
    // becomes 500, on the image plane.
    const float s = static_cast<float>(distance / p.z);
    p.x *= s;
    p.y *= s;
    p.z *= s;
  };
  for (int i = 0; i < 4; ++i) project(corners[i]);
  FX_D_Point projected = centre;
  project(projected);
  return projected;
}

void Advanced3DRenderer::Render() {
  if (mSamples == 0 || !(mW > 0.0f) || !(mH > 0.0f)) return;
  KRVRenderProcess process(GetHost(), this, false);
  process.Process();
}

void Advanced3DRenderer::Sample(float u, float v, float halfU, float halfV, Pix& out) const {
  // Moves the origin from the layer centre to its corner, then scales to pixels: u = 20 with a
  // half width of 100 at scale 0.5 gives 60.
  const float sx = (u + mHW) * mSX, sy = (v + mHH) * mSY;
  if (mHighQuality && mResampler != nullptr) mResampler->ResamplePix(sx + 0.5f, sy + 0.5f, halfU, halfV, out);
  else out = distort::NearestSourcePixel(*this, sx, sy);
}

void Advanced3DRenderer::RenderLine(uint32_t line) {
  if (mSamples == 0 || mDestination == nullptr) return;
  Pix* out = mDestination->Line(int(line)).pixels;
  if (out == nullptr) return;
  const float y = static_cast<float>(line) * mInverseScaleY;
  if (mMulti) RenderPoses(out, y);
  else RenderOnePose(out, y);
}

void Advanced3DRenderer::RenderOnePose(Pix* out, float y) const {
  const WorldInfo& pose = mFirstPose;
  const float distance = pose.distance;
  const float py = y - mHH;
  float x = 0.0f;
  for (int column = 0; column < mOutWidth; ++column, x += mInvSX) {
    const float p[3] = {x - mHW, py, distance};
    const float inv = 1.0f / std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    const float d[3] = {p[0] * inv, p[1] * inv, p[2] * inv};
    Hit hit;
    // A missed pixel keeps what the destination already held; the loop header still advances x.
    if (!Intersect(pose, p, d, distance, hit)) continue;

    // The neighbours to the right and below, with the same scale (not renormalised).
    const float pr[3] = {p[0] + 1.0f, p[1], p[2]}, dr[3] = {inv * pr[0], d[1], d[2]};
    const float pb[3] = {p[0], p[1] + 1.0f, p[2]}, db[3] = {d[0], inv * pb[1], d[2]};
    Hit right, below;
    // Kept when either neighbour misses, as near the card's horizon, which gives a wide box of 64
    // x 0.519 = 33.216.
    float fu = kMissedNeighbourFootprint, fv = kMissedNeighbourFootprint;
    if (Intersect(pose, pr, dr, distance, right) && Intersect(pose, pb, db, distance, below)) {
      // Takes the larger shift of the two neighbours, since on a turned card a step down the image
      // can move u as well.
      fu = std::max(std::fabs(right.u - hit.u), std::fabs(below.u - hit.u));
      fv = std::max(std::fabs(right.v - hit.v), std::fabs(below.v - hit.v));
    }
    Pix& q = out[column];
    Sample(hit.u, hit.v, BoxHalfSize(fu), BoxHalfSize(fv), q);
    ShadeByLevel(q, LightLevel(pose, d, nullptr));
  }
}

void Advanced3DRenderer::RenderPoses(Pix* out, float y) const {
  const float distance = mFirstPose.distance;
  const float py = y - mHH;
  const float* table = HasPowerTable() ? mPowerTable.data() : nullptr;
  float us[kPoseCapacity], vs[kPoseCapacity];
  float x = 0.0f;
  for (int column = 0; column < mOutWidth; ++column, x += mInvSX) {
    const float p[3] = {x - mHW, py, distance};
    const float inv = 1.0f / std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    const float d[3] = {p[0] * inv, p[1] * inv, p[2] * inv};
    float lastDepth = 0.0f;
    bool any = false;
    for (int i = 0; i < mSamples; ++i) {
      Hit hit;
      if (Intersect(mPoses[i], p, d, distance, hit)) {
        us[i] = hit.u;
        vs[i] = hit.v;
        // Each hit overwrites the depth, so the last pose that was hit sets the box size for all
        // of them. That is why sampling waits for a second loop.
        lastDepth = hit.depth;
        any = true;
      } else {
        us[i] = kMissU;
      }
    }
    if (!any) continue;
    const float half = BoxHalfSize(lastDepth * mFirstPose.inverseDistance);
    PoseAverage average;
    for (int i = 0; i < mSamples; ++i) {
      // Halfway to the miss marker, so the test needs no exact float match. vs was not written for
      // a missed pose and must not be read.
      if (us[i] < -50000.0f) continue;
      Pix q;
      Sample(us[i], vs[i], half, half, q);
      ShadeByLevel(q, LightLevel(mPoses[i], d, table));
      average.Add(q);
    }
    // Written only when at least one pose was hit, and replaces the destination pixel rather than
    // blending with it.
    out[column] = average.Result(mLevel);
  }
}

}  // namespace Advanced3DFilterNS
