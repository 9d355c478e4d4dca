// An X-Y size overlay: the oval and, for separate X and Y sizes, a grip on each axis. It
// places the centre and the axis points from the parameters and routes the mouse to the part
// under it; which part has the mouse is class-wide, so one such overlay is active at a time.
#pragma once

#include <memory>

#include "ui/AEOverlay.h"
#include "ui/XYMasterOverlayData.h"

class ScaleableOvalWidget;
class XYCircleWidget;

class XYMasterOverlay : public AEOverlay {
 public:
  // Which part has the mouse.
  enum Part : int { kNone = 0, kOval = 1, kXGrip = 2, kYGrip = 3 };

  // Writes the centre and the axis points into data before building the parts from it.
  XYMasterOverlay(PF_EventExtra* event, FilterShell& shell, XYMasterOverlayData& data);
  ~XYMasterOverlay() override;

  void Draw() override;
  bool OnMouseOver(int x, int y) override;
  bool OnMouseDown(int x, int y) override;
  bool OnMouseMove(int x, int y) override;
  void ClearMouseOverState() override { mMouseOverState = kNone; }
  void SetMouseOverState(int state) override { mMouseOverState = state; }
  int GetMouseOverState() override { return mMouseOverState; }
  virtual bool IsEnabledX() { return mData.mType == kXYMasterXY; }
  virtual bool IsEnabledY() { return mData.mType == kXYMasterXY; }

  const XYMasterOverlayData& Data() const { return mData; }
  ScaleableOvalWidget* Oval() const { return mOval.get(); }
  XYCircleWidget* XGrip() const { return mXGrip.get(); }
  XYCircleWidget* YGrip() const { return mYGrip.get(); }

  static int mMouseOverState;

 private:
  void PlaceAxisPoints(XYMasterOverlayData& data);

  XYMasterOverlayData mData;
  std::unique_ptr<XYCircleWidget> mXGrip;
  std::unique_ptr<XYCircleWidget> mYGrip;
  std::unique_ptr<ScaleableOvalWidget> mOval;
};
