/*
 * Mouse-down stores the handle's offset from the centre, taken from the owner's angle and amount.
 * Drags add the scaled pointer travel to that stored offset and write the new angle and amount
 * back to the owner; a release that counts as a single click uses the pointer position instead.
 * Drawing reads the owner's values again, so the handle follows whatever was last written. The
 * gesture state is static because it has to outlast the widget object that took the press.
 */
#include "shell/controls/ECWColorWheelControl.h"

#include <cmath>

#include "shell/controls/WheelSliderGeometry.h"
#include "platform/math/Saturate.h"
#include "shell/FilterShell.h"
#include "shell/controls/AECustomControl.h"
#include "shell/controls/AEDrawContext.h"
#include "shell/controls/ECWGesturePoint.h"

int16_t ECWColorWheelControl::sDownControlID = -1;
bool ECWColorWheelControl::sShiftKeyPressed = false;
float ECWColorWheelControl::sOrigWheelHandleRelativeX = 0.0f;
float ECWColorWheelControl::sOrigWheelHandleRelativeY = 0.0f;

namespace {

constexpr RGBColor kWheelHandleColorDown{12000, 12000, 12000};
constexpr RGBColor kWheelHandleColorUp{32000, 32000, 32000};
constexpr int kAngle = 0;
constexpr int kAmount = 1;

ShortRect ToShort(const ecw::LayoutRect& r) {
  // Clamped, not cut, so a handle far outside the 16-bit range does not wrap round to the opposite
  // side.
  return {ClampToInt16(r.top), ClampToInt16(r.left), ClampToInt16(r.bottom), ClampToInt16(r.right)};
}

}  // namespace

ECWColorWheelControl::ECWColorWheelControl(uint16_t widgetID, FilterShell* filter, const ShortRect& rect,
                                           const PixWorld* wheel, float scale, AECustomControl* owner)
    : ECWControl(widgetID, filter, owner, kNoRefresh), mWheelImage(wheel), mScale(scale) {
  SetRect(rect);
}

double ECWColorWheelControl::UsableRadius() const { return ecw::WheelRadius(Width(), mScale); }

bool ECWColorWheelControl::ContainsClick(PF_EventExtra& event) {
  if (!ECWControl::ContainsClick(event)) return false;
  const PF_Point& p = event.u.do_click.screen_point;
  const ShortPoint local = PointToControlTLC({static_cast<int16_t>(p.v), static_cast<int16_t>(p.h)});
  // Only Width() is passed, so the wheel is treated as a square whose side is the widget's width.
  return ecw::WheelContains(local.h, local.v, Width(), mScale);
}

bool ECWColorWheelControl::DoMouseDown(PF_EventExtra& event, bool*) {
  if (!ContainsClick(event)) return false;
  // Only the widget id is written here. The click point and time that DeltaMouse and
  // DetectSingleClick read must be put into continue_refcon by the caller.
  event.u.do_click.continue_refcon[kRefconWidgetID] = mWidgetID;
  event.u.do_click.send_drag = 1;
  sDownControlID = static_cast<int16_t>(mWidgetID);
  sShiftKeyPressed = (event.u.do_click.modifiers & PF_Mod_SHIFT_KEY) != 0;
  const double angle = mOwner != nullptr ? mOwner->GetCustomFloat(static_cast<short>(mWidgetID), kAngle) : 0.0;
  const double amount = mOwner != nullptr ? mOwner->GetCustomFloat(static_cast<short>(mWidgetID), kAmount) : 0.0;
  // With a usable radius of 49, an amount of 0.5 and an angle of 0, the handle starts at 24.5, 0.
  // Y grows downwards on screen, so positive angles turn clockwise.
  const double r = UsableRadius() * amount;
  sOrigWheelHandleRelativeX = static_cast<float>(r * std::cos(angle));
  sOrigWheelHandleRelativeY = static_cast<float>(r * std::sin(angle));
  return true;
}

void ECWColorWheelControl::SetNewAngleMagnitude(PF_EventExtra& event, bool relative) {
  double x = 0.0;
  double y = 0.0;
  if (relative) {
    // The travel is measured from the click, not from the last drag, so it must be added to the
    // offset stored at mouse-down; adding it to the owner's current value would count earlier
    // drags again. At a factor of 0.08, 50 pixels to the right move a handle at 24.5 to 28.5.
    const ShortPoint travel = DeltaMouse(event);
    const double factor = ecw::WheelDragFactor(sShiftKeyPressed);
    x = travel.h * factor + sOrigWheelHandleRelativeX;
    y = travel.v * factor + sOrigWheelHandleRelativeY;
  } else {
    const ShortPoint local = PointToControlTLC(ClickSettingPoint(event));
    x = local.h - Width() / 2.0;
    y = local.v - Width() / 2.0;
  }
  const ecw::WheelSetting setting = ecw::WheelFromOffset(x, y, UsableRadius());
  if (mOwner == nullptr) return;
  mOwner->SetCustomFloat(static_cast<float>(setting.angle), static_cast<short>(mWidgetID), kAngle);
  mOwner->SetCustomFloat(static_cast<float>(setting.amount), static_cast<short>(mWidgetID), kAmount);
}

bool ECWColorWheelControl::DoMouseDrag(PF_EventExtra& event, bool* refresh) {
  if (!HoldsGesture(event)) return false;
  // While the gesture may still be a click the drag is taken but changes nothing, which keeps the
  // handle from creeping before a jump.
  if (DetectSingleClick(event)) return true;
  SetNewAngleMagnitude(event, true);
  if (refresh != nullptr) *refresh = true;
  return true;
}

bool ECWColorWheelControl::DoMouseUp(PF_EventExtra& event, bool* refresh) {
  if (!HoldsGesture(event)) return false;
  sDownControlID = -1;
  // Must run before sShiftKeyPressed is reset, since a relative move still needs the shift state
  // for its factor.
  SetNewAngleMagnitude(event, !DetectSingleClick(event));
  sShiftKeyPressed = false;
  if (refresh != nullptr) *refresh = true;
  return true;
}

void ECWColorWheelControl::DrawSelf(PF_EventExtra* event) {
  if (event == nullptr) return;
  // The wheel goes first so that the handle lies on top. Forcing it draws the wheel even where it
  // reaches past the frame.
  if (mWheelImage != nullptr) DrawPixWorld(*mWheelImage, *event, true);
  DrawWheelHandle(*event);
}

void ECWColorWheelControl::DrawWheelHandle(PF_EventExtra& event) {
  AEDrawContext* context = mFilter != nullptr ? mFilter->GetDrawContext() : nullptr;
  if (context == nullptr || mOwner == nullptr) return;
  const double angle = mOwner->GetCustomFloat(static_cast<short>(mWidgetID), kAngle);
  const double amount = mOwner->GetCustomFloat(static_cast<short>(mWidgetID), kAmount);
  const PF_LRect& frame = event.effect_win.current_frame;
  const ecw::LayoutRect rect{mRect.top, mRect.left, mRect.bottom, mRect.right};
  // The frame's corner is already added to the centre here, hence the absolute coordinates in
  // PaintRect.
  const ecw::LayoutPoint centre =
      ecw::WheelHandleCenter(angle, amount, UsableRadius(), rect, frame.left, frame.top);
  const bool dragged = sDownControlID == static_cast<int16_t>(mWidgetID);
  const RGBColor& colour = dragged ? kWheelHandleColorDown : kWheelHandleColorUp;
  for (const ecw::LayoutRect& arm : ecw::WheelHandleArms(centre))
    context->PaintRect(ToShort(arm), colour, kCoordAbsolute);
}
