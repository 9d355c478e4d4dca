/*
 * Recolours the source along a ramp of three colours by giving a TonerParams snapshot and the
 * current key frame to TonerRenderer. The pass writes the pure ramp colour and knows nothing of
 * the mix; the source's share is reported only through MixWithOriginalAmount. The constructor
 * declares the controls that both steps read, so the identifiers used there, in the table and in
 * the renderer must stay the same.
 */
#include "filters/color/toner/TonerFilter.h"

#include <vector>

#include "filters/color/common/ColorParamTable.h"
#include "filters/color/toner/TonerRenderer.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace TonerFilterNS {

namespace {

using familytable::OwnRow;

// A slider shown as a percentage of its 0 to 1 value.
constexpr unsigned char kParamTypePercentSlider = 39;

constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kHighlightsID, "Highlights", 0),
    OwnRow(kMidtonesID, "Midtones", 0),
    OwnRow(kShadowsID, "Shadows", 0),
    OwnRow(kMixWithOriginalID, "Mix with Original", 1),
};

TAEFilterRegistrar<TonerFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // The vector is never changed after its first construction, so spans from earlier calls remain
  // valid.
  static const std::vector<AEParamInfo> sTable =
      familytable::BuildParamTable(colorfamily::CurrentTableLayout("KRV Toner", kOwnRows, 0x02));
  return sTable;
}

TonerFilter::TonerFilter() : ColorCorrectionFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  // The own controls are declared first, then the base's into the same map; the override does not
  // call the base version itself.
  InitParameterMap(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, 0);
}

void TonerFilter::InitParameterMap(ParamDescription& map, unsigned) {
  map.Declare(familyparams::kShowOverlayControlsID, ParamDescriptor(1u, kParamTypeCheckbox, false));
  map.Declare(kHighlightsID, ParamDescriptor(Pix32{{255, 255, 255, 255}}, kParamTypeColour, 0));
  // Opaque, as the leading 255 is alpha; the colour components are 127, 100 and 70.
  map.Declare(kMidtonesID, ParamDescriptor(Pix32{{255, 127, 100, 70}}, kParamTypeColour, 0));
  map.Declare(kShadowsID, ParamDescriptor(Pix32{{255, 0, 0, 0}}, kParamTypeColour, 0));
  map.Declare(kMixWithOriginalID, ParamDescriptor(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, kParamTypePercentSlider, 0));
}

void TonerFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  // The overlay for the mix is added only while the box is on.
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  container.AddXYMasterOverlay(int(kMixWithOriginalID), kOverlayColorRed, 0.0f, -1, Vector2{0.5f, 0.5f});
}

// A control value of 0.5 gives 128, and 1 gives 256, the source's full share.
float TonerFilter::MixWithOriginalAmount() { return GetParamFloat(kMixWithOriginalID) * 256.0f; }

PF_Err TonerFilter::Render(const PixWorld& source, const PixWorld& dest) {
  // Always toned first, also at "Mix with Original" 1.
  return RenderRoad(source, dest, [&] {
    BaseKeyFrame* keyFrame = GetKeyFrame();
    // The renderer takes the key frame by reference, so a null pointer has to be stopped before
    // the dereference below.
    if (keyFrame == nullptr) throw int(PF_Err_INTERNAL_STRUCT_DAMAGED);
    // This snapshot will own the tables that the renderer points into, so it must be declared
    // before the renderer. The final false makes the renderer read the three colours from the key
    // frame.
    TonerParams params(GetHost(), &dest);
    TonerRenderer renderer(GetHost(), *keyFrame, source, dest, params, false);
    renderer.Render();
  });
}

}  // namespace TonerFilterNS
