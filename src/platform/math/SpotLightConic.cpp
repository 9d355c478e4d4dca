/*
 * Finds where a spotlight's cone meets the image plane and which columns of each line it covers.
 * The constructor does all the work in order: direction and tilt, the cone's near and far edges,
 * the choice of conic, its axes, and finally the line bounds. MakeLineBounds solves one quadratic
 * per line from the fields that BuildEllipse or BuildHyperbola left behind, so it must run after
 * them. Points hold the vertical position in x and the horizontal in y, and angles are radians
 * unless a name says degrees.
 */
#include "platform/math/SpotLightConic.h"

#include <algorithm>
#include <cmath>

#include "platform/math/LookupTables.h"
#include "platform/math/MathConstants.h"
#include "platform/math/Saturate.h"
#include "platform/math/SineTable.h"

SpotLightConic::SpotLightConic(int lines, int width, bool fields, Vector2 lightPosition,
                               Vector2 target, float height, float coneDegrees,
                               bool skipLineBounds, bool /*unused*/, bool unclamped,
                               bool nearEdgeOnly)
    : mFields(fields),
      mLineStep(fields ? 2 : 1),
      mLines(lines),
      mWidth(width),
      mHeight(height),
      mConeAngle(coneDegrees * kPi180) {
  // One entry more than lines, matching the count in MakeLineBounds; a negative line count gives
  // empty arrays.
  const std::size_t entries = lines >= 0 ? static_cast<std::size_t>(lines) + 1 : 0;
  // Zeroed, so a line never read by MakeLineBounds is uncovered with span 0..0.
  mLineStarts = std::make_unique<std::int32_t[]>(entries);
  mLineEnds = std::make_unique<std::int32_t[]>(entries);
  mLineCovered = std::make_unique<bool[]>(entries);
  // Vertical positions are doubled into frame lines, matching the line step of 2.
  if (fields) {
    lightPosition.x *= 2.0f;
    target.x *= 2.0f;
  }
  mLightPosition = lightPosition;
  mTarget = target;
  GetSineWaveTable();

  const float dh = target.y - lightPosition.y;
  const float dv = target.x - lightPosition.x;
  const float sum = dh * dh + dv * dv;
  const float d = sum == 0.0f ? 0.0f : std::sqrt(sum);
  if (dh != 0.0f) {
    mDirection = std::atan2(dv, dh);
  } else {
    mDirection = dv >= 0.0f ? kPi2 : -kPi2;
  }
  mDirectionDegrees = mDirection * k180Pi;

  // The tilt is measured from straight down: 0 with the light above its target, 45 degrees when
  // height equals d.
  mTilt = d != 0.0f ? kPi2 - std::atan2(height, d) : 0.0f;
  mTiltDegreesFixed = TruncateToInt32(static_cast<double>(mTilt) * (180.0 / kPiDouble) * 65536.0);

  const float halfAngle = mConeAngle / 2.0f;
  float nearEdge = mTilt - halfAngle;
  // Near the horizontal the tangent grows without limit, so the edge stays 0.01 radians short of
  // it.
  if (!unclamped && nearEdge <= 0.01f - kPi2) nearEdge = 0.01f - kPi2;
  // Distance from the target back to the near edge. With height and d both 100 and a 30 degree
  // cone, the near edge is at 30 degrees and this is 100 - 57.7 = 42.3; the far edge at 60 degrees
  // later gives 173.2 - 100 = 73.2.
  mNearDistance = d - std::tan(nearEdge) * height;
  // Leaves here with no conic and every line uncovered.
  if (nearEdgeOnly) return;

  float farEdge = mTilt + halfAngle;
  if (!unclamped && farEdge >= kPi2 - 0.01f) farEdge = kPi2 - 0.01f;
  // Unclamped edges can still land on the horizontal, where the tangent has its pole, so they are
  // nudged off it.
  if (std::fabs(farEdge - kPi2) < 0.001f) farEdge = kPi2 - 0.001f;
  if (std::fabs(nearEdge + kPi2) < 0.001f) nearEdge = 0.001f - kPi2;
  // An edge beyond the horizontal never meets the plane ahead, which opens the conic. The clamps
  // above rule that out, so a hyperbola needs unclamped.
  mConicType = (nearEdge < -kPi2 || farEdge > kPi2) ? kHyperbola : kEllipse;

  const Vector2 s{lightPosition.x - target.x, lightPosition.y - target.y};
  mLightDistance = std::sqrt(height * height + s.x * s.x + s.y * s.y);
  mUnitToLight = Vector3{s.y / mLightDistance, s.x / mLightDistance, height / mLightDistance};
  mPlaneDistance = std::sqrt(s.x * s.x + s.y * s.y);
  mFarDistance = std::tan(farEdge) * height - d;

  const float sinDirection = std::sin(mDirection);
  const float cosDirection = std::cos(mDirection);
  if (mConicType == kEllipse) {
    BuildEllipse(d, sinDirection, cosDirection, halfAngle);
  } else {
    BuildHyperbola(d, sinDirection, cosDirection, halfAngle);
  }

  if (skipLineBounds) return;
  mAxisRatio = mMajorAxis / mMinorAxis;
  mDirectionDegrees24 = TruncateToInt32(static_cast<double>(mDirectionDegrees) * 256.0);
  MakeLineBounds();
  gFix24ArcTanDegrees.Initialize();
}

