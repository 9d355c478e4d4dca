#include "filters/threed/cylinder/KRVCylinderRenderer.h"

#include <algorithm>
#include <atomic>
#include <utility>
#include <cmath>

#include "filters/distort/common/RendererShortcuts.h"
#include "filters/distort/common/SourceSampling.h"
#include "filters/threed/advanced3d/CamTransfer.h"
#include "filters/threed/cylinder/CylinderFootprint.h"
#include "filters/threed/cylinder/CylinderParamIds.h"
#include "filters/threed/cylinder/CylinderShading.h"
#include "filters/threed/cylinder/CylinderTurns.h"
#include "params/BaseKeyFrame.h"

using namespace KRVCylinderFilterNS;
using namespace cylinder;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Full-resolution radius per unit of "Radius" and half width: 1/pi, so that "Radius" 1 makes
// the circumference the layer width.
constexpr float kRadiusPerHalfWidth = 0.318309886184f;
// Below this radius there is nothing to draw.
constexpr float kSmallestRadius = 0.00048828125f;
// Rays that pass within this many pixels of the silhouette are faded by their coverage.
constexpr float kCoverageSlope = 0.666667f;
// Hits this far beyond both ends of the layer draw nothing.
constexpr float kEndMargin = 8.0f;

// Most rays of a frame pass the cylinder by. The square of the distance of the ray through
// (X, Y, D) from the axis, times |d x A|^2, is a quadratic in X along a row: a ray whose
// distance clearly exceeds the radius is left out before the full test.
class RowMissTest {
 public:
  RowMissTest(const Record& c, double Y) {
    // C . (d x A) = d . (A x C), and |d x A|^2 = |d|^2 - (d . A)^2.
    const Vec3 k = Cross(c.axis, c.centre);
    mCrossX = k.x;
    mCross0 = k.y * Y + k.z * double(c.D);
    mAxisX = c.axis.x;
    mAxis0 = c.axis.y * Y + c.axis.z * double(c.D);
    mLength0 = Y * Y + double(c.D) * double(c.D);
    // Well beyond the rounding of the full test.
    const double r = double(c.R) * 1.001;
    mRadius2 = r * r;
  }

  // Not a number never misses here.
  bool Misses(double X) const {
    const double u = mCrossX * X + mCross0, along = mAxisX * X + mAxis0;
    return u * u > mRadius2 * (X * X + mLength0 - along * along);
  }

 private:
  double mCrossX, mCross0, mAxisX, mAxis0, mLength0, mRadius2;
};

Vec3 LightDirection(float directionDegrees, float depth) {
  const double k = 1.0 - std::fabs(static_cast<double>(depth));
  const double a = (static_cast<double>(directionDegrees) - 90.0) * (kPi / 180.0);
  Vec3 L{k * std::cos(a), k * std::sin(a), -static_cast<double>(depth)};
  const double length = std::sqrt(Dot(L, L));
  if (length != 0.0) L = L * (1.0 / length);
  return L;
}

// Tells renders apart in the worker threads' row caches, also when one renderer takes the
// place of another in memory.
uint64_t NextRenderSerial() {
  static std::atomic<uint64_t> sSerial{0};
  return ++sSerial;
}

}  // namespace

KRVCylinderRenderer::KRVCylinderRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                         const PixWorld& dest, ChannelProcessMap* chooserMap)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &dest, chooserMap), mRenderSerial(NextRenderSerial()) {
  mStepX = mInverseScaleX;
  mStepY = mInverseScaleY;
  mFullWidth = std::trunc(static_cast<float>(mDstWidth) * mStepX);
  mFullHeight = std::trunc(static_cast<float>(mDstHeight) * mStepY);
  mHalfWidth = static_cast<float>(static_cast<double>(mDstWidth) * 0.5 * static_cast<double>(mStepX));
  mHalfHeight = static_cast<float>(static_cast<double>(mDstHeight) * 0.5 * static_cast<double>(mStepY));
  mUsableHalfWidth = mHalfWidth - 0.5f * mStepX;

  auto value = [&](uint32_t id) { return keyFrame.GetParamValue(id).Float(); };
  Advanced3DFilterNS::CamTransfer camera;
  SetCamera(camera);
  // The cylinder's directions are the rows of the transposed rotation.
  Advanced3DFilterNS::TransposeRotation(camera);
  const double* m = camera.m;
  mCylinder.zero = {m[0], m[1], m[2]};
  mCylinder.axis = {m[3], m[4], m[5]};
  mCylinder.quarter = {m[6], m[7], m[8]};
  const float focal = static_cast<float>(camera.focalX);

  mLight = LightDirection(value(kLightDirectionID), value(kLightDepthID));
  mAmbient = value(kAmbientID);
  mDiffuse = value(kDiffuseID);
  mSpecular = value(kSpecularID);
  mShininess = 1.0f / (value(kRoughnessID) + 0.0001f);
  mRenderChoice = keyFrame.GetParamValue(kRenderID).Int();

  const float R = (value(kRadiusID) + 0.0001f) * mHalfWidth * kRadiusPerHalfWidth;
  mCylinder.R = R;
  mCylinder.invR = 1.0f / R;
  mCylinder.R2 = R * R;
  // Also a radius that is not a number.
  mSkip = !(R > kSmallestRadius);

  mCylinder.D = mFullWidth * focal;
  const double hw = mHalfWidth;
  const double px = double(value(kPositionXID)) + double(value(kOffsetID)) - 0.5;
  const double py = double(value(kPositionYID)) + double(value(kOffsetID + 1)) - 0.5;
  mCylinder.centre = {hw * px, hw * py, double(value(kPositionZID)) * hw + double(mCylinder.D)};
}

