// The pixel chooser's rectangle and oval handle: a box spanned by "Point 1" (top-left) and
// "Point 2" (bottom-right). Dragging an edge or a corner moves the opposite side the other way
// (the box keeps its centre) unless Shift is held; dragging inside moves the whole box. The
// widget lives for one host event, so the hover or drag state and both points at mouse-down
// are class-wide, and the mouse-down position rides in the click record.
#pragma once

#include "ui/BoxWidget.h"
#include "ui/ParamPointWidget.h"

class AEPixelChooserFilter;

class PCBoxWidget : public BoxWidget {
 public:
  // The identifiers of Point 1 and Point 2 (current or old numbering) and the view mode.
  PCBoxWidget(PF_EventExtra* event, AEPixelChooserFilter& filter, int point1ID, int point2ID, int viewMode);

  bool OnMouseOver(int x, int y) override;
  bool OnMouseDown(int x, int y) override;
  bool OnMouseMove(int x, int y) override;
  void Draw() override;
  // Yellow while Point 1 lies right of or below Point 2.
  void GetColors(Pix32& normal, Pix32& shadow) override;
  void GetBoxCorners(Vector2& c1, Vector2& c2, Vector2& c3, Vector2& c4) override;
  void ClearMouseOverState() override { mPCBoxMouseOverState = 0; }

  // Both points after a drag of (dx, dy) layer pixels in box state 1 to 9 from p1 and p2
  // (vertical first). Answers false for any other state.
  static bool DragPoints(int state, Vector2 p1, Vector2 p2, float dx, float dy, bool constrain, Vector2& newP1,
                         Vector2& newP2);

  static int mPCBoxMouseOverState;
  static Vector2 mPoint1Orig;
  static Vector2 mPoint2Orig;

 private:
  ParamPointWidget mPoint1;
  ParamPointWidget mPoint2;
  int mViewMode;
};
