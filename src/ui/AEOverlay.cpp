/*
 * Routes one composition-window event to a widget's mouse and draw handlers, converts points
 * between layer and frame through the event's callbacks, and draws lines, shapes and labels
 * through the shell's drawing context. HandleStandardOverlayEvent is the entry: it records the
 * modifier keys before it calls a mouse handler, so that handler can ask IsKeyPressed and
 * GetModifiers. Mouse positions, the drag flag and the modifiers are static and carry over from
 * one widget to the next. Ellipses given in layer pixels are traced point by point, converted to
 * frame pixels and drawn as polygons.
 */
#include "ui/AEOverlay.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/math/NumericUtilities.h"
#include "platform/math/Saturate.h"
#include "platform/strings/PStrings.h"
#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/AEDrawContext.h"
#include "shell/controls/FixedConversion.h"
#include "ui/OverlayColors.h"

bool AEOverlay::sIsDragging = false;
int32_t AEOverlay::sMouseLastX = 0;
int32_t AEOverlay::sMouseLastY = 0;
int32_t AEOverlay::sMouseDownX = 0;
int32_t AEOverlay::sMouseDownY = 0;
int32_t AEOverlay::sModifiers = 0;
int32_t AEOverlay::sModifiersLast = 0;
AEOverlay::HeldKeyProbe AEOverlay::sHeldKeyProbe = nullptr;

namespace {

constexpr int kCommandKey = 55, kShiftKey = 56, kOptionKey = 58;
// GetModifiers masks with these bits, while GetModifiersLast returns the stored value unmasked, so
// mask the latter before comparing the two.
constexpr int kInterpretedModifiers = PF_Mod_CMD_CTRL_KEY | PF_Mod_SHIFT_KEY | PF_Mod_OPT_ALT_KEY;
// "Arial": the label font, which the drawing context does not use.
const unsigned char kLabelFont[] = "\005Arial";
constexpr int kEllipsePoints = 180;

// A zero denominator counts as a ratio of 1, so callers can divide by the result of an unset
// scale.
float Ratio(const PF_RationalScale& r) { return r.den == 0 ? 1.0f : float(r.num) / float(r.den); }

// Takes horizontal first, while Vector2 is vertical first: callers pass (v.y, v.x), and VectorFrom
// swaps back.
PF_FixedPoint FixedFrom(float horizontal, float vertical) {
  return {FloatToFixed(horizontal), FloatToFixed(vertical)};
}

Vector2 VectorFrom(const PF_FixedPoint& p) { return {FixedToFloat(p.y), FixedToFloat(p.x)}; }

// frame-to-source, then comp-to-layer, each where it exists; answers whether both ran.
bool FrameToLayer(const PF_InData* in, const PF_EventExtra* event, PF_FixedPoint& p) {
  // Each callback rewrites p in place, so p may be half converted when the answer is false; the
  // caller decides whether to keep it. Without input data the time passed is 0 at scale 1.
  const PF_EventCallbacks& cbs = event->cbs;
  if (cbs.frame_to_source != nullptr) cbs.frame_to_source(cbs.refcon, event->contextH, &p);
  if (cbs.comp_to_layer != nullptr) {
    cbs.comp_to_layer(cbs.refcon, event->contextH, in != nullptr ? in->current_time : 0,
                      in != nullptr ? in->time_scale : 1, &p);
  }
  return cbs.frame_to_source != nullptr && cbs.comp_to_layer != nullptr;
}

}  // namespace

AEOverlay::AEOverlay(PF_EventExtra* event, FilterShell& shell)
    : mEvent(event), mInData(shell.GetInData()), mShell(shell) {
  // Both denominators must be valid or both factors stay at 1, so the two axes never mix a real
  // factor with a default one.
  if (mInData != nullptr && mInData->downsample_x.den != 0 && mInData->downsample_y.den != 0) {
    mDownsampleX = Ratio(mInData->downsample_x);
    mDownsampleY = Ratio(mInData->downsample_y);
  }
  // Adding 0.5 before truncating rounds to nearest: 1921 pixels at a factor of 0.5 give 960.5 +
  // 0.5, hence 961.
  mLayerWidth = TruncateToInt32(double(shell.FullResPixelWidth()) * mDownsampleX + 0.5);
  mLayerHeight = TruncateToInt32(double(shell.FullResPixelHeight()) * mDownsampleY + 0.5);
}

// The held-key probe is not part of this reset and stays installed.
void AEOverlay::ResetClassState() {
  sIsDragging = false;
  sMouseLastX = sMouseLastY = sMouseDownX = sMouseDownY = 0;
  sModifiers = sModifiersLast = 0;
}

