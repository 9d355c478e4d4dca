// The spot's composition-window widget: the rotated outline of the shape, a ring around each
// position it uses, and a whole-shape drag started from a ring. The handles themselves belong
// to the point widgets of the overlay root. It repeats SpotShape's rotation rules so the
// outline on screen lies where the spot renders.
#pragma once

#include "ui/GripDragOverlay.h"
#include "ui/spot/SpotShapeTypes.h"

class SpotShapeOverlayWidget : public GripDragOverlay {
 public:
  // The four position parameters, the shape and anchor popup values, the angle in radians.
  SpotShapeOverlayWidget(PF_EventExtra* event, FilterShell& shell, int position1, int position2, int position3,
                         int position4, KRVSpotShape shape, KRVSpotRotationAnchor rotateAbout, float angle);
  ~SpotShapeOverlayWidget() override;

  void Draw() override;
  // Dims the selected colour while mStyle is set.
  void GetColors(Pix32& normal, Pix32& selected) override;
  void ClearMouseOverState() override { mSpotShapeMouseOverState = kNothing; }

  // x horizontal in square pixels (layer x times the pixel aspect), y vertical in layer pixels.
  virtual void ComputeRotationCenter(float& x, float& y);
  // Tests the rings of the positions in use, the last one first.
  bool CalcMouseOverStatus(int x, int y) override;
  // p in layer pixels, the mouse in frame pixels; sets the class-wide state.
  virtual bool CalcMouseOverStatusSinglePoint(Vector2 p, int x, int y);
  // The drawing operations take x, y pairs in layer pixels and answer 0.
  virtual int DrawSpotCircle(Pix32& colour, float cx, float cy, float ex, float ey);
  virtual int DrawSpotEllipse(Pix32& colour, float cx, float cy, float ax, float ay, float bx, float by);
  virtual int DrawSpotTriangle(Pix32& colour, float x1, float y1, float x2, float y2, float x3, float y3);
  virtual int DrawSpotQuad(Pix32& colour, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                           float y4);
  virtual int DrawSpotParallelogram(Pix32& colour, float x1, float y1, float x2, float y2, float x3, float y3,
                                    float x4, float y4);
  virtual int DrawEmphasis(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);

  static int32_t mSpotShapeMouseOverState;
  // The positions in layer pixels (vertical first) when a whole-shape drag began.
  static Vector2 mPoint1Orig, mPoint2Orig, mPoint3Orig, mPoint4Orig;

 protected:
  int32_t& GripState() override { return mSpotShapeMouseOverState; }
  Vector2& DragOrigin(int k) override;

 private:
  // The positions the shape uses, in the order their rings are drawn and tested.
  int UsedPositions(int order[4]) const;
  void ReadPositions(Vector2 positions[4]);
  // Corners (x, y) in layer pixels, at most four, joined edge by edge in frame pixels.
  void DrawClosedOutline(const Pix32& colour, const float* xs, const float* ys, int count);

  uint8_t mStyle = 1;
  KRVSpotShape mShape;
  KRVSpotRotationAnchor mRotateAbout;
  float mAngle;
};
