// The noise renderer's per-frame record: the time and mode the filter sets, and the noise
// settings the renderer reads from the key frame. The render geometry of the base is not
// used: the noise is drawn per destination pixel at any resolution.
#pragma once

#include <cstdint>

#include "image/render/BaseGenericXYParams.h"

class FilterShell;
class PixWorld;

namespace krvnoise {

// The parameters the two noise filters declare under these identifiers.
inline constexpr uint32_t kRedAmountID = 0x7E000D;  // "Noise" in channel-set mode
inline constexpr uint32_t kGreenAmountID = 0x7E000E;
inline constexpr uint32_t kBlueAmountID = 0x7E000F;
inline constexpr uint32_t kAlphaAmountID = 0x7E0010;
inline constexpr uint32_t kIndependentNoiseID = 0x7E0011;
inline constexpr uint32_t kClipChannelsID = 0x7E0012;
inline constexpr uint32_t kChannelsID = 0x7E0013;
inline constexpr uint32_t kRandomSeedID = 0x84001B;

inline constexpr float kSeedMax = 10000.0f;

// "Channels" items as they reach the key frame; the two separators copy the source.
enum NoiseChannels : int32_t {
  kHLS = 0,
  kHue = 1,
  kLightness = 2,
  kSaturation = 3,
  kFirstSeparator = 4,
  kYIQ = 5,
  kLuminance = 6,
  kChroma = 7,
  kInPhase = 8,
  kQuadrature = 9,
  kSecondSeparator = 10,
  kRGBA = 11,
  kRGB = 12,
  kRed = 13,
  kGreen = 14,
  kBlue = 15,
  kAlpha = 16,
};
inline constexpr const char* kChannelsItems =
    "HLS|Hue|Lightness|Saturation|(-|YIQ|Luminance|Chroma|In Phase Chrominance|Quadrature Chrominance|(-|"
    "RGBA|RGB|Red|Green|Blue|Alpha";
inline constexpr int kChannelsItemCount = 17;

// mMode: the one amount for the "Channels" set, or an amount per channel.
enum NoiseMode : int32_t { kPerChannelMode = 0, kChannelSetMode = 1 };

}  // namespace krvnoise

class KRVNoiseParams : public BaseGenericXYParams {
 public:
  // The base from the filter's host; the destination is not used.
  KRVNoiseParams(FilterShell& filter, const PixWorld& dest);
  ~KRVNoiseParams() override;

  int32_t mTime = 0;  // the host's current time of the frame, in host time units
  int32_t mMode = krvnoise::kChannelSetMode;
  bool mIndependentNoise = false;
  bool mClipChannels = true;
  int32_t mSeed = 0;           // "Random Seed" rounded half up, 0 ... 10000
  float mRedAmount = 0.0f;     // fractions of full scale; in channel-set mode the one amount
  float mGreenAmount = 0.0f;
  float mBlueAmount = 0.0f;
  float mAlphaAmount = 0.0f;
  int32_t mChannels = krvnoise::kRGBA;
};
