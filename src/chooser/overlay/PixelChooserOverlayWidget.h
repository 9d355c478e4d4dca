// The pixel chooser's overlay for one host event: a box on Point 1 and Point 2 for the
// rectangle and oval shapes, a single handle on Point 1 for the point-like shapes, nothing
// for the others. Events go to whichever widget the shape asks for.
#pragma once

#include <memory>

#include "ui/AEOverlay.h"

class AEPixelChooserFilter;
class PCBoxWidget;
class PCPointWidget;

class PixelChooserOverlayWidget : public AEOverlay {
 public:
  enum Kind : int { kNoWidget = 0, kBox = 1, kPoint = 2 };

  PixelChooserOverlayWidget(PF_EventExtra* event, AEPixelChooserFilter& filter, int viewMode);
  ~PixelChooserOverlayWidget() override;

  void Draw() override;
  bool OnMouseOver(int x, int y) override;
  bool OnMouseDown(int x, int y) override;
  bool OnMouseMove(int x, int y) override;
  void ClearMouseOverState() override;

  Kind GetKind() const { return mKind; }

 private:
  AEOverlay* Active() const;

  std::unique_ptr<PCBoxWidget> mBox;
  std::unique_ptr<PCPointWidget> mPoint;
  Kind mKind = kNoWidget;
  int mViewMode;
};
