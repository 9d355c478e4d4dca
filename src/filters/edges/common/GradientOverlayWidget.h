// The composition-window editor of a four-point gradient: guides where the gradient runs
// (lines of constant value through the four points, or circles around the first), a ring
// around the first and the fourth point, and a drag of all four points together started from
// a ring. The points themselves are dragged by the point handles of the overlay root. Built
// for one event at a time; the hover state and the drag origin are class-wide.
#pragma once

#include <cstdint>

#include "ui/GripDragOverlay.h"

class GradientOverlayWidget : public GripDragOverlay {
 public:
  // The identifiers of the four point parameters; style 0 draws lines, any other circles.
  GradientOverlayWidget(PF_EventExtra* event, FilterShell& shell, int position1, int position2, int position3,
                        int position4, int style);
  ~GradientOverlayWidget() override;

  void Draw() override;
  // The normal colour and the highlight darkened (red and blue times 0.1, green times 0.8).
  void GetColors(Pix32& normal, Pix32& selected) override;
  void ClearMouseOverState() override { mGradientMouseOverState = kNothing; }

  // The rings of the first and then the fourth point at frame (x, y).
  bool CalcMouseOverStatus(int x, int y) override;
  // p in layer pixels (vertical first), the mouse in frame pixels; sets the class-wide state.
  virtual bool CalcMouseOverStatusSinglePoint(Vector2 p, int x, int y);
  // The guides, from the four positions in layer pixels (vertical first).
  virtual void DrawGradientLines(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4);
  virtual void DrawGradientCircles(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4);
  // One circle guide through `rim` around `centre`, round on screen.
  virtual void DrawACircle(Vector2 centre, Vector2 rim);
  // The ends, in frame pixels (vertical first), of the guide through (x, y) in square pixels
  // perpendicular to the axis at `angle`, clipped to the layer; both at the layer's origin
  // when the guide misses it.
  virtual void CalculateStartAndEnd(float angle, float tangent, float cotangent, float x, float y, Vector2& start,
                                    Vector2& end);

  int Style() const { return mStyle; }

  // The guides' colour while the ring is not hovered.
  static constexpr Pix32 kGuideColor{{255, 64, 32, 234}};

  static int32_t mGradientMouseOverState;
  // The positions in layer pixels (vertical first) when a whole-gradient drag began.
  static Vector2 mPoint1Orig, mPoint2Orig, mPoint3Orig, mPoint4Orig;

 protected:
  int32_t& GripState() override { return mGradientMouseOverState; }
  Vector2& DragOrigin(int k) override;

 private:
  // The guides' colour now: the highlight while the ring is hovered.
  Pix32 GuideColor();

  int32_t mStyle;
  uint8_t mDarken = 1;
};
