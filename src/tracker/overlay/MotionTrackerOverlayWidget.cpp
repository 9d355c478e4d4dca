/*
 * Hit-tests, drags and draws the boxes of the motion trackers. The constructor builds fresh
 * widgets for one host event, so what must last from hover to click to drag sits in static
 * members. CalcMouseOverStatus fills the two state arrays; OnMouseDown runs it again and stores
 * the starting centre and sizes; OnMouseMove hands states and starting values to the new widgets
 * and lets one box do the move. The last drag event that a box accepts ends the cycle through
 * ResetClassState.
 */
#include "tracker/overlay/MotionTrackerOverlayWidget.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "platform/strings/PStrings.h"
#include "shell/FilterShell.h"
#include "shell/controls/AEControl.h"
#include "tracker/overlay/MTBoxWidget.h"
#include "ui/OverlayColors.h"
#include "ui/ParamPointWidget.h"

// Indexed by tracker: Inner holds the state of the target box, Outer that of the search box. 0
// means not hovered, any other value is the part of the box under the mouse.
int32_t MotionTrackerOverlayWidget::mMouseOverStateBoxInner[kTrackerCount] = {};
int32_t MotionTrackerOverlayWidget::mMouseOverStateBoxOuter[kTrackerCount] = {};
// -1 while no drag is under way; OnMouseDown stores the real sizes.
int32_t MotionTrackerOverlayWidget::mSizeOrigInner = -1;
int32_t MotionTrackerOverlayWidget::mSizeOrigOuter = -1;
Vector2 MotionTrackerOverlayWidget::mPointOrig{};

namespace {

constexpr uint32_t kSharedRegionID = 0x40001D;
constexpr Pix32 kTargetColours[kTrackerCount] = {kTrackerTarget1, kTrackerTarget2, kTrackerTarget3, kTrackerTarget4};
constexpr Pix32 kSearchColours[kTrackerCount] = {kTrackerSearch1, kTrackerSearch2, kTrackerSearch3, kTrackerSearch4};

}  // namespace

// The overlap permission lives in MTBoxWidget but is decided by OnMouseDown for one drag, so it
// has to be dropped together with the drag values or it would carry over into the next.
void MotionTrackerOverlayWidget::ResetClassState() {
  std::fill(std::begin(mMouseOverStateBoxInner), std::end(mMouseOverStateBoxInner), 0);
  std::fill(std::begin(mMouseOverStateBoxOuter), std::end(mMouseOverStateBoxOuter), 0);
  mSizeOrigInner = mSizeOrigOuter = -1;
  mPointOrig = Vector2{};
  MTBoxWidget::mPermitOverlapping = false;
}

MotionTrackerOverlayWidget::MotionTrackerOverlayWidget(PF_EventExtra* event, FilterShell& filter)
    : AEOverlay(event, filter) {
  // The count indexes static arrays and colour tables of kTrackerCount entries, so a larger answer
  // from the filter is cut down and a negative one gives no trackers at all.
  const int count = std::clamp(filter.GetNumMotionTrackers(), 0, kTrackerCount);
  // Read as the tracker view reads it, so the boxes frame the regions it draws.
  mSharedRegion = filter.GetBoolParam(kSharedRegionID);
  Pix32 normal{}, selected{};
  AEOverlay::GetColors(normal, selected);
  for (int t = 0; t < count; ++t) {
    TrackerWidgets widgets;
    // The centre comes first because both boxes are constructed from a reference to it.
    widgets.centre = std::make_unique<ParamPointWidget>(event, filter, int(kTrackerXParms[t]), false);
    const long control = filter.GetControlNumber(kTrackerXParms[t]);
    if (AEControl* centreControl = control == -1 ? nullptr : filter.GetControl(control);
        centreControl != nullptr && centreControl->IsValidControl()) {
      std::string name;
      centreControl->GetName(name);
      // One length byte and at most 63 characters.
      unsigned char pascal[64];
      C2PString63(name.c_str(), pascal);
      widgets.centre->SetName(pascal);
    }
    // Only the width parameters are shared. With a shared region, the third tracker (t = 2) takes
    // its widths from entry 0 but keeps its own centre and the colours of entry 2.
    const int source = mSharedRegion ? 0 : t;
    MTBoxWidget::Setup setup;
    setup.targetWidthParam = kTrackerWidths[source];
    setup.searchWidthParam = kTrackerSearchWidths[source];
    setup.selected = selected;
    setup.maximum = 50;
    setup.minimum = 3;
    setup.normal = kTargetColours[t];
    widgets.target = std::make_unique<MTBoxWidget>(event, filter, *widgets.centre, setup);
    // The same setup is reused for the search box: width parameters and selected colour carry
    // over, while limits and normal colour are replaced.
    setup.isSearchBox = true;
    setup.maximum = 100;
    // Keeps the search box at least 4 larger than the target as it is now: a target of 30 gives a
    // minimum of 34. The floor of 5 counts only when the target size reads below 1.
    setup.minimum = std::max(5, widgets.target->GetSizeInner() + 4);
    setup.normal = kSearchColours[t];
    widgets.search = std::make_unique<MTBoxWidget>(event, filter, *widgets.centre, setup);
    // Moving the struct moves only the owning pointers; the centre widget stays at its address, so
    // the reference given to the boxes remains valid.
    mTrackers.push_back(std::move(widgets));
  }
}

