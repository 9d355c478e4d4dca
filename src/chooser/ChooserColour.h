#pragma once

#include <algorithm>
#include <cmath>

// The colour arithmetic of the matte modes' distances, on fractions (0..1 channels). Each
// distance is returned multiplied by unit (1 in the float build, 1024 in the integer
// builds); the hue terms use hue180 and hue360 for "divided by 180 (360)", so that the float
// build keeps its literal factors and the integer builds scale exactly.
namespace ChooserColour {

// The literal third of the distances: 0.33333, not 1/3.
inline constexpr float kThird = 0.33333f;

struct Hsl {
  float hue = 0;         // degrees, -60 .. 300 (not wrapped)
  float saturation = 0;  // 0 .. 1
  float lightness = 0;   // 0 .. 1
  double chroma = 0;     // 2 (0.5 - |L - 0.5|)
};

// HSL of a colour whose channels the caller has clamped (or knows to lie in 0..1).
inline Hsl HslOf(float r, float g, float b) {
  Hsl out;
  const float mx = std::max(r, std::max(g, b)), mn = std::min(r, std::min(g, b));
  const float sum = mx + mn;
  out.lightness = sum * 0.5f;
  out.chroma = 2.0 * (0.5 - std::fabs(double(out.lightness) - 0.5));
  if (sum == 0.0f || sum == 2.0f || mx == mn) return out;
  const float d = mx - mn;
  out.saturation = float(out.lightness <= 0.5f ? double(d) / double(sum) : double(d) / (2.0 - double(sum)));
  if (mx == r) out.hue = 60.0f * ((g - b) / d);
  else if (mx == g) out.hue = 60.0f * ((b - r) / d + 2.0f);
  else out.hue = 60.0f * ((r - g) / d + 4.0f);
  return out;
}

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// |h1 - h2| reduced to one turn and folded: 0 .. 180 degrees.
inline float HueDistance(float h1, float h2) {
  const float d = std::fmod(std::fabs(h1 - h2), 360.0f);
  return d >= 180.0f ? 360.0f - d : d;
}

// The reference colour's terms the distances compare with.
struct Reference {
  float red = 0, green = 0, blue = 0;
  Hsl hsl;
  double saturationChroma = 0;  // S_ref x c_ref
};

struct Scale {
  float unit;    // a distance of 1
  float hue180;  // a hue distance "divided by 180"
  float hue360;  // a hue distance "divided by 360"
};
inline constexpr Scale kFractionScale{1.0f, 0.0055555557f, 0.0027777778f};
inline constexpr Scale kLevelScale{1024.0f, 1024.0f / 180.0f, 1024.0f / 360.0f};

// Only the blue term is divided by 3.
inline float RGBdiff(const Reference& ref, float r, float g, float b, float unit) {
  const float dr = std::fabs(ref.red - Clamp01(r)), dg = std::fabs(ref.green - Clamp01(g));
  return (dr + dg + std::fabs(ref.blue - Clamp01(b)) / 3.0f) * unit;
}

// The terms every HSL distance is made of, for one clamped pixel.
struct Terms {
  float hueDistance, dS, dL;
  double minChroma, minSaturationChroma;
};

inline Terms TermsOf(const Reference& ref, float r, float g, float b) {
  const Hsl p = HslOf(Clamp01(r), Clamp01(g), Clamp01(b));
  return Terms{HueDistance(p.hue, ref.hsl.hue), std::fabs(p.saturation - ref.hsl.saturation),
               std::fabs(p.lightness - ref.hsl.lightness), std::min(p.chroma, ref.hsl.chroma),
               std::min(double(p.saturation) * p.chroma, ref.saturationChroma)};
}

inline float HSLdiff(const Terms& t, bool weighted, const Scale& k) {
  if (!weighted) return (t.dL * k.unit + t.dS * k.unit + t.hueDistance * k.hue180) * kThird;
  return float(1.5 * (t.dL * k.unit + t.dS * k.unit * t.minChroma * 1.25 +
                      t.hueDistance * t.minSaturationChroma * 1.25 * k.hue180) *
               kThird);
}

inline float HueDiff(const Terms& t, bool weighted, const Scale& k) {
  if (!weighted) return t.hueDistance * k.hue180;
  return float((t.minSaturationChroma * 1.25 * t.hueDistance * k.hue360 + t.dS * k.unit * t.minChroma * 1.25 * 0.025 +
                t.dL * k.unit * 0.05) *
               kThird * 15);
}

inline float ChromaDiff(const Terms& t, bool weighted, const Scale& k) {
  if (!weighted) return std::clamp(t.hueDistance * k.hue360 + t.dS * k.unit * 0.5f, 0.0f, k.unit);
  return float((t.minSaturationChroma * 1.25 * t.hueDistance * k.hue360 + t.dS * k.unit * t.minChroma * 1.25 * 0.5 +
                t.dL * k.unit * 0.05) *
               kThird * 2.505);
}

}  // namespace ChooserColour
