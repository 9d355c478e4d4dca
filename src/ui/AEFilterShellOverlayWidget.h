// The root of the composition-window overlays, built for every host event: the point handles,
// the "Compare" divider and the filter's registered widgets, asked in that order (drawn in the
// opposite one), with the filter's own handler taking what they leave.
#pragma once

#include <memory>

#include "ui/AEOverlay.h"
#include "ui/SplitScreenOverlay.h"

class AEFilterShellAllPointsWidget;
class ContainerOverlay;

class AEFilterShellOverlayWidget : public AEOverlay {
 public:
  AEFilterShellOverlayWidget(PF_EventExtra* event, FilterShell& shell);
  ~AEFilterShellOverlayWidget() override;

  void Draw() override;
  bool OnMouseOver(int x, int y) override;
  bool OnMouseDown(int x, int y) override;
  bool OnMouseMove(int x, int y) override;
  bool OnIdle(int x, int y) override;
  // Clears the divider's and the registered widgets' hover; the point hover stays.
  void ClearMouseOverState() override;
  virtual void RemovePointParam(int id);

  AEFilterShellAllPointsWidget& AllPoints() const { return *mAllPoints; }
  ContainerOverlay& GenericWidgets() const { return *mGenericWidgets; }

  // The modifier keys seen at the last idle event.
  static int mModifierKeys;

 private:
  bool HasSplitScreen() const;
  bool InTrackerView() const;
  bool HandledMark() const;
  // Runs the filter's own handler; answers whether the handler marked the event handled.
  bool OwnHandlerMarks();
  void ClearPartsHover();

  SplitScreenOverlay mSplitScreen;
  std::unique_ptr<AEFilterShellAllPointsWidget> mAllPoints;
  std::unique_ptr<ContainerOverlay> mGenericWidgets;
};

// Builds the root for a composition-window event, lets the filter adjust it and hands it the
// event; answers whether the root took it. The shell's overlay hook.
bool RunFilterShellOverlay(FilterShell& shell, PF_EventExtra& event);
// Forgets every widget's class-wide hover and drag state (tests, unload).
void ResetOverlayClassState();
