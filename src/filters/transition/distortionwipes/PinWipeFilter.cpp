/*
 * Wipes a layer by moving its four corners, then finishing with a bitmap zoom. MapParameters reads
 * the user's pins from the render key frame, keeps their centroid and the zoom fraction in
 * members, and writes the corners for the current stage back under the same ids. RunRenderer draws
 * the pinned layer from that key frame, and FinishTarget shrinks the drawn pixels with the kept
 * members. For each frame the three therefore have to run in that order.
 */
#include "filters/transition/distortionwipes/PinWipeFilter.h"

#include <algorithm>

#include "compat/MemoryHandles.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/distort/powerpin/PowerPinFilter.h"
#include "filters/distort/powerpin/PowerPinRenderer.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "image/BuildPixel.h"
#include "params/BaseKeyFrame.h"
#include "pixelops/maputil/ResizePixMap.h"
#include "platform/streams/LException.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace PinWipeFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;
using namespace distortionwipe;
using PowerPinFilterNS::kBottomLeftID;
using PowerPinFilterNS::kBottomRightID;
using PowerPinFilterNS::kPerspectiveID;
using PowerPinFilterNS::kTopLeftID;
using PowerPinFilterNS::kTopRightID;

constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kTopLeftID, "Top Left", 2),       OwnRow(kTopRightID, "Top Right", 2),
    OwnRow(kBottomLeftID, "Bottom Left", 2), OwnRow(kBottomRightID, "Bottom Right", 2),
    OwnRow(kPerspectiveID, "Perspective", 2),
};

constexpr DescriptorRow ExpandCheckbox(uint32_t id) {
  DescriptorRow row = CheckboxRow(id, false);
  row.type = kParamTypeExpandCheckbox;
  return row;
}

constexpr DescriptorRow kDescriptors[] = {
    PointRow(kTopLeftID, 0.3f, 0.2f),
    PointRow(kTopRightID, 0.8f, 0.3f),
    PointRow(kBottomLeftID, 0.0f, 1.0f),
    PointRow(kBottomRightID, 0.7f, 0.8f),
    SliderRow(kPerspectiveID, {0, 100}, {0, 100}, 100),
    CheckboxRow(PowerPinFilterNS::kUnstretchID, false),
    ExpandCheckbox(PowerPinFilterNS::kResizeOutputID),
    kUndistortRow,
    HiddenPercent(kZoomStartID, 10),
    CheckboxRow(kReverseID, false),
    HiddenPercent(0x7100A8, 50),
    HiddenPercent(0x7100A9, 50),
};


// The two lists are defined further down, but they are constant-initialised, so their contents are
// ready whenever this initialiser runs.
const wipebase::Identity kIdentity = MemberIdentity(kFilterID, "KRV Pin Wipe", 297, 27, kPinEZModeControls, kPinCheckOutParams);

TAEFilterRegistrar<PinWipeFilter> sRegistrar(kFilterID);

// The frame corners the entry stage moves toward.
constexpr Corners kFrameCorners = {0, 0, 1, 0, 0, 1, 1, 1};

}  // namespace

const int32_t kPinCheckOutParams[1] = {-1};
const int32_t kPinEZModeControls[27] = {
    0x8e004d, 0x8e004f, 0x8e0051, 0x8e0053, 0x8e0055, 0x710038, 0x7100be, 0x710039, 0x7100aa,
    0x7100b0, 0x7100ab, 0x7100ac, 0x7100ad, 0x7100ae, 0x7100af, 0x7100b1, 0x8e00ad, 0x8e00ae,
    0x8e008f, 0x8e0090, 0x8e0091, 0x8e0092, 0x8e0093, 0x8e00af, 0x7100b7, 0x7100b8, -1};

std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = BuildTable("KRV Pin Wipe", kOwnRows);
  return sTable;
}

// With the default pins mx is 0.25 * (0.3 + 0.8 + 0 + 0.7) = 0.45 and my is 0.25 * (0.2 + 0.3 + 1
// + 0.8) = 0.575.
void Centroid(const Corners& corners, float& mx, float& my) {
  mx = my = 0.0f;
  for (size_t i = 0; i < 4; ++i) {
    mx += 0.25f * corners[2 * i];
    my += 0.25f * corners[2 * i + 1];
  }
}