// Defined here because the header only forward-declares the widget classes, and destroying their
// unique_ptr members needs the complete types.
MotionTrackerOverlayWidget::~MotionTrackerOverlayWidget() = default;

// Runs over all kTrackerCount slots, not just the trackers of this event, since the arrays outlive
// the event and may hold a state for a tracker that has gone. A spare of -1 matches no slot, so
// everything is cleared.
void MotionTrackerOverlayWidget::ClearTrackerStates(int spare) {
  for (int t = 0; t < kTrackerCount; ++t) {
    if (t == spare) continue;
    mMouseOverStateBoxInner[t] = 0;
    mMouseOverStateBoxOuter[t] = 0;
  }
}

void MotionTrackerOverlayWidget::SetOtherTrackerStates(int spare, int state, bool search) {
  for (int t = 0; t < TrackerCount(); ++t) {
    if (t != spare) (search ? mMouseOverStateBoxOuter : mMouseOverStateBoxInner)[t] = state;
  }
}

// Works directly on the static arrays and compares them with a copy at the end, because a
// tracker's state may be cleared and set again on the way. Only a net change marks the event, so
// resting the mouse on the same edge does not.
bool MotionTrackerOverlayWidget::CalcMouseOverStatus(int x, int y, int& index) {
  index = -1;
  int32_t innerBefore[kTrackerCount], outerBefore[kTrackerCount];
  std::copy(std::begin(mMouseOverStateBoxInner), std::end(mMouseOverStateBoxInner), innerBefore);
  std::copy(std::begin(mMouseOverStateBoxOuter), std::end(mMouseOverStateBoxOuter), outerBefore);
  for (int t = 0; t < TrackerCount() && index < 0; ++t) {
    const TrackerWidgets& widgets = mTrackers[size_t(t)];
    // The box hit takes its state; the other box of the tracker lights only from inside.
    const auto take = [&](MTBoxWidget& box, int32_t* hit, int32_t* other, bool search) {
      if (!box.CalcMouseOverStatus(x, y)) return false;
      const int state = box.GetMouseOverState();
      hit[t] = state;
      // Inside either box, both states become kInside, which makes OnMouseMove choose the target
      // box and Draw show the label. On an edge the other box gets 0, so the drag goes to the box
      // that was hit.
      other[t] = state == BoxWidget::kInside ? BoxWidget::kInside : 0;
      // Clears the trackers not yet visited too, as the loop stops at this hit. It must come
      // before SetOtherTrackerStates, whose values it would otherwise wipe out.
      ClearTrackerStates(t);
      if (state != BoxWidget::kInside && mSharedRegion) SetOtherTrackerStates(t, state, search);
      index = t;
      return true;
    };
    if (take(*widgets.target, mMouseOverStateBoxInner, mMouseOverStateBoxOuter, false)) break;
    if (take(*widgets.search, mMouseOverStateBoxOuter, mMouseOverStateBoxInner, true)) break;
    mMouseOverStateBoxInner[t] = mMouseOverStateBoxOuter[t] = 0;
  }
  if (!std::equal(std::begin(innerBefore), std::end(innerBefore), mMouseOverStateBoxInner) ||
      !std::equal(std::begin(outerBefore), std::end(outerBefore), mMouseOverStateBoxOuter)) {
    MarkHandled();
  }
  return index >= 0;
}

