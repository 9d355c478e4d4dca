// "KRV Da. Zodoruzu": the layer re-coloured in smooth bands that follow a channel of a flow
// layer (or of the layer itself), with colours taken from the line between "Sample A" and
// "Sample B", composited in an "Apply Mode" and mixed back with the layer. The pixel chooser
// gives the flow itself, fades it toward either end of the colours, or limits the mix.
#pragma once

#include <cstdint>
#include <span>

#include "filters/stylize/common/StylizeFilter.h"
#include "filters/stylize/dazodoruzu/DaZodoruzuParams.h"

namespace DaZodoruzuFilterNS {

inline constexpr int32_t kFilterID = 277;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class DaZodoruzuFilter : public StylizeFilter {
 public:
  DaZodoruzuFilter();

  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace DaZodoruzuFilterNS