// A zero or negative setting becomes 0.0001, so the exit stage never pulls the corners the full
// way onto one point.
float ZoomFraction(float percent) {
  const float c = Percent(percent);
  return c > 0.0001f ? c : 0.0001f;
}

Corners MapCorners(const Corners& user, const Stages& stages, float c) {
  float mx, my;
  Centroid(user, mx, my);
  Corners v = user;
  if (stages.Exit()) {
    // k runs from 0 at r = p1 to 1 - c at r = c * p1 and then holds, leaving the rest to the zoom
    // in FinishTarget. With p1 = 0.5, c = 0.1 and r = 0.2, k is 0.6, so an x of 0.8 with centroid
    // 0.45 moves to 0.59. p1 is a divisor here and must not be zero.
    const float k = (stages.p1 - std::max(stages.r, c * stages.p1)) / stages.p1;
    for (size_t i = 0; i < 8; ++i) {
      const float centre = i % 2 == 0 ? mx : my;
      v[i] = v[i] + (centre - v[i]) * k;
    }
  }
  if (stages.Entry()) {
    // t = 1 gives the frame's corners and t = 0 leaves the pins where they are.
    const float t = stages.T();
    for (size_t i = 0; i < 8; ++i) v[i] = v[i] + (kFrameCorners[i] - v[i]) * t;
  }
  return v;
}

PinWipeFilter::PinWipeFilter() : DistortionWipeFilter(kIdentity, sParamArray(), kDescriptors) {}

PinWipeFilter::~PinWipeFilter() = default;

void PinWipeFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!ShowsOverlays()) return;
  container.AddXYMasterOverlay(int(transitionparams::kPercentDoneID), kOverlayColorRed, 0.0f, -1,
                               Vector2{0.5f, 0.5f});
}

void PinWipeFilter::PrepareKeyFrame() { SetParam(kPerspectiveID, Percent(GetParamFloat(kPerspectiveID))); }

void PinWipeFilter::MapParameters(const Stages& stages) {
  BaseKeyFrame& key = KeyFrameForRender();
  Corners user;
  // Relies on the four points having eight consecutive ids, x before y, in the order of Corners.
  for (size_t i = 0; i < 8; ++i) user[i] = key.GetParamValue(kTopLeftID + uint32_t(i)).Float();
  // Taken from the user's pins before they are overwritten below, since the entry stage moves the
  // corners' centroid.
  Centroid(user, mCentroidX, mCentroidY);
  mZoomFraction = ZoomFraction(key.GetParamValue(kZoomStartID).Float());
  const Corners v = MapCorners(user, stages, mZoomFraction);
  for (size_t i = 0; i < 8; ++i) key.SetParamValue(kTopLeftID + uint32_t(i), ParameterValue::FromFloat(v[i]));
}

void PinWipeFilter::RunRenderer(const PixWorld& source, const PixWorld& target) {
  PowerPinRenderer renderer(GetHost(), KeyFrameForRender(), source, target, nullptr, 0, 0);
  renderer.Render();
}

void PinWipeFilter::FinishTarget(const Stages& stages, const PixWorld& target) {
  const float start = mZoomFraction * stages.p1;
  // At r = start the zoom would be 100 per cent, so the drawn target already stands as it is.
  if (!(stages.r < start)) return;
  PixWorld work;
  work.Size(target.Box(), false, false);
  if (work.GetBaseAddress() == nullptr) {
    // The fallback keeps the exception from carrying 0, which would read as no error.
    const int32_t err = MemError();
    throw LException(err != 0 ? err : -108);
  }
  // The zoom reads work and writes target, so the drawing is copied out before the target is
  // cleared.
  target.CopyTo(work);
  const ShortRect box = target.Box();
  target.Fill(ShortRect{0, 0, int16_t(box.bottom - box.top), int16_t(box.right - box.left)}, Pix::Transparent);
  Vector2 centre{mCentroidY, mCentroidX};
  // With p1 = 0.5 and a fraction of 0.1, start is 0.05, and r = 0.025 zooms to 50 per cent.
  ZoomPixMap(GetHost(), work, target, centre, stages.r * 100.0f / start);
}

}  // namespace PinWipeFilterNS