void SpotLightConic::BuildEllipse(float d, float sinDirection, float cosDirection, float halfAngle) {
  // The centre lies midway between the two edges, measured from the point below the light: (73.2 -
  // 42.3) / 2 + 100 = 115.5 in the example above.
  const float c = (mFarDistance - mNearDistance) / 2.0f + d;
  mCentreDistance = c;
  mCentre = d == 0.0f ? mLightPosition
                      : Vector2{mLightPosition.x + c * sinDirection, mLightPosition.y + c * cosDirection};
  mMajorAxis = mFarDistance + mNearDistance;
  mSemiMajor = mMajorAxis / 2.0f;
  // q is the distance from the light to the conic's edge point beside the centre, found from that
  // point's projection on the cone axis. Removing the centre distance and the height by Pythagoras
  // leaves the semi-minor axis, about 39.3 in the same example.
  const float q = ((d / mLightDistance) * c + (mHeight / mLightDistance) * mHeight) / std::cos(halfAngle);
  float b = std::sqrt(q * q - c * c - mHeight * mHeight);
  // Rounding can make the root's argument negative or b too large; a circle is the limit in both
  // cases.
  if (std::isnan(b) || b > mSemiMajor) b = mSemiMajor;
  mSemiMinor = b;
  mMinorAxis = 2.0f * b;
  mSemiMajorSquared = mSemiMajor * mSemiMajor;
  mSemiMinorSquared = b * b;
  mMajorAxisSquared = mMajorAxis * mMajorAxis;
  mMinorAxisSquared = mMinorAxis * mMinorAxis;
  mScanSemiMinor = b;
}

void SpotLightConic::BuildHyperbola(float d, float sinDirection, float cosDirection, float halfAngle) {
  const double u = (static_cast<double>(mNearDistance) - mFarDistance) / 2.0;
  const double w = std::tan(static_cast<double>(mConeAngle) / 2.0) * u;
  const auto c = static_cast<float>(d - std::sqrt(u * u + w * w));
  mCentreDistance = c;
  mCentre = Vector2{mLightPosition.x + c * sinDirection, mLightPosition.y + c * cosDirection};

  const double F = std::cos(static_cast<double>(mTilt));
  const double G = std::sin(static_cast<double>(mTilt));
  const double tanHalf = std::tan(static_cast<double>(halfAngle));
  const double T = tanHalf * tanHalf;
  double H = F * F - G * G * T;
  // Keeps H negative and away from zero for the divisions below; the negated test also catches a
  // value that is not a number.
  if (!(H <= -1e-7)) H = -1e-7;
  const double firstDivisor = 2.0 * H;
  const double secondDivisor = -4.0 * H;
  const double I = 2.0 * mHeight * F * G * (T + 1.0);
  const double height = mHeight;
  mHyperbolaCentreOffset = static_cast<float>(I / firstDivisor);
  const double o = (G * G - T * F * F) * height * height + I * I / secondDivisor;
  const double r = H / o;
  // The sign of r tells which axis the hyperbola opens along, and the signs are chosen to keep
  // both roots real.
  if (r > 0) {
    mHyperbolaAlong = static_cast<float>(1.0 / std::sqrt(r));
    mHyperbolaAcross = static_cast<float>(1.0 / std::sqrt(-1.0 / o));
  } else {
    mHyperbolaAlong = static_cast<float>(1.0 / std::sqrt(-r));
    mHyperbolaAcross = static_cast<float>(1.0 / std::sqrt(1.0 / o));
  }
  mCentre = Vector2{mLightPosition.x + mHyperbolaCentreOffset * sinDirection,
                    mLightPosition.y + mHyperbolaCentreOffset * cosDirection};
}

