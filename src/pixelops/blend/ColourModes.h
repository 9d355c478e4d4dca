#pragma once

#include <algorithm>
#include <cstdint>

#include "image/PixelTraits.h"
#include "pixelops/blend/RoundingHelpers.h"

// Hue, Saturation, Color and Luminosity: the colour offsets of one pixel around its
// luminance L = (77 R + 150 G + 29 B) / 256, rebuilt on another pixel's luminance. The
// float build re-centres the offsets with Y = 0.3 R + 0.59 G + 0.11 B; the integer builds
// with the 77/150/29 weights shifted right by 8, and clamp every channel.

namespace FloatColourModes {

inline float L(const PixFloat& p) { return (77.0f * p.red + 150.0f * p.green + 29.0f * p.blue) / 256.0f; }
inline float Y(float r, float g, float b) { return 0.3f * r + 0.59f * g + 0.11f * b; }
inline float Range(const PixFloat& p) {
  return std::max({p.red, p.green, p.blue}) - std::min({p.red, p.green, p.blue});
}
inline float Clamped(float x) { return std::clamp(x, 0.0f, 1.0f); }

// Writes d + o into t with o = base - Y(d) + carried.
inline void Rebuild(PixFloat& t, float dr, float dg, float db, float base, float carried) {
  const float o = base - Y(dr, dg, db) + carried;
  t.red = dr + o;
  t.green = dg + o;
  t.blue = db + o;
}

// Scales the offsets so that base + d stays within 0..1.
inline void LimitOffsets(float base, float& dr, float& dg, float& db) {
  auto limit = [base](float d) {
    if (base + d > 1.0f) return (1.0f - base) / d;
    if (base + d < 0.0f) return -base / d;
    return 1.0f;
  };
  const float e = std::min({limit(dr), limit(dg), limit(db)});
  if (e < 1.0f) {
    dr *= e;
    dg *= e;
    db *= e;
  }
}

inline void Hue(const PixFloat& b, PixFloat& t) {
  const float lb = L(b), f = Clamped(lb);
  const float rt = Range(t);
  if (rt == 0.0f) {
    t.red = t.green = t.blue = f;
    return;
  }
  const float k = Range(b) / rt, lt = L(t);
  Rebuild(t, (t.red - lt) * k, (t.green - lt) * k, (t.blue - lt) * k, f, lb - f);
}

inline void Saturation(const PixFloat& b, PixFloat& t) {
  const float lb = L(b), f = Clamped(lb);
  const float rb = Range(b);
  if (rb == 0.0f) {
    t = b;
    return;
  }
  const float k = Range(t) / rb;
  Rebuild(t, (b.red - f) * k, (b.green - f) * k, (b.blue - f) * k, f, lb - f);
}

inline void Color(const PixFloat& b, PixFloat& t) {
  const float lb = L(b), a = Clamped(lb), lt = L(t);
  float dr = t.red - lt, dg = t.green - lt, db = t.blue - lt;
  LimitOffsets(a, dr, dg, db);
  Rebuild(t, dr, dg, db, a, lb - a);
}

inline void Luminosity(const PixFloat& b, PixFloat& t) {
  const float lt = L(t), a = Clamped(lt), lb = L(b);
  float dr = b.red - lb, dg = b.green - lb, db = b.blue - lb;
  LimitOffsets(a, dr, dg, db);
  Rebuild(t, dr, dg, db, a, lt - a);
}

}  // namespace FloatColourModes

// The integer builds. kHueBound limits the saturation scale of Hue and Saturation (256 in
// the 8-bit build, 32768 in the 16-bit build); Color and Luminosity limit at full scale.
template <typename P, int64_t kHueBound>
struct IntegerColourModes {
  static constexpr int64_t kFull = PixelTraits<P>::kWhiteLevel;
  using Channel = typename PixelTraits<P>::Channel;

  static int64_t L(const P& p) { return (77 * int64_t(p.red) + 150 * int64_t(p.green) + 29 * int64_t(p.blue)) >> 8; }
  static int64_t Range(const P& p) {
    return int64_t(std::max({p.red, p.green, p.blue})) - int64_t(std::min({p.red, p.green, p.blue}));
  }
  static Channel Store(int64_t v) { return Channel(std::clamp<int64_t>(v, 0, kFull)); }
  static int64_t Scaled(int64_t d, float k) { return BlendRounding::AddHalfAndTruncate(float(d) * k); }

  static void Rebuild(P& t, int64_t dr, int64_t dg, int64_t db, int64_t base, int64_t carried) {
    const int64_t o = base - ((77 * dr + 150 * dg + 29 * db) >> 8) + carried;
    t.red = Store(dr + o);
    t.green = Store(dg + o);
    t.blue = Store(db + o);
  }

  // A saturation scale above 1 is limited so that base + k d stays below kHueBound.
  static float LimitScale(float k, int64_t base, int64_t dr, int64_t dg, int64_t db) {
    if (!(k > 1.0f)) return k;
    for (int64_t d : {dr, dg, db}) {
      if (d > 0) k = std::min(k, float(kHueBound - base) / float(d));
      else if (d < 0) k = std::min(k, float(-base) / float(d));
    }
    return k;
  }

  static void LimitOffsets(int64_t base, int64_t& dr, int64_t& dg, int64_t& db) {
    auto limit = [base](int64_t d) {
      if (base + d > kFull) return float(kFull - base) / float(d);
      if (base + d < 0) return float(-base) / float(d);
      return 1.0f;
    };
    const float e = std::min({limit(dr), limit(dg), limit(db)});
    if (e < 1.0f) {
      dr = Scaled(dr, e);
      dg = Scaled(dg, e);
      db = Scaled(db, e);
    }
  }

  static void Hue(const P& b, P& t) {
    const int64_t lb = L(b), f = std::min(lb, kFull);
    const int64_t rt = Range(t);
    if (rt == 0) {
      t.red = t.green = t.blue = Store(f);
      return;
    }
    const int64_t lt = L(t);
    const int64_t dr = t.red - lt, dg = t.green - lt, db = t.blue - lt;
    const float k = LimitScale(float(Range(b)) / float(rt), f, dr, dg, db);
    Rebuild(t, Scaled(dr, k), Scaled(dg, k), Scaled(db, k), f, lb - f);
  }

  static void Saturation(const P& b, P& t) {
    const int64_t lb = L(b), f = std::min(lb, kFull);
    const int64_t rb = Range(b);
    if (rb == 0) {
      t = b;
      return;
    }
    const int64_t dr = b.red - f, dg = b.green - f, db = b.blue - f;
    const float k = LimitScale(float(Range(t)) / float(rb), f, dr, dg, db);
    Rebuild(t, Scaled(dr, k), Scaled(dg, k), Scaled(db, k), f, lb - f);
  }

  static void Color(const P& b, P& t) {
    const int64_t lb = L(b), a = std::min(lb, kFull), lt = L(t);
    int64_t dr = t.red - lt, dg = t.green - lt, db = t.blue - lt;
    LimitOffsets(a, dr, dg, db);
    Rebuild(t, dr, dg, db, a, lb - a);
  }

  static void Luminosity(const P& b, P& t) {
    const int64_t lt = L(t), a = std::min(lt, kFull), lb = L(b);
    int64_t dr = b.red - lb, dg = b.green - lb, db = b.blue - lb;
    LimitOffsets(a, dr, dg, db);
    Rebuild(t, dr, dg, db, a, lt - a);
  }
};
