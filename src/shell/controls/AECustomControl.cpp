/*
 * Runs a hand-drawn control area in the effect window by routing host events to drawing, click or
 * drag handling. HandleEvent filters by window and area, then RunDraw brackets painting with a
 * draw context, while HandleClick and HandleDrag turn the mouse record into widget offers.
 * OfferToWidgets stops at the first widget that accepts, and that widget's refresh status decides
 * whether CustomRefreshHandling follows. The Add functions fill the widget list, which this
 * control owns, and the order of adding sets both mouse priority and paint order.
 */
#include "shell/controls/AECustomControl.h"

#include "platform/math/Clock.h"
#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/AEDrawContext.h"
#include "shell/controls/ECWButton.h"
#include "shell/controls/ECWColorWheelControl.h"
#include "shell/controls/ECWDragControl.h"
#include "shell/controls/ECWSliderControl.h"
#include "shell/controls/ECWStaticWidgets.h"

AECustomControl::AECustomControl(long controlNumber, const char* name, uint32_t id)
    : AEControl(controlNumber, name, id, kNoParamID) {
  // NO_DATA makes this a parameter without a value; a subclass that carries one must replace the
  // type before Param_Setup hands the record to the owner.
  mParamDef.param_type = PF_Param_NO_DATA;
}

// Popping from the back destroys the widgets in reverse order of adding, which the vector's own
// destructor does not promise.
AECustomControl::~AECustomControl() {
  while (!mWidgets.empty()) mWidgets.pop_back();
}

ECWControl* AECustomControl::GetWidget(int index) const {
  return index >= 0 && index < GetWidgetCount() ? mWidgets[static_cast<size_t>(index)].get() : nullptr;
}

long AECustomControl::Param_Setup() {
  // The flag and the size must be in the record before AddParam passes it on.
  mParamDef.ui_flags |= PF_PUI_CONTROL;
  try {
    // Both getters are virtual and may throw in a subclass. Reading both before storing either
    // means a failure leaves a 0 by 0 area, not a half-set size.
    const long width = GetWidth();
    const long height = GetHeight();
    mParamDef.ui_width = static_cast<int16_t>(width);
    mParamDef.ui_height = static_cast<int16_t>(height);
  } catch (...) {
    mParamDef.ui_width = 0;
    mParamDef.ui_height = 0;
  }
  return mOwner != nullptr ? mOwner->AddParam(this, mParamDef) : 0;
}

bool AECustomControl::CustomUI_Setup(PF_CustomUIInfo* info) {
  if (info != nullptr) info->events |= PF_CustomEFlag_EFFECT;
  return true;
}

long AECustomControl::RunDraw(PF_EventExtra* event, bool* handled, bool title) {
  long result = 0;
  try {
    // The catch below swallows whatever drawing throws, so SetDownDrawContext is reached on every
    // path and no exception travels on to the host. The test for a missing context has to come
    // before that teardown.
    if (mOwner != nullptr) mOwner->SetupDrawContext();
    result = title ? DrawControlTitle(event, handled) : DrawCustomControl(event, handled);
    // Without a draw context nothing was drawn, and that is no error for the host.
    if (mOwner == nullptr || mOwner->GetDrawContext() == nullptr) result = 0;
  } catch (...) {
    result = 0;
  }
  if (mOwner != nullptr) mOwner->SetDownDrawContext();
  return result;
}

long AECustomControl::HandleEvent(PF_EventExtra* event) {
  if (event == nullptr || event->contextH == nullptr || event->contextH->w_type != PF_Window_EFFECT) return 0;
  bool handled = false;
  long result = 0;
  if (event->effect_win.area == PF_EA_CONTROL) {
    switch (event->e_type) {
      case PF_Event_DRAG: result = HandleDrag(event, &handled); break;
      case PF_Event_DRAW: result = RunDraw(event, &handled, false); break;
      case PF_Event_DO_CLICK:
        // These slots are reset before the click is offered, so nothing from an earlier click is
        // read as current. HandleClick then fills in the point and time, while the widget slot
        // keeps kNoWidgetRefcon unless a handler writes it.
        event->u.do_click.continue_refcon[kRefconWidgetID] = kNoWidgetRefcon;
        event->u.do_click.continue_refcon[kRefconClickPoint] = 0;
        event->u.do_click.continue_refcon[kRefconClickTime] = 0;
        result = HandleClick(event, &handled);
        break;
      default: return 0;
    }
  } else if (event->effect_win.area == PF_EA_PARAM_TITLE && event->e_type == PF_Event_DRAW) {
    result = RunDraw(event, &handled, true);
  } else {
    return 0;
  }
  // The flag is added with OR, so output flags set by a handler survive.
  if (handled) event->evt_out_flags |= PF_EO_HANDLED_EVENT;
  return result;
}