bool SpotLightConic::IsDegenerate() const {
  auto positive = [](float value) { return std::isfinite(value) && value > 0.0f; };
  if (!std::isfinite(mDirectionDegrees) || !std::isfinite(mCentre.x) || !std::isfinite(mCentre.y)) {
    return true;
  }
  if (mConicType == kEllipse) {
    // The square is tested because it is what enters the line equation, and it can overflow where
    // the ratio itself does not.
    return !positive(mAxisRatio * mAxisRatio) || !positive(mScanSemiMinor);
  }
  return !positive(mHyperbolaAlong) || !positive(mHyperbolaAcross);
}

void SpotLightConic::SetSpan(int line, float x1, float x2) {
  // Negated tests also reject bounds that are not numbers; a span outside the width leaves the
  // line uncovered.
  if (!(x1 <= static_cast<float>(mWidth)) || !(x2 >= 0.0f)) return;
  mLineStarts[line] = std::max(0, TruncateToInt32(x1));
  // Adding 0.999 rounds the end up: 10.2 becomes 11, while 10.0 stays 10.
  mLineEnds[line] = std::min(mWidth, TruncateToInt32(static_cast<double>(x2) + 0.999));
  mLineCovered[line] = true;
}

void SpotLightConic::SetWholeLine(int line) {
  mLineStarts[line] = 0;
  mLineEnds[line] = mWidth;
  mLineCovered[line] = true;
}

void SpotLightConic::MakeLineBounds() {
  const int count = mLines >= 0 ? mLines + 1 : 0;
  std::fill_n(mLineStarts.get(), count, 0);
  std::fill_n(mLineEnds.get(), count, 0);
  std::fill_n(mLineCovered.get(), count, false);

  const WaveTable& table = GetSineWaveTable();
  mSinDirection = WaveTableSine(table, mDirectionDegrees);
  mCosDirection = WaveTableCosine(table, mDirectionDegrees);
  // The arrays are already cleared, so a degenerate conic covers no line.
  if (IsDegenerate()) return;

  const float sn = mSinDirection;
  const float cs = mCosDirection;
  for (int i = 0; i < count; ++i) {
    // In field mode line i is frame line 2i, for the conic and for the front test alike.
    const auto frameLine = static_cast<float>(i * mLineStep);
    // Vertical distance from the centre. Turning the conic by the beam direction and fixing this
    // value leaves A·x² + B·x + C = 0 for the horizontal distance x.
    const float y = frameLine - mCentre.x;
    float A, B, C;
    if (mConicType == kEllipse) {
      const float E = mAxisRatio * mAxisRatio;
      A = E * sn * sn + cs * cs;
      B = -2.0f * (E - 1.0f) * sn * cs * y;
      C = y * y * (E * cs * cs + sn * sn) - E * mScanSemiMinor * mScanSemiMinor;
    } else {
      const float p2 = mHyperbolaAlong * mHyperbolaAlong;
      const float q2 = mHyperbolaAcross * mHyperbolaAcross;
      A = q2 * cs * cs - p2 * sn * sn;
      B = 2.0f * (q2 + p2) * sn * cs * y;
      C = y * y * (q2 * sn * sn - p2 * cs * cs) - q2 * p2;
    }
    const float discriminant = B * B - 4.0f * A * C;
    // The line misses the conic, or the values are not numbers.
    if (!(discriminant >= 0.0f)) continue;
    const float root = std::sqrt(discriminant);
    float x1 = (-B - root) / (2.0f * A) + mCentre.y;
    float x2 = (root - B) / (2.0f * A) + mCentre.y;
    if (std::isnan(x1) || std::isnan(x2)) continue;
    if (mConicType == kEllipse) {
      SetSpan(i, x1, x2);
      continue;
    }
    // A can be negative for a hyperbola, which reverses the order of the roots.
    if (x2 < x1) std::swap(x1, x2);
    // Projections onto the beam direction, positive in front of the light. They are needed because
    // the hyperbola's equation also describes a branch behind it.
    const float f1 = (frameLine - mLightPosition.x) * sn + (x1 - mLightPosition.y) * cs;
    const float f2 = (frameLine - mLightPosition.x) * sn + (x2 - mLightPosition.y) * cs;
    if (f1 <= 0.0f) {
      // One crossing in front and one behind takes the whole width; two behind leave the line
      // uncovered.
      if (f2 > 0.0f) SetWholeLine(i);
    } else if (f2 > 0.0f) {
      SetSpan(i, x1, x2);
    } else {
      SetWholeLine(i);
    }
  }
}
