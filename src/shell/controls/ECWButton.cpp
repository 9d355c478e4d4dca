/*
 * A press records the widget id twice: in sDownButtonID, which drawing reads, and in
 * continue_refcon, which ties later drag and release events to this button. Each step then
 * invalidates the widget so that DrawSelf runs again and picks a picture through GetPicToDraw. The
 * action itself happens at the release, first offered to the owner and then to the filter. The
 * check box reuses all of this and changes only the choice of picture.
 */
#include "shell/controls/ECWButton.h"

#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/AECustomControl.h"

// Wider than the 16-bit widget ids, so -1 can never equal one of them.
std::atomic<int32_t> ECWButton::sDownButtonID{-1};

namespace {

// After Effects 7 to CS3 count a release anywhere as inside and send drags outside too.
bool IsAE7ToCS3() { return xIsRunningAE7() && !xIsRunningAECS4(); }

}  // namespace

ECWButton::ECWButton(uint16_t widgetID, FilterShell* filter, AECustomControl* owner, int hostIndex,
                     ShortPoint topLeft, short upPicture, short downPicture, RefreshStatus refresh,
                     short disabledPicture)
    : ECWControl(widgetID, filter, owner, refresh),
      mHostIndex(hostIndex),
      mUpPicture(upPicture),
      mDownPicture(downPicture),
      mDisabledPicture(disabledPicture) {
  // When slow UI is skipped the rectangle stays empty, and an empty rectangle contains no click.
  if (!AEControl::sSkipSlowUI) RectFromPicture(upPicture, topLeft);
}

void ECWButton::Press(PF_EventExtra& event, bool* refresh) {
  // Set before the redraw, because DrawSelf compares this id with its own to show the down
  // picture.
  sDownButtonID = mWidgetID;
  RequestRedraw(event);
  if (refresh != nullptr) *refresh = true;
  event.u.do_click.continue_refcon[kRefconWidgetID] = mWidgetID;
  event.u.do_click.send_drag = 1;
}

bool ECWButton::DoMouseDown(PF_EventExtra& event, bool* refresh) {
  if (!ContainsClick(event)) return false;
  Press(event, refresh);
  return true;
}

bool ECWButton::DoMouseDrag(PF_EventExtra& event, bool* refresh) {
  if (!HoldsGesture(event)) return false;
  // Outside the button the drag is declined, but sDownButtonID is left alone, so the button still
  // draws as pressed.
  if (!IsAE7ToCS3() && !ContainsClick(event)) return false;
  RequestRedraw(event);
  if (refresh != nullptr) *refresh = true;
  return true;
}

bool ECWButton::DoMouseUp(PF_EventExtra& event, bool* refresh) {
  // Cleared ahead of the redraw so that the up picture comes back, and ahead of the inside test so
  // that a release elsewhere restores it too.
  sDownButtonID = -1;
  if (!HoldsGesture(event)) return false;
  RequestRedraw(event);
  if (refresh != nullptr) *refresh = true;
  if (mFilter == nullptr || !(IsAE7ToCS3() || ContainsClick(event))) return false;
  if (mOwner != nullptr && mOwner->HandleButton(event)) return true;
  return mFilter->CustomControlEventFilter(event, mWidgetID, refresh, mOwner);
}

void ECWButton::RequestRedraw(PF_EventExtra& event) {
  const PF_InData* in = mFilter != nullptr ? mFilter->GetInData() : nullptr;
  const SPBasicSuite* basic = in != nullptr ? in->pica_basicP : nullptr;
  if (basic == nullptr) return;
  const void* table = nullptr;
  // A host without this suite version gets no redraw request; the button's action does not depend
  // on it.
  if (basic->AcquireSuite(kPFAppSuite, kPFAppSuiteVersion6, &table) != 0 || table == nullptr) return;
  static_cast<const PF_AppSuite6*>(table)->PF_InvalidateRect(event.contextH, &mRect);
  event.evt_out_flags |= PF_EO_UPDATE_NOW;
  basic->ReleaseSuite(kPFAppSuite, kPFAppSuiteVersion6);
}

short ECWButton::GetPicToDraw(bool pressed, bool disabled) {
  if (pressed) return mDownPicture;
  return disabled ? mDisabledPicture : mUpPicture;
}

void ECWButton::DrawSelf(PF_EventExtra* event) {
  if (event == nullptr) return;
  const bool pressed = sDownButtonID == static_cast<int32_t>(mWidgetID);
  bool disabled = false;
  // The host parameter's flags are read only when there is a disabled picture to show for them.
  if (mHostIndex >= 1 && mDisabledPicture >= 1 && mFilter != nullptr) {
    const PF_ParamDef* record = mFilter->GetParamDef(mHostIndex);
    disabled = record != nullptr && (record->ui_flags & PF_PUI_DISABLED) != 0;
  }
  DrawPicture(GetPicToDraw(pressed, disabled), *event);
}

// The on picture sets the widget's area for both states. The -1 means no disabled picture, so
// DrawSelf never looks up the disabled flag.
ECWCheckbox::ECWCheckbox(uint16_t widgetID, FilterShell* filter, AECustomControl* owner, int hostIndex,
                         ShortPoint topLeft, short onPicture, short offPicture)
    : ECWButton(widgetID, filter, owner, hostIndex, topLeft, onPicture, offPicture, kRefreshAfterEvent, -1),
      mOnPicture(onPicture),
      mOffPicture(offPicture) {}

short ECWCheckbox::GetPicToDraw(bool pressed, bool) {
  const bool on = mOwner != nullptr && mOwner->GetCustomInt(static_cast<short>(mWidgetID), 0) != 0;
  // The value is inverted while held: on and pressed gives the off picture, off and pressed gives
  // the on picture.
  return on != pressed ? mOnPicture : mOffPicture;
}
