/*
 * Handles one axis grip, turning its travel along that axis into a new value for one size
 * parameter. The constructor places the grip outside the axis point, mouse-down records the
 * starting value and distances in class-wide statics, and each move computes the value afresh from
 * them. Hit testing and drawing use frame pixels, while the drag is measured in layer offsets.
 */
#include "ui/XYCircleWidget.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/math/Saturate.h"
#include "shell/FilterShell.h"
#include "ui/OverlayColors.h"

float XYCircleWidget::mScaleOrig = 0.0f;
float XYCircleWidget::mInitDistanceToLayerCenter = 0.0f;
float XYCircleWidget::mInitTangentPointLayerCenter = 0.0f;

namespace {
constexpr float kSmallestValue = 0.0001f;
}  // namespace

XYCircleWidget::XYCircleWidget(PF_EventExtra* event, FilterShell& shell, XYMasterOverlayData& data, Vector2& centre,
                               Vector2& handle, DragDirection direction, int param)
    : AEOverlay(event, shell),
      mData(data),
      mCenter(centre),
      mHandle(handle),
      mDirection(direction),
      mHorizontal(direction == kDragHorizontal),
      mParam(param) {
  const Vector2 handleFrame = Layer2CompFrame(mHandle);
  const Vector2 centreFrame = Layer2CompFrame(mCenter);
  Vector2 u{centreFrame.x - handleFrame.x, centreFrame.y - handleFrame.y};
  const float length = std::hypot(u.x, u.y);
  // With the axis point on the centre there is no outward direction, so the grip sits on the point
  // and its radius, which is also mSetback, becomes 0.
  if (length == 0.0f) {
    mSetback = 0.0f;
    mGrip = handleFrame;
    return;
  }
  u = {u.x / length, u.y / length};
  // u points towards the centre, so subtracting it moves the grip outwards; as setback and radius
  // are equal, the circle touches the axis point.
  mGrip = {handleFrame.x - mSetback * u.x, handleFrame.y - mSetback * u.y};
}

void XYCircleWidget::GetColors(Pix32& normal, Pix32& selected) {
  AEOverlay::GetColors(normal, selected);
  normal = mData.mColor;
}

bool XYCircleWidget::OnMouseOver(int x, int y) {
  return std::hypot(float(y) - mGrip.x, float(x) - mGrip.y) < mHitRadius;
}

bool XYCircleWidget::OnMouseDown(int x, int y) {
  if (!OnMouseOver(x, y) || mEvent == nullptr) return false;
  // The drag multiplies this value, so a start of 0 could not grow.
  mScaleOrig = std::max(mShell.GetParamFloat(uint32_t(mParam)), kSmallestValue);
  mInitDistanceToLayerCenter = AlongAxis(OffsetFromLayerCenter(float(x), float(y)));
  mInitTangentPointLayerCenter = AlongAxis(Vector2{mHandle.x - mCenter.x, mHandle.y - mCenter.y});
  // A grip on the centre has no distance to scale.
  if (mInitTangentPointLayerCenter == 0.0f) return false;
  mEvent->u.do_click.send_drag = 1;
  MarkHandled();
  return true;
}

bool XYCircleWidget::OnMouseMove(int x, int y) {
  if (mEvent == nullptr || mInitTangentPointLayerCenter == 0.0f) return false;
  const float f = xyoverlay::DragFactor();
  const Vector2 down = OffsetFromLayerCenter(float(GetMouseDownX()), float(GetMouseDownY()));
  const Vector2 now = OffsetFromLayerCenter(float(x), float(y));
  const float e = AlongAxis(down) + f * (AlongAxis(now) - AlongAxis(down));
  // The difference of the two starting distances is how far the press was from the axis point, and
  // removing it prevents a jump. With the axis point at 100, a press at 105 and a value of 40, a
  // pointer at 155 gives (155 - 5) / 100 * 40 = 60. With a drag factor of 0.1, e is 110 and the
  // result 42.
  const float v = (e - (mInitDistanceToLayerCenter - mInitTangentPointLayerCenter)) / mInitTangentPointLayerCenter *
                  mScaleOrig;
  // A size without a display range is shown at its floor and never written.
  if (DisplayMaximum() > 0.0f) {
    const float lo = mHorizontal ? mData.mXMin : mData.mYMin;
    const float hi = mHorizontal ? mData.mXMax : mData.mYMax;
    xyoverlay::WriteValue(mShell, mParam, xyoverlay::Clamp(v, lo, hi));
  }
  MarkHandled();
  return true;
}

void XYCircleWidget::Draw() {
  // 2 and 3 are XYMasterOverlay's kXGrip and kYGrip, so the numbers must stay in step with that
  // enum.
  const bool highlighted = mMouseOverState == (mHorizontal ? 2 : 3);
  const Pix32 colour = GetColor(highlighted);
  AEDrawCircle(mGrip, mSetback, 0, colour, highlighted ? 2.0f : 1.0f, false, colour);
  if (!highlighted) return;
  std::string name;
  mShell.GetParamName(name, uint32_t(mParam));
  DrawLabelGeneric(name + ": ", TruncateToInt32(double(mGrip.y + mSetback + 4.0f)),
                   TruncateToInt32(double(mGrip.x + 3.0f)), mShell.GetParamFloat(uint32_t(mParam)));
}
