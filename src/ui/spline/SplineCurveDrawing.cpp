// What the spline control paints: the graph with its grid, the curve (one pen-and-path
// stroke, before any circle, since a circle takes the current-pen slot), the points and
// handles, and the button box, in window coordinates.
#include <cmath>
#include <cstdio>

#include "platform/math/Saturate.h"
#include "shell/FilterShell.h"
#include "shell/controls/AEDrawContext.h"
#include "shell/controls/ECWDragControl.h"
#include "shell/curve/HostArbHandles.h"
#include "ui/CustomControlBackground.h"
#include "ui/spline/SplineCurveControl.h"

namespace {

constexpr RGBColor kGraphGrey{17000, 17000, 17000};
constexpr Pix32 kCtrlFilleColor{255, 255, 106, 0};
constexpr Pix32 kCtrlStrokeColor{255, 0, 0, 0};
constexpr Pix32 kHndlFilleColor{255, 0, 63, 54};
constexpr Pix32 kHndlStrokeColor{255, 255, 255, 255};
constexpr unsigned char kCurveGrey = 250;

// Graph units to window pixels: (h left + 15 + x, v top + 264 - y).
struct GraphMap {
  // The frame's top-left corner in window pixels. Graph point (0, 0) lands at left + 15, top +
  // 264, the lower left corner of the graph rectangle; height 256 lands at top + 8, its upper
  // edge.
  int32_t left;
  int32_t top;
  float H(int32_t x) const { return static_cast<float>(left + 15 + x); }
  float V(int32_t y) const { return static_cast<float>(top + 264 - y); }
  // The sums are widened to 64 bits so that a frame coordinate near the 32-bit limits cannot
  // overflow before the clamp.
  ShortPoint Pixel(ShortPoint g) const { return {ClampToInt16(top + 264 - int64_t(g.v)), ClampToInt16(left + 15 + int64_t(g.h))}; }
};

// 256 x sample, limited in float before it becomes a coordinate; NaN gives 0.
int16_t SampleHeight(float sample) {
  float y = 256.0f * sample;
  if (std::isnan(y)) y = 0.0f;
  // A float outside the int16_t range has no defined conversion, so the limit must precede the
  // cast. A sample of 0.5 becomes 128; a sample of 100 would be 25600 and is held at 16000, still
  // far outside the graph, so it clips like other outside heights.
  y = y > 16000.0f ? 16000.0f : (y < -16000.0f ? -16000.0f : y);
  return static_cast<int16_t>(y);
}

void DrawCurve(AEDrawContext& context, const GraphMap& map, const SplineGraphData& data) {
  context.SetupPen(0, kCurveGrey, kCurveGrey, kCurveGrey, 2.5f);
  // Every second sample is joined to the next; the last pass joins 252 to 254, which keeps x + 2
  // inside the 256 samples.
  for (int x = 0; x <= 252; x += 2) {
    ShortPoint a{SampleHeight(data.values[x]), static_cast<int16_t>(x)};
    ShortPoint b{SampleHeight(data.values[x + 2]), static_cast<int16_t>(x + 2)};
    // With one end outside, ClipLine has already moved that end to the graph's edge. With both
    // outside nothing is added, and since every segment begins with its own move, the gap is not
    // bridged by a stray line.
    if (spline::ClipLine(&a, &b) == 3) continue;
    context.AEMoveTo(map.H(a.h), map.V(a.v), kCoordAbsolute);
    context.AELineTo(map.H(b.h), map.V(b.v), kCoordAbsolute);
  }
  context.AEStrokePath();
  context.SetdownPath();
  context.SetdownPen();
}

// Vector2 is filled in (y, x) order like ShortPoint, so the vertical coordinate comes first.
Vector2 Centre(const GraphMap& map, ShortPoint g) { return Vector2{map.V(g.v), map.H(g.h)}; }

void DrawPoints(AEDrawContext& context, const GraphMap& map, const SplineGraphData& data) {
  for (int i = 0; i < kSplinePoints; ++i) {
    if (!data.IsUsed(i)) continue;
    const SplineControlPoint& p = data.points[i];
    // ClipLine writes into its arguments, so it works on copies. The point is copied once per
    // handle, because clipping one handle's line must not disturb the other's.
    ShortPoint point = p.point, in = p.inHandle;
    const int inClip = spline::ClipLine(&point, &in);
    ShortPoint point2 = p.point, out = p.outHandle;
    const int outClip = spline::ClipLine(&point2, &out);
    if (data.useHandles != 0) {
      for (const auto& [handle, clip, from] : {std::tuple{in, inClip, point}, std::tuple{out, outClip, point2}}) {
        // Handle lines go down before the circles, so the handle's circle covers one end and the
        // point's circle, drawn last, covers the other.
        context.AEDrawLine(map.Pixel(handle), map.Pixel(from), 0, kCurveGrey, kCurveGrey, kCurveGrey, 1,
                           kCoordAbsolute);
        // The handle is ClipLine's second argument, so 0 and 1 mean that it lies inside the graph.
        // At 2 the handle was cut back to the edge: its line is still drawn up to there, but a
        // circle would show a handle where there is none.
        if (clip == 0 || clip == 1)
          context.AEDrawCircle(Centre(map, handle), 4.0f, 0, kHndlStrokeColor, 1.0f, true, kHndlFilleColor,
                               kCoordAbsolute);
      }
    }
    context.AEDrawCircle(Centre(map, point), 6.0f, 0, kCtrlStrokeColor, 1.5f, true, kCtrlFilleColor, kCoordAbsolute);
  }
}

}  // namespace

