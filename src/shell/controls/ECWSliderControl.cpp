/*
 * Edits one fraction of the owner by mouse and draws it as a bar or track with a marker or thumb.
 * Mouse-down leaves the value alone: it records it in the shared sOrigSliderFract and puts the
 * widget's ID in the event. Drags compute a new value from that start and the mouse travel; the
 * release does the same or, after a plain click, jumps to the click. Drawing reads the value back
 * from the owner, so the slider keeps no copy that could go stale.
 */
#include "shell/controls/ECWSliderControl.h"

#include "platform/pixels/PixelTypes.h"
#include "platform/math/Saturate.h"
#include "shell/FilterShell.h"
#include "shell/controls/AECustomControl.h"
#include "shell/controls/AEDrawContext.h"
#include "shell/controls/ECWGesturePoint.h"

// One slot serves all sliders, which works because mouse-down fills it anew before the drag or
// release that reads it.
float ECWSliderControl::sOrigSliderFract = 0.0f;

namespace {

constexpr RGBColor Grey(uint16_t level) { return {level, level, level}; }
constexpr RGBColor kChunkColor = Grey(45746);
constexpr RGBColor kOuterColor = Grey(32639);
constexpr RGBColor kShadowColor = Grey(514);
constexpr RGBColor kHighlightColor = Grey(51657);
constexpr RGBColor kCenterColor = Grey(21074);
constexpr RGBColor kBasicSliderBarColorOuter = Grey(1000);
constexpr RGBColor kBasicSliderBarColorInner = Grey(16000);
constexpr RGBColor kBasicSliderMarkerColorOuter = Grey(30000);
constexpr RGBColor kBasicSliderMarkerColorInner = Grey(6000);
constexpr Pix32 ThumbGrey(uint8_t level) { return Pix32{{255, level, level, level}}; }

// Clamping holds a coordinate outside 16 bits at the end of the range instead of letting it wrap:
// 40000 becomes 32767. Callers have already added the frame offset, hence kCoordAbsolute.
void Paint(AEDrawContext& context, int32_t top, int32_t left, int32_t bottom, int32_t right, const RGBColor& colour) {
  context.PaintRect({ClampToInt16(top), ClampToInt16(left), ClampToInt16(bottom), ClampToInt16(right)}, colour,
                    kCoordAbsolute);
}

void Circle(AEDrawContext& context, const ecw::LayoutRect& r, uint8_t grey) {
  const ShortRect box{ClampToInt16(r.top), ClampToInt16(r.left), ClampToInt16(r.bottom), ClampToInt16(r.right)};
  context.AEDrawCircle(box, 0, ThumbGrey(grey), 1.0f, true, ThumbGrey(grey), kCoordAbsolute);
}

// Three discs are laid over each other. The second leaves out the top row and left column, the
// third also the bottom row and right column, so 160 remains as an edge at the top left, 32 at the
// bottom right, and 245 forms the face.
void DrawThumbStandard(AEDrawContext& context, const ecw::LayoutRect& track, int32_t x) {
  const ecw::LayoutRect thumb = ecw::StandardThumb(track, x);
  Circle(context, thumb, 160);
  Circle(context, {thumb.top + 1, thumb.left + 1, thumb.bottom, thumb.right}, 32);
  Circle(context, {thumb.top + 1, thumb.left + 1, thumb.bottom - 1, thumb.right - 1}, 245);
}

// The bar is 4 high and centred: in a track 20 high it covers rows 8 to 11 and its inner part rows
// 9 and 10. The marker is built from strips 5, 3 and 1 pixels wide, each taller than the last and
// all centred on x.
void DrawSliderBasic(AEDrawContext& context, const ecw::LayoutRect& t, int32_t i, int32_t x) {
  const int32_t mid = t.top + ((t.bottom - t.top) - 4) / 2;
  Paint(context, mid, t.left + i, mid + 4, t.right - i, kBasicSliderBarColorOuter);
  Paint(context, mid + 1, t.left + i + 1, mid + 3, t.right - i - 1, kBasicSliderBarColorInner);
  Paint(context, t.top + 2, x - 2, t.bottom - 2, x + 3, kBasicSliderMarkerColorOuter);
  Paint(context, t.top + 1, x - 1, t.bottom - 1, x + 2, kBasicSliderMarkerColorInner);
  Paint(context, t.top, x, t.bottom, x + 1, kBasicSliderMarkerColorInner);
}

// The groove is 7 high and starts 2 pixels outside the inset at both ends. In a track 21 high it
// covers rows 7 to 13; the overlapping paints leave shadow in row 9 and at the left, the centre
// colour in row 10, and highlight in row 11 and at the right.
void DrawSliderStandard(AEDrawContext& context, const ecw::LayoutRect& t, int32_t i, int32_t x) {
  const int32_t j = i - 2;
  const int32_t mid = t.top + ((t.bottom - t.top) - 7) / 2;
  Paint(context, mid, t.left + j, mid + 7, t.right - j, kOuterColor);
  Paint(context, mid + 2, t.left + j + 2, mid + 5, t.right - j - 2, kShadowColor);
  Paint(context, mid + 3, t.left + j + 3, mid + 5, t.right - j - 2, kHighlightColor);
  Paint(context, mid + 3, t.left + j + 3, mid + 4, t.right - j - 3, kCenterColor);
  DrawThumbStandard(context, t, x);
}

// The chunks do not depend on the value; only the thumb follows x, and it is drawn last to lie on
// top of them.
void DrawSliderGranular(AEDrawContext& context, const ecw::LayoutRect& t, int32_t i, int32_t x) {
  for (const ecw::LayoutRect& chunk : ecw::GranularChunks(t, i).chunks)
    Paint(context, chunk.top, chunk.left, chunk.bottom, chunk.right, kChunkColor);
  DrawThumbStandard(context, t, x);
}

}  // namespace

