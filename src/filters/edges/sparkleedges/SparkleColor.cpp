/*
 * Converts colours between RGB and hue, lightness and saturation, and blends two of them with
 * random jitter. A SparkleColorMix converts both colours once when built and settles their hues in
 * TakeHues; each mix then jitters the stored components, blends them and goes back through
 * SparkleHLSChannels. The scale given at construction must match that of the channel levels, since
 * it is used in both directions.
 */
#include "filters/edges/sparkleedges/SparkleColor.h"

#include <algorithm>
#include <cmath>

namespace SparkleEdgesFilterNS {

namespace {

// Below this a colour counts as grey and its own hue is ignored.
constexpr double kLeastSaturation = 0.0001;

// One channel of the way back, at hue h in degrees 0 .. 360.
double Ramp(double p, double q, double h) {
  if (h < 60.0) return p + (q - p) * h / 60.0;
  if (h < 180.0) return q;
  if (h < 240.0) return p + (q - p) * (240.0 - h) / 60.0;
  return p;
}

double Degrees(double h) {
  // fmod keeps the sign, so -120 stays -120 here and becomes 240 in the next step.
  h = std::fmod(h, 360.0);
  return h < 0.0 ? h + 360.0 : h;
}

// A lightness limited to full; a negative one becomes 0 with no weight for its chroma.
void Lightness(double& l, double& chromaWeight, double full) {
  l = std::min(l, full);
  if (l < 0.0) {
    l = 0.0;
    chromaWeight = 0.0;
  } else {
    // Chroma counts fully at half lightness and not at all at black or full: a quarter of full
    // gives 0.5.
    chromaWeight = 1.0 - std::fabs(2.0 * (l / full) - 1.0);
  }
}

}  // namespace

SparkleHLS ToSparkleHLS(double red, double green, double blue, double full, double half) {
  const double mx = std::max({red, green, blue}), mn = std::min({red, green, blue});
  SparkleHLS c;
  c.lightness = (mx + mn) / 2.0;
  // Greys leave here with hue and saturation 0, before the divisions by d.
  if (mx == mn) return c;
  const double d = mx - mn;
  c.saturation = c.lightness <= half ? d / (mx + mn) : d / (2.0 * full - mx - mn);
  double h;
  if (red == mx) {
    h = (green - blue) / d;
  } else if (green == mx) {
    h = (blue - red) / d + 2.0;
  } else {
    h = (red - green) / d + 4.0;
  }
  c.hue = h / 6.0;
  return c;
}

void SparkleHLSChannels(double hue, double lightness, double saturation, double full, double half, double rgb[3]) {
  if (saturation == 0.0) {
    rgb[0] = rgb[1] = rgb[2] = lightness;
    return;
  }
  const double q =
      lightness < half ? lightness * (1.0 + saturation) : lightness + saturation * full - lightness * saturation;
  // p and q lie evenly around the lightness: 0.25 with saturation 0.5 on a scale of 1 gives q =
  // 0.375 and p = 0.125.
  const double p = 2.0 * lightness - q;
  const double h = hue * 360.0;
  rgb[0] = Ramp(p, q, Degrees(h + 120.0));
  rgb[1] = Ramp(p, q, Degrees(h));
  rgb[2] = Ramp(p, q, Degrees(h - 120.0));
}

PixFloat FromSparkleHLS(double hue, double lightness, double saturation) {
  double rgb[3];
  SparkleHLSChannels(hue, lightness, saturation, 1.0, 0.5, rgb);
  return PixFloat{{1.0f, float(rgb[0]), float(rgb[1]), float(rgb[2])}};
}

SparkleColorMix::SparkleColorMix(const PixFloat& colorA, const PixFloat& colorB, double randomness)
    : mA(ToSparkleHLS(colorA.red, colorA.green, colorA.blue)),
      mB(ToSparkleHLS(colorB.red, colorB.green, colorB.blue)),
      mRandomness(randomness) {
  TakeHues();
}

SparkleColorMix::SparkleColorMix(const double (&colorA)[3], const double (&colorB)[3], double randomness,
                                 double full, double half)
    : mA(ToSparkleHLS(colorA[0], colorA[1], colorA[2], full, half)),
      mB(ToSparkleHLS(colorB[0], colorB[1], colorB[2], full, half)),
      mRandomness(randomness),
      mFull(full),
      mHalf(half) {
  TakeHues();
}

void SparkleColorMix::TakeHues() {
  if (mA.saturation < kLeastSaturation) {
    mHueA = mHueB = mB.hue;
  } else {
    mHueA = mA.hue;
    mHueB = mB.saturation < kLeastSaturation ? mA.hue : mB.hue;
  }
}

PixFloat SparkleColorMix::Mix(double w, const ColorJitter& u) const {
  double rgb[3];
  MixChannels(w, u, rgb);
  return PixFloat{{1.0f, float(rgb[0]), float(rgb[1]), float(rgb[2])}};
}

void SparkleColorMix::MixChannels(double w, const ColorJitter& u, double rgb[3]) const {
  const double r = mRandomness;
  double hueA = mHueA + (u.hueA - 0.5) * r, hueB = mHueB + (u.hueB - 0.5) * r;
  // Hues blend the short way round: 0.9 and 0.1 become 0.9 and 1.1, which meet at 1.0, wrapped to
  // 0 below. At exactly half a turn both are raised, which changes nothing after the wrap.
  if (hueA - hueB >= 0.5) hueB += 1.0;
  if (hueB - hueA >= 0.5) hueA += 1.0;
  double lightA = mA.lightness + (u.lightA - 0.5) * r, lightB = mB.lightness + (u.lightB - 0.5) * r;
  double weightA = 0.0, weightB = 0.0;
  Lightness(lightA, weightA, mFull);
  Lightness(lightB, weightB, mFull);
  const double satA = std::clamp(mA.saturation + (u.satA - 0.5) * r, 0.0, 1.0);
  const double satB = std::clamp(mB.saturation + (u.satB - 0.5) * r, 0.0, 1.0);
  double hue = hueA * w + hueB * (1.0 - w);
  hue -= std::floor(hue);
  // A tiny negative hue can round up to exactly 1 in the subtraction above.
  if (hue >= 1.0) hue = 0.0;
  const double lightness = lightA * w + lightB * (1.0 - w);
  // Each saturation counts by its chroma weight, so a black or white end does not dilute the other
  // colour. The small constant keeps the divisor above 0 when both weights are 0.
  const double saturation =
      (satA * w * weightA + satB * (1.0 - w) * weightB) / (weightA * w + weightB * (1.0 - w) + 0.00001);
  SparkleHLSChannels(hue, lightness, saturation, mFull, mHalf, rgb);
}

}  // namespace SparkleEdgesFilterNS
