/*
 * Sizes and paints strip-like controls and fills some of them with widgets. The base constructor
 * settles the size and start state, and drawing erases the frame, then paints a picture, a
 * host-coloured strip or nothing. Panes build on this by drawing their widgets after the strip.
 * The picture button is a pane whose only widget is added later, in InitializeSelf, once the owner
 * and host are known.
 */
#include "shell/controls/PixSeparatorControls.h"

#include <algorithm>

#include "platform/pictures/StResPicture.h"
#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/AEDrawContext.h"
#include "shell/controls/ECWPopup.h"
#include "shell/controls/ECWStaticWidgets.h"

namespace {

int16_t FrameWidth(const PF_EventExtra& e) {
  return static_cast<int16_t>(e.effect_win.current_frame.right - e.effect_win.current_frame.left);
}
int16_t FrameHeight(const PF_EventExtra& e) {
  return static_cast<int16_t>(e.effect_win.current_frame.bottom - e.effect_win.current_frame.top);
}

}  // namespace

// Only kSeparatorPicture switches to picture mode; another number is stored but the control is
// still drawn as a strip.
AEPixSeparatorControl::AEPixSeparatorControl(long controlNumber, const char* name, short picture, uint32_t id,
                                             PixSepStateFlag state, int height)
    : AECustomControl(controlNumber, name, id),
      mPicture(picture),
      mState(state),
      mPictureMode(picture == kSeparatorPicture) {
  // With slow UI work skipped, the control keeps the base class's size and flags, and no picture
  // is loaded.
  if (sSkipSlowUI) return;
  mIsPictureSeparator = 1;
  SetStartCollapsed(state == kPixSepStartCollapsed);
  if (mPictureMode) {
    SizeFromPicture(kSeparatorPicture);
  } else {
    // The huge width lets the strip fill the frame under Final Cut Pro, since drawing takes the
    // smaller of the two: a frame 420 wide gives 420 there but 300 elsewhere. A height of 0 or
    // less becomes 37.
    SetControlSize(IsRunningFCP() ? 9999 : 300, static_cast<int16_t>(height > 0 ? height : kDefaultHeight));
  }
}

void AEPixSeparatorControl::SetStartCollapsed(bool collapsed) {
  if (collapsed) {
    mParamDef.flags |= PF_ParamFlag_START_COLLAPSED;
  } else {
    mParamDef.flags &= ~static_cast<PF_ParamFlags>(PF_ParamFlag_START_COLLAPSED);
  }
}

void AEPixSeparatorControl::SizeFromPicture(short picture) {
  Rect bounds{};
  // Right and bottom serve as width and height, which fits bounds that start at 0, 0.
  if (StResPicture(picture).GetPicBounds(bounds)) {
    SetControlSize(bounds.right, bounds.bottom);
  } else {
    SetControlSize(0, 0);
    SetStartCollapsed(true);
  }
}

long AEPixSeparatorControl::DrawCustomControl(PF_EventExtra* event, bool* handled) {
  AEDrawContext* context = mOwner != nullptr ? mOwner->GetDrawContext() : nullptr;
  if (context == nullptr || event == nullptr) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  const int16_t w = FrameWidth(*event);
  const int16_t h = FrameHeight(*event);
  const int16_t controlWidth = static_cast<int16_t>(GetWidth());
  const int16_t controlHeight = static_cast<int16_t>(GetHeight());
  // Erasing comes before the host is examined, so this is all that happens in strip mode under
  // After Effects.
  context->EraseRect({0, 0, h, w}, kCoordRelative);
  if (mPictureMode) {
    // The height is cut to the frame, but the width stays the control's own.
    context->DrawPict(kSeparatorPicture, false, {0, 0, std::min(h, controlHeight), controlWidth}, kCoordRelative);
    if (handled != nullptr) *handled = true;
    return 0;
  }
  RGBColor fill{};
  if (IsRunningFCP()) {
    fill = HostBackgroundColour();
  } else if (IsRunningPRMCS3()) {
    fill = kPremiereControlGrey;
  } else {
    return 0;
  }
  const ShortRect strip{0, 0, std::min(h, controlHeight), std::min(w, controlWidth)};
  context->PaintRect(strip, fill, kCoordRelative);
  // The frame is stroked after the fill, which would otherwise cover it.
  context->StrokeRect(strip, kControlFrameGrey, 1, kCoordRelative);
  return 0;
}