long AECustomControl::DrawControlTitle(PF_EventExtra*, bool* handled) {
  if (handled != nullptr) *handled = false;
  return 0;
}

long AECustomControl::DrawCustomControl(PF_EventExtra*, bool* handled) {
  if (handled != nullptr) *handled = false;
  return 0;
}

long AECustomControl::HandleClick(PF_EventExtra* event, bool* handled) {
  bool refresh = false;
  bool taken = false;
  if (event->effect_win.area == PF_EA_CONTROL) {
    PF_DoClickEventInfo& click = event->u.do_click;
    click.continue_refcon[kRefconClickPoint] = PackRefconPoint(click.screen_point);
    click.continue_refcon[kRefconClickTime] = static_cast<intptr_t>(GetMilliSeconds());
    const int32_t clicks = click.num_clicks;
    // A count of 1 is offered as a click and 2 or more as a double click. If nobody takes it, the
    // same event is offered again as mouse up or mouse down, depending on last_time. With a count
    // of 0 only the point and time are recorded.
    if (clicks > 0) {
      taken = clicks == 1 ? DoClick(*event, &refresh) : DoDoubleClick(*event, &refresh);
      if (taken) {
        // A press fully dealt with as a click needs no drag events after it.
        click.send_drag = 0;
      } else {
        taken = click.last_time ? DoMouseUp(*event, &refresh) : DoMouseDown(*event, &refresh);
      }
    }
  }
  if (handled != nullptr) *handled = taken;
  if (refresh) CustomRefreshHandling();
  return 0;
}

long AECustomControl::HandleDrag(PF_EventExtra* event, bool* handled) {
  bool refresh = false;
  bool taken = false;
  if (event->effect_win.area == PF_EA_CONTROL) {
    // Drag events use the do_click record as well; last_time marks the final one, which is offered
    // as the release.
    taken = event->u.do_click.last_time ? DoMouseUp(*event, &refresh) : DoMouseDrag(*event, &refresh);
  }
  if (handled != nullptr) *handled = taken;
  if (refresh) CustomRefreshHandling();
  return 0;
}

bool AECustomControl::OfferToWidgets(Offer offer, PF_EventExtra& event, bool* refresh) {
  // Walking backwards gives the most recently added widget the first chance where widgets overlap.
  // A refusal leaves the caller's refresh untouched, so HandleClick can make a second offer with
  // the same variable.
  for (auto widget = mWidgets.rbegin(); widget != mWidgets.rend(); ++widget) {
    bool widgetRefresh = false;
    if (((**widget).*offer)(event, &widgetRefresh)) {
      if (refresh != nullptr) *refresh = (**widget).GetRefreshStatus() == kRefreshAfterEvent;
      return true;
    }
  }
  return false;
}

bool AECustomControl::DoMouseDown(PF_EventExtra& event, bool* refresh) {
  return OfferToWidgets(&ECWControl::DoMouseDown, event, refresh);
}
bool AECustomControl::DoMouseUp(PF_EventExtra& event, bool* refresh) {
  return OfferToWidgets(&ECWControl::DoMouseUp, event, refresh);
}
bool AECustomControl::DoMouseDrag(PF_EventExtra& event, bool* refresh) {
  return OfferToWidgets(&ECWControl::DoMouseDrag, event, refresh);
}
bool AECustomControl::DoClick(PF_EventExtra& event, bool* refresh) {
  return OfferToWidgets(&ECWControl::DoClick, event, refresh);
}
bool AECustomControl::DoDoubleClick(PF_EventExtra& event, bool* refresh) {
  return OfferToWidgets(&ECWControl::DoDoubleClick, event, refresh);
}

void AECustomControl::DrawWidgets(PF_EventExtra* event) {
  // The first widget added is painted last and so covers the others where they overlap.
  for (auto widget = mWidgets.rbegin(); widget != mWidgets.rend(); ++widget) (**widget).DrawSelf(event);
}

ShortPoint AECustomControl::PointToTLC(ShortPoint p) const {
  const PF_EventExtra* current = mOwner != nullptr ? mOwner->GetEventExtra() : nullptr;
  if (current == nullptr) return p;
  const PF_LRect& frame = current->effect_win.current_frame;
  // ShortPoint takes v before h. With the frame's top at 100 and left at 20, the point v 120, h 50
  // becomes v 20, h 30. Without a current event the point comes back unchanged.
  return {static_cast<int16_t>(p.v - frame.top), static_cast<int16_t>(p.h - frame.left)};
}

