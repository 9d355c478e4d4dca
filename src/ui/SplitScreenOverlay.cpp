/*
 * Shows the wipe percentage as a line over the layer and turns a drag of that line back into a
 * percentage. Hovering and mouse-down both hit-test the line in frame pixels and record the result
 * in the class-wide state; a move acts just while that state is 1, and the last drag event resets
 * it. The line's position is read from the parameter each time, so no copy of it has to be kept in
 * step.
 */
#include "ui/SplitScreenOverlay.h"

#include <algorithm>

#include "platform/math/Distances.h"
#include "shell/FilterShell.h"
#include "shell/render/SplitScreenFilter.h"

int SplitScreenOverlay::mSplitScreenMouseOverState = 0;

namespace {
constexpr float kHitDistance = 5.0f;
}  // namespace

SplitScreenOverlay::SplitScreenOverlay(PF_EventExtra* event, FilterShell& shell) : AEOverlay(event, shell) {}

bool SplitScreenOverlay::HasDivider() {
  const int mode = mShell.GetIntParam(compare::kModeID);
  return mode == compare::kCompare || mode == compare::kCompareWithBelow || mode == compare::kCompareWithLayer;
}

void SplitScreenOverlay::DividerEnds(Vector2& top, Vector2& bottom) {
  // The wipe is a percentage of the full-resolution width: 25 on a layer 1920 wide puts the line
  // at 480. The horizontal position goes into the second member of Vector2.
  const float x = mShell.GetFloatParam(compare::kWipeID) * 0.01f * float(mShell.FullResPixelWidth());
  const Vector2 layerTop{0.0f, x};
  const Vector2 layerBottom{float(mShell.FullResPixelHeight()), x};
  Layer2CompFrame(mInData, mEvent, &layerTop, &top);
  Layer2CompFrame(mInData, mEvent, &layerBottom, &bottom);
}

bool SplitScreenOverlay::CalcMouseOverStatus(int x, int y) {
  Vector2 top, bottom;
  DividerEnds(top, bottom);
  const bool over = DistanceToLineSegment(Vector2{float(y), float(x)}, top, bottom) < kHitDistance;
  mSplitScreenMouseOverState = over ? 1 : 0;
  return over;
}

bool SplitScreenOverlay::OnMouseOver(int x, int y) {
  if (!HasDivider()) return false;
  const int before = mSplitScreenMouseOverState;
  const bool over = CalcMouseOverStatus(x, y);
  // Moving about without entering or leaving the line does not mark the event.
  if (mSplitScreenMouseOverState != before) MarkHandled();
  return over;
}

bool SplitScreenOverlay::OnMouseDown(int x, int y) {
  // The hit test also sets the state to 1, which OnMouseMove needs to accept the drag.
  if (!HasDivider() || mEvent == nullptr || !CalcMouseOverStatus(x, y)) return false;
  mEvent->u.do_click.send_drag = 1;
  mEvent->u.do_click.continue_refcon[0] = 1;
  MarkHandled();
  return true;
}

bool SplitScreenOverlay::OnMouseMove(int x, int y) {
  if (!HasDivider() || mEvent == nullptr || mSplitScreenMouseOverState != 1) return false;
  Vector2 layer;
  CompFrame2Layer(mInData, mEvent, x, y, &layer);
  const float width = float(mShell.FullResPixelWidth());
  // The inverse of DividerEnds: 480 of 1920 gives 25. A width of 0 gives 0 instead of a division
  // by zero.
  const float percent = width > 0.0f ? 100.0f * layer.y / width : 0.0f;
  // NaN reads as 0, like a drag past the left edge.
  mShell.SetFloatParam(compare::kWipeID, percent >= 0.0f ? std::min(percent, 100.0f) : 0.0f);
  PF_DoClickEventInfo& click = mEvent->u.do_click;
  // The final drag event still writes its position above before the drag state is cleared.
  if (click.last_time) {
    mSplitScreenMouseOverState = 0;
    click.send_drag = 0;
    click.continue_refcon[0] = 0;
    click.continue_refcon[1] = 0;
  }
  MarkHandled();
  return true;
}

void SplitScreenOverlay::Draw() {
  if (!HasDivider()) return;
  Vector2 top, bottom;
  DividerEnds(top, bottom);
  const Pix32 colour = GetColor(mSplitScreenMouseOverState == 1);
  AEDrawLine(mInData, mEvent, ToShortPoint(top, false), ToShortPoint(bottom, false), 0, colour.red, colour.green,
             colour.blue, mLineWidth);
  MarkHandled();
}
