// A draggable point handle: a hover test that depends on the host, drags that move the point
// by the mouse's travel in layer pixels (carried in the click record between drag events),
// Avid's crosshair and a two-line label. Where the point lives is the subclass's business.
#pragma once

#include "ui/AEOverlay.h"

class PointWidget : public AEOverlay {
 public:
  // Which part of the handle the mouse is over, and so what a drag moves.
  enum MouseOver : int { kOutside = 0, kHorizontalArm = 1, kVerticalArm = 2, kCentre = 3 };

  PointWidget(PF_EventExtra* event, FilterShell& shell);

  void Draw() override;
  bool OnMouseOver(int x, int y) override;
  bool OnMouseDown(int x, int y) override;
  bool OnMouseMove(int x, int y) override;
  void SetMouseOverState(int state) override { mMouseOverState = state; }
  int GetMouseOverState() override { return mMouseOverState; }

  virtual void DrawLabel() { DrawLabel(nullptr); }
  virtual bool CalcMouseOverStatus(int x, int y);
  // The point in layer pixels, and where a new one goes.
  virtual Vector2 GetValue() = 0;
  virtual void SetValue(Vector2 point) = 0;
  // The point's value when the current drag began.
  virtual void SetOrigPoint(Vector2 point) { mOrigPoint = point; }
  virtual void SetName(const unsigned char* name);
  virtual bool MouseIsOverCompWindow() { return true; }
  // The name with the point's coordinates below it, right of the handle.
  virtual void DrawLabel(XPort*);
  virtual int GetParamID() = 0;

  // The host's hit test of frame point p against the mouse at (mx, my); writes the state.
  static bool CalcMouseOverStatusHost(int& state, Vector2 p, int mx, int my);

 protected:
  unsigned char mName[256] = {0};
  int32_t mArmLength = 15;
  int32_t mSquareHalfSize = 5;
  int32_t mMouseOverState = kOutside;
  Vector2 mOrigPoint{};
};
