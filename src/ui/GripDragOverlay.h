// The base of the composition-window editors that move four point parameters together: a
// ring (the grip) around some of the points, whose hover state is class-wide in the editor;
// a press on a ring stores the four points and the layer point under the mouse (in the
// click's continuation words) and asks the host for drags; each drag sets every point to its
// stored position plus the mouse's travel in layer pixels, Shift keeping one axis (equal
// magnitudes keep the vertical move); the host's last drag event clears what the drag stored.
// A press on a point's own handle belongs to the point widgets of the overlay root.
#pragma once

#include <cstdint>

#include "ui/AEOverlay.h"
#include "ui/ParamPointWidget.h"

class GripDragOverlay : public AEOverlay {
 public:
  // What the mouse is over; only the ring drags.
  enum MouseOver : int32_t { kNothing = 0, kHandle = 1, kRing = 2 };

  // The identifiers of the four point parameters.
  GripDragOverlay(PF_EventExtra* event, FilterShell& shell, int position1, int position2, int position3,
                  int position4);
  ~GripDragOverlay() override;

  // Runs the hit test; marks the event handled when the state changed.
  bool OnMouseOver(int x, int y) override;
  bool OnMouseDown(int x, int y) override;
  bool OnMouseMove(int x, int y) override;

  // Tests the grips at frame (x, y) and sets the state.
  virtual bool CalcMouseOverStatus(int x, int y) = 0;

  // 20 frame pixels, 26 in Premiere Pro.
  int HitRadius() const { return mHitRadius; }

 protected:
  // The editor's class-wide hover state, and the positions (layer pixels, vertical first)
  // when its drag began.
  virtual int32_t& GripState() = 0;
  virtual Vector2& DragOrigin(int k) = 0;
  // The state from the grip around layer point p: 1 on the point's own handle (the host's
  // hit test), 2 on the ring within the hit radius + 1, else 0. Answers whether it hit.
  bool HitGrip(Vector2 p, int x, int y);
  // The hovered ring's labels beside the mouse: `title`, and while a drag runs "Delta: " with
  // the first point's move dx x dy in whole layer pixels.
  void DrawGripLabels(const char* title, int dx, int dy);
  // Position k + 1's widget.
  ParamPointWidget& PositionWidget(int k);

  ParamPointWidget mPosition1;
  ParamPointWidget mPosition2;
  ParamPointWidget mPosition3;
  ParamPointWidget mPosition4;
  int32_t mHitRadius;
};
