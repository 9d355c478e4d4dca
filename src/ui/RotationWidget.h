// The rotation dial: a hub around a centre, the north line pointing at the angle and a filled
// tip handle at its end. Dragging the tip turns the angle parameter; full turns accumulate,
// and shift snaps to 45 degrees. Angles are degrees clockwise from straight up. The drag's
// state is class-wide, so one dial is active at a time.
#pragma once

#include <string>

#include "ui/AEOverlay.h"

// The dial's length: 35 frame pixels for kRotationRadiusSmall, 75 for kRotationRadiusLarge,
// 55 for any other value.
enum RotationWidgetRadius : int {
  kRotationRadiusNormal = 0,
  kRotationRadiusSmall = 1,
  kRotationRadiusMedium = 2,
  kRotationRadiusLarge = 3,
};

class RotationWidget : public AEOverlay {
 public:
  // centreParam -1: the middle of the layer; otherwise a point parameter places the centre.
  RotationWidget(PF_EventExtra* event, FilterShell& shell, int param, float offset, Pix32 colour,
                 RotationWidgetRadius radius, int centreParam);

  void Draw() override;
  bool OnMouseOver(int x, int y) override;
  bool OnMouseDown(int x, int y) override;
  bool OnMouseMove(int x, int y) override;
  void ClearMouseOverState() override { mMouseOverState = 0; }
  void SetMouseOverState(int state) override { mMouseOverState = state; }
  int GetMouseOverState() override { return mMouseOverState; }

  // Whether the mouse is over the tip; sets the hover state to match.
  virtual bool CalcMouseOverStatus(int x, int y);
  // The displayed angle: the parameter plus the offset, degrees.
  virtual float GetRotation();
  virtual float GetRotationOrig();
  virtual void SetCenter(Vector2 layerCentre) { mCenter = layerCentre; }
  // prefix (a Pascal string) followed by the value, in white over a grey shadow, right of
  // frame (x, y); several turns read as "turns x remainder".
  virtual void DrawLabel(unsigned char* prefix, int x, int y, float value);
  virtual void DrawNorthLine(Pix32 const& colour, float degrees, Vector2 const& centre);
  virtual void DrawTipHandle(Pix32 const& colour, float degrees, Vector2 const& centre);
  // Counter-clockwise screen angle of frame point p from east about the centre, in [0, 2pi).
  virtual float CalcMouseAngleBasic(Vector2 p);
  // prev moved continuously to the angle of p: each turn about the centre adds or removes 2pi.
  virtual float CalcNewMouseAngle(float prev, Vector2 p);
  virtual bool CalcMouseOverTipHandle(int x, int y);
  virtual int GetRadius();
  // The centre in frame pixels.
  virtual Vector2 GetCenter();
  virtual Vector2 CalcTipHandleCenter(float degrees, Vector2 const& centre);

  // The label text for a value, without prefix.
  static std::string FormatAngle(float value);

  static int mMouseOverState;
  static float mRotationOrig;    // displayed angle at mouse-down, degrees
  static float mMouseAngleOrig;  // mouse angle at mouse-down, radians
  static float mMouseAnglePrev;  // accumulated mouse angle at the last drag event, radians

 private:
  Pix32 mColor;
  RotationWidgetRadius mRadiusKind;
  int32_t mParam;
  float mOffset;
  float mHubRadius = 12.0f;
  float mTipRadius = 5.0f;
  Vector2 mCenter{};
};
