// The pixel chooser's single handle on "Point 1", for the point-like shapes (distance to a
// point, clock wipe, linear gradient, distance to a line). Its hover state and the point at
// mouse-down outlive the one-event widget as class-wide values.
#pragma once

#include "ui/ParamPointWidget.h"

class AEPixelChooserFilter;

class PCPointWidget : public ParamPointWidget {
 public:
  PCPointWidget(PF_EventExtra* event, AEPixelChooserFilter& filter, int point1ID, const char* name, int viewMode);

  bool OnMouseOver(int x, int y) override;
  bool OnMouseDown(int x, int y) override;
  bool OnMouseMove(int x, int y) override;
  void Draw() override;
  void ClearMouseOverState() override { mPCPointMouseOverState = 0; }

  static int mPCPointMouseOverState;
  static Vector2 mPCPointOrig;

 private:
  int mViewMode;
};
