#include "filters/threed/advanced3d/Advanced3DRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "filters/distort/common/SourceSampling.h"
#include "filters/threed/common/LevelShading.h"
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
// How close to 0, relative to the lengths involved, a dot product with the card's normal
// counts as 0. Rounding leaves cos 90 at about 6e-17 in double: an edge-on card would
// otherwise meet the rays of a pixel column (or of every pixel near the eye) as a line.
constexpr double kEdgeOnTolerance = 1e-9;

double Dot(const FX_D_Point& a, const FX_D_Point& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Brightens (level above 0) or darkens (below 0) a colour by whole steps of the level; the
// alpha stays.
void ShadeByLevel(Pix& p, float level) {
  if (level > 0.0f) levelshading::Brighten(p, levelshading::WholeLevel(level));
  else if (level < 0.0f) levelshading::Darken(p, levelshading::WholeLevel(-level));
}

// The colour sums of the motion-blur average: colour weighted by alpha.
template <class P>
struct PoseAverageOf {
  using Traits = PixelTraits<P>;
  using Sum = std::conditional_t<Traits::kIsInteger, int64_t, float>;
  Sum colour[3] = {0, 0, 0};
  Sum weight = 0;

  void Add(const P& p) {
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
        const Sum rounded_up = (s + weight - 1) / weight;
        return static_cast<typename Traits::Channel>(std::min<Sum>(rounded_up, Traits::kWhiteLevel));
      };
      p.red = mean(colour[0]);
      p.green = mean(colour[1]);
      p.blue = mean(colour[2]);
      p.alpha = static_cast<typename Traits::Channel>(std::min<Sum>(weight >> level, Traits::kWhiteLevel));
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

// 1 / |p| in single precision, as the ray's direction is scaled.
double InverseLength(double x, double y, double z) {
  const float x2 = float(x * x), y2 = float(y * y), z2 = float(z * z);
  return 1.0f / std::sqrt(x2 + y2 + z2);
}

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
  mSX = mW > 0.0f ? float(mOutWidth) / mW : 0.0f;
  mSY = mH > 0.0f ? float(mOutHeight) / mH : 0.0f;
  mInvSX = mSX > 0.0f ? 1.0f / mSX : 0.0f;
  mInvSY = mSY > 0.0f ? 1.0f / mSY : 0.0f;
  if (poses == nullptr) mSamples = 0;
  if (mSamples == 0) return;
  mFirstPose = poses[0];
  bool sameShininess = true;
  for (int i = 1; i < mSamples; ++i)
    sameShininess = sameShininess && poses[i].shininess == mFirstPose.shininess;
  if (!mMulti || sameShininess) mPowerTable = BuildPowerTable(mFirstPose.shininess);
  mFrames.reserve(size_t(mSamples));
  for (int i = 0; i < mSamples; ++i) mFrames.push_back(FrameOf(poses[i]));
}

Advanced3DRenderer::~Advanced3DRenderer() = default;

float Advanced3DRenderer::BoxHalfSize(float footprint) {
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
    entry = std::pow(x, shininess);
    x += 1.0f / kPowerTableSteps;
  }
  return table;
}

float Advanced3DRenderer::TableSpecular(const float* table, float s) {
  constexpr int kLast = kPowerTableLength - 2;
  float scaled = s * kPowerTableSteps;
  if (!(scaled < float(kLast))) scaled = float(kLast);  // also a NaN
  const int i = static_cast<int>(scaled);
  const float f = scaled - float(i);
  return (1.0f - f) * table[std::min(i, kLast)] + f * table[std::min(i + 1, kLast)];
}

