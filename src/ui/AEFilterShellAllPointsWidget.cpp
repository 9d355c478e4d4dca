/*
 * Builds one handle for each usable point parameter and routes hover, click, drag and drawing to
 * them. The handles live for a single event; the hovered parameter's identifier, its state and the
 * starting point are static and tie the events together. OnMouseOver sets that identifier,
 * OnMouseDown records the start, and OnMouseMove finds the matching handle again through
 * HoveredWidget.
 */
#include "ui/AEFilterShellAllPointsWidget.h"

#include <algorithm>

#include "platform/strings/PStrings.h"
#include "shell/FilterShell.h"
#include "shell/controls/AEControl.h"
#include "shell/params/ContextualControlChangeMap.h"
#include "ui/ParamPointWidget.h"

// An identifier rather than an index or pointer, because the list is rebuilt for each event and
// may have changed; -1 means no point.
int AEFilterShellAllPointsWidget::mMouseOverParamID = -1;
int AEFilterShellAllPointsWidget::mMouseOverState = 0;
Vector2 AEFilterShellAllPointsWidget::mPointOrig{};

namespace {

// The shell's reserved identifiers carry no label, except the layer position.
constexpr int kFirstReservedID = 900, kLastReservedID = 932, kPositionID = 919;

}  // namespace

AEFilterShellAllPointsWidget::AEFilterShellAllPointsWidget(PF_EventExtra* event, FilterShell& shell)
    : AEOverlay(event, shell) {
  shell.HandleSupervisorControls();
  // AddPointsToVector and the GetParameterName it calls are virtual, but during construction this
  // class's versions run, not those of a derived class.
  AddPointsToVector();
  for (const ParamPointStruct& point : mPoints) {
    auto widget = std::make_unique<ParamPointWidget>(event, shell, point.mParamID, point.mReadFromControl);
    widget->SetName(point.mName);
    mWidgets.push_back(std::move(widget));
  }
}

AEFilterShellAllPointsWidget::~AEFilterShellAllPointsWidget() = default;

// Identifier 900 gives an empty name, 919 gives "Position", and 933 is past the reserved range and
// asks the control.
void AEFilterShellAllPointsWidget::GetParameterName(AEControl* control, int id, std::string& name) {
  name.clear();
  if (id >= kFirstReservedID && id <= kLastReservedID) {
    if (id == kPositionID) name = "Position";
    return;
  }
  if (control != nullptr && control->IsValidControl()) control->GetName(name);
}

int AEFilterShellAllPointsWidget::AddPointsToVector() {
  ContextualControlChangeMap* pending = mShell.GetContextualControlChangeMap();
  const int count = mShell.GetNumberOfParams();
  for (int i = 0; i < count; ++i) {
    AEControl* control = mShell.GetControl(i);
    if (control == nullptr || !control->IsValidControl() || control->GetParamDef()->param_type != PF_Param_POINT) {
      continue;
    }
    const int id = mShell.MapControlID(short(i));
    // The mapping must lead back to the same control. If two controls map to one identifier, only
    // the one that GetControlNumber returns gets a handle, which keeps identifiers unique for
    // HoveredWidget.
    if (id == -1 || mShell.GetControlNumber(uint32_t(id)) != i) continue;
    if (pending != nullptr) {
      // A pending change counts before it reaches the control: a point about to be disabled gets
      // no handle. Without an entry the point is kept.
      const auto wish = pending->find(int32_t(mShell.GetControlNumber(uint32_t(id))));
      if (wish != pending->end() && !wish->second.mEnabled) continue;
    }
    ParamPointStruct point;
    point.mParamID = id;
    point.mControlIndex = i;
    const int32_t ownID = control->GetParamDef()->uu.id;
    // True when the control's definition has an identifier of its own that differs from the mapped
    // one: 5 against 12 does, while 0 or 12 against 12 does not.
    point.mReadFromControl = ownID > 0 && ownID != id;
    std::string name;
    GetParameterName(control, id, name);
    C2PString63(name.c_str(), point.mName);
    mPoints.push_back(point);
  }
  return 0;
}

// Both lists are trimmed, so that Points() and the handles agree. The static hover stays; a drag
// on the removed point ends at the next OnMouseMove.
void AEFilterShellAllPointsWidget::RemovePointParam(int id) {
  std::erase_if(mPoints, [id](const ParamPointStruct& point) { return point.mParamID == id; });
  std::erase_if(mWidgets, [id](const std::unique_ptr<ParamPointWidget>& widget) { return widget->GetParamID() == id; });
}

void AEFilterShellAllPointsWidget::ClearMouseOverState() {
  mMouseOverParamID = -1;
  mMouseOverState = 0;
}

ParamPointWidget* AEFilterShellAllPointsWidget::HoveredWidget() const {
  if (mMouseOverParamID == -1) return nullptr;
  for (const auto& widget : mWidgets) {
    if (widget->GetParamID() == mMouseOverParamID) return widget.get();
  }
  return nullptr;
}

// The old values are kept for comparison, so the event is marked when the hover moves to another
// point or part, or ends, but not while it stays the same.
bool AEFilterShellAllPointsWidget::OnMouseOver(int x, int y) {
  const int idBefore = mMouseOverParamID, stateBefore = mMouseOverState;
  mMouseOverParamID = -1;
  mMouseOverState = 0;
  for (const auto& widget : mWidgets) {
    if (widget->CalcMouseOverStatus(x, y)) {
      mMouseOverParamID = widget->GetParamID();
      mMouseOverState = widget->GetMouseOverState();
      break;
    }
  }
  if (mMouseOverParamID != idBefore || mMouseOverState != stateBefore) MarkHandled();
  return mMouseOverParamID != -1;
}

bool AEFilterShellAllPointsWidget::OnMouseDown(int x, int y) {
  if (!OnMouseOver(x, y) || mEvent == nullptr) return false;
  // HoveredWidget cannot be null here: OnMouseOver has just taken the identifier from one of these
  // handles.
  mPointOrig = HoveredWidget()->GetValue();
  PF_FixedPoint layer{};
  CompFrame2Layer(mInData, mEvent, x, y, &layer);
  PF_DoClickEventInfo& click = mEvent->u.do_click;
  click.send_drag = 1;
  click.continue_refcon[1] = layer.x;
  click.continue_refcon[2] = layer.y;
  MarkHandled();
  return true;
}

bool AEFilterShellAllPointsWidget::OnMouseMove(int x, int y) {
  ParamPointWidget* widget = HoveredWidget();
  if (widget == nullptr) {
    // The point is gone from this event's tree (removed, or no longer enabled): drop the drag.
    ClearMouseOverState();
    return false;
  }
  // The handle is new in this event, so it needs the hovered part and the starting point before it
  // can work out the move.
  widget->SetMouseOverState(mMouseOverState);
  widget->SetOrigPoint(mPointOrig);
  const bool moved = widget->OnMouseMove(x, y);
  if (moved && mEvent != nullptr && mEvent->u.do_click.last_time) {
    mPointOrig = Vector2{};
    ClearMouseOverState();
    PF_DoClickEventInfo& click = mEvent->u.do_click;
    click.send_drag = 0;
    std::fill(std::begin(click.continue_refcon), std::end(click.continue_refcon), 0);
    // Drawn after the hover is cleared, so the handles lose their highlight within this last
    // event.
    Draw();
  }
  if (moved) MarkHandled();
  return moved;
}

void AEFilterShellAllPointsWidget::Draw() {
  for (const auto& widget : mWidgets) {
    widget->SetMouseOverState(widget->GetParamID() == mMouseOverParamID ? mMouseOverState : 0);
    widget->Draw();
  }
}
