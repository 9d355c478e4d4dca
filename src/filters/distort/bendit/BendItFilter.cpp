/*
 * Puts the bend filter into the host's registry and connects its controls to the renderer. The
 * static registrar names the class and its ID; the constructor hands the base a parameter table
 * and then fills the parameter map under the same IDs. Each render builds fresh params and a fresh
 * renderer, so no geometry carries over between frames.
 */
#include "filters/distort/bendit/BendItFilter.h"

#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/distort/bendit/BendItParams.h"
#include "filters/distort/bendit/BendItRenderer.h"
#include "params/ParamDescription.h"
#include "reactor/ReactorRows.h"
#include "shell/registry/AERegistry.h"
#include "shell/sequence/SequenceDataAccess.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace BendItFilterNS {

namespace {

using familytable::OwnRow;

// The "Render Prestart" items must stay in the order of the kPrestart constants: the key frame's
// number reaches the row loop unchanged, where 1 means Static and 2 Bend.
constexpr AEParamInfo kOwnRows[] = {
    familytable::ShowOverlayControlsRow(),
    OwnRow(kStartID, "Start", 2),
    OwnRow(kEndID, "End", 2),
    OwnRow(kBendID, "Bend", 2),
    OwnRow(kRenderPrestartID, "Render Prestart", 4, "None|Static|Bend|Mirror"),
    OwnRow(kDistortID, "Distort", 2, "Legal|Extended"),
};

constexpr FamilyTrackerTarget kTargets[] = {{"Start", kStartID}, {"End", kEndID}};

TAEFilterRegistrar<BendItFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // These names follow s_ReactiveParamArray from its entry 1 on, so "End Y" is entry 5, kEndID +
  // 1. Reordering one list alone would drive the wrong parameter.
  static const std::vector<AEParamInfo> sReactorRows = GEN2::MakeAudioReactorRows(
      3, GEN2::ReactorApplyItems({"Bend", "Start X", "Start Y", "End X", "End Y"}));
  static const std::vector<AEParamInfo> sTable =
      DistortFrame<TrackerFamilyFrame>::BuildTable(kFilterID, kOwnRows, sReactorRows);
  return sTable;
}

BendItFilter::BendItFilter() : ReactiveDistortMember(kFilterID, sParamArray(), s_ReactiveParamArray) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  DescribeSharedAndReactor(map);
}

void BendItFilter::InitParameterMap(ParamDescription& map, unsigned) {
  DescribeShowOverlayControls(map);
  DescribePoint(map, kStartID);
  // Points are fractions of the frame, which the renderer multiplies by its width and height: 1.0,
  // 0.5 is the middle of the right edge.
  DescribePoint(map, kEndID, 1.0f, 0.5f);
  // The strip turns through pi * Bend / 100, so 100 gives a half circle and 50 a quarter. The
  // renderer replaces 0 by 0.0001, which keeps the radius finite.
  map.Declare(kBendID, ParamDescriptor(-100.0f, 100.0f, -100.0f, 100.0f, 0.0f, kParamTypeSlider, 0));
  map.Declare(kRenderPrestartID, ParamDescriptor(unsigned(kPrestartBend), kParamTypePopup, true));
  map.Declare(kDistortID, ParamDescriptor(unsigned(kDistortLegal), kParamTypePopup, true));
}

bool BendItFilter::HasMotionTracker() const { return UsesNewPCScheme() && SequenceDataEnabledForHost(); }

std::span<const FamilyTrackerTarget> BendItFilter::ExtraTrackerTargets() const { return kTargets; }

void BendItFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  // An oval in the middle of the layer whose size follows "Bend".
  container.AddXYMasterOverlay(int(kBendID), kOverlayColorRed, 0.0f, -1, Vector2{0.5f, 0.5f});
}

PF_Err BendItFilter::HandleUserChangedSupervisorParameter() {
  return SuperviseControls([] {});
}

PF_Err BendItFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderRoad(source, dest, {.abortChecks = true}, [&](BaseKeyFrame& keyFrame, ChannelProcessMap*) {
    BendItParams params;
    // Must come before the renderer is built, whose constructor already multiplies the points by
    // mToLayerX and mToLayerY.
    params.SetScales(GetHost());
    BendItRenderer renderer(GetHost(), keyFrame, source, dest, params);
    renderer.Render();
  });
}

}  // namespace BendItFilterNS