ButtonPixSeparatorControl::ButtonPixSeparatorControl(long controlNumber, const char* name, short picture, uint32_t id,
                                                     uint32_t refreshParam, PixSepStateFlag state, int height)
    : AEPixSeparatorControl(controlNumber, name, picture, id, state, height), mRefreshParam(refreshParam) {}

void ButtonPixSeparatorControl::CustomRefreshHandling() {
  // 0 means that no parameter is to be refreshed.
  if (mRefreshParam == 0 || mOwner == nullptr) return;
  AEControl* control = mOwner->GetControlByHostIndex(mOwner->GetParamIndex(mRefreshParam));
  // The assignment replaces change flags set earlier rather than adding to them.
  if (control != nullptr) control->GetParamDef()->uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;
}

// Picture -1 selects the strip, and height 0 gives it the default height of 37.
ECWPaneControl::ECWPaneControl(long controlNumber, const char* name, uint32_t id, uint32_t refreshParam,
                               PixSepStateFlag state)
    : ButtonPixSeparatorControl(controlNumber, name, -1, id, refreshParam, state, 0) {}

// The strip must come first because it erases the whole frame and would wipe the widgets. The
// result is the strip's, while handled is set in each case.
long ECWPaneControl::DrawCustomControl(PF_EventExtra* event, bool* handled) {
  const long result = AEPixSeparatorControl::DrawCustomControl(event, handled);
  DrawWidgets(event);
  if (handled != nullptr) *handled = true;
  return result;
}

// The pane takes over the widget, and the returned pointer does not own it. The menu is kept by
// pointer, so it must outlive the popup. The host index is read now; a later change does not reach
// the popup.
ECWPopup* ECWPaneControl::AddPopup(uint16_t widgetID, FilterShell* filter, const ShortRect& area, TVQMenu* menu,
                                   short currentItem, AEEventType eventKind) {
  return AppendWidget(std::make_unique<ECWPopup>(widgetID, filter, this, area, menu, currentItem, kRefreshAfterEvent,
                                                 static_cast<int>(GetHostIndex()), eventKind));
}

ECWMessage* ECWPaneControl::AddMessage(uint16_t widgetID, FilterShell* filter, const ShortRect& area) {
  return AppendWidget(std::make_unique<ECWMessage>(widgetID, filter, this, area, kRefreshAfterEvent, -1));
}

// A negative down picture means that the button looks the same when pressed: up 200 and down -1
// give 200 for both.
AENativeGraffitiControl::AENativeGraffitiControl(long controlNumber, const char* name, short upPicture,
                                                 short downPicture, short disabledPicture)
    : ECWPaneControl(controlNumber, name, kNoParamID, 0, kPixSepStartOpen),
      mUpPicture(upPicture),
      mDownPicture(downPicture < 0 ? upPicture : downPicture),
      mDisabledPicture(disabledPicture) {
  mParamDef.param_type = PF_Param_NO_DATA;
  // This replaces the flags from the base constructors, so it must precede SizeFromPicture, which
  // adds the collapsed flag when the picture is missing.
  mParamDef.flags = PF_ParamFlag_CANNOT_TIME_VARY | PF_ParamFlag_SUPERVISE;
  mIsPictureSeparator = 1;
  SizeFromPicture(upPicture);
}

void AENativeGraffitiControl::InitializeSelf() {
  // The flag prevents a second button on repeated calls. It stays false after an early return, so
  // a later call can still add the button.
  if (sSkipSlowUI || !HostSupportsEffectPaneCustomUI() || mInitialized) return;
  AddButton(kButtonID, mOwner, {0, 0}, mUpPicture, mDownPicture, mDisabledPicture);
  mInitialized = true;
}
