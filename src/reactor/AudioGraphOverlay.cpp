/*
 * Draws a panel over a frame: spectrum bars, sampler boxes, level meters and an outline.
 * Internal_RenderAudioGraph decides whether to draw, has ReadAudioGraphSettings gather the
 * parameters and hands them to DrawAudioGraph with the reactor's results. DrawAudioGraph lays the
 * panel out in frame fractions, scales it to pixels and paints from back to front through the run
 * and box functions. Those clip to the frame and turn y counted from the bottom into rows counted
 * from the top.
 */
#include "reactor/AudioGraphOverlay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "draw/raster/DrawCompositing.h"
#include "reactor/ReactorKeyFrameOutput.h"
#include "reactor/ReactorParamIds.h"
#include "reactor/SupportsAudioReactor.h"
#include "shell/FilterShell.h"
#include "shell/controls/PointControls.h"
#include "ui/gradient/ColorGradient.h"

namespace GEN2 {
const OGL_KRV6_AE::Color s_GraphColors[9] = {
    {0.5f, 0.0f, 0.0f, 1.0f},  {1.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.5f, 0.0f, 1.0f},
    {1.0f, 1.0f, 0.0f, 1.0f},  {0.35f, 0.7f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f},
    {0.0f, 0.5f, 0.5f, 1.0f},  {0.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.5f, 1.0f},
};
}  // namespace GEN2

namespace {

using namespace GEN2;

constexpr int kHighQuality = 2;
// Far beyond any frame, small enough that row and column arithmetic cannot overflow.
constexpr int64_t kCoordinateLimit = int64_t(1) << 40;

long Trunc(double value) {
  // NaN would pass through the clamp, and converting it to an integer is undefined.
  if (std::isnan(value)) return 0;
  return long(std::clamp(value, -double(kCoordinateLimit), double(kCoordinateLimit)));
}

// A colour of the build from float components (alpha first): bytes of 255 or words of 32768,
// truncated.
Pix BuildColour(float alpha, float red, float green, float blue) {
#if defined(KRV_BUILD_FLOAT)
  // Float builds take the components as they are, without limiting them to 0..1.
  return Pix{{alpha, red, green, blue}};
#else
  using Channel = PixelTraits<Pix>::Channel;
#if defined(KRV_BUILD_8BIT)
  constexpr float kFull = 255.0f;
#else
  constexpr float kFull = 32768.0f;
#endif
  // The comparison is false for NaN, so NaN becomes 0 just as negatives do. In bytes, 0.1 gives
  // 25.5 and is cut to 25.
  const auto channel = [&](float v) { return Channel((v > 0.0f ? std::min(v, 1.0f) : 0.0f) * kFull); };
  return Pix{{channel(alpha), channel(red), channel(green), channel(blue)}};
#endif
}

struct FrameSize {
  int64_t width = 0;
  int64_t height = 0;
};

// A frame without pixels counts as 0 by 0, which makes the clipping below leave nothing to paint.
FrameSize SizeOf(const PixWorld& frame) {
  if (frame.GetBaseAddress() == nullptr) return {};
  return {int64_t(frame.GetWidth()), int64_t(frame.GetHeight())};
}

int64_t Bounded(long v) { return std::clamp<int64_t>(v, -kCoordinateLimit, kCoordinateLimit); }

// Rows (from the top) [first, end) that a vertical run from y0 to y1 covers.
void RowsOf(const FrameSize& size, long y0, long y1, int64_t& first, int64_t& end) {
  // The subtraction flips the axis, so the larger y gives the first row. With height 100, a run
  // from 10 to 20 covers rows 79 to 88, which are y = 20 down to 11. Equal ends give an empty run.
  first = std::max<int64_t>(size.height - 1 - Bounded(std::max(y0, y1)), 0);
  end = std::min<int64_t>(size.height - 1 - Bounded(std::min(y0, y1)), size.height - 1);
}

// Columns [first, end) of a horizontal run from x0 to x1.
void ColumnsOf(const FrameSize& size, long x0, long x1, int64_t& first, int64_t& end) {
  first = std::max<int64_t>(Bounded(std::min(x0, x1)), 0);
  // The end is exclusive and held to width - 1, so a horizontal run stops before the last column.
  end = std::min<int64_t>(Bounded(std::max(x0, x1)), size.width - 1);
}

// Does no bounds check: row and column must already be clipped by the caller.
void Paint(const PixWorld& frame, const Pix& c, int64_t row, int64_t column) {
  Pix& pixel = frame.Line(int(row)).pixels[column];
  FXDraw::CompositePixels(pixel, c);
}

}  // namespace

