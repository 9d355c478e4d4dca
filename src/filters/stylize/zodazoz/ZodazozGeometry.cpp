#include "filters/stylize/zodazoz/ZodazozGeometry.h"

#include <algorithm>
#include <cmath>

#include "filters/stylize/zodazoz/ZodazozParams.h"
#include "platform/math/LookupTables.h"
#include "platform/math/MathConstants.h"
#include "platform/math/SineTable.h"
#include "platform/math/WaveTable.h"

namespace ZodazozFilterNS {

namespace {

// w wrapped into the tile: [0, size) from above 0, (0, size] from below.
float WrapIntoTile(float w, float size) {
  if (w >= 0.0f) return std::fmod(w, size);
  return size - std::fmod(-w, size);
}

// θ wrapped into [0, period).
float WrapAngle(float theta, float period) {
  if (theta >= 0.0f) return std::fmod(theta, period);
  return period - std::fmod(-theta, period);
}

void Fold(const ZodazozInfo& info, float segment, float X, float Y, float& P, float& Q) {
  P = X;
  Q = Y;
  const float h = info.mHalfTile;
  switch (info.mStyle) {
    case kUnfold:
      P = std::fabs(X);
      Q = std::fabs(Y);
      break;
    case kWheel:
      if (X < 0 && Y < 0) {
        P = -X, Q = -Y;
      } else if (X < 0 && Y > 0) {
        P = Y, Q = -X;
      } else if (X > 0 && Y < 0) {
        P = -Y, Q = X;
      }
      break;
    case kFishHead:
      if (X < 0 && Y < 0) {
        P = -Y, Q = -X;
      } else if (X < 0 && Y > 0) {
        P = Y, Q = -X;
      } else if (X > 0 && Y < 0) {
        P = X, Q = -Y;
      }
      break;
    case kCanMeas:
      if (X < 0 && Y < 0) {
        P = -Y, Q = -X;
      } else if (X < 0 && Y > 0) {
        P = -X, Q = Y;
      } else if (X > 0 && Y < 0) {
        P = -Y, Q = X;
      }
      break;
    case kFlipFlop:
      P = std::fabs(X);
      Q = Y < 0 ? Y + h : Y;
      break;
    case kFlower: {
      const float ax = std::fabs(X), ay = std::fabs(Y);
      P = std::min(ax, ay);
      Q = std::max(ax, ay);
      break;
    }
    case kDiaCross: {
      const float a = std::min(X, Y), b = std::max(X, Y);
      if (a + b < 0) {
        P = -b, Q = -a;
      } else {
        P = a, Q = b;
      }
      break;
    }
    case kFlipper: {
      float x = X, y = Y;
      if (y < 0) x = -x, y = -y;
      P = x < 0 ? x + h : x;
      Q = y;
      break;
    }
    case kStarlish: {
      const double a = std::min(std::fabs(X), std::fabs(Y)), b = std::max(std::fabs(X), std::fabs(Y));
      if (a * 2.414213562 > b) {
        P = float(b * 0.707106781187 - a * 0.707106781187);
        Q = float(b * 0.707106781187 + a * 0.707106781187);
      } else {
        P = float(a);
        Q = float(b);
      }
      break;
    }
    case kWeb: {
      const float ax = std::fabs(X), ay = std::fabs(Y);
      if (ay > ax) {
        P = -ay, Q = ax;
      } else {
        P = ax, Q = ay;
      }
      break;
    }
    case kVariableStar: {
      const float r = std::sqrt(X * X + Y * Y);
      const float theta = ArcTan2(Y, X);
      const float twice = 2.0f * segment;
      const float t = WrapAngle(theta, twice);
      const float phi = t < segment ? t : twice - t;
      const float d = phi * k180Pi;
      P = r * ZodazozGeometry::TableSine(d);
      Q = r * ZodazozGeometry::TableSine(d + 90.0f);
      break;
    }
    default:
      break;
  }
}

}  // namespace

void ZodazozGeometry::SetInfo(const ZodazozInfo& info) {
  mInfo = info;
  if (info.mSegments == 0) return;
  mSegmentAngle = kTwoPi / float(info.mSegments);
  gArcTan.Initialize();
  GetSineWaveTable();
}

float ZodazozGeometry::TableSine(float degrees) { return WaveTableSine(GetSineWaveTable(), degrees); }

float ZodazozGeometry::Reflect(float v, int32_t size) {
  if (size < 2 || !std::isfinite(v)) return 0.0f;
  const double period = double(size - 1);
  double k = std::floor(double(v) / period);
  double rest = double(v) - k * period;
  if (rest < 0.0) {
    rest += period;
    k -= 1.0;
  }
  const bool odd = std::fmod(k, 2.0) != 0.0;
  return float(odd ? double(size) - rest - 1.0 : rest);
}

bool ZodazozGeometry::RemapPoint(float x, float y, float& sx, float& sy) const {
  const float u = x - mInfo.mOriginX + 0.5f;
  const float v = y - mInfo.mOriginY + 0.5f;
  const float wu = WrapIntoTile(u, mInfo.mTileSize);
  const float wv = WrapIntoTile(v, mInfo.mTileSize);
  const bool primary = wu == u && wv == v;
  float P = 0.0f, Q = 0.0f;
  Fold(mInfo, mSegmentAngle, wu - mInfo.mHalfTile, wv - mInfo.mHalfTile, P, Q);
  const float px = float(double(P) * mInfo.mRot00 + double(Q) * mInfo.mRot01) + mInfo.mCenterX;
  const float py = float(double(P) * mInfo.mRot10 + double(Q) * mInfo.mRot11) + mInfo.mCenterY;
  sx = Reflect(px, mInfo.mWidth);
  sy = Reflect(py, mInfo.mHeight);
  return primary;
}

}  // namespace ZodazozFilterNS
