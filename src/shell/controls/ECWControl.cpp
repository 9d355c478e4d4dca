/*
 * Shared groundwork for the widgets: hit testing, gesture bookkeeping and drawing. mRect is
 * relative to the control's frame, while mouse points are in window coordinates, so each test or
 * conversion adds or subtracts the frame's corner. Gesture methods read the click point, click
 * time and widget id from continue_refcon, so those slots must be filled before they are called.
 * Drawing goes through the filter's draw context and does nothing when there is none.
 */
#include "shell/controls/ECWControl.h"

#include "image/PixWorld.h"
#include "platform/math/Clock.h"
#include "platform/pictures/StResPicture.h"
#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/AEControl.h"
#include "shell/controls/AEDrawContext.h"
#include "shell/controls/ArgbCopy.h"

namespace {

constexpr RGBColor kBoxFill{65535, 65535, 65535};
constexpr RGBColor kBoxEdge{7680, 7680, 7680};

// Cuts the sum to 16 bits just as the mouse coordinates are cut, so both sides of a comparison
// wrap alike: 40000 + 10 becomes -25526, as does a mouse position of 40010.
int16_t Sum16(int32_t a, int32_t b) { return static_cast<int16_t>(a + b); }

}  // namespace

intptr_t PackRefconPoint(PF_Point p) {
  // Multiplying keeps the sign of v, and a negative h borrows from the upper part: v -2 and h -5
  // give -131077.
  return static_cast<intptr_t>(static_cast<int16_t>(p.v)) * 65536 + static_cast<int16_t>(p.h);
}

PF_Point UnpackRefconPoint(intptr_t packed) {
  const auto h = static_cast<int16_t>(static_cast<uintptr_t>(packed) & 0xFFFFu);
  // h has to be taken off first to undo that borrow: -131077 + 5 is -131072, which divides exactly
  // to -2. PF_Point lists h first, whereas ShortPoint lists v first.
  return PF_Point{h, static_cast<int16_t>((packed - h) / 65536)};
}

ECWControl::ECWControl(uint16_t widgetID, FilterShell* filter, AECustomControl* owner, RefreshStatus refresh)
    : mOwner(owner), mFilter(filter), mWidgetID(widgetID), mRefreshStatus(refresh) {}

bool ECWControl::ContainsClick(PF_EventExtra& event) {
  const int16_t h = static_cast<int16_t>(event.u.do_click.screen_point.h);
  const int16_t v = static_cast<int16_t>(event.u.do_click.screen_point.v);
  const PF_LRect& frame = event.effect_win.current_frame;
  // Left and top edges belong to the widget, right and bottom edges do not: with the frame at 100,
  // a rectangle from 10 to 20 takes 110 to 119.
  return Sum16(frame.left, mRect.left) <= h && h < Sum16(frame.left, mRect.right) && Sum16(frame.top, mRect.top) <= v &&
         v < Sum16(frame.top, mRect.bottom);
}

void ECWControl::SetRect(const PF_LRect* r) { mRect = r != nullptr ? *r : PF_LRect{0, 0, 0, 0}; }

// The two types order their fields differently: ShortRect starts with top, PF_LRect with left.
void ECWControl::SetRect(const ShortRect& r) { mRect = {r.left, r.top, r.right, r.bottom}; }

bool ECWControl::RectFromPicture(short picture, ShortPoint topLeft) {
  StResPicture resource(picture);
  Rect bounds{};
  if (!resource.GetPicBounds(bounds)) return false;
  // Right and bottom serve as width and height, which takes the picture's bounds to start at 0, 0.
  mRect = {topLeft.h, topLeft.v, topLeft.h + bounds.right, topLeft.v + bounds.bottom};
  return true;
}

ShortPoint ECWControl::PointToControlTLC(ShortPoint p) const {
  int32_t left = 0;
  int32_t top = 0;
  if (const PF_EventExtra* current = mFilter != nullptr ? mFilter->GetEventExtra() : nullptr) {
    left = current->effect_win.current_frame.left;
    top = current->effect_win.current_frame.top;
  }
  // For a point at v 150, a frame top of 100 and a widget top of 20, the result is 30. Without a
  // current event the frame offset counts as 0.
  return {static_cast<int16_t>(p.v - mRect.top - top), static_cast<int16_t>(p.h - mRect.left - left)};
}