void KRVCylinderRenderer::SetCamera(Advanced3DFilterNS::CamTransfer& camera) {
  BaseKeyFrame& key = GetKeyFrame();
  auto value = [&](uint32_t id) { return static_cast<double>(key.GetParamValue(id).Float()); };
  Advanced3DFilterNS::FillCamera(camera, value(kRotationXID), value(kRotationYID), value(kRotationZID),
                                 value(kLensAngleID));
}

void KRVCylinderRenderer::Render() {
  if (!mSkip) distort::RenderRows(*this);
}

void KRVCylinderRenderer::RenderLine(uint32_t line) {
  if (mDestination == nullptr) return;
  Pix* out = distort::DestRow(*this, static_cast<int>(line));
  if (out == nullptr) return;
  if (mStepX == 1.0f && mStepY == 1.0f) {
    RenderFullResolutionLine(line, out);
    return;
  }
  const float y = static_cast<float>(line) * mStepY;
  const RowMissTest misses(mCylinder, static_cast<double>(y - mHalfHeight));
  float x = 0.0f;
  for (int32_t i = 0; i < mDstWidth; ++i, x += mStepX)
    if (!misses.Misses(static_cast<double>(x - mHalfWidth))) RenderitHQ(x, y, out[i]);
}

const KRVCylinderRenderer::Ray& KRVCylinderRenderer::TracedRow::operator[](size_t i) const {
  static const Ray sMissing{};  // meets false
  return i >= first && i < end ? rays[i] : sMissing;
}

void KRVCylinderRenderer::TraceRow(int32_t line, TracedRow& row) const {
  const float y = static_cast<float>(line);
  const RowMissTest misses(mCylinder, static_cast<double>(y - mHalfHeight));
  auto missed = [&](size_t i) { return misses.Misses(static_cast<double>(float(i) - mHalfWidth)); };
  // One more than the line: the last pixel's right neighbour. Only the span from the first
  // ray the test keeps to the last is traced.
  const size_t count = static_cast<size_t>(mDstWidth) + 1;
  row.rays.resize(count);
  row.first = 0;
  row.end = count;
  while (row.first < row.end && missed(row.first)) ++row.first;
  while (row.end > row.first && missed(row.end - 1)) --row.end;
  thread_local std::vector<float> across, up, turns;
  across.assign(count, 0.0f);
  up.assign(count, 0.0f);
  turns.resize(count);
  for (size_t i = row.first; i < row.end; ++i) {
    Ray& ray = row.rays[i];
    if (missed(i)) {
      ray.meets = false;
      continue;
    }
    PixelRay(float(i), y, ray);
    if (!ray.meets) continue;
    across[i] = static_cast<float>(ray.nearHit.zero);
    up[i] = static_cast<float>(ray.nearHit.quarter);
  }
  RowTurns(up.data() + row.first, across.data() + row.first, turns.data() + row.first, row.end - row.first);
  for (size_t i = row.first; i < row.end; ++i) row.rays[i].nearTurn = turns[i];
}

void KRVCylinderRenderer::RenderFullResolutionLine(uint32_t line, Pix* out) const {
  // A job renders its lines from the top down: the rays of the line below, traced for this
  // one's neighbours, are the next line's own.
  struct RowCache {
    uint64_t render = 0;
    int64_t line = -1;
    TracedRow row;
  };
  thread_local RowCache below;
  thread_local TracedRow rays;
  if (below.render == mRenderSerial && below.line == int64_t(line)) std::swap(rays, below.row);
  else TraceRow(int32_t(line), rays);
  TraceRow(int32_t(line) + 1, below.row);
  below.render = mRenderSerial;
  below.line = int64_t(line) + 1;
  // At full resolution the rays one pixel to the right of a pixel and one below run along
  // the lines of those pixels' own rays, through the same points.
  const size_t end = std::min(rays.end, static_cast<size_t>(mDstWidth));
  for (size_t i = rays.first; i < end; ++i) {
    const Ray& ray = rays.rays[i];
    if (ray.meets) Draw(ray, rays[i + 1], below.row[i], out[i]);
  }
}

