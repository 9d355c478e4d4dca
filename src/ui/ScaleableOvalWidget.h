// The oval of an X-Y size overlay: an ellipse through the overlay's axis points, optionally
// with a filled grip at an angle. Dragging its outline scales the sizes together (type 3) or
// the scale parameter (type 0) by how far the pointer moves relative to the ellipse.
#pragma once

#include "ui/AEOverlay.h"
#include "ui/XYMasterOverlayData.h"

class ScaleableOvalWidget : public AEOverlay {
 public:
  ScaleableOvalWidget(PF_EventExtra* event, FilterShell& shell, XYMasterOverlayData& data);

  void Draw() override;
  bool OnMouseOver(int x, int y) override { return CalcMouseOverStatus(x, y) != 0; }
  bool OnMouseDown(int x, int y) override;
  bool OnMouseMove(int x, int y) override;
  void GetColors(Pix32& normal, Pix32& selected) override;
  void ClearMouseOverState() override { mMouseOverState = 0; }
  void SetMouseOverState(int state) override { mMouseOverState = state; }
  // 1 over the grip or near the outline, else 0.
  virtual int CalcMouseOverStatus(int x, int y);

  // Distance in frame pixels from a frame point to the outline, as the view shows it.
  float FindDistanceToEllipse(Vector2 p);
  Vector2 Grip() const { return mGrip; }

  // The drag's start, kept between events.
  static float mMasterValOrig, mValXOrig, mValYOrig;
  static float mInitialScaleRatio, mInitialXHalfAxis, mInitialYHalfAxis;

 private:
  // A layer point's offset from the overlay's centre.
  Vector2 FromCentre(Vector2 layer) const { return {layer.x - mData.mCenter.x, layer.y - mData.mCenter.y}; }

  XYMasterOverlayData mData;
  float mXHalfAxis;
  float mYHalfAxis;
  Vector2 mGrip{};
  int32_t mMouseOverState = 0;
};

// The scale of the layer point d (from the centre) relative to the ellipse: 1 on it.
float EllipseScaleRatio(Vector2 d, float a, float b);
