// The "Compare" divider in the composition window: a vertical line over the layer at the
// wipe's position, dragged to set it. It shows only in the modes with a split.
#pragma once

#include "ui/AEOverlay.h"

class SplitScreenOverlay : public AEOverlay {
 public:
  SplitScreenOverlay(PF_EventExtra* event, FilterShell& shell);

  void Draw() override;
  bool OnMouseOver(int x, int y) override;
  bool OnMouseDown(int x, int y) override;
  bool OnMouseMove(int x, int y) override;
  void ClearMouseOverState() override { mSplitScreenMouseOverState = 0; }
  virtual bool CalcMouseOverStatus(int x, int y);

  // 1 while the mouse is over (or dragging) the divider, across events.
  static int mSplitScreenMouseOverState;

 private:
  // Compare, Compare with Below and Compare with Layer have a divider.
  bool HasDivider();
  // The divider's ends in frame coordinates.
  void DividerEnds(Vector2& top, Vector2& bottom);
};
