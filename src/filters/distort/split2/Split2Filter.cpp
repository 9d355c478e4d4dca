/*
 * Declares the controls of a two-sided tear shaped by a curve and runs its renderer. The
 * constructor hands the static table to the base class, then describes the filter's own parameters
 * before the shared ones. On a render the curve is chosen first and lent to a Split2Renderer that
 * lives for that one call. The point and split identifiers are defined again in the renderer's
 * source, so the two sets must stay equal.
 */
#include "filters/distort/split2/Split2Filter.h"

#include <bit>
#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/common/LegacyCurveRecord.h"
#include "filters/distort/split2/Split2Renderer.h"
#include "image/text/RenderMessage.h"
#include "params/ParamDescription.h"
#include "params/curve/GraphData.h"
#include "shell/curve/FreehandCurveFactory.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace Split2FilterNS {

namespace {

using familytable::OwnRow;

constexpr AEParamInfo kOwnRows[] = {
    familytable::ShowOverlayControlsRow(),
    OwnRow(kPointAID, "Point A", 2),
    OwnRow(kPointBID, "Point B", 2),
    OwnRow(kSplit1ID, "Split 1", 1),
    OwnRow(kSplit2ID, "Split 2", 1),
    OwnRow(kCurveShapeID, "Curve Shape", 1),
    OwnRow(distortfamily::kUndistortID, "Undistort", 1),
};

constexpr FamilyFilter::TrackerTarget kTargets[] = {{"Split2 From", kPointAID}, {"Split2 To", kPointBID}};

// The smooth bump, 0 at both ends and 1 in the middle.
constexpr int32_t kDefaultCurveShape = 6;
constexpr PF_Err kCannotLockSequenceData = 512;

TAEFilterRegistrar<Split2Filter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // Built on the first call and not changed afterwards, so the spans handed out keep pointing at
  // live storage.
  static const std::vector<AEParamInfo> sTable = DistortFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

Split2Filter::Split2Filter() : DistortFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  // Inside a constructor a virtual call reaches this class's own version; the override of a class
  // derived from this one would not run here.
  InitParameterMap(map, 0);
  DescribeShared(map);
}

void Split2Filter::InitParameterMap(ParamDescription& map, unsigned) {
  DescribeShowOverlayControls(map);
  DescribePoint(map, kPointAID, 0.5f, 0.75f);
  DescribePoint(map, kPointBID, 0.5f, 0.25f);
  // Both splits start at 0, which the renderer takes as no effect, so the default settings leave
  // the image as it was.
  for (uint32_t id : {kSplit1ID, kSplit2ID})
    map.Declare(id, ParamDescriptor(-250.0f, 250.0f, 0.0f, 100.0f, 0.0f, kParamTypeSlider, 0));
  // The control takes its default shape from the description's float.
  map.Declare(kCurveShapeID, ParamDescriptor(std::bit_cast<uint32_t>(float(kDefaultCurveShape)),
                                             freehand::kFreehandExpandedType, true));
  DescribeBlurMatte(map);
  // Wider than the family's "Undistort", with no other range where the host limits values.
  map.Declare(distortfamily::kUndistortID,
              ParamDescriptor(-10000.0f, 10000.0f, 0.0f, 100.0f, 0.0f, kParamTypeSlider, 0));
}

std::span<const FamilyFilter::TrackerTarget> Split2Filter::ExtraTrackerTargets() const { return kTargets; }

void Split2Filter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  container.AddXYMasterOverlay(int(kSplit1ID), kOverlayColorRed, 15.0f, -1, Vector2{0.5f, 0.5f});
  container.AddXYMasterOverlay(int(kSplit2ID), kOverlayColorBlue, -15.0f, -1, Vector2{0.5f, 0.5f});
}

void Split2Filter::ConvertLegacySequenceData() { legacycurve::ConvertLegacySequenceData(*this, kCurveShapeID); }

PF_Err Split2Filter::Render(const PixWorld& source, const PixWorld& dest) {
  // Without curve controls the result is the plain source with a message over it. The copy has to
  // come first, or it would cover the text.
  if (!legacycurve::HostHasCurveControls()) {
    source.CopyTo(dest);
    RenderMessage(dest, kUnsupportedHostMessage, 22.0f, 255, kMessageCentre, Vector2{0.0f, 0.0f});
    return PF_Err(GetErrorStatus());
  }
  PF_Err lockFailure = 0;
  // The callback returns nothing, so a failed curve choice is carried out through lockFailure,
  // captured by reference. The renderer keeps a reference to the curve, which is why curve is
  // declared before it and outlives it.
  const PF_Err result = RenderRoad(source, dest, {}, [&](BaseKeyFrame& keyFrame, ChannelProcessMap* weights) {
    GraphData curve;
    if (!legacycurve::ChooseCurve(*this, kCurveShapeID, kDefaultCurveShape, curve)) {
      lockFailure = kCannotLockSequenceData;
      return;
    }
    Split2Renderer renderer(GetHost(), keyFrame, source, dest, weights, curve);
    renderer.Render();
  });
  return lockFailure != 0 ? lockFailure : result;
}

}  // namespace Split2FilterNS
