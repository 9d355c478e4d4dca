#include "shell/controls/WheelSliderGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Saturate.h"

namespace ecw {

namespace {

constexpr double kFineDrag = 0.08;

double Unit(double f) { return std::isnan(f) ? 0.0 : std::clamp(f, 0.0, 1.0); }

}  // namespace

double WheelRadius(int32_t width, float scale) { return width * static_cast<double>(scale) * 0.5 - 1.0; }

bool WheelContains(int32_t h, int32_t v, int32_t width, float scale) {
  const double centre = width * 0.5;
  return std::hypot(h - centre, v - centre) <= WheelRadius(width, scale);
}

WheelSetting WheelFromOffset(double x, double y, double radius) {
  WheelSetting setting;
  setting.angle = std::atan2(y, x);
  const double amount = std::hypot(x, y) / radius;
  setting.amount = std::isnan(amount) ? 0.0 : std::clamp(amount, -1.0, 1.0);
  if (std::isnan(setting.angle)) setting.angle = 0.0;
  return setting;
}

double WheelDragFactor(bool shiftAtMouseDown) { return shiftAtMouseDown ? 1.0 : kFineDrag; }

LayoutPoint WheelHandleCenter(double angle, double amount, double radius, const LayoutRect& rect, int32_t frameLeft,
                              int32_t frameTop) {
  const double r = radius * amount;
  const int64_t h = TruncateToInt32(std::cos(angle) * r + (rect.left + static_cast<double>(rect.right)) * 0.5);
  const int64_t v = TruncateToInt32(std::sin(angle) * r + (rect.top + static_cast<double>(rect.bottom)) * 0.5);
  // Kept inside the 16-bit drawing range so that the arms' offsets cannot overflow.
  return LayoutPoint{static_cast<int32_t>(ClampToInt16(v + frameTop)), static_cast<int32_t>(ClampToInt16(h + frameLeft))};
}

std::vector<LayoutRect> WheelHandleArms(LayoutPoint c) {
  return {{c.v - 7, c.h, c.v - 2, c.h + 1},
          {c.v + 3, c.h, c.v + 8, c.h + 1},
          {c.v, c.h - 7, c.v + 1, c.h - 2},
          {c.v, c.h + 3, c.v + 1, c.h + 8}};
}

int32_t SliderInset(int32_t style) {
  switch (style) {
    case kSliderStyleBasic: return 2;
    case kSliderStyleStandard:
    case kSliderStyleGranular: return 5;
    default: return 0;
  }
}

int32_t SliderValuePosition(int32_t left, int32_t right, int32_t inset, double f) {
  const double travel = static_cast<double>(right) - left - 2.0 * inset;
  return TruncateToInt32(left + inset + std::trunc(Unit(f) * travel + 0.5));
}

float SliderValueAt(int32_t localH, int32_t width, int32_t inset, bool hidden) {
  const int64_t travel = static_cast<int64_t>(width) - 2 * static_cast<int64_t>(inset);
  if (hidden || travel <= 0) return 0.5f;
  return static_cast<float>(Unit((static_cast<double>(localH) - inset) / static_cast<double>(travel)));
}

float SliderValueDragged(int32_t dh, float atMouseDown, int32_t width, int32_t inset, bool hidden) {
  const int64_t travel = static_cast<int64_t>(width) - 2 * static_cast<int64_t>(inset);
  if (hidden || travel <= 0) return 0.5f;
  return static_cast<float>(Unit(dh / static_cast<double>(travel) + Unit(atMouseDown)));
}

GranularTrack GranularChunks(const LayoutRect& track, int32_t inset) {
  GranularTrack g;
  const int32_t L = track.left, R = track.right;
  const int32_t mid = track.top + (track.bottom - track.top - 5) / 2;
  const int32_t w = (R - L) - 2 * inset;
  if (w <= 0) return g;
  g.c = TruncateToInt32(std::sqrt(2.0 * w + 0.25) + 0.5);
  if (g.c % 2 == 0) g.c -= 1;
  g.step = w / g.c;
  g.n = g.c / 2;
  for (int32_t k = 0; k < g.n; ++k) {
    const int32_t offset = k * g.step;
    g.chunks.push_back({mid, L + inset + offset, mid + 5, L + inset + offset + k + 1});
    g.chunks.push_back({mid, R - inset - offset - k - 1, mid + 5, R - inset - offset});
  }
  g.chunks.push_back({mid, L + inset + g.n * g.step + 1, mid + 5, R - inset - g.n * g.step - 1});
  return g;
}

LayoutRect StandardThumb(const LayoutRect& track, int32_t x) {
  const int32_t top = track.top + 1, bottom = track.bottom - 1;
  const int32_t side = bottom - top;
  const int32_t left = x - side / 2;
  return {top, left, bottom, left + side};
}

}  // namespace ecw
