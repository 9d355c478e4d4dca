/*
 * Describes the spot-shape parameter group, enables or disables its controls to suit the chosen
 * shape, and puts the angle, width and rounding handles on the overlay. InitParameterMap lays down
 * descriptions and defaults; the other two entry points later read the current values back through
 * FilterShell by the same identifiers. Nothing is kept here between calls, so the shell's
 * parameters are the only state. Points are declared horizontal first, while the Vector2 values
 * hold the vertical component first.
 */
#include "ui/spot/KRVSpotShapeUI.h"

#include "params/ParamDescription.h"
#include "params/ParamDescriptor.h"
#include "platform/math/MathConstants.h"
#include "shell/FilterShell.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"
#include "ui/RotationWidget.h"
#include "ui/spot/SpotShapeOverlayWidget.h"
#include "ui/spot/SpotShapeTypes.h"

namespace {

constexpr uint8_t kParamTypeGroupStart = 23;
constexpr uint8_t kParamTypeGroupEnd = 24;

// Takes two consecutive identifiers: the horizontal fraction goes to xId and the vertical one to
// xId + 1. Code that reads a position relies on this spacing. The arguments run x then y, the
// reverse of the field order in KRVSpotShapeParamInitData.
void AddPoint(ParamDescription& map, uint32_t xId, float x, float y) {
  map.Declare(xId, ParamDescriptor(0.0f, 1.0f, 0.0f, 1.0f, x, kParamTypePoint, 0));
  map.Declare(xId + 1,
              ParamDescriptor(0.0f, 1.0f, 0.0f, 1.0f, y, kParamTypePointVertical, 0));
}

// The cast to unsigned expects a default of 0 or more; a negative one would wrap to a huge value.
ParamDescriptor Popup(int32_t value) {
  return ParamDescriptor(static_cast<unsigned int>(value), kParamTypePopup, true);
}

ParamDescriptor Length(float value) {
  return ParamDescriptor(0.0f, 1000.0f, 0.0f, 100.0f, value, kParamTypeSlider, 0);
}

}  // namespace

// The bounds go in through Override and the rest through Declare, which yields to an existing
// description. A filter with its own description of an entry must therefore have it in the map
// before this call.
void KRVSpotShapeUI::InitParameterMap(ParamDescription& map,
                                      const KRVSpotShapeParamInitData& init,
                                      unsigned int /*unused*/) {
  using namespace SpotShapeParams;
  // The group owns its bounds whatever the filter declared there; its other entries are the
  // filter's to override.
  map.Override(kGroupStart, ParamDescriptor(0u, kParamTypeGroupStart, true));
  map.Override(kGroupEnd, ParamDescriptor(0u, kParamTypeGroupEnd, true));
  map.Declare(kShape, Popup(init.mShape));
  AddPoint(map, kPosition1, init.mPosition1X, init.mPosition1Y);
  AddPoint(map, kPosition2, init.mPosition2X, init.mPosition2Y);
  AddPoint(map, kPosition3, init.mPosition3X, init.mPosition3Y);
  AddPoint(map, kPosition4, init.mPosition4X, init.mPosition4Y);
  // An offset of 0.5 is neutral: SpotShape subtracts 0.5 before scaling by the layer size, so the
  // defaults leave the shape where its positions put it.
  AddPoint(map, kOffset, 0.5f, 0.5f);
  map.Declare(kBorderWidth, Length(init.mBorderWidth));
  map.Declare(kBorderPosition, Popup(init.mBorderPosition));
  // Stored in degrees; readers multiply by kPi180 before any trigonometry.
  map.Declare(kAngle,
              ParamDescriptor(-35999.0f, 35999.0f, -360.0f, 360.0f, init.mAngle,
                              kParamTypeAngle, 0));
  map.Declare(kRotateAbout, Popup(init.mRotateAbout));
  map.Declare(kCornerRounding, Length(init.mCornerRounding));
  map.Declare(kShowOverlayControls, ParamDescriptor(1u, kParamTypeCheckbox, true));
}

