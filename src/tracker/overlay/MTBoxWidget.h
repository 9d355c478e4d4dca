// One of a tracker's two boxes around its centre in the composition window: the target box
// (the patch that is matched) or the larger search box. Dragging inside moves the tracker's
// centre; dragging an edge or a corner changes "Target Width" or "Search Width". The boxes
// use the tracker view's size formula, so they frame the regions drawn into the frame.
#pragma once

#include <cstdint>

#include "ui/BoxWidget.h"

class ParamPointWidget;

class MTBoxWidget : public BoxWidget {
 public:
  struct Setup {
    bool isSearchBox = false;
    uint32_t targetWidthParam = 0;
    uint32_t searchWidthParam = 0;
    int32_t maximum = 0;
    int32_t minimum = 0;
    Pix32 normal{};
    Pix32 selected{};
  };
  // The centre widget is the tracker's, not owned.
  MTBoxWidget(PF_EventExtra* event, FilterShell& filter, ParamPointWidget& centre, const Setup& setup);

  void GetBoxCorners(Vector2& c0, Vector2& c1, Vector2& c2, Vector2& c3) override;
  bool OnMouseMove(int x, int y) override;
  void GetColors(Pix32& normal, Pix32& selected) override;
  // The hover belongs to the tracker overlay, which keeps it for every box.
  void ClearMouseOverState() override {}

  virtual void SetOrigParamValues(Vector2 point, int inner, int outer);
  // The rounded "Target Width" and "Search Width".
  virtual int GetSizeInner();
  virtual int GetSizeOuter();

  // The half-size in layer pixels of a width.
  int32_t HalfSizeOf(int width) const;
  // The box's half-size in layer pixels.
  int32_t GetBoxSize();
  // The width parameter's value for a half-size, within the box's limits.
  int32_t CalcNewRawSize(float halfSize);

  // The target box may pass the search box's width - 4 in this drag (it did at mouse-down).
  static bool mPermitOverlapping;

 private:
  // The smaller side of the full-resolution layer, which scales widths into pixels.
  double ScaleSide() const;

  ParamPointWidget& mCentre;
  Setup mSetup;
  uint32_t mEditedParam;
  Vector2 mOrigPoint{};
  int32_t mOrigInner = 0;
  int32_t mOrigOuter = 0;
};
