#include "pixelops/maputil/PixMapMix.h"

#include "pixelops/maputil/MapChannels.h"

using namespace MapChannels;

void MixPixMapsAlphaAware(const PixWorld& src, const PixWorld& dst, float amount) {
  if (amount == 0.0f) return;
  const float f = 1.0f - amount / 256.0f;
  if (!(f >= 0.0f && f <= 1.0f)) return;
  ForEachPair(src, dst, [f](const Pix& s, Pix& d) {
    const float sa = Unit(s.alpha), da = Unit(d.alpha);
    const float a = sa + (da - sa) * f;
    if (a != 0.0f) {
      const float inv = 1.0f / a;
      auto mix = [&](auto sc, auto dc) {
        const float sp = Unit(sc) * sa;
        return Store((sp + (Unit(dc) * da - sp) * f) * inv);
      };
      d.red = mix(s.red, d.red);
      d.green = mix(s.green, d.green);
      d.blue = mix(s.blue, d.blue);
    }
    d.alpha = Store(a);
  });
}

void MixPixMapsNoComposite(const PixWorld& src, const PixWorld& dst, float amount) {
  if (amount == 0.0f) return;
  const float f = 1.0f - amount / 256.0f;
  const bool limitAlpha = !(f >= 0.0f && f <= 1.0f);
  ForEachPair(src, dst, [&](const Pix& s, Pix& d) {
    auto mix = [f](auto sc, auto dc) { return Unit(sc) + (Unit(dc) - Unit(sc)) * f; };
    float a = mix(s.alpha, d.alpha);
    if (limitAlpha) a = std::clamp(a, 0.0f, 1.0f);
    d.alpha = Store(a);
    d.red = Store(mix(s.red, d.red));
    d.green = Store(mix(s.green, d.green));
    d.blue = Store(mix(s.blue, d.blue));
  });
}

void MixPixMapsNoComposite(const PixWorld& src, const PixWorld& dst, unsigned int amount) {
  MixPixMapsNoComposite(src, dst, float(amount));
}
