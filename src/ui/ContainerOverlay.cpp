/*
 * Forwards mouse and draw calls to an ordered list of child overlays and remembers which child has
 * the mouse. That memory is one index and one state shared by all containers, so a container built
 * for a later event can continue a drag begun in an earlier one. A hover or press that hits
 * records the child through Activate; moves and drawing then lend it the saved state for the
 * length of the call. Children must be added in the same order each time, or the index names a
 * different one.
 */
#include "ui/ContainerOverlay.h"

#include "ui/XYMasterOverlay.h"

int ContainerOverlay::mActiveWidget = -1;
int ContainerOverlay::mMouseOverState = 0;

ContainerOverlay::ContainerOverlay(PF_EventExtra* event, FilterShell& shell) : AEOverlay(event, shell) {}

ContainerOverlay::~ContainerOverlay() = default;

void ContainerOverlay::AddWidget(AEOverlay* widget) {
  if (widget != nullptr) mWidgets.emplace_back(widget);
}

void ContainerOverlay::AddXYMasterOverlay(int param, Pix32 colour, float gripAngle, int centreParam,
                                          Vector2 defaultCentre) {
  XYMasterOverlayData data(&mShell, param, colour, gripAngle, centreParam, defaultCentre);
  AddWidget(new XYMasterOverlay(mEvent, mShell, data));
}

void ContainerOverlay::AddXYMasterOverlay(int masterParam, int xParam, int yParam, Pix32 colour, float gripAngle,
                                          float unused, int centreParam) {
  XYMasterOverlayData data(&mShell, kXYMasterXY, masterParam, xParam, yParam, colour, gripAngle, unused, centreParam);
  AddWidget(new XYMasterOverlay(mEvent, mShell, data));
}

void ContainerOverlay::AddRotationOverlay(int param, float offset, Pix32 colour, RotationWidgetRadius radius,
                                          int centreParam) {
  AddWidget(new RotationWidget(mEvent, mShell, param, offset, colour, radius, centreParam));
}

AEOverlay* ContainerOverlay::ActiveChild() const {
  // The shared index can outlast the list it was set for: index 2 with two children gives null.
  if (mActiveWidget < 0 || size_t(mActiveWidget) >= mWidgets.size()) return nullptr;
  return mWidgets[size_t(mActiveWidget)].get();
}

void ContainerOverlay::Activate(size_t index) {
  mActiveWidget = int(index);
  // Read the state before the child clears its own copy, or a zero could be saved and the next
  // move ignored.
  mMouseOverState = mWidgets[index]->GetMouseOverState();
  mWidgets[index]->ClearMouseOverState();
}

void ContainerOverlay::ClearMouseOverState() {
  for (auto& widget : mWidgets) widget->ClearMouseOverState();
  mMouseOverState = 0;
  mActiveWidget = -1;
}

bool ContainerOverlay::OnMouseOver(int x, int y) {
  const int activeBefore = mActiveWidget, stateBefore = mMouseOverState;
  mActiveWidget = -1;
  mMouseOverState = 0;
  bool taken = false;
  for (size_t i = 0; i < mWidgets.size() && !taken; ++i) {
    // Lets the child compare its new hit with the part it had before, not with a cleared state.
    if (int(i) == activeBefore) mWidgets[i]->SetMouseOverState(stateBefore);
    if (mWidgets[i]->OnMouseOver(x, y)) {
      Activate(i);
      taken = true;
    }
  }
  if (mActiveWidget != activeBefore || mMouseOverState != stateBefore) MarkHandled();
  return taken;
}

bool ContainerOverlay::OnMouseDown(int x, int y) {
  for (size_t i = 0; i < mWidgets.size(); ++i) {
    if (mWidgets[i]->OnMouseDown(x, y)) {
      Activate(i);
      return true;
    }
  }
  return false;
}

bool ContainerOverlay::OnMouseMove(int x, int y) {
  AEOverlay* child = ActiveChild();
  if (child == nullptr) {
    // The registered set shrank since the click: nothing to move, nothing to remember.
    mActiveWidget = -1;
    mMouseOverState = 0;
    return false;
  }
  if (mMouseOverState == 0) return false;
  child->SetMouseOverState(mMouseOverState);
  const bool moved = child->OnMouseMove(x, y);
  child->ClearMouseOverState();
  if (!moved) return false;
  if (mEvent != nullptr && mEvent->u.do_click.last_time) {
    // The index stays, but a zero state makes any later move return at the check above.
    mMouseOverState = 0;
    PF_DoClickEventInfo& click = mEvent->u.do_click;
    click.send_drag = 0;
    click.continue_refcon[0] = 0;
    click.continue_refcon[1] = 0;
    MarkHandled();
  }
  return true;
}

void ContainerOverlay::Draw() {
  AEOverlay* active = ActiveChild();
  // Walks backwards so the first child is painted last; three children are drawn 2, 1, 0, and an
  // empty list skips the loop.
  for (size_t i = mWidgets.size(); i-- > 0;) {
    AEOverlay& child = *mWidgets[i];
    if (&child == active) {
      child.SetMouseOverState(mMouseOverState);
    } else {
      child.ClearMouseOverState();
    }
    child.Draw();
    child.ClearMouseOverState();
  }
  MarkHandled();
}
