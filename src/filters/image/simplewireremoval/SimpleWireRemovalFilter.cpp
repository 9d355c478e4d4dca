/*
 * Declares the wire removal controls, enables those that the chosen style uses, and sets up each
 * render. For Frame Offset, the render first fetches the layer at another time and hands its
 * pixels to the renderer through the parameters. The other styles work from the source alone. The
 * fetched layer has to stay alive until the renderer has finished, which decides where it is
 * declared.
 */
#include "filters/image/simplewireremoval/SimpleWireRemovalFilter.h"

#include <cmath>
#include <optional>
#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/image/simplewireremoval/SimpleWireRemovalParams.h"
#include "filters/image/simplewireremoval/SimpleWireRemovalRenderer.h"
#include "shell/layers/ShellLayer.h"
#include "shell/registry/AERegistry.h"

namespace SimpleWireRemovalFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;

constexpr int kInputLayer = 0;

constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kPointAXID, "Point A", 2),
    OwnRow(kPointBXID, "Point B", 2),
    OwnRow(kRemovalStyleID, "Removal Style", 4, "Fade|Frame Offset|Displace|Displace Horizontal"),
    OwnRow(kThicknessID, "Thickness", 1),
    OwnRow(kSlopeID, "Slope", 1),
    OwnRow(kMirrorBlendingID, "Mirror Blending", 1),
    OwnRow(kFramesToOffsetID, "Frames to Offset", 0),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

constexpr DescriptorRow kDescriptors[] = {
    PointRow(kPointAXID, 0.5f, 0.75f),
    PointRow(kPointBXID, 0.5f, 0.25f),
    PopupRow(kRemovalStyleID, kStyleDisplace),
    Limited(SliderRow(kThicknessID, {0, 100}, {0, 20}, 0), {0, 50}),
    SliderRow(kSlopeID, {0, 1}, {0, 1}, 0.5f, kParamTypePercentSlider),
    SliderRow(kMirrorBlendingID, {0, 1}, {0, 1}, 0.5f, kParamTypePercentSlider),
    Limited(SliderRow(kFramesToOffsetID, {-60, 60}, {-5, 5}, 2), {-30, 30}),
    SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0),
};

TAEFilterRegistrar<SimpleWireRemovalFilter> sRegistrar(kFilterID);

// The host time of the frame `frames` frames from now: current + frames x step + 0.5,
// truncated, in float as the host's times are handed on. The frame count is at most 60 away.
int32_t OffsetTime(int32_t current, int32_t frames, int32_t timeStep) {
  // At time 1000 with a step of 100, -2 frames give 1000 - 200 + 0.5 = 800.5, cut to 800.
  return static_cast<int32_t>(float(current) + float(frames) * float(timeStep) + 0.5f);
}

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = ImageFamilyFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

SimpleWireRemovalFilter::SimpleWireRemovalFilter() : ImageFamilyFilter(kFilterID, sParamArray()) {
  DescribeOwnAndShared(GetParamDescription(), kDescriptors);
}

PF_Err SimpleWireRemovalFilter::InitParamObjects() {
  // The base class's error is kept and returned at the end; the style control is put under
  // supervision either way.
  const PF_Err err = ImageFamilyFilter::InitParamObjects();
  // The style decides which of the other settings count.
  SuperviseParameterControl(int(kRemovalStyleID));
  return err;
}

PF_Err SimpleWireRemovalFilter::HandleUserChangedSupervisorParameter() {
  return SuperviseFamilyControls([this] {
    const unsigned style = GetParameterPopup(kRemovalStyleID);
    // Fade matches neither condition, so it leaves both controls disabled.
    EnableControl(kFramesToOffsetID, "Frames to Offset", style == kStyleFrameOffset);
    EnableControl(kMirrorBlendingID, "Mirror Blending", style == kStyleDisplace || style == kStyleDisplaceHorizontal);
  });
}

PF_Err SimpleWireRemovalFilter::Render(const PixWorld& source, const PixWorld& dest) {
  RoadOptions road;
  road.mix = MixKind::kAlphaAware;
  return RenderRoad(source, dest, road, [&](BaseKeyFrame& keyFrame, ChannelProcessMap*) {
    SimpleWireRemovalParams params(*this, dest);
    // Given back on every way out, an exception included.
    std::optional<ShellLayer> otherFrame;
    // Only this style reads mOffsetWorld in the pass, so the others skip the fetch and leave it
    // null.
    if (GetOption(kRemovalStyleID) == kStyleFrameOffset) {
      const int32_t frames = RoundedFramesToOffset(GetParamFloat(kFramesToOffsetID));
      const PF_InData* in = GetInData();
      // Without host data the step is 0, so the offset vanishes and the current time is requested.
      const int32_t step = in != nullptr ? in->time_step : 0;
      const int32_t time = OffsetTime(CurrentTime(), frames, step);
      // Filled in the optional declared outside this block, because mOffsetWorld points into the
      // layer and the pass reads it until Render returns.
      otherFrame.emplace(this, kInputLayer, short(dest.GetHeight()), short(dest.GetWidth()),
                         float(time) / float(GetTimeStep(true)), false, true, 0, ShellLayer::kLayerEndDefault, false);
      // Throwing leaves the lambda before the renderer is built, and unwinding destroys the
      // optional and with it the layer.
      if (GetErrorStatus() != 0) throw int(GetErrorStatus());
      // A layer without pixels, for example, falls back to the source, so the band is filled from
      // the source's own pixels at the same positions and the wire stays visible.
      const bool hasPixels = otherFrame->IsValid() && otherFrame->World().GetBaseAddress() != nullptr;
      params.mOffsetWorld = hasPixels ? &otherFrame->World() : &source;
    }
    SimpleWireRemovalRenderer renderer(GetHost(), keyFrame, source, dest, params);
    renderer.Render();
  });
}

}  // namespace SimpleWireRemovalFilterNS