// The style fixes the inset once, and drawing and mouse mapping both use it, so the thumb and the
// pointer agree.
ECWSliderControl::ECWSliderControl(uint16_t widgetID, FilterShell* filter, const ShortRect& rect,
                                   AECustomControl* owner, ECWSliderStyle style, bool hidden)
    : ECWControl(widgetID, filter, owner, kNoRefresh),
      mStyle(style),
      mHidden(hidden),
      mInset(ecw::SliderInset(style)) {
  SetRect(rect);
}

bool ECWSliderControl::DoMouseDown(PF_EventExtra& event, bool*) {
  if (!ContainsClick(event)) return false;
  event.u.do_click.continue_refcon[kRefconWidgetID] = mWidgetID;
  event.u.do_click.send_drag = 1;
  sOrigSliderFract = mOwner != nullptr ? mOwner->GetCustomFloat(static_cast<short>(mWidgetID), 0) : 0.0f;
  return true;
}

// A relative change starts from the value at mouse-down, not from the last one written, so
// repeated drag events do not add up. An absolute change takes the click position alone and
// ignores the old value.
void ECWSliderControl::SetNewValue(PF_EventExtra& event, bool relative) {
  const int32_t width = mRect.right - mRect.left;
  const float value =
      relative ? ecw::SliderValueDragged(DeltaMouse(event).h, sOrigSliderFract, width, mInset, mHidden)
               : ecw::SliderValueAt(PointToControlTLC(ClickSettingPoint(event)).h, width, mInset, mHidden);
  if (mOwner != nullptr) mOwner->SetCustomFloat(value, static_cast<short>(mWidgetID), 0);
}

bool ECWSliderControl::DoMouseDrag(PF_EventExtra& event, bool* refresh) {
  if (!HoldsGesture(event)) return false;
  // While the gesture still counts as a single click the event is claimed but the value stays, so
  // a slightly unsteady click does not shift it.
  if (DetectSingleClick(event)) return true;
  SetNewValue(event, true);
  if (refresh != nullptr) *refresh = true;
  return true;
}

bool ECWSliderControl::DoMouseUp(PF_EventExtra& event, bool* refresh) {
  if (!HoldsGesture(event)) return false;
  // The value is computed once more here, so the final pointer position counts even if no drag
  // event reported it.
  SetNewValue(event, !DetectSingleClick(event));
  if (refresh != nullptr) *refresh = true;
  return true;
}

void ECWSliderControl::DrawSelf(PF_EventExtra* event) {
  AEDrawContext* context = mFilter != nullptr ? mFilter->GetDrawContext() : nullptr;
  if (event == nullptr || context == nullptr || mHidden || mOwner == nullptr) return;
  const PF_LRect& frame = event->effect_win.current_frame;
  // The widget's rectangle is relative to the control's frame: top 10 in a frame starting at 100
  // gives 110.
  const ecw::LayoutRect track{mRect.top + frame.top, mRect.left + frame.left, mRect.bottom + frame.top,
                                   mRect.right + frame.left};
  const int32_t x = ecw::SliderValuePosition(track.left, track.right, mInset,
                                                  mOwner->GetCustomFloat(static_cast<short>(mWidgetID), 0));
  switch (mStyle) {
    case kSliderStyleBasic: DrawSliderBasic(*context, track, mInset, x); break;
    case kSliderStyleStandard: DrawSliderStandard(*context, track, mInset, x); break;
    case kSliderStyleGranular: DrawSliderGranular(*context, track, mInset, x); break;
    default: break;
  }
}
