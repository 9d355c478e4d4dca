// A colour wheel widget: the wheel picture with a cross-hair handle whose angle and distance
// from the centre edit two custom values of the owner (which 0: the angle in radians, which 1:
// the amount, 0 at the centre and 1 at the usable radius). A click jumps the handle to the
// point; a drag moves it by 0.08 of the pointer's travel, or all of it with shift held at
// mouse-down. The widget keeps no value of its own.
#pragma once

#include "shell/controls/ECWControl.h"

class ECWColorWheelControl : public ECWControl {
 public:
  // The gesture of the one wheel being dragged, shared by every wheel of the process.
  static int16_t sDownControlID;  // -1 when none
  static bool sShiftKeyPressed;
  static float sOrigWheelHandleRelativeX;
  static float sOrigWheelHandleRelativeY;

  // The wheel image is not owned and may be null; the usable radius is width x scale x 0.5 - 1.
  ECWColorWheelControl(uint16_t widgetID, FilterShell* filter, const ShortRect& rect, const PixWorld* wheel,
                       float scale, AECustomControl* owner);

  void DrawSelf(PF_EventExtra* event) override;
  // Inside the rectangle and within the usable radius of the centre.
  bool ContainsClick(PF_EventExtra& event) override;
  bool DoMouseDown(PF_EventExtra& event, bool* refresh) override;
  bool DoMouseUp(PF_EventExtra& event, bool* refresh) override;
  bool DoMouseDrag(PF_EventExtra& event, bool* refresh) override;

  const PixWorld* GetWheelImage() const { return mWheelImage; }

 private:
  int32_t Width() const { return mRect.right - mRect.left; }
  double UsableRadius() const;
  // relative: from the handle at mouse-down plus the pointer's travel; else the pointer itself.
  void SetNewAngleMagnitude(PF_EventExtra& event, bool relative);
  void DrawWheelHandle(PF_EventExtra& event);

  const PixWorld* mWheelImage;
  float mScale;
};
