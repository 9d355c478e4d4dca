// What the gradient control paints: background, bar, markers, buttons and preset swatches,
// all in window coordinates from the frame's top-left corner.
#include <algorithm>
#include <array>
#include <string>

#include "platform/math/Saturate.h"
#include "shell/FilterShell.h"
#include "shell/controls/AEDrawContext.h"
#include "shell/curve/HostArbHandles.h"
#include "ui/CustomControlBackground.h"
#include "ui/gradient/GradientControlLayout.h"
#include "ui/gradient/MultiColorGradientControl.h"

using GEN2::FlatColorGradient;
using namespace gradientui;

namespace {

constexpr RGBColor kButtonGrey{32767, 32767, 32767};
constexpr RGBColor kClipboardButtonColour{29490, 29490, 39321};
constexpr RGBColor kBlack{0, 0, 0};

// Button labels as Pascal strings padded with spaces; the length byte also counts the zero
// byte that ends the text.
struct LabelText {
  const char* text;
  int spaces;
};
constexpr LabelText kLabelTexts[kButtonCount] = {{" Random", 16}, {" Flip <->", 15}, {" Brighten", 14},
                                                 {" Darken", 15},  {" Contrast", 14}, {"   Copy", 16},
                                                 {"  Paste", 15}};

const unsigned char* Label(int button) {
  static const auto labels = [] {
    std::array<std::array<unsigned char, 256>, kButtonCount> made{};
    for (int j = 0; j < kButtonCount; ++j) {
      std::string text = std::string(kLabelTexts[j].text) + std::string(kLabelTexts[j].spaces, ' ');
      made[j][0] = static_cast<unsigned char>(text.size() + 1);
      std::copy(text.begin(), text.end(), made[j].begin() + 1);
      made[j][text.size() + 1] = 0;
    }
    return made;
  }();
  return labels[button].data();
}
const unsigned char kFontName[] = "\x05" "Arial";

class Painter {
 public:
  Painter(AEDrawContext& context, const PF_LRect& frame) : mContext(context), mLeft(frame.left), mTop(frame.top) {}

  // A rectangle given by inclusive offsets from the frame's corner.
  void Fill(int32_t left, int32_t top, int32_t right, int32_t bottom, const RGBColor& colour) {
    mContext.PaintRect(Rect(left, top, right + 1, bottom + 1), colour, kCoordAbsolute);
  }
  void Line(int32_t h1, int32_t v1, int32_t h2, int32_t v2) {
    mContext.AEDrawLine(Point(h1, v1), Point(h2, v2), 0, 0, 0, 0, 1, kCoordAbsolute);
  }
  // One-pixel columns from `left` showing the gradient at i / columns.
  void Columns(const FlatColorGradient& g, int32_t left, int32_t top, int32_t bottom, int32_t columns) {
    for (int32_t i = 0; i < columns; ++i)
      Fill(left + i, top, left + i, bottom, ToRGB(g.GetColorAtPosition(static_cast<float>(i) / columns)));
  }
  ShortRect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
    return {Coord(mTop + top), Coord(mLeft + left), Coord(mTop + bottom), Coord(mLeft + right)};
  }
  ShortPoint Point(int32_t h, int32_t v) const { return {Coord(mTop + v), Coord(mLeft + h)}; }
  AEDrawContext& Context() { return mContext; }

 private:
  static int16_t Coord(int64_t value) { return ClampToInt16(value); }

  AEDrawContext& mContext;
  int32_t mLeft;
  int32_t mTop;
};

void DrawMarkers(Painter& p, const FlatColorGradient& g, int32_t bar) {
  for (int i = 0; i < g.InUse(); ++i) {
    const int32_t centre = kBarLeft + MarkerOffset(bar, g.stops[i].position);
    p.Fill(centre - 4, kMarkerTop, centre + 3, kMarkerBottom, ToRGB(g.stops[i].color));
    p.Line(centre - 4, kMarkerTop, centre, kCaretTip);
    p.Line(centre, kCaretTip, centre + 4, kMarkerTop);
  }
}

void DrawButtons(Painter& p, bool withPaste) {
  for (int j = 0; j < kButtonCount; ++j) {
    if (j == kPasteButton && !withPaste) continue;
    const int32_t left = ButtonLeft(j), right = ButtonRight(j);
    p.Fill(left, kButtonTop, right, kButtonBottom, j < 5 ? kButtonGrey : kClipboardButtonColour);
    const int32_t bottom = kButtonBottom + 1;
    p.Line(left, kButtonTop, right + 1, kButtonTop);
    p.Line(right + 1, kButtonTop, right + 1, bottom);
    p.Line(right + 1, bottom, left, bottom);
    p.Line(left, bottom, left, kButtonTop);
    p.Context().DrawText(Label(j), kFontName, p.Rect(left, 53, right + 1, kButtonBottom), kBlack, kCoordAbsolute);
  }
}

void DrawSwatches(Painter& p, int32_t bar) {
  for (int k = 0; k < kSwatchRows; ++k) {
    FlatColorGradient preset;
    preset.Init(GEN2::PresetGradient(kPresetGradientButtons[k]));
    p.Columns(preset, bar + 20, 10 + 10 * k, 17 + 10 * k, kSwatchColumns);
  }
}

}  // namespace

long MultiColorGradientControl::DrawCustomControl(PF_EventExtra* event, bool* handled) {
  HostArbHandles handles(mOwner != nullptr ? mOwner->GetInData() : nullptr);
  FlatColorGradient gradient;
  if (event == nullptr || !LoadGradient(handles, ValueHandle(), gradient)) return 0;
  try {
    DrawGradient(*event, gradient);
    if (handled != nullptr) *handled = true;
  } catch (...) {
    event->evt_out_flags |= PF_EO_HANDLED_EVENT;
  }
  DrawWidgets(event);
  return 0;
}

void MultiColorGradientControl::DrawGradient(PF_EventExtra& event, const FlatColorGradient& gradient) {
  const std::optional<RGBColor> fixed = HostFixedControlBackground();
  const RGBColor background = fixed ? *fixed : HostBackgroundColour();
  AEDrawContext* context = mOwner != nullptr ? mOwner->GetDrawContext() : nullptr;
  if (context == nullptr) throw static_cast<int>(PF_Err_BAD_CALLBACK_PARAM);
  const PF_LRect& frame = event.effect_win.current_frame;
  Painter p(*context, frame);
  DrawCleanBackground(p.Rect(0, 0, frame.right - frame.left, frame.bottom - frame.top), background,
                      kControlFrameGrey);
  // The square behind the bar's left end and the first buttons, with its one-pixel edge.
  p.Fill(10, 10, 62, 62, background);
  context->StrokeRect(p.Rect(9, 9, 64, 64), kControlFrameGrey, 1, kCoordAbsolute);
  const int32_t bar = BarLength(frame.right - frame.left);
  p.Columns(gradient, kBarLeft, kBarTop, kBarBottom, bar);
  DrawMarkers(p, gradient, bar);
  DrawButtons(p, m_HasCopyData);
  DrawSwatches(p, bar);
}
