/*
 * Brings an option record into the ranges the renderer works with, and holds the small conversions
 * used while filling one. A record goes through ResetOptions, is then filled, and passes
 * ValidateOptions before its values are used, as the conversion of an older project's record does.
 * Validation repairs field by field, so one damaged value does not disturb its neighbours.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "filters/particle/vevazidiradev/PWOptionsData.h"

namespace ParticleWorldFilterNS {

namespace {

constexpr float kByte = 0.003921569f;

// A float parameter's value: its default when not finite, else limited to [low, high].
float Limited(float v, float low, float high, float fallback) {
  // This test has to come first: NaN passes through both std::max and std::min unchanged.
  // Infinities also take the fallback, not the nearer limit.
  if (!std::isfinite(v)) return fallback;
  return std::min(std::max(v, low), high);
}

// For a list of 3 items, 7 becomes 2 and −1 becomes 0.
int32_t LimitedChoice(int32_t v, int32_t items) { return std::min(std::max(v, int32_t(0)), items - 1); }

// A colour channel of 0..1 (its default's when not finite).
float LimitedChannel(float v, uint8_t fallback) { return Limited(v, 0.0f, 1.0f, float(fallback) * kByte); }

void LimitColour(PixFloat& c, const Pix32& fallback) {
  c.alpha = LimitedChannel(c.alpha, fallback.alpha);
  c.red = LimitedChannel(c.red, fallback.red);
  c.green = LimitedChannel(c.green, fallback.green);
  c.blue = LimitedChannel(c.blue, fallback.blue);
}

// Integer pixels hold only values of their range.
#if defined(KRV_BUILD_FLOAT)
void LimitGuideColour(PWGuideColour& c, const Pix32& fallback) { LimitColour(c, fallback); }
#else
void LimitGuideColour(PWGuideColour&, const Pix32&) {}
#endif

// Replaces only components that are not finite; length and sign are left alone. With the default
// (0, 1, 0), (NaN, 2, 0) becomes (0, 2, 0).
void LimitDirection(FX_D_Point& d, double x, double y, double z) {
  if (!std::isfinite(d.x)) d.x = x;
  if (!std::isfinite(d.y)) d.y = y;
  if (!std::isfinite(d.z)) d.z = z;
}

constexpr Pix32 Opaque(uint8_t r, uint8_t g, uint8_t b) { return Pix32{{255, r, g, b}}; }

}  // namespace

PWGuideColour OpaqueBlack() {
#if defined(KRV_BUILD_FLOAT)
  return PixFloat{{1.0f, 0.0f, 0.0f, 0.0f}};
#elif defined(KRV_BUILD_8BIT)
  return Pix32{{255, 0, 0, 0}};
#else
  return Pix64{{32768, 0, 0, 0}};
#endif
}

// Touches the guide and fog colours and the four directions, nothing else. The zero directions are
// finite, so ValidateOptions keeps them if nothing fills them in.
void ResetOptions(PWOptionsData& options) {
  options.horizonColor = options.positionColor = options.motionPathColor = options.gridColor = options.fogColor =
      OpaqueBlack();
  options.gravityDirection = options.lightDirection = options.axisDirection = options.rotDistribution = FX_D_Point{};
}

// Item 0 is curve 14 and item 8 is curve 22; ChooseOpacityCurve handles "Custom" before it gets
// here.
int32_t PWOpacityMapToPresetCurves(uint32_t item) {
  const int32_t curve = int32_t(item) + 14;
  std::printf("inMap %d  ret  %d\n", int(item), int(curve));
  return curve;
}

FX_D_Point ScaledDirection(float x, float y, float z) {
  const double dx = x, dy = y, dz = z;
  const double s = dx * dx + dy * dy + dz * dz;
  if (s == 0.0) {
    constexpr double kRoot3 = 1.7320508075688772;
    return FX_D_Point{kRoot3, kRoot3, kRoot3};
  }
  // Divides by the squared length, so a unit vector is unchanged while (0, 2, 0) becomes (0, 0.5,
  // 0). The factor is narrowed to float before it is applied.
  const double k = double(float(1.0 / s));
  return FX_D_Point{dx * k, dy * k, dz * k};
}

int32_t RoundedCount(float value, int32_t low, int32_t high, int32_t fallback) {
  if (!std::isfinite(value)) return fallback;
  // Limiting precedes the conversion because a float outside the integer's range has no defined
  // result. Halves round away from zero: 2.5 gives 3.
  const float limited = std::min(std::max(value, float(low)), float(high));
  return int32_t(std::round(limited));
}

void ValidateOptions(PWOptionsData& o) {
  o.opacityCurve.Sanitize();
  const Pix32 custom[5] = {Opaque(255, 255, 0), Opaque(255, 190, 0), Opaque(255, 127, 0), Opaque(255, 63, 0),
                           Opaque(255, 0, 0)};
  for (int i = 0; i < 5; ++i) LimitColour(o.customColors[i], custom[i]);
  o.viewAxis = LimitedChoice(o.viewAxis, 3);
  LimitGuideColour(o.horizonColor, Opaque(192, 192, 192));
  LimitGuideColour(o.positionColor, Opaque(255, 255, 0));
  LimitGuideColour(o.motionPathColor, Opaque(0, 255, 0));
  LimitGuideColour(o.gridColor, Opaque(0, 102, 152));
  LimitGuideColour(o.fogColor, Opaque(192, 192, 255));
  o.motionPathFrames = std::min(std::max(o.motionPathFrames, int32_t(2)), int32_t(200));
  o.gridDivisions = std::min(std::max(o.gridDivisions, int32_t(2)), int32_t(64));
  o.gridSize = Limited(o.gridSize, 0.01f, 20.0f, 0.4f);
  o.motionBlur = LimitedChoice(o.motionBlur, 3);
  o.renderParticles = LimitedChoice(o.renderParticles, 3);
  o.renderAnimation = LimitedChoice(o.renderAnimation, 3);
  o.depthCue = LimitedChoice(o.depthCue, 3);
  o.depth = Limited(o.depth, 1.0f, 1000.0f, 4.0f);
  o.floorInteraction = LimitedChoice(o.floorInteraction, 4);
  // These four are fractions, while the controls hold percentages: StoreOptions writes 0.65 as 65.
  o.bounceAmount = Limited(o.bounceAmount, 0.0f, 1.0f, 0.65f);
  o.bounceRandom = Limited(o.bounceRandom, 0.0f, 1.0f, 0.0f);
  o.bounceSpread = Limited(o.bounceSpread, 0.0f, 1.0f, 0.0f);
  o.delayParticleRelease = Limited(o.delayParticleRelease, 0.0f, 1.0f, 0.0f);
  LimitDirection(o.gravityDirection, 0.0, 1.0, 0.0);
  // The fallback's y of −0.577 satisfies CutCheck's limit of −0.01; a finite direction that does
  // not is kept here and dealt with there.
  LimitDirection(o.lightDirection, double(0.577f), double(-0.577f), double(-0.577f));
  LimitDirection(o.axisDirection, 0.0, 1.0, 0.0);
  LimitDirection(o.rotDistribution, double(0.577f), double(0.577f), double(0.577f));
}

}  // namespace ParticleWorldFilterNS