void DrawVerticalLine(const PixWorld& frame, const Pix& c, long x, long y0, long y1) {
  const FrameSize size = SizeOf(frame);
  // RowsOf clips only the rows, so the column is checked here.
  if (x < 0 || x >= size.width) return;
  int64_t first, end;
  RowsOf(size, y0, y1, first, end);
  for (int64_t row = first; row < end; ++row) Paint(frame, c, row, x);
}

void DrawHorizontalLine(const PixWorld& frame, const Pix& c, long y, long x0, long x1) {
  const FrameSize size = SizeOf(frame);
  if (y < 0 || y >= size.height) return;
  int64_t first, end;
  ColumnsOf(size, x0, x1, first, end);
  for (int64_t column = first; column < end; ++column) Paint(frame, c, size.height - 1 - y, column);
}

void ColorInBoxedArea(const PixWorld& frame, const Pix& c, long x0, long x1, long y0, long y1) {
  const FrameSize size = SizeOf(frame);
  int64_t rowFirst, rowEnd, columnFirst, columnEnd;
  RowsOf(size, y0, y1, rowFirst, rowEnd);
  ColumnsOf(size, x0, x1, columnFirst, columnEnd);
  // Each pixel of the box is composited once, so a translucent colour is not laid over itself.
  for (int64_t row = rowFirst; row < rowEnd; ++row)
    for (int64_t column = columnFirst; column < columnEnd; ++column) Paint(frame, c, row, column);
}

bool AudioGraphWanted(FilterShell& shell) {
  const unsigned show = shell.GetOption(kBRShowGraph);
  return show == kShowGraphYes || show == kShowGraphWithBlackBackground ||
         (show == kShowGraphDraftOnly && shell.GetQuality() != kHighQuality);
}

AudioGraphSettings ReadAudioGraphSettings(FilterShell& shell) {
  AudioGraphSettings settings;
  // The parameter is a percentage. A negative one passes through here and is raised to 0 in
  // DrawAudioGraph.
  settings.opacity = std::min(shell.GetFloatParam(kBRGraphOpacity) / 100.0f, 1.0f);
  settings.showGraph = shell.GetOption(kBRShowGraph);
  settings.hasCorners = shell.ParameterHasAControl(kBRGraphTopLeft);
  if (settings.hasCorners) {
    settings.corner1[0] = shell.GetParamX(kBRGraphTopLeft);
    settings.corner1[1] = shell.GetParamY(kBRGraphTopLeftY);
    settings.corner2[0] = shell.GetParamX(kBRGraphBottomRight);
    settings.corner2[1] = shell.GetParamY(kBRGraphBottomRightY);
  }
  for (uint32_t k = 0; k < uint32_t(kReactorMaxSlots); ++k) {
    // Slot 0 is A itself and so can't be linked to A.
    settings.linkedToA[k] = k > 0 && shell.GetOption(kBRSampler + k) == kSamplerLinkToA;
    auto* first = dynamic_cast<AEPointControl*>(shell.GetParamControl(kBRSamplerCorner1 + k));
    auto* second = dynamic_cast<AEPointControl*>(shell.GetParamControl(kBRSamplerCorner2 + k));
    // The cast gives null for a control of another type, so both corners must be point controls.
    // Otherwise the slot's box is not drawn and its corners stay zero.
    settings.hasSamplerCorners[k] = first != nullptr && second != nullptr;
    if (!settings.hasSamplerCorners[k]) continue;
    float* corners = settings.samplerCorners[k];
    corners[0] = first->GetFloatX();
    corners[1] = first->GetFloatY();
    corners[2] = second->GetFloatX();
    corners[3] = second->GetFloatY();
  }
  return settings;
}

