// The colour of a sparkle: colours A and B in hue, lightness and saturation (hue a fraction
// of a turn), mixed by a weight with random jitter of each component, and back to red, green
// and blue. Colours are fractions of white, or channel levels of a full scale `full` with the
// lightness test at `half` (the integer builds' map tint).
#pragma once

#include "platform/pixels/PixelTypes.h"

namespace SparkleEdgesFilterNS {

struct SparkleHLS {
  double hue = 0.0;  // fraction of a turn, -1/6 .. 5/6
  double lightness = 0.0;
  double saturation = 0.0;
};

// Lightness on the channels' scale, saturation a fraction: (max - min) over (max + min) up to
// half, over 2 full - (max + min) above.
SparkleHLS ToSparkleHLS(double red, double green, double blue, double full = 1.0, double half = 0.5);

// Red, green and blue (alpha 1) of a hue (any turn), lightness and saturation.
PixFloat FromSparkleHLS(double hue, double lightness, double saturation);
// The same on the scale `full`, the lightness test at half, in double: rgb[0 .. 2].
void SparkleHLSChannels(double hue, double lightness, double saturation, double full, double half, double rgb[3]);

// The jitter draws u4 .. u9 of one sparkle (0.5 each: no jitter).
struct ColorJitter {
  double hueA = 0.5, hueB = 0.5, lightA = 0.5, lightB = 0.5, satA = 0.5, satB = 0.5;
};

class SparkleColorMix {
 public:
  // Colours A and B's components and their effective hues: a grey colour takes the other's hue.
  SparkleColorMix(const PixFloat& colorA, const PixFloat& colorB, double randomness);
  // Colours of channel levels on the scale full, the lightness test at half.
  SparkleColorMix(const double (&colorA)[3], const double (&colorB)[3], double randomness, double full, double half);

  // w x colour A + (1 - w) x colour B, each component jittered by (u - 0.5) x randomness.
  PixFloat Mix(double w, const ColorJitter& jitter) const;
  // The same as red, green and blue on the mix's scale, in double.
  void MixChannels(double w, const ColorJitter& jitter, double rgb[3]) const;

 private:
  void TakeHues();

  SparkleHLS mA, mB;
  double mHueA = 0.0, mHueB = 0.0;
  double mRandomness = 0.0;
  double mFull = 1.0, mHalf = 0.5;
};

}  // namespace SparkleEdgesFilterNS