void AEOverlay::GetColors(Pix32& normal, Pix32& selected) {
  normal = kOverlayColorNorm;
  selected = kOverlayColorSelect;
}

// Asks the virtual GetColors, so a subclass that overrides only that one changes both answers
// here. Black stands in for a colour the override leaves unset.
Pix32 AEOverlay::GetColor(bool selected) {
  Pix32 normalColour = Pix32::Black;
  Pix32 selectedColour = Pix32::Black;
  GetColors(normalColour, selectedColour);
  return selected ? selectedColour : normalColour;
}

// The previous position is kept per widget, the last one class-wide. Call this once per event: a
// second call would overwrite the previous position with the current one.
void AEOverlay::SetMouseLast(int x, int y) {
  mMousePrevX = sMouseLastX;
  mMousePrevY = sMouseLastY;
  sMouseLastX = x;
  sMouseLastY = y;
}

float AEOverlay::GetPixelAspect() const {
  return mInData != nullptr ? Ratio(mInData->pixel_aspect_ratio) : 1.0f;
}

// Shifts the history by one step, so a second call for the same event would lose the previous
// event's keys. Draw events do not come through here and leave both values alone.
void AEOverlay::AEO_SetModifiers(int modifiers) {
  sModifiersLast = sModifiers;
  sModifiers = modifiers;
}

bool AEOverlay::IsKeyPressed(int keyCode) {
  switch (keyCode) {
    case kCommandKey: return (sModifiers & PF_Mod_CMD_CTRL_KEY) != 0;
    case kShiftKey: return (sModifiers & PF_Mod_SHIFT_KEY) != 0;
    case kOptionKey: return (sModifiers & PF_Mod_OPT_ALT_KEY) != 0;
    default: return sHeldKeyProbe != nullptr && sHeldKeyProbe(keyCode);
  }
}

int AEOverlay::GetModifiers() { return sModifiers & kInterpretedModifiers; }

AEDrawContext* AEOverlay::DrawContext() const { return mShell.GetDrawContext(); }

void AEOverlay::MarkHandled() const {
  if (mEvent != nullptr) mEvent->evt_out_flags |= PF_EO_HANDLED_EVENT;
}

// ---- dispatch ----

PF_Err AEOverlay::HandleStandardOverlayEvent(PF_EventExtra* event, bool clearChooserHover) {
  // The event is tested before anyone reads it, the tracker overlay included.
  if (event == nullptr) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  // The tracker runs before the context and window tests, so it also sees events that those tests
  // reject. Once it reports the event handled, the widget and the pixel chooser get nothing.
  bool trackerHandled = false;
  const PF_Err trackerResult = mShell.HandleTrackerOverlay(&trackerHandled, event);
  if (trackerHandled) return trackerResult;
  if (event->contextH == nullptr || event->contextH->w_type != PF_Window_COMP) return PF_Err_INTERNAL_STRUCT_DAMAGED;

  // Rewrites the event itself: a click flagged for dragging reaches OnMouseMove instead of
  // OnMouseDown, and the pixel chooser later sees it as a drag too. The drag case reads the same
  // do_click fields.
  if (event->e_type == PF_Event_DO_CLICK && event->u.do_click.send_drag) event->e_type = PF_Event_DRAG;
  bool took = false;
  switch (event->e_type) {
    case PF_Event_DO_CLICK:
      AEO_SetModifiers(event->u.do_click.modifiers);
      took = OnMouseDown(event->u.do_click.screen_point.h, event->u.do_click.screen_point.v);
      break;
    case PF_Event_DRAG:
      AEO_SetModifiers(event->u.do_click.modifiers);
      took = OnMouseMove(event->u.do_click.screen_point.h, event->u.do_click.screen_point.v);
      break;
    case PF_Event_DRAW:
      // The flag suppresses only the widget's own drawing; the pixel chooser still gets the event,
      // and its result is returned.
      if ((event->evt_in_flags & PF_EI_DONT_DRAW) == 0) Draw();
      return mShell.HandlePixelChooserOverlay(event);
    case PF_Event_ADJUST_CURSOR:
      AEO_SetModifiers(event->u.adjust_cursor.modifiers);
      took = OnMouseOver(event->u.adjust_cursor.screen_point.h, event->u.adjust_cursor.screen_point.v);
      // A hover handler signals a visible change by calling MarkHandled. That flag is turned into
      // a refresh request here, so moves that change nothing do not ask for a redraw.
      if ((event->evt_out_flags & PF_EO_HANDLED_EVENT) != 0 && mShell.GetOutData() != nullptr) {
        mShell.GetOutData()->out_flags |= PF_OutFlag_REFRESH_UI;
      }
      break;
    default: return mShell.HandlePixelChooserOverlay(event);
  }
  // A mouse event the widget declines falls through to the pixel chooser. One it takes stops here,
  // and on a hover the chooser's own highlight can be cleared so that two overlays do not appear
  // active together.
  if (!took) return mShell.HandlePixelChooserOverlay(event);
  if (event->e_type == PF_Event_ADJUST_CURSOR && clearChooserHover) mShell.ClearPixelChooserOverlayStates(event);
  return trackerResult;
}

