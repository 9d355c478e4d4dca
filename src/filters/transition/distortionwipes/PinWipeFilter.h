// "KRV Pin Wipe": the layer's corners move from the frame's corners to the user's pins, then
// toward their centroid, and the pinned layer finally zooms down into the centroid.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "filters/transition/distortionwipes/DistortionWipeFilter.h"

namespace PinWipeFilterNS {

inline constexpr int32_t kFilterID = 316;

std::span<const AEParamInfo> sParamArray();
extern const int32_t kPinCheckOutParams[1];
extern const int32_t kPinEZModeControls[27];

// The eight corner coordinates (x, y of top left, top right, bottom left, bottom right).
using Corners = std::array<float, 8>;
// Their centroid, each value weighted 0.25 in turn.
void Centroid(const Corners& corners, float& mx, float& my);
// The corners the renderer gets at `stages` with zoom fraction c.
Corners MapCorners(const Corners& user, const distortionwipe::Stages& stages, float c);
// The zoom fraction of the key-frame value of "zoom start" (per cent).
float ZoomFraction(float percent);

class PinWipeFilter : public DistortionWipeFilter {
 public:
  PinWipeFilter();
  ~PinWipeFilter() override;

  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  bool NeedsTransparentDestImage() const override { return true; }

 protected:
  void PrepareKeyFrame() override;
  void MapParameters(const distortionwipe::Stages& stages) override;
  void RunRenderer(const PixWorld& source, const PixWorld& target) override;
  void FinishTarget(const distortionwipe::Stages& stages, const PixWorld& target) override;

 private:
  float mCentroidX = 0.5f, mCentroidY = 0.5f, mZoomFraction = 0.1f;
};

}  // namespace PinWipeFilterNS
