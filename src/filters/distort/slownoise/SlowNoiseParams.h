// The slow noise generator's snapshot: the render geometry of the calling filter's host and
// the four noise settings its renderer reads. The callers (filters that own the four
// parameters) set the time themselves.
#pragma once

#include <cstdint>

#include "image/render/BaseGenericXYParams.h"

class FilterShell;
class PixWorld;

// The parameters every caller declares under these identifiers.
inline constexpr uint32_t kSlowNoiseAmountID = 0x920013;
inline constexpr uint32_t kSlowNoiseBlurID = 0x920014;
inline constexpr uint32_t kSlowNoiseFrequencyID = 0x920015;
inline constexpr uint32_t kSlowNoiseChannelID = 0x920016;

// "Noise Channel" items as they reach the key frame.
enum SlowNoiseChannel : int32_t {
  kSlowNoiseNone = 0,
  kSlowNoiseRGBA = 1,
  kSlowNoiseRGB = 2,
  kSlowNoiseRGBAMono = 3,
  kSlowNoiseRGBMono = 4,
  kSlowNoiseAlpha = 5,
  kSlowNoiseRed = 6,
  kSlowNoiseGreen = 7,
  kSlowNoiseBlue = 8,
};
inline constexpr const char* kSlowNoiseChannelItems = "None|RGBA|RGB|RGBA mono|RGB mono|Alpha|Red|Green|Blue";

class SlowNoiseParams : public BaseGenericXYParams {
 public:
  // The geometry comes from the filter's host; the image is not used.
  SlowNoiseParams(FilterShell& filter, const PixWorld& image);
  ~SlowNoiseParams() override;

  float mNoiseAmount = 0.0f;  // "Noise Amount" / 50 x the horizontal downsample ratio
  float mNoiseSpeed = 0.0f;   // "Noise Frequency" / 15000
  int32_t mNoiseChannel = kSlowNoiseNone;
  float mNoiseTime = 0.0f;    // set by the caller
  float mNoiseBlur = 0.0f;    // "Noise Blur", full-resolution pixels
};
