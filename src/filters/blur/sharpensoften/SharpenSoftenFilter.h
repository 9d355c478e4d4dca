// "KRV Sharpen" and "KRV Soften": one five-point cross convolution over the layer, the
// neighbours weighted against the centre (Sharpen) or with it (Soften), written into the
// channels the "Channels" popup chooses.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "filters/blur/common/BlurSharpenFilter.h"
#include "pixelops/convolve/PointConvolutions.h"

namespace sharpensoften {

// Stored under the small identifiers of earlier versions, as the table declares them.
inline constexpr uint32_t kChannelsID = 1;
inline constexpr uint32_t kAmountID = 2;

// "Channels" items as they reach the key frame.
enum Channels : int32_t { kRGBA = 0, kRGB = 1, kR = 2, kG = 3, kB = 4, kA = 5 };

enum class Kind { kSharpen, kSoften };

// The cross kernel of an amount, in single precision; both kinds sum to 1.
FivePointConvolutionParams KernelFor(Kind kind, float amount);

// Alpha stays as it was unless the render writes alpha.
inline bool PreservesOpacity(int32_t channels) { return channels != kRGBA && channels != kA; }

class SharpenSoftenFilter : public BlurSharpenFilter {
 public:
  SharpenSoftenFilter(int32_t filterId, Kind kind, std::span<const AEParamInfo> table);

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  bool ConvertsKRVSmallNumberParams() override { return true; }
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

 private:
  Kind mKind;
};

// The table of a member: the display name decides the preset header's name.
std::vector<AEParamInfo> BuildTable(const char* displayName);

}  // namespace sharpensoften

namespace SharpenFilterNS {
inline constexpr int32_t kFilterID = 192;
std::span<const AEParamInfo> sParamArray();
class SharpenFilter : public sharpensoften::SharpenSoftenFilter {
 public:
  SharpenFilter();
};
}  // namespace SharpenFilterNS

namespace SoftenFilterNS {
inline constexpr int32_t kFilterID = 193;
std::span<const AEParamInfo> sParamArray();
class SoftenFilter : public sharpensoften::SharpenSoftenFilter {
 public:
  SoftenFilter();
};
}  // namespace SoftenFilterNS
