// A four-cornered box handle: which corner arm, which edge middle or whether the inside is
// under the mouse, drawn as corner arms and edge middles with gaps between them. The corners
// come from the subclass, in frame coordinates: c1 on c0's row, c2 on c0's column, c3
// opposite c0.
#pragma once

#include "ui/AEOverlay.h"

class BoxWidget : public AEOverlay {
 public:
  enum Zone : int {
    kOutside = 0,
    kInside = 1,
    kMiddle01 = 2,
    kMiddle23 = 3,
    kMiddle02 = 4,
    kMiddle13 = 5,
    kCorner0 = 6,
    kCorner1 = 7,
    kCorner2 = 8,
    kCorner3 = 9,
  };

  BoxWidget(PF_EventExtra* event, FilterShell& shell);

  void Draw() override;
  bool OnMouseOver(int x, int y) override;
  void SetMouseOverState(int state) override { mMouseOverState = state; }
  int GetMouseOverState() override { return mMouseOverState; }

  virtual bool CalcMouseOverStatus(int x, int y);
  virtual void GetBoxCorners(Vector2& c0, Vector2& c1, Vector2& c2, Vector2& c3) = 0;

  // Whether h lies strictly inside the parallelogram spanned at c0 by c1 and c2.
  bool CalcMouseOverRectangle(ShortPoint h, Vector2 c0, Vector2 c1, Vector2 c2, Vector2 c3);
  // The corner arm length k, the middle lengths m01 and m02 and the gap g.
  void ComputeBoxComponentSizes(Vector2 c0, Vector2 c1, Vector2 c2, Vector2 c3, int& k, int& m01, int& m02, int& g);

 protected:
  int32_t mMouseOverState = kOutside;
  int32_t mCornerArmLength = 20;

 private:
  struct Segment {
    Vector2 from, to;
    int zone;
  };
  // The eight arms (two per corner, corners c0, c1, c3, c2) then the four middles, in the
  // order the hover test tries them and the drawing draws them.
  void Segments(Segment (&segments)[12]);
};
