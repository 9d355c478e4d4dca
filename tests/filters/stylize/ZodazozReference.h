// The kaleidoscope worked out in double precision: the fold table, the placement and the
// reflection of one tile set-up, the set-ups a render makes of its parameters, and the source
// position of a destination pixel after tile mix, displacement, flips and undistortion. The
// polar fold uses the true arctangent and sine here; tests that need the table read compare
// with it separately.
#pragma once

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <numbers>
#include <utility>

#include "filters/stylize/zodazoz/ZodazozGeometry.h"
#include "filters/stylize/zodazoz/ZodazozParams.h"
#include "params/KeyFrame.h"

namespace zodazoztest {

using namespace ZodazozFilterNS;

struct RefPoint {
  double x = 0, y = 0;
  bool primary = false;
  // Within 1e-4 of a fold's seam, where single precision may land on either side.
  bool undecided = false;
};

// (P, Q) of offset (X, Y) from the tile centre.
inline void RefFold(int style, double half, int segments, double X, double Y, double& P, double& Q) {
  P = X;
  Q = Y;
  switch (style) {
    case kUnfold: P = std::fabs(X), Q = std::fabs(Y); break;
    case kWheel:
      if (X < 0 && Y < 0) P = -X, Q = -Y;
      else if (X < 0 && Y > 0) P = Y, Q = -X;
      else if (X > 0 && Y < 0) P = -Y, Q = X;
      break;
    case kFishHead:
      if (X < 0 && Y < 0) P = -Y, Q = -X;
      else if (X < 0 && Y > 0) P = Y, Q = -X;
      else if (X > 0 && Y < 0) P = X, Q = -Y;
      break;
    case kCanMeas:
      if (X < 0 && Y < 0) P = -Y, Q = -X;
      else if (X < 0 && Y > 0) P = -X, Q = Y;
      else if (X > 0 && Y < 0) P = -Y, Q = X;
      break;
    case kFlipFlop: P = std::fabs(X), Q = Y < 0 ? Y + half : Y; break;
    case kFlower: P = std::min(std::fabs(X), std::fabs(Y)), Q = std::max(std::fabs(X), std::fabs(Y)); break;
    case kDiaCross: {
      const double a = std::min(X, Y), b = std::max(X, Y);
      if (a + b < 0) P = -b, Q = -a;
      else P = a, Q = b;
      break;
    }
    case kFlipper: {
      double x = X, y = Y;
      if (y < 0) x = -x, y = -y;
      P = x < 0 ? x + half : x, Q = y;
      break;
    }
    case kStarlish: {
      // Mirrored about the line 22.5 degrees off the vertical where the point lies beyond it.
      const double a = std::min(std::fabs(X), std::fabs(Y)), b = std::max(std::fabs(X), std::fabs(Y));
      if (a * (1.0 + std::sqrt(2.0)) > b) P = (b - a) / std::sqrt(2.0), Q = (b + a) / std::sqrt(2.0);
      else P = a, Q = b;
      break;
    }
    case kWeb:
      if (std::fabs(Y) > std::fabs(X)) P = -std::fabs(Y), Q = std::fabs(X);
      else P = std::fabs(X), Q = std::fabs(Y);
      break;
    case kVariableStar: {
      const double s = 2.0 * std::numbers::pi / segments;
      const double r = std::hypot(X, Y);
      double t = std::fmod(std::atan2(Y, X), 2.0 * s);
      if (t < 0) t += 2.0 * s;
      const double phi = t < s ? t : 2.0 * s - t;
      P = r * std::sin(phi), Q = r * std::cos(phi);
      break;
    }
    default: break;
  }
}

inline double RefReflect(double v, int size) {
  if (size < 2 || !std::isfinite(v)) return 0.0;
  const double p = size - 1;
  const double k = std::floor(v / p);
  const double rest = v - k * p;
  return std::fmod(k, 2.0) != 0.0 ? size - rest - 1.0 : rest;
}

inline double RefWrap(double w, double size) { return w >= 0 ? std::fmod(w, size) : size - std::fmod(-w, size); }

// The source position of square-pixel position (x, y) through one set-up, without the seam test.
inline RefPoint RefRemapAt(const ZodazozInfo& info, double x, double y) {
  const double u = x - info.mOriginX + 0.5, v = y - info.mOriginY + 0.5;
  const double wu = RefWrap(u, info.mTileSize), wv = RefWrap(v, info.mTileSize);
  double P, Q;
  RefFold(info.mStyle, info.mHalfTile, info.mSegments, wu - info.mHalfTile, wv - info.mHalfTile, P, Q);
  RefPoint p;
  p.x = RefReflect(P * info.mRot00 + Q * info.mRot01 + info.mCenterX, info.mWidth);
  p.y = RefReflect(P * info.mRot10 + Q * info.mRot11 + info.mCenterY, info.mHeight);
  p.primary = wu == u && wv == v;
  return p;
}

// The same, marked undecided where a nudge of 1e-4 moves the position by a hundredth or more.
inline RefPoint RefRemap(const ZodazozInfo& info, double x, double y) {
  RefPoint p = RefRemapAt(info, x, y);
  for (auto [dx, dy] : {std::pair{1e-4, 1e-4}, {1e-4, -1e-4}, {-1e-4, 1e-4}, {-1e-4, -1e-4}}) {
    const RefPoint q = RefRemapAt(info, x + dx, y + dy);
    if (std::fabs(q.x - p.x) > 0.01 || std::fabs(q.y - p.y) > 0.01 || q.primary != p.primary) p.undecided = true;
  }
  return p;
}

// One tile's parameters.
struct Tile {
  double cx = 0.5, cy = 0.5, size = 20, rotation = 0, starCount = 6;
  int style = kFlower;
  bool floating = false;
};

// What a render reads.
struct Settings {
  Tile tile1, tile2{0.5, 0.5, 100, 0, 3, kUnfold, false};
  int output = kTile1;
  double tileMix = 0, undistort = 0, displacement = 10, dispAngle = 0, footprint = 0, mix = 0;
  int flip = kFlipNone, chooserRole = kChooserUndistortion;