// ---- conversions ----

void AEOverlay::Layer2CompFrame(const PF_InData* in, const PF_EventExtra* event, const Vector2* layer, Vector2* frame) {
  if (layer == nullptr || frame == nullptr) return;
  PF_FixedPoint p = FixedFrom(layer->y, layer->x);
  // The frame step runs only after the comp step, since source_to_frame expects a point that has
  // already left layer space. The input is copied into p first, so layer and frame may point to
  // the same vector.
  if (event != nullptr && event->cbs.layer_to_comp != nullptr) {
    const PF_EventCallbacks& cbs = event->cbs;
    cbs.layer_to_comp(cbs.refcon, event->contextH, in != nullptr ? in->current_time : 0,
                      in != nullptr ? in->time_scale : 1, &p);
    if (cbs.source_to_frame != nullptr) cbs.source_to_frame(cbs.refcon, event->contextH, &p);
  }
  *frame = VectorFrom(p);
}

void AEOverlay::Layer2CompFrame(const Vector2* layer, Vector2* frame) const {
  Layer2CompFrame(mInData, mEvent, layer, frame);
}

Vector2 AEOverlay::Layer2CompFrame(const Vector2& layer) const {
  Vector2 frame;
  Layer2CompFrame(&layer, &frame);
  return frame;
}

void AEOverlay::CompFrame2Layer(const Vector2* frame, Vector2* layer) const {
  if (frame == nullptr || layer == nullptr || mEvent == nullptr) return;
  PF_FixedPoint p = FixedFrom(frame->y, frame->x);
  // With either callback missing the target keeps its old value, rather than receiving a
  // half-converted point.
  if (FrameToLayer(mInData, mEvent, p)) *layer = VectorFrom(p);
}

Vector2 AEOverlay::CompFrame2Layer(const Vector2& frame) const {
  Vector2 layer;
  CompFrame2Layer(&frame, &layer);
  return layer;
}

void AEOverlay::CompFrame2Layer(const PF_InData* in, const PF_EventExtra* event, int x, int y, PF_FixedPoint* layer) {
  if (layer == nullptr) return;
  // In doubles: a whole position beyond 32767 pixels saturates instead of overflowing.
  PF_FixedPoint p = {FloatToFixed(double(x)), FloatToFixed(double(y))};
  // The answer is ignored on purpose of this form's contract: whatever conversion was possible is
  // written, and with no event the frame position itself comes back as fixed point.
  if (event != nullptr) FrameToLayer(in, event, p);
  *layer = p;
}

void AEOverlay::CompFrame2Layer(const PF_InData* in, const PF_EventExtra* event, int x, int y, Vector2* layer) {
  if (layer == nullptr) return;
  PF_FixedPoint p{};
  CompFrame2Layer(in, event, x, y, &p);
  *layer = VectorFrom(p);
}

// Arguments are horizontal first and get swapped into a Vector2, so layer.x pairs with the height.
// The full-resolution size is used because layer points are full resolution: in a 1920 by 1080
// layer, the point (540, 960) gives (0, 0).
Vector2 AEOverlay::OffsetFromLayerCenter(float x, float y) const {
  const Vector2 layer = CompFrame2Layer(Vector2{y, x});
  return {layer.x - float(mShell.FullResPixelHeight()) * 0.5f, layer.y - float(mShell.FullResPixelWidth()) * 0.5f};
}

// A coordinate of 10.6 becomes 11 with rounding and 10 without. Values outside the 16-bit range
// stick at its limit instead of wrapping to the opposite side of the window.
ShortPoint AEOverlay::ToShortPoint(const Vector2& point, bool round) {
  const double half = round ? 0.5 : 0.0;
  return {ClampToInt16(TruncateToInt32(double(point.x) + half)), ClampToInt16(TruncateToInt32(double(point.y) + half))};
}

// ---- drawing ----

