/*
 * Declares the page turn's controls and connects them to its renderer. A static registrar
 * announces the filter, the constructor hands the base class the row table and then fills the
 * parameter map, and a render passes the Back Face layer on beside source and destination. The
 * same identifiers key the table, the map and the renderer's reads, so a change to a control has
 * to be carried through all three.
 */
#include "filters/threed/pageturn/KRVPageTurnFilter.h"

#include <vector>

#include "filters/common/FamilyDescriptors.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/threed/pageturn/KRVPageTurnRenderer.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"
#include "ui/RotationWidget.h"

namespace KRVPageTurnFilterNS {

namespace {

using familydescriptors::Angle;
using familydescriptors::Slider;
using familytable::OwnRow;

constexpr uint8_t kParamTypeLayer = 19;

// The row carries its own default, the same value InitParameterMap declares for kBackFaceID;
// change the two together.
constexpr AEParamInfo BackFaceRow() {
  AEParamInfo row = OwnRow(kBackFaceID, "Back Face", 2);
  row.mHasDefault = 1;
  row.mDefault = 0xFFFFFFFFu;
  return row;
}

// The Render items stand in the order of RenderMode, because the renderer compares the stored
// index with that enum: index 1 is Back Only.
constexpr AEParamInfo kOwnRows[] = {
    familytable::ShowOverlayControlsRow(),
    OwnRow(kFoldEdgePositionID, "Fold Edge Position", 2),
    OwnRow(kFoldDirectionID, "Fold Direction", 1),
    OwnRow(kFoldRadiusID, "Fold Radius", 1),
    OwnRow(kLightDirectionID, "Light Direction", 1),
    BackFaceRow(),
    OwnRow(kPaperColorID, "Paper Color", 2),
    OwnRow(kRenderID, "Render", 3, "Front and Back|Back Only|Front Only"),
    OwnRow(kLightIntensityID, "Light Intensity", 1),
};

TAEFilterRegistrar<KRVPageTurnFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // The returned span owns nothing, so the vector is static to outlive every filter that holds it.
  static const std::vector<AEParamInfo> sTable = ThreeDFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

KRVPageTurnFilter::KRVPageTurnFilter() : ThreeDFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  // The override above does not call its base, so the chooser's descriptors need this qualified
  // call.
  AEPixelChooserFilter::InitParameterMap(map, 64);
}

void KRVPageTurnFilter::InitParameterMap(ParamDescription& map, unsigned) {
  // Fractions of the output size: on an output 1000 pixels wide the fold starts at column 750.
  familydescriptors::DescribePoint(map, kFoldEdgePositionID, 0.75f, 0.5f);
  for (uint32_t id : {kFoldDirectionID, kLightDirectionID})
    map.Declare(id, Angle(-60.0f));
  map.Declare(kLightIntensityID, Slider(0.0f, 100.0f, 0.0f, 100.0f, 100.0f));
  // The renderer divides by the radius, hence a range that starts at 4 and not at zero.
  map.Declare(kFoldRadiusID, Slider(4.0f, 1000.0f, 4.0f, ValuesLimitedToSliderRange() ? 250.0f : 100.0f, 50.0f));
  map.Declare(kBackFaceID, ParamDescriptor(0xFFFFFFFFu, kParamTypeLayer, false));
  map.Declare(kPaperColorID, ParamDescriptor(Pix32{{255, 196, 196, 180}}, kParamTypeColour, 0));
  map.Declare(kRenderID, ParamDescriptor(unsigned(kFrontAndBack), kParamTypePopup, true));
  familydescriptors::DescribeShowOverlayControls(map);
}

void KRVPageTurnFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  container.AddRotationOverlay(int(kFoldDirectionID), 0.0f, kOverlayColorRed, kRotationRadiusNormal, -1);
  container.AddXYMasterOverlay(int(kFoldRadiusID), kOverlayColorBlue, 0.0f, -1, Vector2{0.5f, 0.5f});
}

PF_Err KRVPageTurnFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderWithLayer<KRVPageTurnRenderer>(source, dest, kBackFaceID);
}

}  // namespace KRVPageTurnFilterNS