  void Apply(BaseKeyFrame& key) const {
    auto f = [&](uint32_t id, double v) { key.SetParamValue(id, ParameterValue::FromFloat(float(v))); };
    auto i = [&](uint32_t id, int v) { key.SetParamValue(id, ParameterValue::FromInt(v)); };
    auto tile = [&](const Tile& t, uint32_t center, uint32_t size, uint32_t rotation, uint32_t style,
                    uint32_t floating, uint32_t stars) {
      f(center, t.cx), f(center + 1, t.cy), f(size, t.size), f(rotation, t.rotation), i(style, t.style);
      i(floating, t.floating ? 1 : 0), f(stars, t.starCount);
    };
    tile(tile1, kCenterID, kSizeID, kRotationID, kStyleID, kFloatingCenterID, kStarCountID);
    tile(tile2, kCenter2ID, kSize2ID, kRotation2ID, kStyle2ID, kFloatingCenter2ID, kStarCount2ID);
    i(kOutputID, output), f(kTileMixID, tileMix), f(kUndistortID, undistort), f(kDisplacementID, displacement);
    f(kDispAngleID, dispAngle), f(kFootprintID, footprint), i(kFlipSourceID, flip);
    i(kApplyPixelChooserID, chooserRole), f(0x74, mix);
  }
};

// The set-up of `t` for a w x h destination at pixel aspect `aspect`.
inline ZodazozInfo RefInfo(const Tile& t, long w, long h, double aspect, bool singleTile) {
  ZodazozInfo info;
  info.mStyle = t.style;
  info.mWidth = int32_t(double(w) * aspect);
  info.mHeight = int32_t(h);
  info.mSegments = int32_t(std::lround(t.starCount));
  if (t.style >= kFivePointStar && t.style <= kTenPointStar) {
    const int fixed[] = {10, 12, 14, 18, 20};
    info.mSegments = fixed[t.style - kFivePointStar];
    info.mStyle = kVariableStar;
  }
  info.mCenterX = float(double(w) * t.cx * aspect);
  info.mCenterY = float(double(h) * t.cy);
  info.mTileSize = float(info.mWidth * t.size / 100.0);
  info.mHalfTile = info.mTileSize / 2;
  const bool floating = t.floating && !singleTile;
  info.mOriginX = floating ? info.mCenterX - info.mHalfTile : float(info.mWidth / 2.0 - info.mHalfTile);
  info.mOriginY = floating ? info.mCenterY - info.mHalfTile : float(info.mHeight / 2.0 - info.mHalfTile);
  const double a = -(180.0 + t.rotation) * std::numbers::pi / 180.0;
  info.mRot00 = std::cos(a), info.mRot01 = std::sin(a), info.mRot10 = -std::sin(a), info.mRot11 = std::cos(a);
  return info;
}

// The source position of destination pixel (x, y) for `s` at chooser weight `weight` (in the
// chooser's role; 1 without a map, where `withMap` is false).
inline RefPoint RefPosition(const Settings& s, long w, long h, double aspect, long x, long y, bool withMap = false,
                         double weight = 1.0) {
  const int output = s.output;
  const bool single = output == kSingleTile1 || output == kSingleTile2;
  const bool secondShown = output == kTile2 || output == kTile2OverSource || output == kTile2OverOutput ||
                           output == kSingleTile2;
  const double xs = double(x) * aspect;
  RefPoint p;
  if (output == kTileMix) {
    const RefPoint p1 = RefRemap(RefInfo(s.tile1, w, h, aspect, single), xs, double(y));
    const RefPoint p2 = RefRemap(RefInfo(s.tile2, w, h, aspect, single), xs, double(y));
    double m = s.tileMix / 100.0;
    if (withMap && s.chooserRole == kChooserTileMix) m = m + (1 - m) * weight;
    p.x = p1.x + (p2.x - p1.x) * m, p.y = p1.y + (p2.y - p1.y) * m, p.primary = p1.primary;
    p.undecided = p1.undecided || p2.undecided;
  } else {
    p = RefRemap(RefInfo(secondShown ? s.tile2 : s.tile1, w, h, aspect, single), xs, double(y));
  }
  p.x /= aspect;
  const bool plain = output <= kTileMix;
  if (withMap && plain && s.chooserRole == kChooserDisplacement) {
    const double amount = double(w) * s.displacement * aspect / 200.0, a = s.dispAngle * std::numbers::pi / 180.0;
    p.x += weight * std::cos(a) * amount / aspect, p.y += weight * std::sin(a) * amount;
  }
  if (s.flip == kFlipHorizontal || s.flip == kFlipBoth) p.x = double(w) - p.x - 1;
  if (s.flip == kFlipVertical || s.flip == kFlipBoth) p.y = double(h) - p.y - 1;
  double m = plain ? s.undistort / 100.0 : 0.0;
  if (withMap && plain && s.chooserRole == kChooserUndistortion) m = m + (1 - m) * (1 - weight);
  p.x += (double(x) - p.x) * m, p.y += (double(y) - p.y) * m;
  return p;
}

}  // namespace zodazoztest