void AEOverlay::AEDrawLine(PF_InData*, PF_EventExtra*, ShortPoint from, ShortPoint to, int style, unsigned char red,
                           unsigned char green, unsigned char blue, int width) {
  // A width of 0 or less selects mLineWidth; the other shapes pass their width on unchanged.
  // Without a context the call quietly does nothing, as in the drawing methods below.
  if (AEDrawContext* context = DrawContext()) {
    context->AEDrawLine(from, to, style, red, green, blue, width > 0 ? width : mLineWidth, kCoordAbsolute);
  }
}

void AEOverlay::AEDrawLine(Vector2 from, Vector2 to, Pix32 colour, int width) {
  AEDrawLine(mInData, mEvent, ToShortPoint(from, true), ToShortPoint(to, true), 0, colour.red, colour.green,
             colour.blue, width);
}

void AEOverlay::AEDrawRect(PF_InData*, PF_EventExtra*, Rect& r, int style, unsigned char red, unsigned char green,
                           unsigned char blue, int width) {
  if (AEDrawContext* context = DrawContext()) context->AEDrawRect(r, style, red, green, blue, width, kCoordAbsolute);
}

void AEOverlay::AEDrawPolygon(PF_InData*, PF_EventExtra*, float* xs, float* ys, int count, int style,
                              unsigned char red, unsigned char green, unsigned char blue, float width) {
  if (AEDrawContext* context = DrawContext()) {
    context->AEDrawPolygon(xs, ys, count, style, red, green, blue, width, kCoordAbsolute);
  }
}

void AEOverlay::AEDrawCircle(Vector2 centre, float radius, int style, Pix32 stroke, float width, bool fill,
                             Pix32 fillColour) {
  if (AEDrawContext* context = DrawContext()) {
    context->AEDrawCircle(centre, radius, style, stroke, width, fill, fillColour, kCoordAbsolute);
  }
}

void AEOverlay::AEDrawArc(Vector2 centre, float radius, float start, float end, Pix32 stroke, float width, bool fill,
                          Pix32 fillColour) {
  if (AEDrawContext* context = DrawContext()) {
    context->AEDrawArc(centre, radius, start, end, stroke, width, fill, fillColour, kCoordAbsolute);
  }
}

void AEOverlay::AEDrawCircleWithShadow(Vector2 centre, float radius, int style, unsigned char red,
                                       unsigned char green, unsigned char blue, float width, unsigned char shadowRed,
                                       unsigned char shadowGreen, unsigned char shadowBlue) {
  const Pix32 shadow{{255, shadowRed, shadowGreen, shadowBlue}};
  const Pix32 main{{255, red, green, blue}};
  // The shadow goes first so that the main circle covers it where they overlap. The y component is
  // horizontal, so the offset is one pixel to the right.
  AEDrawCircle(Vector2{centre.x, centre.y + 1.0f}, radius, 0, shadow, width, false, shadow);
  AEDrawCircle(centre, radius, style, main, width, false, main);
}

void AEOverlay::DrawLabelGeneric(const std::string& text, int x, int y, float value) {
  // Even the largest float fits: 39 digits, a sign, the point and two decimals make 43 characters
  // plus the terminator.
  char number[64];
  std::snprintf(number, sizeof number, "%.2f", double(value));
  unsigned char label[256];
  C2PString(text + number, label);
  DrawLabelGeneric(label, x, y);
}

void AEOverlay::DrawGreyText(const unsigned char* text, int x, int y, uint16_t grey) {
  if (AEDrawContext* context = DrawContext(); context != nullptr && text != nullptr) {
    context->DrawText(text, kLabelFont, ShortPoint{ClampToInt16(y), ClampToInt16(x)}, {grey, grey, grey},
                      kCoordAbsolute);
  }
}

void AEOverlay::DrawLabelGeneric(const unsigned char* text, int x, int y) {
  if (DrawContext() == nullptr) return;
  // The shadow must be drawn before the label, or it would cover the light text.
  if (!IsRunningPRM()) DrawGreyText(text, x + 1, y + 1, kShadowGrey);
  DrawGreyText(text, x, y, kLabelGrey);
}

void AEOverlay::DrawCircleAspectCorrected(PF_InData* in, PF_EventExtra* event, Vector2 centre, Vector2 edge,
                                          Pix32 colour, int style, int width) {
  // Horizontal distances are multiplied by the pixel aspect to measure in square units, and the
  // horizontal radius is divided by it again. With an aspect of 2 and an edge point 10 pixels to
  // the right, r is 20: the ellipse reaches 10 pixels sideways and 20 up, and so passes through
  // the edge point.
  const float par = GetPixelAspect();
  const float dx = centre.y - edge.y;
  const float dy = centre.x - edge.x;
  const float r = std::sqrt(dx * par * dx * par + dy * dy);
  const float cx = centre.y, cy = centre.x;
  DrawEllipseLayerCoord(in, event, cx, cy, cx + r / par, cy, cx, cy - r, colour, style, float(width), 0.0f);
}

