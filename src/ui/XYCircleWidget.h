// One grip of an X-Y size overlay: a small circle just outside the oval on the horizontal or
// the vertical axis. Dragging it along its axis scales its one size parameter by how far the
// axis point moves from the overlay's centre.
#pragma once

#include "ui/AEOverlay.h"
#include "ui/XYMasterOverlayData.h"

class XYCircleWidget : public AEOverlay {
 public:
  XYCircleWidget(PF_EventExtra* event, FilterShell& shell, XYMasterOverlayData& data, Vector2& centre,
                 Vector2& handle, DragDirection direction, int param);

  void Draw() override;
  bool OnMouseOver(int x, int y) override;
  bool OnMouseDown(int x, int y) override;
  bool OnMouseMove(int x, int y) override;
  void GetColors(Pix32& normal, Pix32& selected) override;
  void ClearMouseOverState() override { mMouseOverState = 0; }
  void SetMouseOverState(int state) override { mMouseOverState = state; }

  // Where the grip is drawn and hit, frame pixels.
  Vector2 Grip() const { return mGrip; }

  // The drag's start, kept between events.
  static float mScaleOrig;
  static float mInitDistanceToLayerCenter;
  static float mInitTangentPointLayerCenter;

 private:
  // The offset's component along the grip's axis.
  float AlongAxis(Vector2 offset) const { return mHorizontal ? offset.y : offset.x; }
  float DisplayMaximum() const { return mHorizontal ? mData.mXDisplayMax : mData.mYDisplayMax; }

  XYMasterOverlayData mData;
  Vector2 mCenter;
  Vector2 mHandle;
  DragDirection mDirection;
  bool mHorizontal;
  Vector2 mGrip{};
  float mSetback = 5.0f;
  float mHitRadius = 7.0f;
  int32_t mParam;
  int32_t mMouseOverState = 0;
};