void SplineCurveControl::DrawGrid(AEDrawContext& context, ShortRect graph) {
  // Positions are accumulated in single precision, as the grid has always been drawn.
  float h = graph.left;
  // 25.6 is a tenth of the 256-pixel graph. With left at 15 the first line is at 40.6, drawn at
  // 40; the fraction stays in h, so truncation errors do not add up.
  for (h += 25.6f; h < graph.right; h += 25.6f) {
    const int16_t x = static_cast<int16_t>(h);
    context.AEDrawLine({graph.bottom, x}, {graph.top, x}, 0, 150, 150, 150, 1, kCoordAbsolute);
  }
  // Rows are counted upwards from the bottom edge: with bottom at 264 the first is 238.4, drawn at
  // 238. Starting from the top would truncate to different pixels.
  float v = graph.bottom;
  for (v -= 25.6f; v > graph.top; v -= 25.6f) {
    const int16_t y = static_cast<int16_t>(v);
    context.AEDrawLine({y, graph.left}, {y, graph.right}, 0, 150, 150, 150, 1, kCoordAbsolute);
  }
}

// Loads the value once and uses that copy for both the graph and the mode button's picture, so the
// two agree within one draw.
long SplineCurveControl::DrawCustomControl(PF_EventExtra* event, bool* handled) {
  HostArbHandles handles(mOwner != nullptr ? mOwner->GetInData() : nullptr);
  SplineGraphData data;
  // Without an event or a loadable value nothing is painted and *handled keeps the caller's value.
  if (event == nullptr || !LoadSpline(handles, ValueHandle(), data)) {
    const PF_ParamDef* record = GetParamDef();
    std::printf("No data  arbH  %ld  arbH2  %ld\n", reinterpret_cast<long>(ValueHandle()),
                reinterpret_cast<long>(record != nullptr ? record->u.arb_d.value : nullptr));
    return 0;
  }
  // DrawSpline reports a missing draw context by throwing. The exception ends here, so the buttons
  // are still drawn and the host gets its answer through the event's flags instead of *handled.
  try {
    DrawSpline(*event, data);
    if (handled != nullptr) *handled = true;
  } catch (...) {
    event->evt_out_flags |= PF_EO_HANDLED_EVENT;
  }
  // The picture must be chosen before DrawWidgets below, or the button would show the previous
  // mode until the next draw.
  for (int i = 0; i < GetWidgetCount(); ++i) {
    if (GetWidget(i)->GetWidgetID() == kModeButton)
      static_cast<ECWDragControl*>(GetWidget(i))->ChangeResID(data.useHandles != 0 ? kHandlesPicture
                                                                                    : kAutomaticPicture);
  }
  DrawWidgets(event);
  return 0;
}

// Paints from back to front: background, graph and button box, grid, curve, then points. Changing
// the order would let a filled rectangle cover what was drawn before it.
void SplineCurveControl::DrawSpline(PF_EventExtra& event, const SplineGraphData& data) {
  const std::optional<RGBColor> fixed = HostFixedControlBackground();
  const RGBColor background = fixed ? *fixed : HostBackgroundColour();
  AEDrawContext* context = mOwner != nullptr ? mOwner->GetDrawContext() : nullptr;
  // Thrown as an int and caught by DrawCustomControl.
  if (context == nullptr) throw static_cast<int>(PF_Err_BAD_CALLBACK_PARAM);
  const PF_LRect& f = event.effect_win.current_frame;
  // Turns offsets within the control into a window rectangle, in ShortRect's order of top, left,
  // bottom, right.
  auto rect = [&f](int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return ShortRect{ClampToInt16(f.top + int64_t(top)), ClampToInt16(f.left + int64_t(left)),
                     ClampToInt16(f.top + int64_t(bottom)), ClampToInt16(f.left + int64_t(right))};
  };
  DrawCleanBackground(rect(0, 0, f.right - f.left, f.bottom - f.top), background, kControlFrameGrey);
  // 271 - 15 and 264 - 8 are both 256, one pixel per graph unit. GraphMap uses the same 15 and
  // 264, so these numbers must change together.
  const ShortRect graph = rect(15, 8, 271, 264);
  context->PaintRect(graph, kGraphGrey, kCoordAbsolute);
  // One pixel larger on each side, so the outline does not cover the graph's own edge.
  context->StrokeRect(rect(14, 7, 272, 265), kControlFrameGrey, 1, kCoordAbsolute);
  context->PaintRect(rect(295, 8, 425, 53), kGraphGrey, kCoordAbsolute);
  context->StrokeRect(rect(294, 7, 426, 54), kControlFrameGrey, 1, kCoordAbsolute);
  MarkAsChanged();
  DrawGrid(*context, graph);
  const GraphMap map{f.left, f.top};
  DrawCurve(*context, map, data);
  // Between two key frames the points belong to neither, so they are not offered for editing.
  if (BetweenKeyFrames().value_or(false)) return;
  DrawPoints(*context, map, data);
}
