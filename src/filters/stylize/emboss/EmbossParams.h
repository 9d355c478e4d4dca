// The parameters of "KRV Emboss", as projects store them.
#pragma once

#include <cstdint>

namespace EmbossFilterNS {

inline constexpr uint32_t kDirectionID = 0x7A0088;
inline constexpr uint32_t kChannelsID = 0x7A0089;
inline constexpr uint32_t kReliefID = 0x7A008A;
inline constexpr uint32_t kContrastID = 0x7A008B;
inline constexpr uint32_t kBackgroundColorID = 0x7A008D;
inline constexpr uint32_t kBackgroundLayerID = 0x7A008E;
inline constexpr uint32_t kRoughLookID = 0x7A008F;
inline constexpr uint32_t kBackgroundID = 0x7A0090;
inline constexpr uint32_t kPCReliefAmountID = 0x7A0091;
// How the pixel chooser acts: blends the result, shortens the relief, or both.
inline constexpr uint32_t kApplyPixelChooserID = 0x7A0086;
inline constexpr uint32_t kBlendWithOriginalID = 0x74;

// "Channels" items.
enum EmbossChannels : int32_t {
  kChannelsRGBObsolete,
  kChannelsRGB,
  kChannelsRed,
  kChannelsGreen,
  kChannelsBlue,
  kChannelsOff
};
// "Background" items.
enum EmbossBackground : int32_t { kBackgroundColor, kBackgroundLayer, kBackgroundTransparent };
// "Apply PixelChooser" items.
enum EmbossChooserMode : int32_t { kChooserBlend, kChooserRelief, kChooserReliefAndBlend };

}  // namespace EmbossFilterNS
