/*
 * Turns a press on the preset box into a menu choice and hands it to the filter. The press runs
 * the menu to its end, keeps the tag in mCurrentItem and copies it to
 * continue_refcon[kRefconPopupItem]. Before After Effects 7 the filter is called during the press;
 * otherwise the release reads that slot and calls it, so the two events depend on each other.
 * Drawing asks the filter for the name each time.
 */
#include "shell/controls/ECWPopup.h"

#include <cstring>
#include <vector>

#include "platform/dialogs/MenuPopUp.h"
#include "platform/strings/PStrings.h"
#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/AEDrawContext.h"

namespace {
constexpr RGBColor kTextColour{0, 0, 0};
// The literal is split because \x05A would be read as one hexadecimal escape; the first byte is
// the length, 5.
const unsigned char kArial[] = "\x05" "Arial";
}  // namespace

ECWPopup::ECWPopup(uint16_t widgetID, FilterShell* filter, AECustomControl* owner, const ShortRect& area,
                   TVQMenu* menu, short currentItem, RefreshStatus refresh, int hostIndex, AEEventType eventKind)
    : ECWButton(widgetID, filter, owner, hostIndex, {}, -1, -1, refresh, -1),
      mMenu(menu),
      mCurrentItem(currentItem),
      mText{},
      mEventKind(eventKind) {
  SetRect(area);
  mBoxRect = area;
  C2PString("Choose Preset", mText);
}

int32_t ECWPopup::ShowMenu() {
  // The catcher lives in this stack frame, so the items must get their old targets back before the
  // return, or the menu would keep dangling pointers.
  DummyObject_AE_SolenneKRV_7_Float catcher;
  // The menu is not ours: its items get their own targets back once it has closed.
  struct Saved {
    MenuResponder* target;
    bool dispatches;
  };
  std::vector<Saved> saved;
  for (TVQMenuItem& item : mMenu->items()) {
    saved.push_back({item.mTarget, item.mDispatches});
    item.mTarget = &catcher;
    item.mDispatches = true;
  }
  PopUpTVQMenu(*mMenu);
  const int32_t tag = catcher.MenuItem() != nullptr ? catcher.MenuItem()->mTag : 0;
  for (size_t i = 0; i < saved.size() && i < mMenu->items().size(); ++i) {
    mMenu->items()[i].mTarget = saved[i].target;
    mMenu->items()[i].mDispatches = saved[i].dispatches;
  }
  return tag;
}

bool ECWPopup::DoMouseDown(PF_EventExtra& event, bool* refresh) {
  const bool hit = ContainsClick(event);
  if (hit) Press(event, refresh);
  if (mMenu == nullptr) return hit;
  if (!hit) return false;
  // Drag and release events are asked for only from After Effects 7 on.
  event.u.do_click.send_drag = xIsRunningAE7() ? 1 : 0;
  const int32_t tag = ShowMenu();
  bool result = hit;
  // With item 3 current, choosing 3 stores -1 and choosing 5 stores 5. The release acts only on
  // values above 0, so -1 and the 0 of a dismissed menu deliver nothing there.
  if (tag == mCurrentItem) {
    mCurrentItem = -1;
  } else {
    mCurrentItem = static_cast<short>(tag);
    if (!xIsRunningAE7() && mFilter != nullptr) {
      result = mFilter->HandlePresetPopupEvent(event, this, refresh, -1);
      if (result && refresh != nullptr) *refresh = true;
    }
  }
  event.u.do_click.continue_refcon[kRefconPopupItem] = static_cast<intptr_t>(mCurrentItem);
  return result;
}

bool ECWPopup::DoMouseUp(PF_EventExtra& event, bool* refresh) {
  bool result = false;
  const intptr_t chosen = event.u.do_click.continue_refcon[kRefconPopupItem];
  if ((xIsRunningAE7() || xIsRunningTVQ()) && chosen > 0) {
    if (!HoldsGesture(event)) return false;
    if (mFilter != nullptr) result = mFilter->HandlePresetPopupEvent(event, this, refresh, static_cast<int>(chosen));
  }
  // A release inside the box counts as handled whatever the filter answered; outside it the
  // filter's answer stands.
  if (HoldsGesture(event) && ContainsClick(event)) {
    if (refresh != nullptr) *refresh = true;
    return true;
  }
  return result;
}

bool ECWPopup::DoMouseDrag(PF_EventExtra& event, bool* refresh) {
  if (!HoldsGesture(event) || !ContainsClick(event)) return false;
  if (refresh != nullptr) *refresh = true;
  return true;
}

void ECWPopup::DrawSelf(PF_EventExtra* event) {
  if (event == nullptr) return;
  DrawPicture(GetPicToDraw(false, false), *event);
  AEDrawContext* context = mFilter != nullptr ? mFilter->GetDrawContext() : nullptr;
  if (context == nullptr) return;
  mFilter->GetPresetName(mHostIndex, mText);
  const ShortRect& r = mBoxRect;
  // A box of 0, 0, 20, 100 (top, left, bottom, right) gives the text 1, 4, 17, 99, inside the
  // picture drawn before it.
  context->DrawText(mText, kArial, {int16_t(r.top + 1), int16_t(r.left + 4), int16_t(r.bottom - 3), int16_t(r.right - 1)},
                    kTextColour, kCoordRelative);
}
