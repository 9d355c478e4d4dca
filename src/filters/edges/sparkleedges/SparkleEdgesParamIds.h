// The parameter identifiers of "KRV Sparkle Edges" and the valid ranges and defaults of its
// sliders, shared by the descriptions and the renderer's reading.
#pragma once

#include <cstdint>

namespace SparkleEdgesFilterNS {

// The identifiers link a control's table row, its description and its supervision, so each must be
// unique within the filter.
inline constexpr uint32_t kDensityID = 0x920067;
inline constexpr uint32_t kHSizeID = 0x920068;
inline constexpr uint32_t kLinkSizeID = 0x920069;
inline constexpr uint32_t kVSizeID = 0x92006A;
inline constexpr uint32_t kEdgeOffsetID = 0x92006B;
inline constexpr uint32_t kEdgeSensitivityID = 0x92006C;
inline constexpr uint32_t kShowMapID = 0x92006D;
inline constexpr uint32_t kHEdgeRangeID = 0x92006E;
inline constexpr uint32_t kLinkRangeID = 0x92006F;
inline constexpr uint32_t kVEdgeRangeID = 0x920070;
inline constexpr uint32_t kStrengthID = 0x920071;
inline constexpr uint32_t kColorAID = 0x920072;
inline constexpr uint32_t kColorBID = 0x920073;
inline constexpr uint32_t kColorRandomnessID = 0x920074;
inline constexpr uint32_t kOrbitSpeedID = 0x920075;
inline constexpr uint32_t kOrbitSizeID = 0x920076;
inline constexpr uint32_t kViewableID = 0x920077;
inline constexpr uint32_t kFlashFrequencyID = 0x920078;
inline constexpr uint32_t kFadeFlashID = 0x920079;
inline constexpr uint32_t kCompositeOptionsID = 0x92007A;
inline constexpr uint32_t kBorderOptionsID = 0x92007B;
inline constexpr uint32_t kSourceOpacityID = 0x92007C;
// The seed and the chooser lie outside the consecutive run above, so their numbers do not continue
// it.
inline constexpr uint32_t kRandomSeedID = 0x84001B;
inline constexpr uint32_t kApplyPixelChooserID = 0x840026;

// The 0-based items of "Composite Options".
enum CompositeOption : int32_t { kMatteOnTop = 0, kMatteBehind = 1, kKeySparkles = 2, kKeyInverse = 3 };
// The 0-based items of "Apply PixelChooser".
enum ChooserUse : int32_t { kPostMask = 0, kScaleStrength = 1 };

// A slider's valid range and default, as entered.
struct SliderRange {
  // The limits are in slider units, before the record's conversions; fallback is the default
  // passed to the description.
  float low, high, fallback;
};

// The record truncates the density and multiplies it by 50, so the default 50 becomes 2500 and the
// top value 10000.
inline constexpr SliderRange kDensityRange{0.0f, 200.0f, 50.0f};
// Shared by both sizes, so unlinked sizes start out equal.
inline constexpr SliderRange kSizeRange{0.0f, 200.0f, 20.0f};
// The edge level is 0.5 minus half of this: -1 gives 1, 0 gives 0.5 and 1 gives 0.
inline constexpr SliderRange kEdgeOffsetRange{-1.0f, 1.0f, 0.0f};
// Stored divided by 100, so the default becomes 0.45.
inline constexpr SliderRange kEdgeSensitivityRange{0.0f, 1000.0f, 45.0f};
// Serves the horizontal and the vertical range alike.
inline constexpr SliderRange kEdgeRangeRange{0.0f, 1000.0f, 40.0f};
inline constexpr SliderRange kStrengthRange{0.0f, 1000.0f, 100.0f};
inline constexpr SliderRange kColorRandomnessRange{0.0f, 1000.0f, 0.0f};
inline constexpr SliderRange kOrbitSpeedRange{0.0f, 1000.0f, 10.0f};
inline constexpr SliderRange kOrbitSizeRange{0.0f, 1000.0f, 10.0f};
// The record keeps this as a fraction from 0.0001 to 0.9999, so neither end is reached exactly.
inline constexpr SliderRange kViewableRange{0.0f, 100.0f, 50.0f};
inline constexpr SliderRange kFlashFrequencyRange{0.0f, 30.0f, 1.0f};
inline constexpr SliderRange kSourceOpacityRange{0.0f, 100.0f, 100.0f};
inline constexpr SliderRange kSeedRange{0.0f, 32000.0f, 0.0f};
inline constexpr SliderRange kMixRange{0.0f, 100.0f, 0.0f};

}  // namespace SparkleEdgesFilterNS
