/*
 * Holds the parameter descriptions, overlay handles and render entry that noise filters share. A
 * derived filter supplies its table, mode and handles once at construction, and each render
 * combines that mode with the current time and the key frame's settings.
 */
#include "filters/image/noise/NoiseFilterBase.h"

#include "filters/common/SharedParamIds.h"
#include "filters/image/noise/KRVNoiseRenderer.h"
#include "params/ParamDescription.h"
#include "ui/ContainerOverlay.h"

namespace {

using namespace familydescriptors;
using namespace krvnoise;

constexpr DescriptorRow kDescriptors[] = {
    PopupRow(kChannelsID, kRGBA),
    SliderRow(kRedAmountID, {0, 200}, {0, 200}, 0),
    SliderRow(kGreenAmountID, {0, 200}, {0, 200}, 0),
    SliderRow(kBlueAmountID, {0, 200}, {0, 200}, 0),
    SliderRow(kAlphaAmountID, {0, 200}, {0, 200}, 0),
    SliderRow(kRandomSeedID, {0, kSeedMax}, {0, kSeedMax}, 0),
    CheckboxRow(kIndependentNoiseID, false),
    CheckboxRow(kClipChannelsID, true),
    SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0),
};

}  // namespace

// The handles are kept as a span, not copied, so the array behind them must outlive the filter.
NoiseFilterBase::NoiseFilterBase(int32_t filterId, std::span<const AEParamInfo> table, int32_t mode,
                                 std::span<const AmountHandle> handles)
    : ImageFamilyFilter(filterId, table), mMode(mode), mHandles(handles) {
  DescribeOwnAndShared(GetParamDescription(), kDescriptors);
}

NoiseFilterBase::~NoiseFilterBase() = default;

PF_Err NoiseFilterBase::HandleUserChangedSupervisorParameter() { return SuperviseFamilyControls(); }

void NoiseFilterBase::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  for (const AmountHandle& handle : mHandles)
    container.AddXYMasterOverlay(int(handle.id), handle.colour, handle.angle, -1, Vector2{0.5f, 0.5f});
}

PF_Err NoiseFilterBase::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderRoad(source, dest, RoadOptions{}, [&](BaseKeyFrame& keyFrame, ChannelProcessMap*) {
    KRVNoiseParams params(*this, dest);
    // The time feeds StreamSeed, which makes the noise change between frames: seed 5 at time 100
    // gives 5 + 100 + 10 = 115. Time and mode are not read from the key frame, so they are set
    // here before rendering.
    params.mTime = CurrentTime();
    params.mMode = mMode;
    KRVNoiseRenderer renderer(GetHost(), keyFrame, source, dest, params);
    renderer.Render();
  });
}