void AEOverlay::DrawEllipseLayerCoord(PF_InData* in, PF_EventExtra* event, float cx, float cy, float ax, float ay,
                                      float bx, float by, Pix32 colour, int style, float width, float egg) {
  const float par = GetPixelAspect();
  // All the geometry below works in square units; the aspect is divided out again only when each
  // layer point is built.
  const float Ax = (ax - cx) * par, Ay = ay - cy;
  const float Bx = (bx - cx) * par, By = by - cy;
  // The longer arm becomes the major axis; arms of equal length count as swapped.
  const bool swapped = !(std::hypot(Ax, Ay) > std::hypot(Bx, By));
  const float majorX = swapped ? Bx : Ax, majorY = swapped ? By : Ay;
  const float minorX = swapped ? Ax : Bx, minorY = swapped ? Ay : By;
  const float a = std::hypot(majorX, majorY);
  // Written as a negated test so that a NaN length is rejected along with zero, before the
  // division by a * a.
  if (!(a > 0.0f)) return;
  const float theta = std::atan2(majorY, majorX);
  const float s = std::sin(theta), c = std::cos(theta);
  // p and q are the shorter arm's end in axes turned so that the major arm lies along the first.
  const float p = minorX * c + minorY * s;
  const float q = minorY * c - minorX * s;
  // Solves p²/a² + q²/b² = 1 for b, so the curve passes through the second point even when the
  // arms are not perpendicular. With a = 10, p = 6 and q = 4, k is 0.8 and b is 5. The max guards
  // the root against rounding below zero, and a k near zero flattens the ellipse to a line instead
  // of dividing by it.
  const float k = std::sqrt(std::max(0.0f, 1.0f - p * p / (a * a)));
  const float b = k >= 0.00001f ? std::fabs(q / k) : 0.0f;

  std::vector<float> xs(kEllipsePoints), ys(kEllipsePoints);
  // 180 points are 2 degrees apart; the last lies at 358, so the first is not repeated.
  const float step = float(2.0 * M_PI / kEllipsePoints);
  for (int i = 0; i < kEllipsePoints; ++i) {
    const float phi = float(i) * step;
    float u = std::cos(phi), v = std::sin(phi);
    if (i >= 1 && egg != 0.0f) {
      // The distortion is not symmetric in its two coordinates. Exchanging them when the arms were
      // swapped keeps its first coordinate on the axis belonging to (ax, ay), whichever arm is
      // longer.
      if (swapped) {
        SoftMask::EggShapeEllipseDistortion(&v, &u, std::sin(phi), std::cos(phi), egg);
      } else {
        SoftMask::EggShapeEllipseDistortion(&u, &v, std::cos(phi), std::sin(phi), egg);
      }
    }
    // Scale first, then rotate by theta, then move to the centre; another order would skew the
    // shape. Converting every point separately lets the outline follow whatever transform the
    // callbacks apply.
    u *= a;
    v *= b;
    const Vector2 layer{cy + s * u + c * v, cx + (c * u - s * v) / par};
    const Vector2 frame = Layer2CompFrame(layer);
    xs[size_t(i)] = frame.y;
    ys[size_t(i)] = frame.x;
  }
  AEDrawPolygon(in, event, xs.data(), ys.data(), kEllipsePoints, style, colour.red, colour.green, colour.blue, width);
}

namespace SoftMask {

void EggShapeEllipseDistortion(float* first, float* second, float a, float b, float egg) {
  // Avoids dividing by zero; the point already satisfies the curve, because the egg term vanishes
  // when second is 0.
  if (b == 0.0f) {
    *second = b;
    *first = a;
    return;
  }
  // Keeping first / second fixed at this ratio puts first = ratio * t and second = t into the
  // curve, leaving -egg * ratio * t³ + (ratio² + 1) * t² - 1 = 0. With egg 0 the root is b itself.
  // With egg 0.5 and a = b = 0.707, both coordinates move out to about 0.789.
  const double ratio = double(a) / double(b);
  const double t = SolveCubicNewtonRaphson(-double(egg) * ratio, ratio * ratio + 1.0, 0.0, -1.0, double(b), 0.00001);
  *second = float(t);
  *first = float(t * ratio);
}

}  // namespace SoftMask
