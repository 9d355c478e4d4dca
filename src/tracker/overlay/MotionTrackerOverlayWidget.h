// The tracker view's overlay for one host event: for every tracker its centre handle, its
// target box and its search box. Hover and drag states live in class-wide values between
// events; with a shared region (all trackers use tracker 1's widths) an edge hovered on one
// tracker lights the same edge on all of them.
#pragma once

#include <memory>
#include <vector>

#include "tracker/TrackerParamIds.h"
#include "ui/AEOverlay.h"

class MTBoxWidget;
class ParamPointWidget;

class MotionTrackerOverlayWidget : public AEOverlay {
 public:
  MotionTrackerOverlayWidget(PF_EventExtra* event, FilterShell& filter);
  ~MotionTrackerOverlayWidget() override;

  void Draw() override;
  bool OnMouseOver(int x, int y) override;
  bool OnMouseDown(int x, int y) override;
  bool OnMouseMove(int x, int y) override;
  void ClearMouseOverState() override { ClearTrackerStates(-1); }

  // The box under (x, y), first tracker first, target before search; index is its tracker
  // or -1. Marks the event handled when any state changed.
  virtual bool CalcMouseOverStatus(int x, int y, int& index);
  // Clears both states of every tracker but the one spared (-1: none).
  virtual void ClearTrackerStates(int spare);
  // Sets the search (or target) state of every tracker but the one spared.
  virtual void SetOtherTrackerStates(int spare, int state, bool search);

  int TrackerCount() const { return int(mTrackers.size()); }

  static int32_t mMouseOverStateBoxInner[kTrackerCount];
  static int32_t mMouseOverStateBoxOuter[kTrackerCount];
  static int32_t mSizeOrigInner;
  static int32_t mSizeOrigOuter;
  static Vector2 mPointOrig;
  // Forgets every hover and drag value (the end of a drag, tests).
  static void ResetClassState();

 private:
  struct TrackerWidgets {
    std::unique_ptr<ParamPointWidget> centre;
    std::unique_ptr<MTBoxWidget> target;
    std::unique_ptr<MTBoxWidget> search;
  };
  std::vector<TrackerWidgets> mTrackers;
  bool mSharedRegion = false;
};
