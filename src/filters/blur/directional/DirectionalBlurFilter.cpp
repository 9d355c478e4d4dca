/*
 * Ties the directional blur's controls, overlays and renderer together. The static table supplies
 * the controls, and the constructor describes the matching parameters by the same identifiers. At
 * render time the shared road hands over a scratch image and a key frame, from which the renderer
 * reads direction, length and falloff before running its passes into the destination.
 */
#include "filters/blur/directional/DirectionalBlurFilter.h"

#include <vector>

#include "filters/blur/common/BlurParamTable.h"
#include "filters/blur/directional/DirectionalBlurRenderer.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "reactor/ReactorRows.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace DirectionalBlurFilterNS {

namespace {

using familytable::OwnRow;

constexpr const char* kDisplayName = "KRV Directional Blur";

constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kKindID, "Kind", 2, blurfamily::kGeometricBlurTypePopupStrings),
    OwnRow(kDirectionID, "Direction", 0),
    OwnRow(kBlurLengthID, "Blur Length", 1),
    OwnRow(kFalloffID, "Falloff", 1),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

TAEFilterRegistrar<DirectionalBlurFilter> sRegistrar(kFilterID);

}  // namespace

StaticHostIndexMap DirectionalBlurFilter::sParamIDToHostIDMap;

std::span<const AEParamInfo> sParamArray() {
  // The item must stay in step with s_ReactiveParamArray, whose entry after the leading 0 is the
  // length.
  static const std::vector<AEParamInfo> sReactorRows =
      GEN2::MakeAudioReactorRows(1, GEN2::ReactorApplyItems({"Blur Length"}));
  // Built once on the first call and kept for the life of the program, so the returned span stays
  // valid.
  static const std::vector<AEParamInfo> sTable = familytable::BuildParamTable(
      blurfamily::TableLayout(kDisplayName, kOwnRows, pixelchooser::PCVariant::B, sReactorRows));
  return sTable;
}

DirectionalBlurFilter::DirectionalBlurFilter() : WithBeatReactor(s_ReactiveParamArray, kFilterID, sParamArray(), "Falloff") {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  // The override above hides the chooser's version and does not call it, so the chooser's
  // parameters need this qualified call.
  AEPixelChooserFilter::InitParameterMap(map, 0);
  DescribeReactor(map);
}

void DirectionalBlurFilter::InitParameterMap(ParamDescription& map, unsigned) {
  map.Declare(kDirectionID, ParamDescriptor(-35999.0f, 35999.0f, -360.0f, 360.0f, 0.0f, kParamTypeAngle, 0));
  // The default 0 gives a single pass with a step of 0, which the renderer turns into a plain
  // copy; 200 asks for 400 taps half a pixel apart.
  map.Declare(kBlurLengthID, ParamDescriptor(0.0f, 200.0f, 0.0f, 200.0f, 0.0f, kParamTypeSlider, 0));
  DescribeSmearParameters(map);
}

void DirectionalBlurFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  container.AddXYMasterOverlay(int(kBlurLengthID), kOverlayColorBlue, 0.0f, -1, Vector2{0.5f, 0.5f});
  container.AddRotationOverlay(int(kDirectionID), 0.0f, kOverlayColorRed, kRotationRadiusNormal, -1);
}

PF_Err DirectionalBlurFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderFromCopy(source, dest, [&](const PixWorld& scratch, BaseKeyFrame& keyFrame) {
    // The renderer keeps a reference to these settings and fills them itself, so they are declared
    // before it and live for one render only.
    DirectionalBlurParams params(*this, dest);
    DirectionalBlurRenderer renderer(GetHost(), keyFrame, params);
    renderer.Render(scratch, dest);
  });
}

}  // namespace DirectionalBlurFilterNS
