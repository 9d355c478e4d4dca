/*
 * Recolours the source along a black-to-white colour ramp by handing a TintParams snapshot to
 * TintRenderer, or merely copies the source when the tint would not show. The source's share is
 * mixed in at one of two places, chosen by whether a pixel chooser map exists. Render and
 * MixWithOriginalAmount must agree on that choice, or the share is applied twice or not at all.
 */
#include "filters/color/tint/TintFilter.h"

#include <vector>

#include "filters/color/common/ColorParamTable.h"
#include "filters/color/tint/TintRenderer.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace TintFilterNS {

namespace {

using familytable::OwnRow;

constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kMapBlackToID, "Map Black to", 0),
    OwnRow(kMapWhiteToID, "Map White to", 0),
    OwnRow(kTintAmountID, "Tint Amount", 1),
};

// Above this share of the source the tint is invisible: amounts below 0.001.
constexpr double kInvisibleKeep = 0.99999;

TAEFilterRegistrar<TintFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable =
      familytable::BuildParamTable(colorfamily::CurrentTableLayout("KRV Tint", kOwnRows, 0x02));
  return sTable;
}

TintFilter::TintFilter() : ColorCorrectionFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, 0);
}

void TintFilter::InitParameterMap(ParamDescription& map, unsigned) {
  map.Declare(familyparams::kShowOverlayControlsID, ParamDescriptor(1u, kParamTypeCheckbox, false));
  // Alpha is the first component, so this is opaque black.
  map.Declare(kMapBlackToID, ParamDescriptor(Pix32{{255, 0, 0, 0}}, kParamTypeColour, 0));
  map.Declare(kMapWhiteToID, ParamDescriptor(Pix32{{255, 255, 255, 255}}, kParamTypeColour, 0));
  map.Declare(kTintAmountID, ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 0.0f, kParamTypeSlider, 0));
}

void TintFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  // With the box off no widget is added, and the amount gets no overlay control.
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  container.AddXYMasterOverlay(int(kTintAmountID), kOverlayColorRed, 0.0f, -1, Vector2{0.5f, 0.5f});
}

// An amount of 25 gives 0.75, and 100 gives a share of about 0.
float TintFilter::KeepFactor() { return GetParamFloat(kTintAmountID) * -0.01f + 1.0f; }

PF_Err TintFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderRoad(source, dest, [&] {
    if (double(KeepFactor()) > kInvisibleKeep) {
      source.CopyTo(dest);  // no tables
      return;
    }
    BaseKeyFrame* keyFrame = GetKeyFrame();
    // The callable returns nothing, so the failure leaves it as a thrown int error code.
    if (keyFrame == nullptr) throw int(PF_Err_INTERNAL_STRUCT_DAMAGED);
    // Without a chooser map the pass mixes and MixWithOriginalAmount returns 0. With a map the
    // pass writes the pure ramp and the mix follows: an amount of 25 then reports 0.75 * 256 =
    // 192.
    TintParams params(GetHost(), &dest, mPixelChooserMap == nullptr);
    // The renderer keeps a reference to params and pointers into its tables, so params is declared
    // first and destroyed last.
    TintRenderer renderer(GetHost(), *keyFrame, source, dest, params, false);
    renderer.Render();
  });
}

}  // namespace TintFilterNS
