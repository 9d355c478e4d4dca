// The light apply modes written out directly in double from their definitions, for checking
// the light objects: the per-channel operators, the whole-pixel ones, and the lighting of a
// pixel with mix, ambient and amount. The integer builds clamp each step's colour to 0..1 and
// wrap Subtract instead of folding it.
#pragma once

#include <algorithm>
#include <cmath>

namespace lightref {

struct Colour {
  double r = 0, g = 0, b = 0;
};
struct Pixel {
  double a = 0, r = 0, g = 0, b = 0;
  Colour rgb() const { return {r, g, b}; }
};

inline double Clamp(double v) { return std::clamp(v, 0.0, 1.0); }
inline bool Inside(double v) { return v > 0 && v < 1; }

// wrapRange: 0 folds Subtract (float build); otherwise the channel range on the 0..1 scale
// that integer Subtract wraps by (256 / 255 or 1).
inline double Channel(int mode, double c, double b, double wrapRange) {
  switch (mode) {
    case 1: return b > c ? b : c;
    case 2: return b < c ? b : c;
    case 3: return Inside(c) && Inside(b) ? c * b : std::min(c, b);
    case 4: return Inside(c) && Inside(b) ? 1 - (1 - c) * (1 - b) : std::max(c, b);
    case 5: return c > b ? c - b : b - c;
    case 8: return 4 * Channel(3, c, b, wrapRange);
    case 9: {
      const double u = 1 - b, v = 1 - c;
      return 1 - 2 * Clamp(u) * Clamp(v) + (Clamp(v) - v) + (Clamp(u) - u);
    }
    case 10: return std::fabs(2 * (b - c));
    case 11: return std::fabs(4 * (b - c));
    case 12: return c + b;
    case 13: {
      const double d = c - b;
      if (wrapRange != 0) return d < 0 ? d + wrapRange : d;
      const double lo = std::min(b, 0.0), hi = std::max(b, 1.0);
      return d < lo ? 2 * lo - d : (d > hi ? 2 * hi - d : d);
    }
    case 14: {
      const double bc = Clamp(b), cc = Clamp(c);
      return (bc < 0.5 ? 2 * bc * cc : 1 - 2 * (1 - bc) * (1 - cc)) + (b - bc) + (c - cc);
    }
    case 15: {
      const double bc = Clamp(b);
      return b + 2 * (c - 0.5) * bc * (1 - bc);
    }
    case 16: {
      const double bc = Clamp(b), r = b - bc;
      if (c < 0 || c > 1) return c + r;
      if (c <= 0.5) return bc + (bc * c - bc) * (1 - 2 * c) + r;
      return bc + (1 - (1 - bc) * (1 - c) - bc) * (2 * c - 1) + r;
    }
  }
  return c;
}

inline double Y(const Colour& p) { return (77 * p.r + 150 * p.g + 29 * p.b) / 256; }
inline double W(const Colour& o) { return 0.3 * o.r + 0.59 * o.g + 0.11 * o.b; }
inline double Range(const Colour& p) { return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}); }
inline Colour Offsets(const Colour& p, double centre, double k) {
  return {(p.r - centre) * k, (p.g - centre) * k, (p.b - centre) * k};
}
inline Colour Shift(const Colour& o, double t) {
  const double s = t - W(o);
  return {o.r + s, o.g + s, o.b + s};
}

inline Colour Fit(double t, Colour o) {
  const double T = Clamp(t);
  double s = 1;
  for (double oi : {o.r, o.g, o.b}) {
    double si = 1;
    if (T + oi > 1) si = (1 - T) / oi;
    else if (T + oi < 0) si = -T / oi;
    s = std::min(s, si);
  }
  if (s < 1) o = {o.r * s, o.g * s, o.b * s};
  return Shift(o, t);
}

inline double Sum(const Colour& p) { return 77 * p.r + 150 * p.g + 29 * p.b; }

inline bool WholePixel(int mode) { return mode == 6 || mode == 7 || (mode >= 17 && mode <= 20); }

// The mode's result P for light colour C and base B (Normal: C).
inline Colour Operator(int mode, const Colour& C, const Colour& B, double wrapRange) {
  switch (mode) {
    case 6: return Sum(B) > Sum(C) ? B : C;
    case 7: return Sum(C) > Sum(B) ? B : C;
    case 17: {
      const double t = Y(B);
      if (Range(C) == 0) return {Clamp(t), Clamp(t), Clamp(t)};
      return Shift(Offsets(C, Y(C), Range(B) / Range(C)), t);
    }
    case 18: {
      const double t = Y(B), T = Clamp(t);
      if (Range(B) == 0) return B;
      return Shift(Offsets(B, T, Range(C) / Range(B)), t);
    }
    case 19: return Fit(Y(B), Offsets(C, Y(C), 1));
    case 20: return Fit(Y(C), Offsets(B, Y(B), 1));
  }
  return {Channel(mode, C.r, B.r, wrapRange), Channel(mode, C.g, B.g, wrapRange), Channel(mode, C.b, B.b, wrapRange)};
}

struct Settings {
  double mix = 256;      // 0..256
  double ambient = 100;  // percent
  bool integer = false;  // clamp each step's colour
  double wrapRange = 0;
};

inline Colour Limited(const Colour& c, bool integer) {
  return integer ? Colour{Clamp(c.r), Clamp(c.g), Clamp(c.b)} : c;
}

// One lit pixel: destination from source S, base B, light colour C and amount.
inline Pixel Apply(int mode, const Settings& s, const Pixel& C, const Pixel& S, const Pixel& B, double amount) {
  const double a = amount >= 1 ? 1 : amount;
  if (mode == 21) {
    Pixel out = S;
    if (amount != 0) out.a = S.a - a > 0 ? S.a - a : 0;
    return out;
  }
  Colour P = C.rgb();
  if (mode != 0) {
    P = Limited(Operator(mode, C.rgb(), B.rgb(), s.wrapRange), s.integer);
    const double m = s.mix / 256;
    if (m < 1) P = Limited({C.r + (P.r - C.r) * m, C.g + (P.g - C.g) * m, C.b + (P.b - C.b) * m}, s.integer);
  }
  const double ambient = s.ambient * 0.01;
  const double k = ambient < 1 ? ambient : 1;
  const Colour U{S.r * k, S.g * k, S.b * k};
  return {S.a, U.r + (P.r - U.r) * a, U.g + (P.g - U.g) * a, U.b + (P.b - U.b) * a};
}

}  // namespace lightref