SpotShapeControlStates SpotShapeControlStatesFor(int shape) {
  switch (shape) {
    case kSpotTriangle:
    case kSpotParallelogram:
      // Position 4 is off because a triangle has three corners and a parallelogram derives its
      // fourth from the other three.
      return {{1, 1, 1, 0}, true};
    case kSpotEllipse:
      return {{1, 1, 1, 0}, false};
    case kSpotQuadrilateral:
      return {{1, 1, 1, 1}, true};
    case kSpotCircle:
      return {{1, 1, 0, 0}, false};
    // Positions 1 and 2 are opposite corners here, which fixes an axis-aligned rectangle.
    case kSpotRectangle:
      return {{1, 1, 0, 0}, true};
    default:  // None and unknown values leave the positions alone
      return {{-1, -1, -1, -1}, true};
  }
}

void KRVSpotShapeUI::HandleUserChangedSupervisorParameter(PF_ParamDef* /*unusedDefs*/,
                                                          PF_ParamUtilsSuite1* /*unusedSuite*/,
                                                          FilterShell* shell) {
  using namespace SpotShapeParams;
  const SpotShapeControlStates states = SpotShapeControlStatesFor(shell->GetParameterPopup(kShape));
  const bool rename = shell->UseUnusedNamingConvention();
  static constexpr uint32_t kPositions[4] = {kPosition1, kPosition2, kPosition3, kPosition4};
  static constexpr const char* kNames[4] = {"Position 1", "Position 2", "Position 3",
                                            "Position 4"};
  for (int i = 0; i < 4; ++i) {
    // Both values are tested explicitly so that -1 falls through and leaves the control in its
    // present state.
    if (states.mPosition[i] == 1) shell->EnableParameter(kPositions[i], kNames[i], true, rename);
    else if (states.mPosition[i] == 0) shell->DisableParameter(kPositions[i], rename);
  }
  if (states.mCornerRounding) {
    shell->EnableParameter(kCornerRounding, "Corner Rounding", true, rename);
  } else {
    shell->DisableParameter(kCornerRounding, rename);
  }
}

Vector2 KRVSpotShapeUI::RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container, FilterShell* shell,
                                               bool showRounding, bool showWidth) {
  using namespace SpotShapeParams;
  if (!shell->IsParameterChecked(kShowOverlayControls)) return Vector2{0.0f, 0.0f};
  const auto shape = KRVSpotShape(shell->GetOption(kShape));
  const auto rotateAbout = KRVSpotRotationAnchor(shell->GetOption(kRotateAbout));
  const float angle = shell->GetParamFloat(kAngle) * kPi180;

  float x = 0.0f, y = 0.0f;
  // This widget is a temporary that serves only to work out the centre and is gone after the
  // statement; it is not added to the container. It receives the angle in radians.
  SpotShapeOverlayWidget(event, *shell, int(kPosition1), int(kPosition2), int(kPosition3), int(kPosition4), shape,
                         rotateAbout, angle)
      .ComputeRotationCenter(x, y);
  // Dividing by the pixel aspect turns the horizontal result into layer pixels, the unit of the
  // width used below: with an aspect of 2, 400 becomes 200.
  x /= shell->GetPixelAspect();

  auto* dial = new RotationWidget(event, *shell, int(kAngle), 0.0f, kOverlayColorNorm, kRotationRadiusNormal, -1);
  dial->SetCenter(Vector2{y, x});
  container.AddWidget(dial);

  // A layer without pixels leaves the handles at the origin rather than at NaN.
  const float width = float(shell->FullResPixelWidth()), height = float(shell->FullResPixelHeight());
  // On a 1920 by 1080 layer a centre at x 960, y 270 gives {0.25, 0.5}.
  const Vector2 centre{height > 0.0f ? y / height : 0.0f, width > 0.0f ? x / width : 0.0f};
  if (showWidth) container.AddXYMasterOverlay(int(kBorderWidth), kOverlayColorBlue, 15.0f, -1, centre);
  // The test uses the popup's choice, not the form left after coinciding points are merged. It
  // names the same two shapes for which SpotShapeControlStatesFor turns rounding off, so the two
  // must be changed together.
  if (showRounding && shape != kSpotEllipse && shape != kSpotCircle) {
    container.AddXYMasterOverlay(int(kCornerRounding), kOverlayColorGreen, -15.0f, -1, centre);
  }
  return centre;
}
