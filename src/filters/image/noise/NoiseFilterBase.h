// What "KRV Noise" and "KRV Channel Noise" share: the noise renderer's descriptions (each
// filter's map holds all of them, so the renderer reads the defaults of the identifiers a
// filter does not declare), one radius handle per amount, supervision of nothing of their
// own, and a render through the noise renderer in the filter's mode with the straight mix.
#pragma once

#include <cstdint>
#include <span>

#include "filters/image/common/ImageFamilyFilter.h"
#include "platform/pixels/PixelTypes.h"

namespace krvnoise {

// A radius handle for an amount, drawn around the layer's centre.
struct AmountHandle {
  uint32_t id;
  Pix32 colour;
  float angle;  // degrees
};

}  // namespace krvnoise

class NoiseFilterBase : public ImageFamilyFilter {
 public:
  // The member `filterId` with `table`, rendering in `mode` with `handles`.
  NoiseFilterBase(int32_t filterId, std::span<const AEParamInfo> table, int32_t mode,
                  std::span<const krvnoise::AmountHandle> handles);
  ~NoiseFilterBase() override;

  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  // The handles while "Show Overlay Controls" is on.
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

 private:
  int32_t mMode;
  std::span<const krvnoise::AmountHandle> mHandles;
};
