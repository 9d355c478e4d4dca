// The MinMax filter's parameter identifiers and popup items, shared by the filter and its renderer.
#pragma once

#include <cstdint>

namespace MinMaxFilterNS {

inline constexpr uint32_t kChannelID = 0x1;
inline constexpr uint32_t kOperationID = 0x2;
inline constexpr uint32_t kLinkVerticalID = 0x3;
inline constexpr uint32_t kHorizontalRadiusID = 0x4;
inline constexpr uint32_t kVerticalRadiusID = 0x5;
inline constexpr uint32_t kSmootherInterpolationID = 0x7E0006;
inline constexpr uint32_t kThresholdID = 0x7E0007;
inline constexpr uint32_t kDeviationLimitID = 0x7E0008;
inline constexpr uint32_t kBlendWithOriginalID = 0x74;
inline constexpr uint32_t kShowOverlayControlsID = 0x84002E;

// "Channel" items.
enum MinMaxChannel : int32_t {
  kChannelRGB = 0,
  kChannelRGBA = 1,
  kChannelRed = 2,
  kChannelGreen = 3,
  kChannelBlue = 4,
  kChannelAlpha = 5,
};

// "Operation" items; a pass's operation is one of these too (0 and 1 for a single step).
enum MinMaxOperation : int32_t {
  kOperationMinimum = 0,
  kOperationMaximum = 1,
  kOperationMinThenMax = 2,
  kOperationMaxThenMin = 3,
};

// The largest radius a damaged project may bring, in layer pixels: the slider's valid range.
inline constexpr float kMaxRadius = 32000.0f;

}  // namespace MinMaxFilterNS