ShortPoint AECustomControl::MouseToTLC(const PF_EventExtra* event) const {
  if (event == nullptr) return {};
  // The cursor event keeps its point in its own union member, so reading do_click for it would
  // pick up the wrong fields.
  const PF_Point& mouse =
      event->e_type == PF_Event_ADJUST_CURSOR ? event->u.adjust_cursor.screen_point : event->u.do_click.screen_point;
  return PointToTLC({static_cast<int16_t>(mouse.v), static_cast<int16_t>(mouse.h)});
}

RGBColor AECustomControl::HostBackgroundColour() const {
  RGBColor colour{0, 0, 0};
  const PF_InData* in = mOwner != nullptr ? mOwner->GetInData() : nullptr;
  const SPBasicSuite* basic = in != nullptr ? in->pica_basicP : nullptr;
  const void* table = nullptr;
  if (basic == nullptr || basic->AcquireSuite(kPFAppSuite, kPFAppSuiteVersion6, &table) != 0 || table == nullptr) {
    return colour;
  }
  PF_App_Color app{};
  // A failed query keeps black, and the suite is still released below because it was acquired.
  if (static_cast<const PF_AppSuite6*>(table)->PF_AppGetBgColor(&app) == 0) colour = {app.red, app.green, app.blue};
  basic->ReleaseSuite(kPFAppSuite, kPFAppSuiteVersion6);
  return colour;
}

void AECustomControl::DrawCleanBackground(ShortRect area, RGBColor fill, RGBColor frame) {
  AEDrawContext* context = mOwner != nullptr ? mOwner->GetDrawContext() : nullptr;
  if (context == nullptr || mOwner->GetEventExtra() == nullptr) return;
  context->EraseRect(area, kCoordAbsolute);
  // Other hosts get only the erase; the fill must precede the frame, or it would paint over it.
  if (!IsRunningFCP() && !IsRunningPRMCS3()) return;
  context->PaintRect(area, fill, kCoordAbsolute);
  context->StrokeRect(area, frame, 1, kCoordAbsolute);
}

ECWButton* AECustomControl::AddButton(uint16_t widgetID, FilterShell* filter, ShortPoint topLeft, short up,
                                      short down, short disabled) {
  if (sSkipSlowUI) return nullptr;
  // The host index is passed as it stands now, so SetHostIndex has to run before buttons and check
  // boxes are added.
  return AppendWidget(std::make_unique<ECWButton>(widgetID, filter, this, static_cast<int>(GetHostIndex()), topLeft, up,
                                                  down, kRefreshAfterEvent, disabled));
}

ECWCheckbox* AECustomControl::AddCheckbox(uint16_t widgetID, FilterShell* filter, ShortPoint topLeft, short on,
                                          short off) {
  if (sSkipSlowUI) return nullptr;
  return AppendWidget(
      std::make_unique<ECWCheckbox>(widgetID, filter, this, static_cast<int>(GetHostIndex()), topLeft, on, off));
}

ECWGraphic* AECustomControl::AddGraphic(uint16_t widgetID, FilterShell* filter, ShortPoint topLeft, short picture) {
  if (sSkipSlowUI) return nullptr;
  // kRefreshAfterEvent is the status OfferToWidgets compares with when deciding on
  // CustomRefreshHandling.
  return AppendWidget(std::make_unique<ECWGraphic>(widgetID, filter, this, topLeft, picture, kRefreshAfterEvent));
}

ECWDragControl* AECustomControl::AddDragControl(uint16_t widgetID, FilterShell* filter, ShortPoint origin,
                                                short picture, float scale) {
  if (sSkipSlowUI) return nullptr;
  return AppendWidget(std::make_unique<ECWDragControl>(widgetID, filter, origin, picture, this, scale, false, false));
}

ECWColorWheelControl* AECustomControl::AddColorWheelControl(uint16_t widgetID, FilterShell* filter,
                                                            const ShortRect& rect, const PixWorld* wheel, float scale) {
  if (sSkipSlowUI) return nullptr;
  return AppendWidget(std::make_unique<ECWColorWheelControl>(widgetID, filter, rect, wheel, scale, this));
}

ECWSliderControl* AECustomControl::AddSliderControl(uint16_t widgetID, FilterShell* filter, const ShortRect& rect,
                                                    int style, bool hidden) {
  // Callers must expect null here, as from the other Add functions in this group, and test the
  // result before configuring the widget.
  if (sSkipSlowUI) return nullptr;
  return AppendWidget(
      std::make_unique<ECWSliderControl>(widgetID, filter, rect, this, static_cast<ECWSliderStyle>(style), hidden));
}
