// The spot light's per-pixel lighting written out from its definition, for checking the
// apply functions and the row renderers: overdrive (scale the light colour by light above
// full, or only limit the light, by the table below), the mode's operator, the mix back
// toward the family's colour, the unlit pixel at the ambient level and the blend by the light.
// The float form works in double with the operators of LightApplyReference.h; the integer
// form follows the integer rules step by step and takes the mode's result from the shared
// light operators (checked against LightApplyReference.h by the light-object tests).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "LightApplyReference.h"
#include "image/BuildPixel.h"
#include "lighting/LightOperator.h"

namespace spotref {

enum Family { kDefault, kGeneral, kSecondLayer, kVariable, kVariableSecondLayer, kFamilies };
inline const char* const kFamilyNames[kFamilies] = {"Default", "General", "SecondLayer", "Variable",
                                                    "VariableSecondLayer"};

// Per mode 0..20, one letter per family in the order above: s scales the light colour by
// light above full, c only limits the light.
inline const char* const kOverdrive[21] = {
    "cccss", "ccssc", "cccsc", "sssss", "sssss", "sssss", "cccsc", "cccsc", "sssss", "sssss", "sssss",
    "sssss", "sssss", "sssss", "sssss", "sssss", "sssss", "sssss", "sssss", "sssss", "sssss"};

inline bool Variable(Family f) { return f == kVariable || f == kVariableSecondLayer; }
inline bool SecondLayer(Family f) { return f == kSecondLayer || f == kVariableSecondLayer; }
// The colour a family mixes back toward: the light's own, or (pixel-colour families but for
// Add and ScaleMultiply) the overdriven per-pixel colour.
inline bool TowardLightColour(Family f, int mode) { return !Variable(f) || mode == 12 || mode == 8; }

struct Light {
  lightref::Colour colour;
  double mix = 256;     // 0..256
  double ambient = 1;   // the unlit factor at no light
  double cut = 0;       // taken off per unit of light
};

using lightref::Colour;
using lightref::Pixel;

inline Pixel Lit(Family f, int mode, const Light& L, const Pixel& s, const Pixel& t, double l, Colour c) {
  Colour k = Variable(f) ? c : L.colour;
  if (l > 1) {
    if (kOverdrive[mode][f] == 's') k = {k.r * l, k.g * l, k.b * l};
    l = 1;
  }
  const Colour base = SecondLayer(f) ? t.rgb() : s.rgb();
  Colour p = mode == 0 ? k : lightref::Operator(mode, k, base, 0);
  if (mode == 12 && SecondLayer(f)) p = {std::min(p.r, 1.0), std::min(p.g, 1.0), std::min(p.b, 1.0)};
  const double w = L.mix / 256;
  if (f != kDefault && mode != 0 && w < 1) {
    const Colour m = TowardLightColour(f, mode) ? L.colour : k;
    p = {m.r + (p.r - m.r) * w, m.g + (p.g - m.g) * w, m.b + (p.b - m.b) * w};
  }
  const double level = f == kDefault ? 1 : L.ambient - l * L.cut;
  const Colour u{s.r * level, s.g * level, s.b * level};
  return {s.a, u.r + (p.r - u.r) * l, u.g + (p.g - u.g) * l, u.b + (p.b - u.b) * l};
}

#if !defined(KRV_BUILD_FLOAT)
constexpr bool k8Bit = BuildTraits::kWhite == 255;
constexpr int64_t kTop = k8Bit ? 256 : 32768;
constexpr int kShift = k8Bit ? 8 : 15;

struct IntLight {
  Pix colour{};
  int64_t mix = 256;              // the light's mix, truncated
  const int32_t* unlit = nullptr; // the light's 257 unlit levels
};

template <int M>
Pix CombineFor(const Pix& base, Pix k) {
  lightop::Combine<M>(base, k);
  return k;
}

template <int... M>
Pix CombineAt(int mode, const Pix& base, const Pix& k, std::integer_sequence<int, M...>) {
  using Fn = Pix (*)(const Pix&, Pix);
  static constexpr Fn kTable[] = {&CombineFor<M>...};
  return kTable[mode](base, k);
}

inline int64_t Channel(int64_t v) { return std::clamp<int64_t>(v, 0, BuildTraits::kWhite); }
inline int64_t Floor(int64_t v, int shift) { return v >= 0 ? v >> shift : -((-v + (int64_t(1) << shift) - 1) >> shift); }

inline Pix Lit(Family f, int mode, const IntLight& L, const Pix& s, const Pix& t, uint32_t light, Pix c) {
  int64_t l = light;
  Pix k = Variable(f) ? c : L.colour;
  if (l > kTop) {
    if (kOverdrive[mode][f] == 's') {
      auto scale = [l](int64_t v) { return Channel(k8Bit ? (v * l) / 256 : ((l / 32) * v) / 1024); };
      k.red = decltype(k.red)(scale(k.red));
      k.green = decltype(k.green)(scale(k.green));
      k.blue = decltype(k.blue)(scale(k.blue));
    }
    l = kTop;
  }
  const Pix& base = SecondLayer(f) ? t : s;
  Pix p = CombineAt(mode, base, k, std::make_integer_sequence<int, 21>{});
  if (f != kDefault && mode != 0 && L.mix < 256) {
    const Pix m = TowardLightColour(f, mode) ? L.colour : k;
    auto mix = [&](int64_t from, int64_t to) { return Channel(from + Floor((to - from) * L.mix, 8)); };
    p.red = decltype(p.red)(mix(m.red, p.red));
    p.green = decltype(p.green)(mix(m.green, p.green));
    p.blue = decltype(p.blue)(mix(m.blue, p.blue));
  }
  Pix u = s;
  if (f != kDefault) {
    const int64_t e = L.unlit[k8Bit ? l : l / 128];
    if (e < 256) {
      u.red = decltype(u.red)(Channel(Floor(e * s.red, 8)));
      u.green = decltype(u.green)(Channel(Floor(e * s.green, 8)));
      u.blue = decltype(u.blue)(Channel(Floor(e * s.blue, 8)));
    }
  }
  auto blend = [l](int64_t from, int64_t to) { return Channel(from + Floor((to - from) * l, kShift)); };
  Pix d;
  d.alpha = s.alpha;
  d.red = decltype(d.red)(blend(u.red, p.red));
  d.green = decltype(d.green)(blend(u.green, p.green));
  d.blue = decltype(d.blue)(blend(u.blue, p.blue));
  return d;
}
#endif

}  // namespace spotref