ShortPoint ECWControl::DeltaMouse(const PF_EventExtra& event) const {
  const PF_Point click = UnpackRefconPoint(event.u.do_click.continue_refcon[kRefconClickPoint]);
  const auto hc = static_cast<int16_t>(click.h);
  const auto vc = static_cast<int16_t>(click.v);
  return {static_cast<int16_t>(event.u.do_click.screen_point.v - vc),
          static_cast<int16_t>(event.u.do_click.screen_point.h - hc)};
}

bool ECWControl::DetectSingleClick(const PF_EventExtra& event) const {
  // Unsigned subtraction stays correct when the millisecond counter wraps: from 0xFFFFFFF0 to 0x10
  // is 32.
  const uint32_t elapsed = GetMilliSeconds() - static_cast<uint32_t>(event.u.do_click.continue_refcon[kRefconClickTime]);
  // These hosts are judged by time alone. Elsewhere the pointer must also stay within 3 pixels
  // each way, so a still press of 600 ms is no single click.
  if (xIsRunningAE7() && !xIsRunningAECS4()) return elapsed < 350;
  const ShortPoint delta = DeltaMouse(event);
  return delta.h >= -3 && delta.h <= 3 && delta.v >= -3 && delta.v <= 3 && elapsed < 500;
}

bool ECWControl::HoldsGesture(const PF_EventExtra& event) const {
  // The id has 16 bits, so kNoWidgetRefcon matches no widget.
  return event.u.do_click.continue_refcon[kRefconWidgetID] == static_cast<intptr_t>(mWidgetID);
}

void ECWControl::DrawPixWorld(const PixWorld& image, PF_EventExtra& event, bool force) {
  AEDrawContext* context = mFilter != nullptr ? mFilter->GetDrawContext() : nullptr;
  if (context == nullptr || image.GetBaseAddress() == nullptr) return;
  const PF_LRect& frame = event.effect_win.current_frame;
  const int32_t left = mRect.left + frame.left;
  const int32_t top = mRect.top + frame.top;
  const int32_t right = mRect.right + frame.left;
  const int32_t bottom = mRect.bottom + frame.top;
  const auto inside = [&](int32_t h, int32_t v) {
    return frame.left <= h && h < frame.right && frame.top <= v && v < frame.bottom;
  };
  // Unless forced, the image is drawn only when both corners pass the frame test. The right and
  // bottom limits are exclusive, so a widget ending exactly at frame.right is left out.
  if (!force && !(inside(left, top) && inside(right, bottom))) return;
  const ArgbCopy pixels(image);
  if (pixels.IsEmpty()) return;
  const Rect window{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                    static_cast<int16_t>(right)};
  context->DrawImage(pixels.Pixels(), window, kCoordAbsolute);
}

void ECWControl::DrawPicture(short picture, PF_EventExtra& event) {
  if (AEControl::sSkipSlowUI) return;
  // Set before the context is fetched, so the event counts as handled even when nothing can be
  // drawn.
  event.evt_out_flags |= PF_EO_HANDLED_EVENT;
  AEDrawContext* context = mFilter != nullptr ? mFilter->GetDrawContext() : nullptr;
  if (context == nullptr) return;  // no context: nothing to draw into, and no error for the host
  // A negative number stands for no picture: a plain box is painted from mBoxRect, not mRect. The
  // fill comes first because the four one-pixel edges lie inside it.
  if (picture < 0) {
    const ShortRect& box = mBoxRect;
    context->PaintRect(box, kBoxFill, kCoordRelative);
    context->PaintRect({box.top, box.left, box.bottom, int16_t(box.left + 1)}, kBoxEdge, kCoordRelative);
    context->PaintRect({box.top, int16_t(box.right - 1), box.bottom, box.right}, kBoxEdge, kCoordRelative);
    context->PaintRect({box.top, box.left, int16_t(box.top + 1), box.right}, kBoxEdge, kCoordRelative);
    context->PaintRect({int16_t(box.bottom - 1), box.left, box.bottom, box.right}, kBoxEdge, kCoordRelative);
    return;
  }
  const ShortRect area{static_cast<int16_t>(mRect.top), static_cast<int16_t>(mRect.left),
                       static_cast<int16_t>(mRect.bottom), static_cast<int16_t>(mRect.right)};
  context->DrawPict(picture, false, area, kCoordRelative);
}
