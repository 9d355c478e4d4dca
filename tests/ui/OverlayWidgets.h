// Widgets of the tests' own making on the overlay classes: a plain overlay that counts what
// reaches it, a point handle and a box whose positions the test sets.
#pragma once

#include <functional>

#include "ui/AEOverlay.h"
#include "ui/BoxWidget.h"
#include "ui/PointWidget.h"

namespace overlaytest {

struct PlainCounts {
  int draws = 0, downs = 0, moves = 0, overs = 0;
};

class PlainWidget : public AEOverlay {
 public:
  PlainWidget(PF_EventExtra* event, FilterShell& shell, PlainCounts& counts, bool takes = true)
      : AEOverlay(event, shell), mCounts(counts), mTakes(takes) {}
  void Draw() override {
    ++mCounts.draws;
    if (onDraw) onDraw(*this);
  }
  bool OnMouseDown(int, int) override { return ++mCounts.downs, mTakes; }
  bool OnMouseMove(int, int) override { return ++mCounts.moves, mTakes; }
  bool OnMouseOver(int, int) override {
    ++mCounts.overs;
    if (mTakes) MarkHandled();
    return mTakes;
  }
  void ClearMouseOverState() override {}
  std::function<void(PlainWidget&)> onDraw;
  using AEOverlay::DrawContext;
  PF_InData* InDataForTest() const { return InData(); }

 private:
  PlainCounts& mCounts;
  bool mTakes;
};

// A point whose value lives in the test (layer pixels, vertical first).
class FixedPointWidget : public PointWidget {
 public:
  FixedPointWidget(PF_EventExtra* event, FilterShell& shell, Vector2& value)
      : PointWidget(event, shell), mValue(value) {}
  Vector2 GetValue() override { return mValue; }
  void SetValue(Vector2 point) override { mValue = point; }
  void ClearMouseOverState() override { mMouseOverState = kOutside; }
  int GetParamID() override { return 0; }

 private:
  Vector2& mValue;
};

// A box with corners in frame coordinates given as (x, y) pairs.
class FixedBox : public BoxWidget {
 public:
  FixedBox(PF_EventExtra* event, FilterShell& shell, float x0, float y0, float x3, float y3)
      : BoxWidget(event, shell), mC0{y0, x0}, mC3{y3, x3} {}
  void GetBoxCorners(Vector2& c0, Vector2& c1, Vector2& c2, Vector2& c3) override {
    c0 = mC0;
    c1 = {mC0.x, mC3.y};
    c2 = {mC3.x, mC0.y};
    c3 = mC3;
  }
  void ClearMouseOverState() override { mMouseOverState = kOutside; }

 private:
  Vector2 mC0, mC3;
};

}  // namespace overlaytest
