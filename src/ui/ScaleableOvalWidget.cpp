/*
 * Turns a drag on an ellipse into one scale factor and applies it to the X and Y sizes or to the
 * scale parameter. The constructor derives the half axes and the grip from axis points placed
 * beforehand. Mouse-down stores the starting values, half axes and pointer ratio in class-wide
 * statics, and each move works from those rather than from the previous move, so a successful
 * mouse-down has to come first. Vector2 holds the vertical coordinate in x and the horizontal one
 * in y, which is why mouse pairs are swapped on the way in.
 */
#include "ui/ScaleableOvalWidget.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "shell/FilterShell.h"
#include "ui/EllipseGeometry.h"

float ScaleableOvalWidget::mMasterValOrig = 0.0f;
float ScaleableOvalWidget::mValXOrig = 0.0f;
float ScaleableOvalWidget::mValYOrig = 0.0f;
float ScaleableOvalWidget::mInitialScaleRatio = 0.0f;
float ScaleableOvalWidget::mInitialXHalfAxis = 0.0f;
float ScaleableOvalWidget::mInitialYHalfAxis = 0.0f;

namespace {

constexpr float kGripSetback = 5.0f;
constexpr float kGripRadius = 5.0f;
constexpr float kGripHit = 9.0f;
constexpr float kOutlineHit = 4.0f;
constexpr float kSmallestStartValue = 0.1f;
constexpr float kSearchStep = 0.17453292f;  // 10 degrees
constexpr float kDegrees = float(M_PI / 180.0);

float Length(Vector2 v) { return std::hypot(v.x, v.y); }

}  // namespace

float EllipseScaleRatio(Vector2 d, float a, float b) { return Length(d) / Length(EllipseIntersect(d, a, b)); }

ScaleableOvalWidget::ScaleableOvalWidget(PF_EventExtra* event, FilterShell& shell, XYMasterOverlayData& data)
    : AEOverlay(event, shell),
      mData(data),
      mXHalfAxis(data.mXPoint.y - data.mCenter.y),
      mYHalfAxis(data.mYPoint.x - data.mCenter.x) {
  // Without a grip mGrip stays at zero, so Draw and the hit test check HasGrip before using it.
  if (!mData.HasGrip()) return;
  const float alpha = mData.mGripAngle * kDegrees;
  // The angle runs clockwise from straight up: 0 gives the top of the oval and 90 its right end.
  const Vector2 onEllipse{mData.mCenter.x - mYHalfAxis * std::cos(alpha),
                          mData.mCenter.y + mXHalfAxis * std::sin(alpha)};
  const Vector2 pointFrame = Layer2CompFrame(onEllipse);
  const Vector2 centreFrame = Layer2CompFrame(mData.mCenter);
  Vector2 u{pointFrame.x - centreFrame.x, pointFrame.y - centreFrame.y};
  // The setback is added in frame pixels, so it stays 5 at any zoom. An oval of no size leaves u
  // at zero and the grip on the point itself.
  if (const float length = Length(u); length != 0.0f) u = {u.x / length, u.y / length};
  mGrip = {pointFrame.x + kGripSetback * u.x, pointFrame.y + kGripSetback * u.y};
}

void ScaleableOvalWidget::GetColors(Pix32& normal, Pix32& selected) {
  AEOverlay::GetColors(normal, selected);
  normal = mData.mColor;
}

float ScaleableOvalWidget::FindDistanceToEllipse(Vector2 p) {
  const Vector2 c = Layer2CompFrame(mData.mCenter);
  const Vector2 xf = Layer2CompFrame(mData.mXPoint);
  const Vector2 yf = Layer2CompFrame(mData.mYPoint);
  // Turned so that the horizontal axis point lies on the positive horizontal axis: the view
  // may rotate or scale the layer.
  const float ax = xf.y - c.y, ay = xf.x - c.x;
  const float bx = yf.y - c.y, by = yf.x - c.x;
  const float qx = p.y - c.y, qy = p.x - c.x;
  // For a layer turned by 90 degrees, an X point 50 below the centre gives ax 0 and ay 50; theta
  // is then 90 degrees, s is -1, co is 0 and a comes out as 50. The pointer gets the same turn, so
  // the search can work on an upright ellipse.
  const float theta = std::atan2(ay, ax);
  const float s = std::sin(-theta), co = std::cos(-theta);
  const float a = ax * co - ay * s;
  const float b = bx * s + by * co;
  const Vector2 q{qx * s + qy * co, qx * co - qy * s};
  // The search starts in the pointer's own direction and leaves its result in best.
  float angle = std::atan2(q.x, q.y);
  float step = kSearchStep;
  float best = 100000.0f;
  int iteration = 0;
  FindDistanceToEllipseRecursiveApprox(a, b, q, angle, step, best, iteration);
  return best;
}

int ScaleableOvalWidget::CalcMouseOverStatus(int x, int y) {
  const Vector2 p{float(y), float(x)};
  // The grip answers up to 9 pixels from its middle though it is drawn with radius 5; testing it
  // first also spares the outline search.
  if (mData.HasGrip() && Length(Vector2{p.x - mGrip.x, p.y - mGrip.y}) < kGripHit) return 1;
  return FindDistanceToEllipse(p) <= kOutlineHit ? 1 : 0;
}

