// The widgets a filter registers for the composition window (size overlays, dials or any
// overlay), in registration order: the first has the first chance at the mouse and is drawn
// on top. Which child has the mouse, and in which part, is class-wide.
#pragma once

#include <memory>
#include <vector>

#include "ui/AEOverlay.h"
#include "ui/RotationWidget.h"
#include "ui/XYMasterOverlayData.h"

class ContainerOverlay : public AEOverlay {
 public:
  ContainerOverlay(PF_EventExtra* event, FilterShell& shell);
  ~ContainerOverlay() override;

  void Draw() override;
  bool OnMouseOver(int x, int y) override;
  bool OnMouseDown(int x, int y) override;
  bool OnMouseMove(int x, int y) override;
  void ClearMouseOverState() override;

  // Takes ownership; null is ignored.
  virtual void AddWidget(AEOverlay* widget);
  // One scale parameter (type 0) with its default centre in layer fractions, vertical first.
  virtual void AddXYMasterOverlay(int param, Pix32 colour, float gripAngle, int centreParam, Vector2 defaultCentre);
  // Separate X and Y sizes under an optional master (type 3).
  virtual void AddXYMasterOverlay(int masterParam, int xParam, int yParam, Pix32 colour, float gripAngle,
                                  float unused, int centreParam);
  virtual void AddRotationOverlay(int param, float offset, Pix32 colour, RotationWidgetRadius radius,
                                  int centreParam);

  size_t Count() const { return mWidgets.size(); }

  static int mActiveWidget;
  static int mMouseOverState;

 private:
  // The active child when the remembered index still names one of this event's children.
  AEOverlay* ActiveChild() const;
  void Activate(size_t index);

  std::vector<std::unique_ptr<AEOverlay>> mWidgets;
};