bool MotionTrackerOverlayWidget::OnMouseOver(int x, int y) {
  int index = -1;
  return CalcMouseOverStatus(x, y, index);
}

// Repeats the hit test at the click position instead of relying on the last hover, then records
// the values the drag is measured from.
bool MotionTrackerOverlayWidget::OnMouseDown(int x, int y) {
  int index = -1;
  if (!CalcMouseOverStatus(x, y, index) || mEvent == nullptr) return false;
  const TrackerWidgets& widgets = mTrackers[size_t(index)];
  mPointOrig = widgets.centre->GetValue();
  mSizeOrigInner = widgets.target->GetSizeInner();
  mSizeOrigOuter = widgets.target->GetSizeOuter();
  // A drag may overlap the boxes only if they were already closer than the usual gap or exactly at
  // it: with an outer size of 24 an inner size of 20 permits it, with 25 it does not.
  MTBoxWidget::mPermitOverlapping = mSizeOrigInner >= mSizeOrigOuter - 4;
  PF_FixedPoint layer{};
  CompFrame2Layer(mInData, mEvent, x, y, &layer);
  PF_DoClickEventInfo& click = mEvent->u.do_click;
  // The host returns these words with the drag events that follow, so the click position in layer
  // coordinates survives this object.
  click.continue_refcon[1] = layer.x;
  click.continue_refcon[2] = layer.y;
  // Without this the host sends no drag events after the click.
  click.send_drag = 1;
  MarkHandled();
  return true;
}

bool MotionTrackerOverlayWidget::OnMouseMove(int x, int y) {
  if (mEvent == nullptr) return false;
  for (int t = 0; t < TrackerCount(); ++t) {
    const TrackerWidgets& widgets = mTrackers[size_t(t)];
    // These widgets are new and know nothing of the hover, so the stored states are put back
    // before one of them is asked to move.
    widgets.target->SetMouseOverState(mMouseOverStateBoxInner[t]);
    widgets.search->SetMouseOverState(mMouseOverStateBoxOuter[t]);
    // A target state wins over a search state, so a drag from inside the search box also goes
    // through the target box.
    MTBoxWidget* box = mMouseOverStateBoxInner[t] != 0   ? widgets.target.get()
                       : mMouseOverStateBoxOuter[t] != 0 ? widgets.search.get()
                                                         : nullptr;
    if (box == nullptr) continue;
    box->SetOrigParamValues(mPointOrig, mSizeOrigInner, mSizeOrigOuter);
    // The first box that accepts the move ends the loop. With a shared region several trackers can
    // have the same edge lit, yet one drag event is applied once.
    if (!box->OnMouseMove(x, y)) continue;
    MarkHandled();
    PF_DoClickEventInfo& click = mEvent->u.do_click;
    if (click.last_time) {
      ResetClassState();
      click.send_drag = 0;
      for (auto& word : click.continue_refcon) word = 0;
    }
    return true;
  }
  return false;
}

void MotionTrackerOverlayWidget::Draw() {
  for (int t = 0; t < TrackerCount(); ++t) {
    const TrackerWidgets& widgets = mTrackers[size_t(t)];
    // Search first, target second, so the target stays visible on top where the two meet.
    widgets.search->SetMouseOverState(mMouseOverStateBoxOuter[t]);
    widgets.search->Draw();
    widgets.target->SetMouseOverState(mMouseOverStateBoxInner[t]);
    widgets.target->Draw();
    if (mMouseOverStateBoxInner[t] == BoxWidget::kInside) widgets.centre->DrawLabel();
  }
}
