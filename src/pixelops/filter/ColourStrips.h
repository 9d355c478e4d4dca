#pragma once

#include <cstdint>
#include <vector>

#include "image/BuildPixel.h"

// The colour adjustments a pixel filter runs in strips, one row span at a time. Settings are
// fractions of full (0..1) in every build; integer results are rounded and limited to the
// channel range, so no setting can make a value the channel cannot hold.

// How a tone measure multiplied by its repeat count is folded back.
enum ColorLoopMode : int32_t { kLoopMirror = 0, kLoopWrap = 1 };

// What a tint or tritone measures of each pixel: 0 luminance, 1 red, 2 green, 3 blue,
// 4..7 one minus these (other values count as 0).
struct ToneSource {
  int32_t selector = 0;
  float repeat = 1;  // other than 1: the measure is multiplied and looped
  int32_t loop = kLoopMirror;
};

// The measure t of a pixel's colour (fractions of full).
float ToneMeasure(const ToneSource& source, float red, float green, float blue);
// t × repeat folded by the loop mode (unchanged when repeat is 1).
float LoopedTone(const ToneSource& source, float t);

// v -> (v - pivot) × scale + offset per colour channel (red, green, blue). Scaling about the
// pivot keeps steep contrasts exact near their middle.
struct ChannelAffine {
  float pivot[3] = {0, 0, 0};
  float scale[3] = {1, 1, 1};
  float offset[3] = {0, 0, 0};
  float operator()(int channel, float v) const { return (v - pivot[channel]) * scale[channel] + offset[channel]; }
};

// Brightness b and contrast c (each limited to -100..100): the gain (b + 101) / (101 - b)
// times the contrast k around the middle, k = 100 / (100 - c) above 0, 9997.864 at 100 and
// (c + 100) / 100 otherwise.
float StripContrastFactor(float contrast);
ChannelAffine BrightnessContrastAffine(float brightness, float contrast);
// The brightness and contrast result spread over the output range.
ChannelAffine ColourCorrectionAffine(float brightness, float contrast, float outBlack, float outWhite);
// Per-channel values x by tone range: 1 shadows 1 - (1 - v) / 2^(x / 85), 2 midtones
// v + x / 255, 3 highlights v × 2^(x / 85); any other range leaves the colours.
ChannelAffine ColourBalanceAffine(const float (&values)[3], int32_t toneRange);

// A per-channel affine map ready for rows: applied directly in the float build, through a
// table by channel value in the integer builds. Alpha is copied.
class ChannelAffineRows {
 public:
  void Prepare(const ChannelAffine& map);
  void Row(const Pix* source, Pix* destination, long left, long right) const;

 private:
  ChannelAffine mMap;
#if !defined(KRV_BUILD_FLOAT)
  std::vector<PixelTraits<Pix>::Channel> mTables[3];
#endif
};

// Colour channels first + (second - first) × t; alpha copied.
void TintRow(const ToneSource& source, const PixFloat& first, const PixFloat& second, const Pix* s, Pix* d,
             long left, long right);
// All four channels from dark, middle and light around the midpoint m (a fraction, limited
// to 1e-7 .. 1): (t × middle + (m - t) × dark) / m up to m, else with u = t - m
// (u × light + (1 - m - u) × middle) / (1 - m), the divisor kept at 1e-7 or more.
float TritoneMidpoint(float stored);  // the stored value / 256, limited
void TritoneRow(const ToneSource& source, const PixFloat (&colours)[3], float midpoint, const Pix* s, Pix* d,
                long left, long right);