bool ScaleableOvalWidget::OnMouseDown(int x, int y) {
  if (!OnMouseOver(x, y) || mEvent == nullptr) return false;
  const Vector2 d = FromCentre(CompFrame2Layer(Vector2{float(y), float(x)}));
  const float ratio = EllipseScaleRatio(d, mXHalfAxis, mYHalfAxis);
  // A click on the centre of a tiny oval, or an oval of no size, has nothing to scale from.
  if (!(ratio > 0.0f) || !std::isfinite(ratio)) return false;
  if (mData.HasMaster()) {
    mMasterValOrig = mShell.GetParamFloat(uint32_t(mData.mMasterParam));
    // Placement clamps the value the same way, so the drag starts from the radius on screen.
    if (mData.mType == kXYMasterScale) {
      mMasterValOrig = xyoverlay::Clamp(mMasterValOrig, mData.mMasterMin, mData.mMasterMax);
    }
  }
  // The drag multiplies the starting size, and a size of 0 would stay 0 under any ratio.
  if (mData.mXParam > 0) mValXOrig = std::max(mShell.GetParamFloat(uint32_t(mData.mXParam)), kSmallestStartValue);
  if (mData.mYParam > 0) mValYOrig = std::max(mShell.GetParamFloat(uint32_t(mData.mYParam)), kSmallestStartValue);
  mInitialScaleRatio = ratio;
  mInitialXHalfAxis = mXHalfAxis;
  mInitialYHalfAxis = mYHalfAxis;
  mEvent->u.do_click.send_drag = 1;
  MarkHandled();
  return true;
}

bool ScaleableOvalWidget::OnMouseMove(int x, int y) {
  if (mMouseOverState == 0 || mEvent == nullptr) return false;
  if (!(mInitialScaleRatio > 0.0f) || !std::isfinite(mInitialScaleRatio)) return false;
  const float f = xyoverlay::DragFactor();
  const Vector2 down = CompFrame2Layer(Vector2{float(GetMouseDownY()), float(GetMouseDownX())});
  const Vector2 now = CompFrame2Layer(Vector2{float(y), float(x)});
  // The whole travel since mouse-down is scaled by the drag factor, not the step since the last
  // event.
  const Vector2 d = FromCentre(Vector2{down.x + f * (now.x - down.x), down.y + f * (now.y - down.y)});
  // Dividing by the starting ratio keeps the oval from jumping when the click was slightly off the
  // outline. With a half axis of 100, a press at 102 and a pointer now at 153 give 1.53 / 1.02 =
  // 1.5, so a size of 40 becomes 60. The starting half axes are used because the current ones may
  // already include the scaling.
  const float ratio = EllipseScaleRatio(d, mInitialXHalfAxis, mInitialYHalfAxis) / mInitialScaleRatio;
  if (!std::isfinite(ratio)) return false;
  if (mData.mType == kXYMasterXY) {
    if (mData.mXParam > 0 && mData.mXDisplayMax > 0.0f) {
      xyoverlay::WriteValue(mShell, mData.mXParam, xyoverlay::Clamp(ratio * mValXOrig, mData.mXMin, mData.mXMax));
    }
    if (mData.mYParam > 0 && mData.mYDisplayMax > 0.0f) {
      xyoverlay::WriteValue(mShell, mData.mYParam, xyoverlay::Clamp(ratio * mValYOrig, mData.mYMin, mData.mYMax));
    }
  } else if (mData.mType == kXYMasterScale && mData.HasMaster()) {
    const float m = xyoverlay::FloorRadius(mData);
    const float span = xyoverlay::RadiusSpan(mData, float(mShell.FullResPixelHeight()));
    const float range = mData.mMasterDisplayMax - mData.mMasterMin;
    // No range to map back through: the overlay shows its floor and writes nothing.
    if (span > 0.0f && range > 0.0f) {
      // The ratio applies to the radius, not to the value, so the value is mapped to a radius and
      // back. With m 10, span 200 and a range of 0 to 100, a value of 50 has radius 110; a ratio
      // of 1.5 makes it 165, and t = 155 / 200 gives 77.5 rather than 75.
      const float r0 = m + span * (mMasterValOrig - mData.mMasterMin) / range;
      const float t = (ratio * r0 - m) / span;
      xyoverlay::WriteValue(mShell, mData.mMasterParam,
                            xyoverlay::Clamp(mData.mMasterMin + range * t, mData.mMasterMin, mData.mMasterMax));
    }
  }
  MarkHandled();
  return true;
}

void ScaleableOvalWidget::Draw() {
  const bool hovered = mMouseOverState == 1;
  const Pix32 colour = GetColor(hovered);
  DrawEllipseLayerCoord(mInData, mEvent, mData.mCenter.y, mData.mCenter.x, mData.mXPoint.y, mData.mXPoint.x,
                        mData.mYPoint.y, mData.mYPoint.x, colour, 0, hovered ? 2.0f : 1.5f, 0.0f);
  if (mData.HasGrip()) AEDrawCircle(mGrip, kGripRadius, 0, colour, 1.0f, true, colour);
  if (hovered && mData.HasMaster()) {
    std::string name;
    mShell.GetParamName(name, uint32_t(mData.mMasterParam));
    DrawLabelGeneric(name + ": ", GetMouseLastX() + 2, GetMouseLastY() - 2,
                     mShell.GetParamFloat(uint32_t(mData.mMasterParam)));
  }
}
