/*
 * A press claims the gesture and asks for drags; the press and each drag then convert the pointer
 * position through ValueAt and pass the number to the target, which alone keeps it. The picture
 * supplies the clickable area. A release is not handled here, so the last reported value stands.
 */
#include "shell/controls/ECWDragControl.h"

#include "shell/controls/AECustomControl.h"

ECWDragControl::ECWDragControl(uint16_t widgetID, FilterShell* filter, ShortPoint origin, short picture,
                               AECustomControl* target, float scale, bool vertical, bool allowNegative)
    : ECWControl(widgetID, filter, target, kRefreshAfterEvent),
      mVertical(vertical),
      mTarget(target),
      mScale(scale),
      mAllowNegative(allowNegative),
      mOrigin(origin) {
  // Runs after mOrigin is set, since the new rectangle is placed there.
  ChangeResID(picture);
}

void ECWDragControl::ChangeResID(short picture) {
  if (picture == mCurrentPicture) return;
  // The number changes only together with the rectangle, so the picture and its clickable area
  // stay matched.
  if (RectFromPicture(picture, mOrigin)) mCurrentPicture = picture;
}

float ECWDragControl::ValueAt(const PF_EventExtra& event) const {
  const ShortPoint mouse{static_cast<int16_t>(event.u.do_click.screen_point.v),
                         static_cast<int16_t>(event.u.do_click.screen_point.h)};
  const ShortPoint p = PointToControlTLC(mouse);
  const float value = mScale * static_cast<float>(mVertical ? p.v : p.h);
  // At scale 0.5 an offset of 30 gives 15; an offset of -10 gives -5, or 0 when negatives are not
  // allowed. There is no upper limit.
  return value < 0.0f && !mAllowNegative ? 0.0f : value;
}

bool ECWDragControl::DoMouseDown(PF_EventExtra& event, bool* refresh) {
  if (!ContainsClick(event)) return false;
  if (refresh != nullptr) *refresh = true;
  event.u.do_click.continue_refcon[kRefconWidgetID] = mWidgetID;
  event.u.do_click.send_drag = 1;
  // The last argument is true for the press and false for drags, so the target can tell a
  // gesture's start.
  if (mTarget != nullptr) mTarget->UpdateControlValue(mWidgetID, ValueAt(event), true);
  return true;
}

bool ECWDragControl::DoMouseDrag(PF_EventExtra& event, bool* refresh) {
  // There is no inside test, so the value keeps following the pointer beyond the picture.
  if (!HoldsGesture(event)) return false;
  if (mTarget != nullptr) mTarget->UpdateControlValue(mWidgetID, ValueAt(event), false);
  if (refresh != nullptr) *refresh = true;
  return true;
}

void ECWDragControl::DrawSelf(PF_EventExtra* event) {
  if (event != nullptr) DrawPicture(mCurrentPicture, *event);
}