FX_D_Point Advanced3DRenderer::GetPolyP(FX_D_Point corners[4], const FX_3D_Matrix& m, const FX_D_Point& centre, float hw,
                                        float hh, float aox, float aoy, float distance) {
  const double xs[4] = {-hw - aox, hw - aox, hw - aox, -hw - aox};
  const double ys[4] = {-hh - aoy, -hh - aoy, hh - aoy, hh - aoy};
  bool nearEye = false;
  for (int i = 0; i < 4; ++i) {
    corners[i] = {m.m0 * xs[i] + m.m1 * ys[i] + centre.x, m.m3 * xs[i] + m.m4 * ys[i] + centre.y,
                  m.m6 * xs[i] + m.m7 * ys[i] + centre.z};
    nearEye = nearEye || corners[i].z < 1.0;
  }
  if (nearEye) {
    const double flatX[4] = {-hw, hw, hw, -hw}, flatY[4] = {-hh, -hh, hh, hh};
    for (int i = 0; i < 4; ++i) {
      corners[i].x = flatX[i];
      corners[i].y = flatY[i];
    }
    return centre;
  }
  auto project = [distance](FX_D_Point& p) {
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

Advanced3DRenderer::PoseFrame Advanced3DRenderer::FrameOf(const WorldInfo& pose) {
  PoseFrame f;
  f.pose = &pose;
  f.normal = pose.normal;
  f.u = pose.axisU;
  f.v = pose.axisV;
  f.centreAlongNormal = Dot(pose.centre, pose.normal);
  // The card's plane through the eye: every ray lies in it or meets it at the eye.
  f.throughEye = !(f.centreAlongNormal * f.centreAlongNormal >
                   kEdgeOnTolerance * kEdgeOnTolerance * Dot(pose.centre, pose.centre));
  f.uOffset = pose.anchor[0] - Dot(pose.axisU, pose.centre);
  f.vOffset = pose.anchor[1] - Dot(pose.axisV, pose.centre);
  // Rays meet the card in front of the eye only from the side of its centre: the normal
  // toward the eye is the same for every hit.
  f.facingSign = f.centreAlongNormal > 0.0 ? -1.0 : 1.0;
  const FX_D_Point n{pose.normal.x * f.facingSign, pose.normal.y * f.facingSign, pose.normal.z * f.facingSign};
  f.lightAlongNormal = Dot(n, pose.light);
  f.steadyLight = double(pose.ambient) + std::max(f.lightAlongNormal, 0.0) * double(pose.diffuse);
  return f;
}

float Advanced3DRenderer::LightLevel(const PoseFrame& f, const RayAt& ray, const float* table) {
  double light = f.steadyLight;
  const WorldInfo& pose = *f.pose;
  if (pose.specular != 0.0f) {
    // The ray d reflected about the normal n toward the eye, r = 2 (d.n) n - d; the term is
    // -(L.r) to the shininess.
    double dn = f.facingSign * ray.alongNormal * ray.inverseLength, twice = 2.0 * dn;
    if (table != nullptr) {
      dn = static_cast<float>(dn);
      twice = static_cast<float>(2.0f * static_cast<float>(dn));
    }
    const double s = Dot(pose.light, ray.p) * ray.inverseLength - twice * f.lightAlongNormal;
    double term = 0.0;
    if (!(s < 0.0))
      term = table != nullptr ? TableSpecular(table, static_cast<float>(s)) : std::pow(s, double(pose.shininess));
    light += double(pose.specular) * term;
  }
  return static_cast<float>(light) * 512.0f - 256.0f;
}

inline Advanced3DRenderer::EyeRay Advanced3DRenderer::RayThrough(const PoseFrame& f, double px, double py, double pz,
                                                             double lengthSquared) {
  return EyeRay{px, py, pz, f.normal.x * px + f.normal.y * py + f.normal.z * pz, lengthSquared};
}

// Where the ray from the eye through image-plane point p meets the card: at s p with
// s = (C.N) / (p.N). Rays parallel to the card (within the tolerance), every ray of a card
// seen edge-on through the eye, and hits at or behind the eye (or not at a number) miss.
inline bool Advanced3DRenderer::Intersect(const PoseFrame& f, const EyeRay& ray, float distance, Hit& hit) {
  if (f.throughEye) return false;
  const double along = ray.along;
  if (along * along <= kEdgeOnTolerance * kEdgeOnTolerance * ray.lengthSquared) return false;
  const double px = ray.px, py = ray.py, pz = ray.pz;
  const double s = f.centreAlongNormal / along;
  const float depth = static_cast<float>(s * distance);
  if (!(depth > 0.0f)) return false;
  hit.u = static_cast<float>(s * (f.u.x * px + f.u.y * py + f.u.z * pz) + f.uOffset);
  hit.v = static_cast<float>(s * (f.v.x * px + f.v.y * py + f.v.z * pz) + f.vOffset);
  hit.depth = depth;
  hit.along = along;
  return true;
}

inline void Advanced3DRenderer::Sample(float u, float v, float halfU, float halfV, Pix& out) const {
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
  const PoseFrame& f = mFrames[0];
  const float distance = mFirstPose.distance;
  const double py = y - mHH, pz = distance, rowLengthSquared = py * py + pz * pz;
  float x = 0.0f;
  for (int column = 0; column < mOutWidth; ++column, x += mInvSX) {
    const double px = x - mHW;
    const EyeRay eye = RayThrough(f, px, py, pz, px * px + rowLengthSquared);
    Hit hit;
    if (!Intersect(f, eye, distance, hit)) continue;
    // The neighbours one layer pixel to the right and below, stepped from this ray.
    const EyeRay toRight{px + 1.0, py, pz, eye.along + f.normal.x, eye.lengthSquared + 2.0 * px + 1.0};
    const EyeRay toBelow{px, py + 1.0, pz, eye.along + f.normal.y, eye.lengthSquared + 2.0 * py + 1.0};
    Hit right, below;
    float fu = kMissedNeighbourFootprint, fv = kMissedNeighbourFootprint;
    if (Intersect(f, toRight, distance, right) && Intersect(f, toBelow, distance, below)) {
      fu = std::max(std::fabs(right.u - hit.u), std::fabs(below.u - hit.u));
      fv = std::max(std::fabs(right.v - hit.v), std::fabs(below.v - hit.v));
    }
    Pix& q = out[column];
    Sample(hit.u, hit.v, BoxHalfSize(fu), BoxHalfSize(fv), q);
    const RayAt ray{{px, py, pz}, hit.along, InverseLength(px, py, pz)};
    ShadeByLevel(q, LightLevel(f, ray, nullptr));
  }
}

void Advanced3DRenderer::RenderPoses(Pix* out, float y) const {
  const float distance = mFirstPose.distance;
  const double py = y - mHH, pz = distance, rowLengthSquared = py * py + pz * pz;
  const float* table = HasPowerTable() ? mPowerTable.data() : nullptr;
  Hit hits[kPoseCapacity];
  float x = 0.0f;
  for (int column = 0; column < mOutWidth; ++column, x += mInvSX) {
    const double px = x - mHW, lengthSquared = px * px + rowLengthSquared;
    float lastDepth = 0.0f;
    bool any = false;
    for (int i = 0; i < mSamples; ++i) {
      const PoseFrame& f = mFrames[size_t(i)];
      if (Intersect(f, RayThrough(f, px, py, pz, lengthSquared), distance, hits[i])) {
        lastDepth = hits[i].depth;
        any = true;
      } else {
        hits[i].u = kMissU;
      }
    }
    if (!any) continue;
    const float half = BoxHalfSize(lastDepth * mFirstPose.inverseDistance);
    const double inverseLength = InverseLength(px, py, pz);
    PoseAverage average;
    for (int i = 0; i < mSamples; ++i) {
      if (hits[i].u < -50000.0f) continue;
      Pix q;
      Sample(hits[i].u, hits[i].v, half, half, q);
      ShadeByLevel(q, LightLevel(mFrames[size_t(i)], RayAt{{px, py, pz}, hits[i].along, inverseLength}, table));
      average.Add(q);
    }
    out[column] = average.Result(mLevel);
  }
}

}  // namespace Advanced3DFilterNS
