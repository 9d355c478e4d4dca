// "KRV Burn Edges": burns the edges of a layer with a four-colour burn that follows its alpha
// border, roughened by a texture, optionally cutting the burnt-away border out with a soft
// edge and keeping the source's alpha.
#pragma once

#include <cstdint>
#include <span>

#include "filters/image/common/ImageFamilyFilter.h"

namespace BurnEdgesFilterNS {

inline constexpr int32_t kFilterID = imagefamily::kBurnEdgesID;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class BurnEdgesFilter : public ImageFamilyFilter {
 public:
  BurnEdgesFilter();
  ~BurnEdgesFilter() override;

  // "Conform Alpha" and "Disappearing Edge" are supervised as well.
  PF_Err InitParamObjects() override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  // The "Burn Progression" handle while "Show Overlay Controls" is on.
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace BurnEdgesFilterNS
