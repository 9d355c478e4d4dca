/*
 * Prepares the mapping of a source onto a quadrilateral or a set of faces and chooses the path
 * that renders it. Init runs in a fixed order: Init1 settles the corners, the matrix is built from
 * them, and Init2 decides whether the rectangle path applies. Render first normalises the
 * motion-blur settings, then takes the rectangle path, the face path or a single projective
 * matrix, in that order of preference. Points hold the vertical coordinate in x and the horizontal
 * one in y.
 */
#include "resample/polygon/PolygonBlur.h"

#include <algorithm>
#include <cmath>

#include "image/PixWorld.h"
#include "resample/polygon/LineSpans.h"
#include "resample/polygon/PolygonMatrix.h"
#include "resample/tasks/ResampleLighting.h"
#include "resample/tasks/ResampleProcess.h"

namespace {

constexpr double kRadiansToDegrees = 180.0 / 3.14159265358979323846;

// Corners run top-left, top-right, bottom-right, bottom-left: a 640 by 480 world gives (0,0),
// (0,640), (480,640), (480,0) as (x, y) pairs.
void FrameCorners(const PixWorld& world, Vector2* out) {
  const float w = static_cast<float>(world.GetWidth()), h = static_cast<float>(world.GetHeight());
  out[0] = Vector2{0.0f, 0.0f};
  out[1] = Vector2{0.0f, w};
  out[2] = Vector2{h, w};
  out[3] = Vector2{h, 0.0f};
}

float RoundCoordinate(float v) { return std::isfinite(v) ? std::round(v) : 0.0f; }

}  // namespace

PolygonBlur::PolygonBlur(Host* host, const PixWorld& dest, const PixWorld** secondLayers, const DistortionData& data,
                         bool initNow, bool twoDOnly)
    : HostDependent(host), mData(data), mLayer(), mDest(dest), mSecondLayers(secondLayers) {
  if (data.layerMatrix != nullptr) {
    mLayer = *data.layerMatrix;
    mHasLayer = true;
  }
  // Faces are read only when there are some.
  if (mData.faceQuads == nullptr) mData.useFaces = false;
  // Keeps the face copy in Init1 within mFaces: 0 becomes 1 and 40 becomes 16.
  mData.faceCount = std::clamp(mData.faceCount, 1, kMaxFaces);
  // Without initNow the matrix stays null, so Init has to run before Render.
  if (initNow) Init(data.sourcePoly, dest, twoDOnly);
}

PolygonBlur::~PolygonBlur() = default;

ShortRect PolygonBlur::DestinationBox() const {
  return ShortRect{0, 0, static_cast<int16_t>(std::clamp<long>(mDest.GetHeight(), 0, 32767)),
                   static_cast<int16_t>(std::clamp<long>(mDest.GetWidth(), 0, 32767))};
}

void PolygonBlur::Init(const Vector2* sourcePoly, const PixWorld& dest, bool twoDOnly) {
  Init1(sourcePoly, dest);
  // A flat mapping has no 3-D: its matrix (used when the destination is no rectangle) maps
  // in the plane only.
  mMatrix = std::make_unique<PolygonMatrix>(mCorners, mSourceCorners, LayerTransform(), this, mHost,
                                            DestinationBox(), true, twoDOnly || mData.flatMapping);
  Init2(sourcePoly, dest);
}

void PolygonBlur::Init1(const Vector2* sourcePoly, const PixWorld& dest) {
  // Each Init drops the lights, so a lit subclass has to set them again afterwards.
  mLighting = nullptr;
  if (mData.useFaces) {
    for (int k = 0; k < mData.faceCount; ++k) mFaces[k] = mData.faceQuads[k];
    std::copy(mFaces[0].corners, mFaces[0].corners + 4, mCorners);
  } else {
    if (mData.destPoly != nullptr) std::copy(mData.destPoly, mData.destPoly + 4, mCorners);
    else FrameCorners(dest, mCorners);
    mFaces[0].SetCornersFromPoly(mCorners);
  }
  if (sourcePoly != nullptr) std::copy(sourcePoly, sourcePoly + 4, mSourceCorners);
  else FrameCorners(dest, mSourceCorners);
  mSourceBounds = FloatRect{RoundCoordinate(mSourceCorners[0].y), RoundCoordinate(mSourceCorners[0].x),
                            RoundCoordinate(mSourceCorners[2].y), RoundCoordinate(mSourceCorners[2].x)};
}

void PolygonBlur::Init2(const Vector2*, const PixWorld&) {
  mRectangle = false;
  const int type = ComputeQuadriLateralType(mCorners, 0.0001f, 0.001f);
  if (mData.useFaces) {
    for (int k = 0; k < mData.faceCount; ++k) {
      // One face that is no rectangle, or one edge-on result, sends the whole set down the face
      // path, because mRectangle is still false here.
      if (ComputeQuadriLateralType(mFaces[k].corners, 0.0001f, 0.001f) > 2) return;
      if (mData.faceMatrices != nullptr && IsEdgeView(mData.faceMatrices[k])) return;
    }
  }
  mRectangle = type >= 0 && type <= 2;
}

