/*
 * Draws a line of text fetched from the filter at each draw, or a fixed picture; neither widget
 * handles the mouse or keeps state that a click could change.
 */
#include "shell/controls/ECWStaticWidgets.h"

#include "platform/strings/PStrings.h"
#include "shell/FilterShell.h"
#include "shell/controls/AEDrawContext.h"

namespace {
constexpr RGBColor kTextColour{0, 0, 0};
const unsigned char kArial[] = "\x05" "Arial";
}  // namespace

ECWMessage::ECWMessage(uint16_t widgetID, FilterShell* filter, AECustomControl* owner, const ShortRect& area,
                       RefreshStatus refresh, int hostIndex)
    : ECWButton(widgetID, filter, owner, hostIndex, {}, -1, -1, refresh, -1), mText{} {
  // The box is set apart from the widget's rectangle because DrawSelf places the text by mBoxRect.
  SetRect(area);
  mBoxRect = area;
  C2PString(" ", mText);
}

void ECWMessage::DrawSelf(PF_EventExtra* event) {
  if (event == nullptr) return;
  DrawPicture(GetPicToDraw(false, false), *event);
  AEDrawContext* context = mFilter != nullptr ? mFilter->GetDrawContext() : nullptr;
  if (context == nullptr) return;
  // The message is chosen by the index in the event, not by the host index given to the
  // constructor.
  mFilter->GetMessage(event->effect_win.index, mText);
  const ShortRect& r = mBoxRect;
  context->DrawText(mText, kArial, {int16_t(r.top - 1), int16_t(r.left + 4), int16_t(r.bottom - 3), int16_t(r.right - 1)},
                    kTextColour, kCoordRelative);
}

ECWGraphic::ECWGraphic(uint16_t widgetID, FilterShell* filter, AECustomControl* owner, ShortPoint topLeft,
                       short picture, RefreshStatus refresh)
    : ECWControl(widgetID, filter, owner, refresh), mPicture(picture) {
  // The caller gives only the corner; the rectangle's size comes from the picture.
  RectFromPicture(picture, topLeft);
}

void ECWGraphic::DrawSelf(PF_EventExtra* event) {
  if (event != nullptr) DrawPicture(mPicture, *event);
}