// Corners are fractions with y counted down from the top; the layout counts up from the bottom.
// Corners (0.1, 0.2) and (0.5, 0.6) in a 1000 by 500 frame give dx = dy = 0.4 and margin = 0.02,
// so xl = 100, xe = 480, xr = 500, yb = 200 and yt = 400. Bars go between xl and xe, meters
// between xe and xr.
void DrawAudioGraph(const PixWorld& frame, const AudioGraphSettings& settings, const float* values, int64_t count,
                    const float levels[3], const ReactorSampler samplers[3]) {
  const FrameSize size = SizeOf(frame);
  const float W = float(size.width), H = float(size.height);
  float o = settings.opacity > 0.0f ? std::min(settings.opacity, 1.0f) : 0.0f;
  const int64_t n = values != nullptr ? std::max<int64_t>(count, 0) : 0;

  float x1 = 0.005f, y1 = 0.005f, x2 = 0.995f, y2 = 0.995f;
  if (settings.hasCorners) {
    x1 = settings.corner1[0];
    y1 = settings.corner1[1];
    x2 = settings.corner2[0];
    y2 = settings.corner2[1];
  }
  float dx = std::fabs(x1 - x2), dy = std::fabs(y1 - y2);
  // A minimum size keeps the divisions by dy and barSpan further down away from zero when the
  // corners coincide.
  if (double(dx) <= 0.01) dx = 0.01f;
  if (double(dy) <= 0.01) dy = 0.01f;
  // The meter strip takes 5% of the panel's width: 0.0005 is that share of the 0.01 minimum,
  // 0.0495 that of the default 0.99.
  const float margin = settings.hasCorners ? (std::fabs(x1 - x2) > 0.01f ? 0.05f * std::fabs(x1 - x2) : 0.0005f)
                                           : 0.0495f;
  const float left = std::min(x1, x2), bottom = std::min(1.0f - y1, 1.0f - y2);
  const float xl = left * W, yb = bottom * H, gh = dy * H, yt = (bottom + dy) * H;
  const float xe = (left + dx - margin) * W, xr = xe + margin * W;

  if (settings.showGraph == kShowGraphWithBlackBackground) {
    ColorInBoxedArea(frame, BuildColour(1.0f, 0.0f, 0.0f, 0.0f), Trunc(xl), Trunc(xe), Trunc(yb), Trunc(yt));
    // On the black background the opacity setting no longer applies: everything after this is
    // drawn at full strength.
    o = 1.0f;
  }

  if (n > 0) {
    const int64_t barPixels = Trunc((dx - margin) * W);
    const float pitch = float(barPixels) / float(n);
    // Integer division drops the fraction, and the + 1.0f in the box call makes up for it. 950
    // pixels for 64 entries give a pitch of 14.84 and a width of 14; each box spans 15 columns, so
    // no gap opens between bars. With more entries than pixels the width stays at 1.
    const int64_t barWidth = std::max<int64_t>(1, barPixels / n);
    ColorGradient gradient;
    for (int k = 0; k <= 8; ++k)
      gradient.AddColorAtPosition(s_GraphColors[k], float(k) * float(n) / 8.0f, false);
    for (int64_t i = 0; i < n; ++i) {
      const OGL_KRV6_AE::Color c = gradient.GetColorAtPosition(float(i));
      const float from = float(i) * pitch;
      ColorInBoxedArea(frame, BuildColour(o, c.r, c.g, c.b), Trunc(from + xl),
                       Trunc(float(barWidth) + from + 1.0f + xl), Trunc(yb), Trunc(gh * values[i] + yb));
    }
  }

  // A linked B or C shows slot A's box in its place, once.
  bool drawn[3];
  // Links are resolved before any box is drawn, so A's box appears even when A itself is unused,
  // and only once when both B and C point to it.
  for (int k = 0; k < 3; ++k) drawn[k] = samplers[k].used != 0;
  for (int k = 1; k < 3; ++k) {
    if (settings.linkedToA[k] && drawn[k]) {
      drawn[k] = false;
      drawn[0] = true;
    }
  }
  const float barSpan = dx - margin;
  const Pix boxFill = BuildColour(0.2f * o, 1.0f, 1.0f, 1.0f), boxEdge = BuildColour(o, 1.0f, 1.0f, 1.0f);
  for (int k = 0; k < 3; ++k) {
    if (!drawn[k] || !settings.hasSamplerCorners[k]) continue;
    long px[2], py[2];
    for (int c = 0; c < 2; ++c) {
      const float X = settings.samplerCorners[k][2 * c], Y = settings.samplerCorners[k][2 * c + 1];
      // Turns a frame fraction into a position inside the bar area, 0 to 1 each way. In a panel
      // with left = 0.1 and barSpan = 0.38, an X of 0.29 gives sx = 0.5. NaN survives the clamp,
      // so it is set to 0 afterwards.
      float sx = std::clamp((X - left) / barSpan, 0.0f, 1.0f), sy = std::clamp((1.0f - Y - bottom) / dy, 0.0f, 1.0f);
      if (std::isnan(sx)) sx = 0.0f;
      if (std::isnan(sy)) sy = 0.0f;
      // The box edge snaps down to a whole graph entry.
      const float snapped = n > 0 ? std::floor(sx * float(n)) / float(n) : sx;
      // With 64 entries, an sx of 0.3 is entry 19.2 and snaps to 19/64, in line with the bar's
      // start.
      px[c] = Trunc((left + snapped * barSpan) * W);
      py[c] = Trunc((bottom + sy * dy) * H);
    }
    ColorInBoxedArea(frame, boxFill, px[0], px[1], py[0], py[1]);
    DrawVerticalLine(frame, boxEdge, px[0], py[0], py[1]);
    DrawVerticalLine(frame, boxEdge, px[1] - 1, py[0], py[1]);
    DrawHorizontalLine(frame, boxEdge, py[0], px[0], px[1]);
    DrawHorizontalLine(frame, boxEdge, py[1] - 1, px[0], px[1]);
  }

  const Pix outline = BuildColour(o, 0.1f, 0.1f, 0.1f);
  int inUse = 0;
  // The small negative tolerance lets a level just below zero through rounding still count as in
  // use.
  for (int k = 0; k < 3; ++k) inUse += levels[k] >= -1e-9f ? 1 : 0;
  const float meterWidth = inUse > 0 ? margin * W / float(inUse) : margin * W;
  long xs = std::max(0L, Trunc(xe));
  long xf = Trunc(std::min(W, float(Trunc(xe + meterWidth))));
  for (int k = 0; k < 3; ++k) {
    // With no slot in use, a single empty meter fills the strip.
    const bool shown = inUse > 0 ? levels[k] >= -1e-9f : k == 0;
    if (!shown) continue;
    float v = levels[k];
    bool cut = false;
    if (v > 1.000000001f) {
      v = 1.0f;
      cut = true;
    }
    const float yv = yb + v * gh;
    // A level above 1 is drawn at full height and loses its red, which sets it apart from the
    // usual grey.
    const Pix level = BuildColour(o, cut ? 0.0f : 0.4f, 0.4f, 0.4f);
    // The level fills about the middle half of the meter. For xs = 480 and xf = 490, q is 2 and
    // columns 482 to 487 are filled.
    const long q = (xf - xs) / 4;
    for (long x = xs; x <= xf; ++x) {
      DrawVerticalLine(frame, outline, x, Trunc(yb), Trunc(yb + gh));
      if (inUse > 0 && x >= xs + q && x < xf - q) DrawVerticalLine(frame, level, x, Trunc(yb + 1.0f), Trunc(yv));
    }
    // Reached only for meters that are shown, so an unused slot leaves no gap between its
    // neighbours.
    xs = Trunc(float(xs) + meterWidth);
    xf = Trunc(std::min(W, float(Trunc(float(xf) + meterWidth))));
  }

  // Drawn last so that the outline stays on top of bars, boxes and meters.
  DrawVerticalLine(frame, outline, Trunc(xl), Trunc(yb), Trunc(yt));
  DrawVerticalLine(frame, outline, Trunc(xr), Trunc(yb), Trunc(yt));
  DrawHorizontalLine(frame, outline, Trunc(yb), Trunc(xl), Trunc(xr));
  DrawHorizontalLine(frame, outline, Trunc(yt), Trunc(xl), Trunc(xr));
}

void Internal_RenderAudioGraph(const PixWorld& frame, InternalReactorParams& params, bool force) {
  FilterShell& shell = *params.mShell;
  const SupportsAudioReactor& mixin = *params.mReactor;
  // Existing graph values are enough to draw, whatever the option says. A forced panel without
  // values still gets its boxes, meters and outline, but no bars.
  if (mixin.mGraphValues == nullptr && !(force && AudioGraphWanted(shell))) return;
  const AudioGraphSettings settings = ReadAudioGraphSettings(shell);
  DrawAudioGraph(frame, settings, mixin.mGraphValues, mixin.mGraphSize, mixin.mSlotLevels, mixin.mSamplerBoxes);
}
