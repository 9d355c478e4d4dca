/*
 * Connects the spot's on-screen editing and its preview to the image family's frame. The overlay
 * widget is built anew for each event from the current parameter values, so its hover state lives
 * in a static member shared by all spot filters. The preview is a separate drawing step that
 * writes over a finished result.
 */
#include "filters/spots/common/SpotFilter.h"

#include "filters/common/SharedParamIds.h"
#include "platform/math/MathConstants.h"
#include "shell/common/HostIdentification.h"
#include "ui/spot/KRVSpotShapeUI.h"
#include "ui/spot/SpotPreviewWidgetRenderer.h"
#include "ui/spot/SpotShapeOverlayWidget.h"
#include "ui/spot/SpotShapeTypes.h"

SpotFilter::~SpotFilter() = default;

bool SpotFilter::HasCompWindowEventHandling() const { return HostSupportsCompWindowCustomUI(); }

PF_Err SpotFilter::HandleCompWindowEvent(PF_EventExtra* event) {
  using namespace SpotShapeParams;
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return ImageFamilyFilter::HandleCompWindowEvent(event);
  // The popup values are cast straight to the enums, so the item order of "Spot Shape" and "Rotate
  // About" must match the enumerators.
  SpotShapeOverlayWidget widget(event, *this, int(kPosition1), int(kPosition2), int(kPosition3), int(kPosition4),
                                KRVSpotShape(GetOption(kShape)), KRVSpotRotationAnchor(GetOption(kRotateAbout)),
                                GetParamFloat(kAngle) * kPi180);
  return widget.HandleStandardOverlayEvent(event, true);
}

PF_Err SpotFilter::ClearAllMouseOverStates(PF_EventExtra* event) {
  const PF_Err result = ImageFamilyFilter::ClearAllMouseOverStates(event);
  // Reset whatever the family's call returned; that result is still what the caller gets.
  SpotShapeOverlayWidget::mSpotShapeMouseOverState = SpotShapeOverlayWidget::kNothing;
  return result;
}

void SpotFilter::DescribeSpotGroup(ParamDescription& map, const KRVSpotShapeParamInitData& init) {
  KRVSpotShapeUI::InitParameterMap(map, init, 0);
  StartParamOpen(SpotShapeParams::kGroupStart);
}

void SpotFilter::DrawSpotPreview(int32_t previewMode, BaseKeyFrame& keyFrame, const PixWorld& source,
                                 const PixWorld& dest) {
  // Mode 0 is "Off" and leaves dest untouched.
  if (previewMode == 0) return;
  SpotPreviewWidgetParams params(*this, dest);
  SpotPreviewWidgetRenderer renderer(GetHost(), keyFrame, source, dest, params);
  renderer.Render();
}
