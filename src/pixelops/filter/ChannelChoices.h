#pragma once

#include <cstdint>

// Which channels keep a levels result: the others are restored from the source afterwards.
enum OutputChannelChoice : int32_t {
  kOutputAllColours = 0,
  kOutputRedOnly = 1,
  kOutputGreenOnly = 2,
  kOutputBlueOnly = 3,
  kOutputRedGreen = 4,
  kOutputRedBlue = 5,
  kOutputGreenBlue = 6,
  kOutputDifference = 7,  // each colour becomes abs(source - processed)
  kOutputAlpha = 8,       // the curve went to alpha; the colours come back from the source
};

// Which channels of a processed image keep their processed values (the rest are restored).
enum BlurChannels : int32_t {
  kBlurColours = 1,
  kBlurAlphaOnly = 2,
  kBlurRed = 3,
  kBlurGreen = 4,
  kBlurBlue = 5,
  kBlurRedGreen = 6,
  kBlurRedBlue = 7,
  kBlurGreenBlue = 8,
};

// How a levels curve treats values beyond its black or white point. The float build limits
// the curve for 0 and extends it for any other value; the integer builds limit it for 0 and 2.
using LevelsClipping = int32_t;

// Which of a pixel's channels to take from the source (true) rather than keep.
struct RestoredChannels {
  bool alpha, red, green, blue;
};

RestoredChannels RestoredFor(OutputChannelChoice choice);
RestoredChannels RestoredFor(BlurChannels channels);
