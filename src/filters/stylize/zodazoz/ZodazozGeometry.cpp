/*
 * Finds the source position that each output pixel samples. A position is wrapped into a square
 * tile, folded about the tile's middle by the style, rotated and moved to the centre, then bounced
 * back into the image at its edges. SetInfo must run first, since it stores the periods and the
 * sine table that the remapping reads; PrepareColumns may follow it to cache the horizontal
 * wrapping. RowAt does a row's share of the work once, and RemapColumns handles a run of pixels,
 * with wide kernels for Variable Star where they are available.
 */
#include "filters/stylize/zodazoz/ZodazozGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "filters/stylize/zodazoz/ZodazozParams.h"
#include "filters/stylize/zodazoz/ZodazozPolarEights.h"
#include "filters/stylize/zodazoz/ZodazozPolarSixteens.h"
#include "platform/math/LookupTables.h"
#include "platform/math/MathConstants.h"
#include "platform/math/SineTable.h"
#include "platform/math/WaveTable.h"

namespace ZodazozFilterNS {

namespace {

// std::fmod(w, size) for w >= 0 without a division: the quotient through the inverse is off by
// at most one, which the remainder's range corrects; below 2^22 the product and the difference
// are exact in double, so the remainder is the library's.
// The corrections are selects, not branches: neighbouring pixels fall on either side of them.
[[gnu::always_inline]] inline float Remainder(float w, const ZodazozGeometry::Period& period) {
  // For size 20, w = 45 gives 2.25, so q is 2 and the remainder 5.
  const double q = std::trunc(double(w) * period.inverse);
  // The negated test also catches NaN. A period of 0, which the turn has without segments, comes
  // here too and yields NaN from fmod.
  if (!(period.size > 0.0 && q < 4194304.0)) [[unlikely]]
    return std::fmod(w, float(period.size));
  double r = double(w) - q * period.size;
  r = r < 0.0 ? r + period.size : r;
  r = r >= period.size ? r - period.size : r;
  return float(r);
}

// w wrapped into [0, size) from above 0, into (0, size] from below.
[[gnu::always_inline]] inline float Wrap(float w, const ZodazozGeometry::Period& period) {
  // With size 20, 45 gives 5 and −5 gives 15, while −20 gives 20 rather than 0.
  const float r = Remainder(std::fabs(w), period);
  return w >= 0.0f ? r : float(period.size) - r;
}

// The table sine's read: 16.16 degrees, interpolated between whole-degree entries. The fold's
// angles lie within one turn, which needs no reduction; others take the shared read.
[[gnu::always_inline]] inline float FoldSine(const WaveTable& sine, float degrees) {
  constexpr int32_t kFullTurn = 360 * 65536;
  const float fixed = degrees * 65536.0f;
  if (!(fixed >= 0.0f && fixed < float(kFullTurn))) [[unlikely]]
    return WaveTableSine(sine, degrees);
  const int32_t f = int32_t(fixed);
  // 30.5 degrees gives i = 30 and w = 128, an even mix of entries 30 and 31. Just below 360 the
  // read reaches entry 360, so the table must have it.
  const int i = f >> 16, w = (f >> 8) & 0xFF;
  return float((w * sine.entries[i + 1] + (256 - w) * sine.entries[i]) >> 8) * (1.0f / 65536.0f);
}

// Inlined with a constant style, the choice of fold leaves the per-pixel loop.
[[gnu::always_inline]] inline void Fold(int32_t style, const ZodazozInfo& info, float segment,
                                        const ZodazozGeometry::Period& turn, const WaveTable& sine, float X, float Y,
                                        float& P, float& Q) {
  // Positions that no branch below matches stay as they are; in the quadrant styles that includes
  // points exactly on an axis.
  P = X;
  Q = Y;
  const float h = info.mHalfTile;
  switch (style) {
    case kUnfold:
      P = std::fabs(X);
      Q = std::fabs(Y);
      break;
    case kWheel:
      // Each quadrant is turned, not mirrored, into the positive one: (−3, 5) and (3, −5) both
      // land on (5, 3), and (−3, −5) on (3, 5).
      if (X < 0 && Y < 0) {
        P = -X, Q = -Y;
      } else if (X < 0 && Y > 0) {
        P = Y, Q = -X;
      } else if (X > 0 && Y < 0) {
        P = -Y, Q = X;
      }
      break;
    case kFishHead:
      // Mixes turns and mirrors: (−3, 5) turns to (5, 3), but (3, −5) mirrors to (3, 5).
      if (X < 0 && Y < 0) {
        P = -Y, Q = -X;
      } else if (X < 0 && Y > 0) {
        P = Y, Q = -X;
      } else if (X > 0 && Y < 0) {
        P = X, Q = -Y;
      }
      break;
    case kCanMeas:
      // Swaps the treatment of the two mixed-sign quadrants compared with Fish Head: (−3, 5)
      // mirrors to (3, 5) and (3, −5) turns to (5, 3).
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
      // The negative half is shifted, not mirrored, so the picture repeats there: with h = 10, −4
      // reads 6.
      Q = Y < 0 ? Y + h : Y;
      break;
    case kFlower: {
      const float ax = std::fabs(X), ay = std::fabs(Y);
      // Sorting the absolute values folds eight wedges onto one: (−5, 3) becomes (3, 5).
      P = std::min(ax, ay);
      Q = std::max(ax, ay);
      break;
    }
    case kDiaCross: {
      // Folds across both diagonals, leaving Q at least as large as |P|. For (−5, 3) the sum is
      // −2, so the result is (−3, 5).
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
      // The half turn must come before the sign test on x: with h = 10, (4, −6) turns to (−4, 6)
      // and then shifts to (6, 6).
      if (y < 0) x = -x, y = -y;
      P = x < 0 ? x + h : x;
      Q = y;
      break;
    }
    case kStarlish: {
      const double a = std::min(std::fabs(X), std::fabs(Y)), b = std::max(std::fabs(X), std::fabs(Y));
      // 2.414213562 is 1 + √2, the tangent of 67.5 degrees. After the eightfold fold, points more
      // than 22.5 degrees from the Q axis are mirrored across that line, giving sixteen wedges;
      // (10, 10) lands on about (0, 14.14).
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
      // After the fold into one quadrant, the half beyond the diagonal takes a quarter turn: (3,
      // 5) becomes (−5, 3), while (5, 3) stays.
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
      const float t = Wrap(theta, turn);
      // Angles run up one segment and back down the next. With six segments, 100 degrees folds to
      // 120 − 100 = 20, and −30 wraps to 90 and folds to 30.
      const float phi = t < segment ? t : twice - t;
      const float d = phi * k180Pi;
      P = r * FoldSine(sine, d);
      // The sine 90 degrees on serves as the cosine, so a folded angle of 0 lies along Q.
      Q = r * FoldSine(sine, d + 90.0f);
      break;
    }
    default:
      break;
  }
}

}  // namespace

ZodazozGeometry::Period ZodazozGeometry::Period::Of(double size) { return {size, 1.0 / size}; }

void ZodazozGeometry::SetInfo(const ZodazozInfo& info) {
  mInfo = info;
  // The tables are made ready whatever the count: a polar fold without segments still reads
  // them (and folds to positions that are not numbers, which reflect to the corner).
  gArcTan.Initialize();
  // The remapping dereferences this pointer without a test, hence the need to call SetInfo first.
  mSine = &GetSineWaveTable();
  static_assert(std::tuple_size_v<decltype(mArcTanEntries)> == ArcTanLookup::kLastEntry + 2);
  for (int i = 0; i < int(mArcTanEntries.size()); ++i) mArcTanEntries[i] = gArcTan.Entry(i);
  mSegmentAngle = info.mSegments != 0 ? kTwoPi / float(info.mSegments) : 0.0f;
  mTile = Period::Of(double(info.mTileSize));
  mTurn = Period::Of(double(2.0f * mSegmentAngle));
  // The bounce period is one less than the side, the distance between the first and last pixel. A
  // side of 1 gives 0, which Reflect turns away before using it.
  mBounceX = Period::Of(double(info.mWidth - 1));
  mBounceY = Period::Of(double(info.mHeight - 1));
  // Both caches depend on the tile size and origin just replaced, so they are dropped until
  // PrepareColumns runs again.
  mColumnOffsets.clear();
  mColumnKept.clear();
}

void ZodazozGeometry::PrepareColumns(int width, float aspect) {
  mColumnOffsets.resize(size_t(std::max(width, 0)));
  mColumnKept.resize(mColumnOffsets.size());
  // Remembered because the cached offsets hold for this aspect alone; RemapColumns compares it
  // before using them.
  mColumnsAspect = aspect;
  for (int column = 0; column < width; ++column) {
    // Must stay the same arithmetic as in RemapPointAs, or cached and uncached columns could
    // differ.
    const float u = float(column) * aspect - mInfo.mOriginX + 0.5f;
    const float wu = Wrap(u, mTile);
    mColumnOffsets[size_t(column)] = wu - mInfo.mHalfTile;
    mColumnKept[size_t(column)] = wu == u;
  }
}

float ZodazozGeometry::TableSine(float degrees) { return FoldSine(GetSineWaveTable(), degrees); }

float ZodazozGeometry::Reflect(float v, int32_t size) { return Reflect(v, size, Period::Of(double(size - 1))); }

// Inline: every remapped pixel reflects both coordinates.
[[gnu::always_inline]] inline float ZodazozGeometry::Reflect(float v, int32_t size, const Period& period) {
  // Keeps NaN and infinity away from the integer conversion below, and a zero period away from the
  // division.
  if (size < 2 || !std::isfinite(v)) return 0.0f;
  const double p = period.size;
  // floor(v / p) through the inverse, corrected by the rest's range; the product is exact
  // while the multiple stays below 2^30.
  double k = std::floor(double(v) * period.inverse);
  if (!(std::fabs(k) < 1073741824.0)) k = std::floor(double(v) / p);
  double rest = double(v) - k * p;
  const bool below = rest < 0.0, above = rest >= p;
  rest = below ? rest + p : above ? rest - p : rest;
  // k has to follow every correction of the remainder, because its parity decides the direction.
  k = below ? k - 1.0 : above ? k + 1.0 : k;
  // Beyond 2^52 every double is an even whole number.
  const bool odd = std::fabs(k) < 4503599627370496.0 && (int64_t(k) & 1) != 0;
  // Odd stretches run backwards. With size 5 the period is 4: v = 5 gives k = 1 and rest 1, so 3;
  // v = −1 gives k = −1 and rest 3, so 1.
  return float(odd ? double(size) - rest - 1.0 : rest);
}

ZodazozGeometry::Row ZodazozGeometry::RowAt(float y) const {
  Row row;
  // The unwrapped value is kept beside the wrapped one so that each pixel can tell whether the row
  // lies in the first tile.
  row.v = y - mInfo.mOriginY + 0.5f;
  row.wrapped = Wrap(row.v, mTile);
  return row;
}

bool ZodazozGeometry::RemapPoint(float x, float y, float& sx, float& sy) const { return RemapPoint(x, RowAt(y), sx, sy); }

// A kStyle of −1 reads the style from mInfo for each point; other values fix it at compile time.
template <int32_t kStyle>
[[gnu::always_inline]] inline bool ZodazozGeometry::RemapPointAs(float x, const Row& row, float& sx, float& sy) const {
  const float u = x - mInfo.mOriginX + 0.5f;
  const float wu = Wrap(u, mTile);
  const float wv = row.wrapped;
  // Exact comparison works because Wrap returns a position already inside the first tile
  // unchanged.
  const bool primary = wu == u && wv == row.v;
  float P = 0.0f, Q = 0.0f;
  Fold(kStyle >= 0 ? kStyle : mInfo.mStyle, mInfo, mSegmentAngle, mTurn, *mSine, wu - mInfo.mHalfTile,
       wv - mInfo.mHalfTile, P, Q);
  const float px = float(double(P) * mInfo.mRot00 + double(Q) * mInfo.mRot01) + mInfo.mCenterX;
  const float py = float(double(P) * mInfo.mRot10 + double(Q) * mInfo.mRot11) + mInfo.mCenterY;
  sx = Reflect(px, mInfo.mWidth, mBounceX);
  sy = Reflect(py, mInfo.mHeight, mBounceY);
  return primary;
}

bool ZodazozGeometry::PolarKernelAvailable(PolarKernel kernel) {
  switch (kernel) {
    case PolarKernel::kScalar: return true;
    case PolarKernel::kEights: return PolarEightsAvailable();
    // The sixteens also need the eights, since RemapColumns runs both in turn.
    case PolarKernel::kSixteens: return PolarEightsAvailable() && PolarSixteensAvailable();
  }
  return false;
}

ZodazozGeometry::PolarKernel ZodazozGeometry::WidestPolarKernel() {
  // Settled on the first call and reused afterwards.
  static const PolarKernel sWidest = PolarKernelAvailable(PolarKernel::kSixteens) ? PolarKernel::kSixteens
                                     : PolarKernelAvailable(PolarKernel::kEights) ? PolarKernel::kEights
                                                                                   : PolarKernel::kScalar;
  return sWidest;
}

bool ZodazozGeometry::RemapPoint(float x, const Row& row, float& sx, float& sy) const {
  return RemapPointAs<-1>(x, row, sx, sy);
}

template <int32_t kStyle>
void ZodazozGeometry::RemapColumnsAs(const Row& row, int first, int count, float aspect, float* sx, float* sy,
                                     bool* primary) const {
  for (int i = 0; i < count; ++i) {
    const bool inside = RemapPointAs<kStyle>(float(first + i) * aspect, row, sx[i], sy[i]);
    if (primary != nullptr) primary[i] = inside;
  }
}

void ZodazozGeometry::RemapColumns(const Row& row, int first, int count, float aspect, float* sx, float* sy,
                                   bool* primary) const {
  switch (mInfo.mStyle) {
    case kUnfold: return RemapColumnsAs<kUnfold>(row, first, count, aspect, sx, sy, primary);
    case kWheel: return RemapColumnsAs<kWheel>(row, first, count, aspect, sx, sy, primary);
    case kFishHead: return RemapColumnsAs<kFishHead>(row, first, count, aspect, sx, sy, primary);
    case kCanMeas: return RemapColumnsAs<kCanMeas>(row, first, count, aspect, sx, sy, primary);
    case kFlipFlop: return RemapColumnsAs<kFlipFlop>(row, first, count, aspect, sx, sy, primary);
    case kFlower: return RemapColumnsAs<kFlower>(row, first, count, aspect, sx, sy, primary);
    case kDiaCross: return RemapColumnsAs<kDiaCross>(row, first, count, aspect, sx, sy, primary);
    case kFlipper: return RemapColumnsAs<kFlipper>(row, first, count, aspect, sx, sy, primary);
    case kStarlish: return RemapColumnsAs<kStarlish>(row, first, count, aspect, sx, sy, primary);
    case kWeb: return RemapColumnsAs<kWeb>(row, first, count, aspect, sx, sy, primary);
    case kVariableStar: {
      // The scalar path also serves when the requested kernel cannot run here.
      if (mPolarKernel == PolarKernel::kScalar || !PolarKernelAvailable(mPolarKernel))
        return RemapColumnsAs<kVariableStar>(row, first, count, aspect, sx, sy, primary);
      // Holds pointers into this object and the shared tables, so it must not outlive the call.
      PolarFoldSetup setup{&mInfo, mSegmentAngle, mTile, mTurn, mBounceX, mBounceY, mArcTanEntries.data(),
                           gArcTan.Offset(), gArcTan.Scale(), mSine->entries};
      // The cached columns are used only when the aspect matches and the whole run lies inside
      // them; otherwise the pointers are not set here.
      if (aspect == mColumnsAspect && first >= 0 && size_t(first) + size_t(count) <= mColumnOffsets.size()) {
        setup.columnOffsets = mColumnOffsets.data();
        setup.columnKept = mColumnKept.data();
      }
      // Sixteens, then eights, as far as they go, then the next eight (or the tail) the scalar way.
      const bool sixteens = mPolarKernel == PolarKernel::kSixteens;
      // A run of 30 can go as 16, 8 and a scalar tail of 6.
      for (int done = 0; done < count;) {
        if (sixteens)
          done += PolarSixteens(setup, row, first + done, count - done, aspect, sx + done, sy + done,
                                primary != nullptr ? primary + done : nullptr);
        done += PolarEights(setup, row, first + done, count - done, aspect, sx + done, sy + done,
                            primary != nullptr ? primary + done : nullptr);
        // At least one pixel is done here whenever some remain, so the loop advances even if both
        // kernels return 0. With none left, rest is 0 and the scalar call does nothing.
        const int rest = std::min(8, count - done);
        RemapColumnsAs<kVariableStar>(row, first + done, rest, aspect, sx + done, sy + done,
                                      primary != nullptr ? primary + done : nullptr);
        done += rest;
      }
      return;
    }
    // Styles without a case of their own take the run-time choice in Fold.
    default: return RemapColumnsAs<-1>(row, first, count, aspect, sx, sy, primary);
  }
}

}  // namespace ZodazozFilterNS