void KRVCylinderRenderer::Trace(const Vec3& P, float inv, Ray& ray) const {
  ray.inv = inv;
  ray.d = P * static_cast<double>(inv);
  ray.meets = Intersect(mCylinder, P, ray.d, ray.hits);
  if (ray.meets) {
    const Vec3 fromCentre = P - mCylinder.centre;
    ray.nearHit = HitAt(mCylinder, fromCentre, ray.d, ray.hits.tNear);
    ray.farHit = HitAt(mCylinder, fromCentre, ray.d, ray.hits.tFar);
  }
}

KRVCylinderRenderer::Ray KRVCylinderRenderer::Trace(const Vec3& P, float inv) const {
  Ray ray;
  Trace(P, inv, ray);
  return ray;
}

void KRVCylinderRenderer::PixelRay(float x, float y, Ray& ray) const {
  const Vec3 P{static_cast<double>(x - mHalfWidth), static_cast<double>(y - mHalfHeight),
               static_cast<double>(mCylinder.D)};
  Trace(P, 1.0f / std::sqrt(static_cast<float>(Dot(P, P))), ray);
}

void KRVCylinderRenderer::RenderitHQ(float x, float y, Pix& out) const {
  Ray ray;
  PixelRay(x, y, ray);
  if (!ray.meets) return;
  ray.nearTurn = Turn(ray.nearHit);
  // The neighbour rays keep this ray's length scale.
  const Vec3 P{static_cast<double>(x - mHalfWidth), static_cast<double>(y - mHalfHeight),
               static_cast<double>(mCylinder.D)};
  Draw(ray, Trace(P + Vec3{1.0, 0.0, 0.0}, ray.inv), Trace(P + Vec3{0.0, 1.0, 0.0}, ray.inv), out);
}

void KRVCylinderRenderer::Draw(const Ray& ray, const Ray& right, const Ray& below, Pix& out) const {
  const cylinder::Record& c = mCylinder;
  const Vec3& d = ray.d;
  const Hit& nearHit = ray.nearHit;
  const Hit& farHit = ray.farHit;
  const double top = static_cast<double>(mHalfHeight + kEndMargin);
  if ((nearHit.h > top && farHit.h > top) || (nearHit.h < -top && farHit.h < -top)) return;
  const bool neighbours = right.meets && below.meets;
  const float coverage = (c.R - ray.hits.dist) * kCoverageSlope;

  auto draw = [&](const Hit& hit, bool far) {
    const float own = far ? Turn(hit) : ray.nearTurn;
    float fu = kDefaultFootprint, halfW = kDefaultFootprint * kBoxPerFootprint, halfH = halfW;
    if (neighbours) {
      // The larger distance; one that is not a number stays so, to be limited below.
      auto widest = [](float a, float b) { return b > a || std::isnan(b) ? b : a; };
      float du = 0.0f, dv = 0.0f;
      for (const Ray* n : {&right, &below}) {
        const Hit& other = far ? n->farHit : n->nearHit;
        du = widest(du, static_cast<float>(FoldedTurnDistance(hit, other) * mHalfWidth));
        dv = widest(dv, static_cast<float>(std::fabs(other.h - hit.h)));
      }
      fu = AcrossFootprint(du);
      halfW = fu * kBoxPerFootprint;
      halfH = AlongHalfSize(dv);
    }
    const float u = (mHalfWidth + (mUsableHalfWidth - fu) * own) * mScaleX;
    const float v = (mHalfHeight + static_cast<float>(hit.h)) * mScaleY;
    Pix sample;
    distort::SampleSource(*this, u, v, halfW, halfH, sample);
    Vec3 normal = Normal(c, hit);
    if (Dot(normal, d) > 0.0) normal = normal * -1.0;
    cylindershading::Shade(sample, cylindershading::LightLevel(mAmbient, mDiffuse, mSpecular, mShininess, normal, d, mLight));
    if (coverage < 1.0f) cylindershading::Fade(sample, coverage);
    return sample;
  };
  // The depths of the hits, and which way their normals face the ray.
  const double nearDepth = double(c.D) + d.z * static_cast<double>(ray.hits.tNear);
  const double farDepth = double(c.D) + d.z * static_cast<double>(ray.hits.tFar);
  auto facing = [&](const Hit& hit) { return Dot(Normal(c, hit), d); };

  const int32_t choice = mRenderChoice;
  auto innerTest = [&] {
    const double b = facing(farHit);
    if ((choice == kRenderOutside && b > 0.0) || (choice == kRenderInside && b < 0.0)) return;
    if (farDepth >= 0.0) cylindershading::Under(out, draw(farHit, true));
  };
  if (choice == kRenderOutside || choice == kRenderInside) {
    const double a = facing(nearHit);
    if ((choice == kRenderOutside && a > 0.0) || (choice == kRenderInside && a < 0.0)) {
      innerTest();
      return;
    }
  }
  if (nearDepth > 0.0) {
    out = draw(nearHit, false);
    if (cylindershading::Opaque(out)) return;
  }
  if (choice == kRenderOutside || choice == kRenderInside) innerTest();
  else if (farDepth >= 0.0) cylindershading::Under(out, draw(farHit, true));
}
