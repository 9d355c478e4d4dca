// The three-way colour corrector's area of the effect-control window: a colour wheel per tonal
// range (mid at the top, low and high below), each with a luma slider, a fine-luma slider, a
// label, enable check boxes for colour and luma and reset buttons for both, plus the button
// that turns the wheels to the 11-o'clock orientation. Its size follows the user-interface
// scale; the widgets are laid out from the frame the host gives.
#pragma once

#include <cstdint>

#include "params/threeway/ThreeWayLayout.h"
#include "shell/controls/AECustomControl.h"
#include "sync/StaticList.h"
#include "ui/threeway/ColorWheelImageHandler.h"

using threeway::ThreeWayContainerLayout;

class ThreeWayCorrectorBaseUIControl : public AECustomControl {
 public:
  static float s3WayUIScale;
  // 2 until read from the named option; 1 turned to the 11-o'clock orientation, 0 plain.
  static int sUse11oclockOrientation;
  static KRV6_AE::StaticObject<ColorWheelImageHandler> sWheelImageManager;
  static constexpr const char* kThreeWayOptionName = "3Way11Orient";

  static constexpr short kLowLabelPicture = 8060;
  static constexpr short kMidLabelPicture = 8061;
  static constexpr short kHighLabelPicture = 8062;
  static constexpr short kCheckboxOffPicture = 8063;
  static constexpr short kCheckboxOnPicture = 8064;
  static constexpr short kButtonUpPicture = 8065;
  static constexpr short kButtonDownPicture = 8066;
  static constexpr short kWheelPicture = 8067;
  static constexpr short kTurnedWheelPicture = 8068;
  static constexpr short kOrientationUpPicture = 8069;
  static constexpr short kOrientationDownPicture = 8070;

  // Declares a custom area without a value, open unless `expanded` is false.
  ThreeWayCorrectorBaseUIControl(uint32_t id, const char* name, long controlNumber, bool expanded);

  // Builds the widgets once, on an event of this control in the effect-control window.
  void InitializeSelf() override;
  // The grey area with its outline, then the widgets.
  long DrawCustomControl(PF_EventExtra* event, bool* handled) override;

  void AddOneThreeWayContainer(short wheel, short lumaSlider, short fineSlider, short label, short labelPicture,
                               short enableColor, short enableLuma, short resetColor, short resetLuma,
                               ShortPoint origin, const ThreeWayContainerLayout& layout);

  // The orientation, read from the named option on first need (a missing option reads true).
  static int ResolveOrientation();

 protected:
  bool mInitialized = false;
};
