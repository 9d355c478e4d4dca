// The parameter identifiers of "KRV Wiggle Edges", the valid ranges and defaults of its
// sliders and the items of its popups, shared by the descriptions and the renderer's reading.
#pragma once

#include <cstdint>

namespace WiggleEdgesFilterNS {

// The ids do not follow the order of the controls: Line Width has the second id but the sixth row.
// They are the keys joining table, descriptors and renderer, so a control can move without its id
// changing.
inline constexpr uint32_t kAmplitudeID = 0x920054;
inline constexpr uint32_t kLineWidthID = 0x920055;
inline constexpr uint32_t kFrequencyID = 0x920056;
inline constexpr uint32_t kEdgeOffsetID = 0x920057;
inline constexpr uint32_t kEdgeSensitivityID = 0x920058;
inline constexpr uint32_t kCenterColorID = 0x920059;
inline constexpr uint32_t kOuterColorID = 0x92005A;
inline constexpr uint32_t kCenterOpacityID = 0x92005B;
inline constexpr uint32_t kOuterOpacityID = 0x92005C;
inline constexpr uint32_t kCompositeOrderID = 0x92005D;
inline constexpr uint32_t kLineKeyID = 0x92005E;
inline constexpr uint32_t kAreaKeyID = 0x92005F;
inline constexpr uint32_t kAreaFillID = 0x920060;
inline constexpr uint32_t kLayerBorderID = 0x920061;
inline constexpr uint32_t kSpeedID = 0x920062;
inline constexpr uint32_t kFreezeID = 0x920063;
inline constexpr uint32_t kWiggleCycleID = 0x920064;
inline constexpr uint32_t kSourceOpacityID = 0x920065;
inline constexpr uint32_t kShowWiggleMapID = 0x920066;
// This id and the next two lie outside the 0x920054 to 0x920066 run above, so they cannot be found
// by counting on from it.
inline constexpr uint32_t kApplyModeID = 0x840029;
inline constexpr uint32_t kRandomSeedID = 0x84001B;
// The channel the edge map is made of; described (default alpha) but given no control.
inline constexpr uint32_t kEdgeChannelID = 0x84002D;
// The renderer's EdgeChannel maps 3 to the alpha map; a value it does not list selects luminance.
inline constexpr int32_t kEdgeChannelAlpha = 3;

// A slider's valid range and default, as entered.
struct SliderRange {
  // The fallback serves twice: as the described default and as the value the renderer uses when a
  // slider reads as NaN.
  float low, high, fallback;
};

inline constexpr SliderRange kAmplitudeRange{0.0f, 1000.0f, 20.0f};
// The renderer divides by frequency + 2, so a least value of 1 keeps that divisor at 3 or more.
inline constexpr SliderRange kFrequencyRange{1.0f, 500.0f, 20.0f};
// Becomes the threshold 0.5 - 0.5 * offset: 0 gives 0.5, and 1 gives 0, which is then raised to
// 0.0001.
inline constexpr SliderRange kEdgeOffsetRange{-1.0f, 1.0f, 0.0f};
inline constexpr SliderRange kEdgeSensitivityRange{0.0f, 100.0f, 50.0f};
inline constexpr SliderRange kLineWidthRange{0.0f, 500.0f, 50.0f};
// Percentages that may pass 100: at 200 a line matte of 0.5 already reaches 1, so the line looks
// more solid instead of exceeding full opacity.
inline constexpr SliderRange kColorOpacityRange{0.0f, 1000.0f, 100.0f};
inline constexpr SliderRange kSourceOpacityRange{0.0f, 100.0f, 100.0f};
inline constexpr SliderRange kSpeedRange{0.0f, 100.0f, 1.0f};
inline constexpr SliderRange kFreezeRange{0.0f, 5.0f, 0.0f};
inline constexpr SliderRange kRandomSeedRange{0.0f, 32000.0f, 0.0f};

// The 0-based popup items the renderer acts on.
enum CompositeOrder : int32_t { kOnTop = 0, kBehind = 1 };
// The values are the positions in kLineKeyItems; reordering the string without the enum would
// change what the renderer does.
enum LineKey : int32_t { kNoLineKey = 0, kKeyOnLine = 1, kKeyOnInverseLine = 2 };
enum AreaOption : int32_t { kAreaNone = 0, kAreaInside = 1, kAreaOutside = 2 };
enum WiggleCycle : int32_t { kCycleRepeat = 0, kCycleRandomize = 1 };

inline constexpr const char* kCompositeOrderItems = "On Top|Behind";
inline constexpr const char* kLineKeyItems = "None|Key on Line|Key on Inverse Line";
inline constexpr const char* kAreaItems = "None|Inside|Outside";
inline constexpr const char* kLayerBorderItems = "Repeat|Mirror|Transparent|Opaque";
inline constexpr const char* kWiggleCycleItems = "Repeat|Randomize";
inline constexpr const char* kApplyPixelChooserItems = "Post Mask|Scale Amplitude";
// Items 19 and 20, the two soft dissolves, are renumbered by CompositeMenuMode, so a change to
// this list must be matched there.
inline constexpr const char* kApplyModeItems =
    "Normal|Add|Subtract Top|Subtract Bottom|Difference|Multiply|AND [Obsolete]|OR [Obsolete]|XOR [Obsolete]|"
    "Maximum|Minimum|Lighten|Darken|Screen|Overlay|Soft Light|Hard Light|Dissolve|Dancing Dissolve|"
    "Soft Dissolve|Dancing Soft Dissolve|Hue|Saturation|Color|Luminosity|Scale Multiply|Scale Screen|"
    "Difference X 2|Difference X 4|Boost Expo 1|Boost Expo 2|Boost Eq Power +|Boost Eq Power -|Boost Bias|"
    "50 50 Mix";
inline constexpr int kApplyModeItemCount = 35;

}  // namespace WiggleEdgesFilterNS