bool PolygonBlur::IsEdgeView(const Matrix4& m) const {
  if (m.mTotals[Matrix4::kTotalScaleX] < 0.001f || m.mTotals[Matrix4::kTotalScaleY] < 0.001f) return false;
  double lengths[4];
  for (int i = 0; i < 4; ++i) {
    const Vector2 a = mCorners[i], b = mCorners[(i + 1) % 4];
    lengths[i] = std::hypot(double(b.x) - a.x, double(b.y) - a.y);
  }
  // The two edges after the shortest one are compared, so a single edge collapsed to a point,
  // whose direction means nothing, is left out. Directions of 30 and -150 degrees differ by 180
  // and count as one line.
  const int w = static_cast<int>(std::min_element(lengths, lengths + 4) - lengths);
  auto direction = [this](int from) {
    const Vector2 a = mCorners[from % 4], b = mCorners[(from + 1) % 4];
    const double dv = double(b.x) - a.x, dh = double(b.y) - a.y;
    if (dh == 0.0) return dv >= 0.0 ? 3.14159265358979323846 / 2.0 : -3.14159265358979323846 / 2.0;
    return std::atan2(dv, dh);
  };
  const double d = (direction(w + 1) - direction(w + 2)) * kRadiansToDegrees;
  return std::fabs(d) < 1.0 || std::fabs(d - 180.0) < 1.0 || std::fabs(d + 180.0) < 1.0;
}

void PolygonBlur::ResetSnapShot(const MultiPlaneLayerData& layer) {
  mData.lightCount = layer.lightCount;
  mLayer = layer.matrix;
  mHasLayer = true;
  std::copy(layer.destination.corners, layer.destination.corners + 4, mSnapShotCorners);
  // The corners are kept in a member because mData holds only a pointer, which has to stay valid
  // after the snapshot passed in is gone.
  mData.destPoly = mSnapShotCorners;
  mData.useFaces = false;
  mMatrix.reset();
  mRectangle = false;
  // A separate copy, since Init1 copies its argument into mSourceCorners and std::copy may not
  // start writing inside its own input range.
  const Vector2 source[4] = {mSourceCorners[0], mSourceCorners[1], mSourceCorners[2], mSourceCorners[3]};
  Init(source, mDest, false);
}

void PolygonBlur::InitLightLimits(const bool* used, const int* left, const int* right, int lines) {
  if (mLighting != nullptr) mLighting->SetLightLimits(used, left, right, lines);
}

void PolygonBlur::NormaliseMotionBlur() {
  if ((mData.motionBlurType == kMotionBlurNone || mData.motionBlurType == kMotionBlurReplaced) &&
      mData.motionBlurShift == 0) {
    mData.useFaces = false;
  }
  if (!mData.useFaces) {
    mData.motionBlurType = kMotionBlurNone;
    mData.motionBlurShift = 0;
  }
  // A replaced type gets here only with faces and a nonzero shift; it keeps both and goes on as
  // type none.
  if (mData.motionBlurType == kMotionBlurReplaced) mData.motionBlurType = kMotionBlurNone;
}

bool PolygonBlur::Render(const PixWorld& source) {
  const bool hadFaces = mData.useFaces;
  NormaliseMotionBlur();
  if (hadFaces && !mData.useFaces) {
    // One position: the first face alone, as an ordinary destination.
    std::copy(mFaces[0].corners, mFaces[0].corners + 4, mCorners);
    // The rectangle test took in all faces before; with one position left it is made again from
    // the first face alone.
    Init2(mSourceCorners, mDest);
  }
  if (mRectangle) {
    if (!mData.flatMapping && mHasLayer) {
      const Matrix4& m = mLayer;
      const double h = double(mCorners[0].y) + m.mPolygonOffsetH;
      const double v = (double(mCorners[0].x) + m.mPolygonOffsetV) * m.mFieldScale;
      const double z = h * m.mLayer[0][2] + v * m.mLayer[1][2] + m.mLayer[3][2];
      // Only the first corner is tested: at or behind the eye plane, at depth -mDistance, nothing
      // is drawn and the render does not count as stopped.
      if (z <= -double(m.mDistance)) return false;
    }
    return RenderRectangles(source);
  }
  if (mData.useFaces) return ResampleUsingWeightedPixMap(source);

  ResampleProcess process(*this, source, nullptr);
  FloatRect bounds;
  EnclosingRectFromPoly(bounds, mCorners, 4);
  process.InitBounds(bounds.EnclosingRect());
  LineSpans& lines = process.Lines();
  const int width = static_cast<int>(mDest.GetWidth());
  mMatrix->LimitBounds(lines.used.get(), lines.left.get(), lines.right.get(), lines.count, width);
  mMatrix->LimitBoundsHard(lines.used.get(), lines.left.get(), lines.right.get(), lines.count);
  // Unbounded overrides the limits just computed, so this has to follow both limiting calls.
  if (mMatrix->IsUnbounded()) lines.UseAll(width);
  process.SetSingleMatrix(mMatrix.get());
  InitLightLimits(lines.used.get(), lines.left.get(), lines.right.get(), lines.count);
  return process.Process();
}

bool PolygonBlur::RenderRectangles(const PixWorld& source) {
  FloatRect bounds;
  EnclosingRectFromPoly(bounds, mCorners, 4);
  const double area = (double(bounds.right) - bounds.left) * (double(bounds.bottom) - bounds.top);
  // Written as a negated test so that a NaN area is rejected too.
  if (!(area >= 0.005)) return false;
  ResampleProcess process(*this, source, nullptr);
  return process.Process();
}
