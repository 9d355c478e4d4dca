/*
 * Declares the pin controls, keeps their enabled state in step, and runs PowerPinRenderer. With
 * "Resize Output" in effect, HasFrameSetup reports that the output size changes, FrameSetup
 * computes the pins' box and its origin, and Render passes the negated origin to the renderer so
 * that its positions stay relative to the layer. "Unstretch" overrides "Resize Output" throughout.
 */
#include "filters/distort/powerpin/PowerPinFilter.h"

#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/distort/powerpin/PinnedFrame.h"
#include "filters/distort/powerpin/PowerPinRenderer.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "shell/common/HostIdentification.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace PowerPinFilterNS {

namespace {

using familytable::OwnRow;

// A percent slider kept as a fraction, and a checkbox only hosts that enlarge outputs show.
constexpr uint8_t kParamTypeFractionSlider = 39;
constexpr uint8_t kParamTypeExpandSourceCheckbox = 34;
// The row that opens the chooser's group, "PixelChooser".
constexpr uint32_t kChooserGroupRowID = 0x610021;

constexpr AEParamInfo kOwnRows[] = {
    familytable::ShowOverlayControlsRow(),
    OwnRow(kTopLeftID, "Top Left", 2),
    OwnRow(kTopRightID, "Top Right", 2),
    OwnRow(kBottomLeftID, "Bottom Left", 2),
    OwnRow(kBottomRightID, "Bottom Right", 2),
    OwnRow(kPerspectiveID, "Perspective", 2),
    OwnRow(kUnstretchID, "Unstretch", 2),
    OwnRow(distortfamily::kUndistortID, "Undistort", 1),
    OwnRow(kResizeOutputID, "Resize Output", 2),
};

constexpr FamilyFilter::TrackerTarget kTargets[] = {
    {"Top Left", kTopLeftID},
    {"Top Right", kTopRightID},
    {"Bottom Left", kBottomLeftID},
    {"Bottom Right", kBottomRightID},
};

TAEFilterRegistrar<PowerPinFilter> sRegistrar(kFilterID);

bool IsOn(BaseKeyFrame& keyFrame, uint32_t id) { return keyFrame.GetParamValue(id).Int() != 0; }

// The pin mode with "Resize Output": the output is the pins' box, where neither "Undistort"
// nor the chooser applies.
bool ResizesPinnedOutput(BaseKeyFrame& keyFrame) {
  // Both values come from the key frame being rendered, while the control and frame setup code
  // below applies the same rule through IsParameterChecked.
  return IsOn(keyFrame, kResizeOutputID) && !IsOn(keyFrame, kUnstretchID);
}

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // Static because the returned span refers to the vector's storage, which has to outlive the
  // call.
  static const std::vector<AEParamInfo> sTable = DistortFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

PowerPinFilter::PowerPinFilter() : DistortFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  DescribeShared(map);
}

void PowerPinFilter::InitParameterMap(ParamDescription& map, unsigned) {
  DescribeShowOverlayControls(map);
  // The pins start on the layer's own corners, as fractions of its width and height, so the
  // starting quadrilateral is the whole layer.
  DescribePoint(map, kTopLeftID, 0.0f, 0.0f);
  DescribePoint(map, kTopRightID, 1.0f, 0.0f);
  DescribePoint(map, kBottomLeftID, 0.0f, 1.0f);
  DescribePoint(map, kBottomRightID, 1.0f, 1.0f);
  map.Declare(kPerspectiveID, ParamDescriptor(0.0f, 1.0f, 0.0f, 1.0f, 1.0f, kParamTypeFractionSlider, 0));
  map.Declare(kUnstretchID, ParamDescriptor(0u, kParamTypeCheckbox, false));
  DescribeUndistort(map);
  map.Declare(kResizeOutputID,
              ParamDescriptor(HostSupportsExpandSource() ? 1u : 0u, kParamTypeExpandSourceCheckbox, false));
  DescribeBlurMatte(map);
}

std::span<const FamilyFilter::TrackerTarget> PowerPinFilter::ExtraTrackerTargets() const { return kTargets; }

void PowerPinFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  // The pins are the host's own point controls; the one handle sets "Perspective".
  container.AddXYMasterOverlay(int(kPerspectiveID), kOverlayColorRed, 0.0f, -1, Vector2{0.5f, 0.5f});
}

PF_Err PowerPinFilter::HandleUserChangedSupervisorParameter() {
  SuperviseControls([this] {
    const bool unstretch = IsParameterChecked(kUnstretchID);
    // With "Unstretch" on this is false even if "Resize Output" is still checked, so "Undistort"
    // and the chooser stay available while "Resize Output" and "Perspective" are disabled.
    const bool resized = HostSupportsExpandSource() && !unstretch && IsParameterChecked(kResizeOutputID);
    EnableParameter(long(kResizeOutputID), "Resize Output", !unstretch, true);
    EnableParameter(long(kPerspectiveID), "Perspective", !unstretch, true);
    EnableParameter(long(distortfamily::kUndistortID), "Undistort", !resized, true);
    EnableParameter(long(kChooserGroupRowID), "PixelChooser", !resized, true);
  });
  return 0;
}

bool PowerPinFilter::HasFrameSetup() {
  if (!HostSupportsExpandSource()) return false;
  // Runs before the two parameter checks; if it fails, the filter reports no frame setup and the
  // output keeps its size.
  if (FrameSetupInit() != 0) return false;
  return IsParameterChecked(kResizeOutputID) && !IsParameterChecked(kUnstretchID);
}

PF_Err PowerPinFilter::FrameSetup(FrameSetupData& data) {
  if (const PF_Err err = DoInitKeyFrame(); err != 0) return err;
  BaseKeyFrame* keyFrame = GetKeyFrame();
  // Without a key frame the frame data is left untouched and the call still succeeds.
  if (keyFrame == nullptr) return 0;
  float pins[8];
  // Relies on the eight identifiers from kTopLeftID being consecutive: X then Y of Top Left, Top
  // Right, Bottom Left and Bottom Right, the order FrameAroundPins expects. Renumbering or
  // reordering the pins breaks this loop.
  for (uint32_t i = 0; i < 8; ++i) pins[i] = keyFrame->GetParamValue(kTopLeftID + i).Float();
  // Reads the layer's size from data before the lines below overwrite it. For a 100 by 100 layer
  // with Top Left moved to X -0.25 and the other pins on their corners, the box runs from -25 to
  // 100, giving a width of 125 and an originX of 25.
  const powerpin::PinnedFrame frame = powerpin::FrameAroundPins(data.width, data.height, pins);
  data.width = frame.width;
  data.height = frame.height;
  data.originX = frame.originX;
  data.originY = frame.originY;
  return 0;
}

PF_Err PowerPinFilter::Render(const PixWorld& source, const PixWorld& dest) {
  BaseKeyFrame* keyFrame = GetKeyFrame();
  // Unlike FrameSetup, rendering cannot go on without a key frame, since the chooser option below
  // dereferences it.
  if (keyFrame == nullptr) throw int(PF_Err_INTERNAL_STRUCT_DAMAGED);
  // The resized output has no chooser step; the renderer counts in layer positions, so
  // destination (0, 0) lies at minus the origin.
  // Not a structured binding: clang's C++20 does not let the lambda below capture one.
  const std::pair<int32_t, int32_t> origin = ExtentOriginOffset();
  const int32_t originX = origin.first, originY = origin.second;
  // The chooser is switched off for the resized output only; otherwise its weights reach the
  // renderer through the callback's second argument. The callback captures source, dest and the
  // origin by reference, so it must run before Render returns.
  return RenderRoad(source, dest, {.chooser = !ResizesPinnedOutput(*keyFrame)},
                    [&](BaseKeyFrame& frame, ChannelProcessMap* weights) {
                      PowerPinRenderer renderer(GetHost(), frame, source, dest, weights, -originX, -originY);
                      renderer.Render();
                    });
}

}  // namespace PowerPinFilterNS
