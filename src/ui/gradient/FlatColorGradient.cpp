#include "ui/gradient/FlatColorGradient.h"

#include <cmath>
#include <initializer_list>
#include <vector>

#include "platform/streams/Stream.h"
#include "platform/streams/StreamErrors.h"
#include "ui/gradient/GradientRules.h"

namespace GEN2 {

using OGL_KRV6_AE::Color;

namespace {

struct PresetStop {
  float position;
  Color color;
};

const Color kWhite(1, 1, 1, 1);
const Color kBlack(0, 0, 0, 1);
const Color kBlue(0, 0, 1, 1);
const Color kBrown(0.375f, 0.25f, 0, 1);

// The second spectrum position is one unit in the last place above the float nearest 3/14;
// stored presets carry it, so it is written out rather than computed.
const PresetStop kSpectrum[] = {
    {0.071428575f, {1, 0, 0, 1}}, {0.21428573f, {1, 1, 0, 1}}, {0.35714287f, {0.5f, 1, 0, 1}},
    {0.5f, {0, 1, 0, 1}},         {0.64285713f, {0, 0, 1, 1}}, {0.78571427f, {0.5f, 0, 1, 1}},
    {0.9285714f, {1, 0, 1, 1}}};
const PresetStop kWhiteToBlack[] = {{0.0f, kWhite}, {1.0f, kBlack}};
const PresetStop kWhiteCyanBlue[] = {{0.0f, kWhite}, {0.5f, {0, 1, 1, 1}}, {1.0f, kBlue}};
const PresetStop kBlackBlueWhite[] = {{0.0f, kBlack}, {0.5f, kBlue}, {1.0f, kWhite}};
const PresetStop kRedYellowBrown[] = {{0.0f, {1, 0, 0, 1}}, {0.5f, {1, 1, 0, 1}}, {1.0f, kBrown}};
const PresetStop kGreenBrown[] = {{0.2f, {0.08f, 0.5f, 0.08f, 1}}, {0.8f, kBrown}};

float ClampUnit(float v) {
  if (v >= 1.0f) return 1.0f;
  if (v <= 0.0f) return 0.0f;
  return v;
}

bool IsFinite(const ColorAtPosition& s) {
  return std::isfinite(s.position) && std::isfinite(s.color.r) && std::isfinite(s.color.g) &&
         std::isfinite(s.color.b) && std::isfinite(s.color.a);
}

template <typename F>
void ForEachComponent(FlatColorGradient& g, F f) {
  for (int i = 0; i < g.InUse(); ++i) {
    Color& c = g.stops[i].color;
    c.r = f(c.r);
    c.g = f(c.g);
    c.b = f(c.b);
  }
}

}  // namespace

FlatColorGradient::FlatColorGradient() { stops[0].position = 0.0f; }

bool FlatColorGradient::IsSound() const {
  if (count > kMaxStops) return false;
  for (int i = 0; i < count; ++i)
    if (!IsFinite(stops[i])) return false;
  return true;
}

void FlatColorGradient::Init(PresetGradient preset) {
  const PresetStop* table = nullptr;
  int n = 0;
  auto pick = [&](const auto& t) {
    table = t;
    n = static_cast<int>(std::size(t));
  };
  switch (preset) {
    case kPresetWhiteToBlack: pick(kWhiteToBlack); break;
    case kPresetSpectrum: pick(kSpectrum); break;
    case kPresetWhiteCyanBlue: pick(kWhiteCyanBlue); break;
    case kPresetBlackBlueWhite: pick(kBlackBlueWhite); break;
    case kPresetRedYellowBrown: pick(kRedYellowBrown); break;
    case kPresetGreenBrown: pick(kGreenBrown); break;
    default: return;
  }
  for (int i = 0; i < n; ++i) stops[i] = {table[i].color, table[i].position};
  count = n;
}

void FlatColorGradient::AddColorAtPosition(const Color& color, float position, bool replaceEqual) {
  const int n = InUse();
  if (n <= 0) {
    stops[0] = {color, position};
    count = 1;
    return;
  }
  const StopSlot slot = FindStopSlot(stops, n, position, replaceEqual);
  if (slot.replace) {
    stops[slot.index] = {color, position};
    return;
  }
  // n is at most 31, so the shift and the new stop stay within the 32 slots; slot 31 is
  // dropped below by keeping the count at 31.
  for (int i = n; i > slot.index; --i) stops[i] = stops[i - 1];
  stops[slot.index] = {color, position};
  count = n < kMaxStops ? n + 1 : kMaxStops;
}

int FlatColorGradient::MoveColorToPosition(int index, float position) {
  const int n = InUse();
  if (n <= 0) return -1;
  index = index < 0 ? 0 : (index > n - 1 ? n - 1 : index);
  const Color color = stops[index].color;
  int slot = index;
  if (position > stops[index].position) {
    while (slot + 1 < n && position > stops[slot + 1].position) {
      stops[slot] = stops[slot + 1];
      ++slot;
    }
  } else {
    while (slot - 1 >= 0 && stops[slot - 1].position > position) {
      stops[slot] = stops[slot - 1];
      --slot;
    }
  }
  stops[slot] = {color, position};
  return slot;
}

void FlatColorGradient::RemoveColor(int index) {
  const int n = InUse();
  if (n < 2 || index < 0 || index >= n) return;
  for (int i = index + 1; i < n; ++i) stops[i - 1] = stops[i];
  count = n - 1;
}

Color FlatColorGradient::GetColorAtPosition(float x) const {
  const int n = InUse();
  if (n <= 0) return Color(0, 0, 0, 0);
  const float first = stops[0].position;
  const float last = stops[n - 1].position;
  if (IsDegenerateRange(first, last) || x <= first) return stops[0].color;
  if (x >= last) return stops[n - 1].color;
  for (int i = 1; i < n; ++i) {
    if (stops[i].position == x) return stops[i].color;
    if (stops[i].position > x) {
      if (stops[i].position - stops[i - 1].position < 1e-9) return stops[i].color;
      return BlendStops(stops[i - 1], stops[i], x);
    }
  }
  return stops[n - 1].color;
}

void FlatColorGradient::Invert() {
  const int n = InUse();
  for (int i = 0; i < n / 2; ++i) {
    ColorAtPosition& low = stops[i];
    ColorAtPosition& high = stops[n - 1 - i];
    const ColorAtPosition oldLow = low;
    low = {high.color, 1.0f - high.position};
    high = {oldLow.color, 1.0f - oldLow.position};
  }
  if (n > 0 && n % 2 == 1) stops[n / 2].position = 1.0f - stops[n / 2].position;
}

void FlatColorGradient::Contrast(float amount) {
  if (amount == 1.0f) {
    // The limit of the formula as the slope grows without bound.
    ForEachComponent(*this, [](float v) { return v > 0.5f ? 1.0f : (v < 0.5f ? 0.0f : v); });
    return;
  }
  const float k = 1.0f / (1.0f - amount);
  ForEachComponent(*this, [k](float v) { return ClampUnit((v - 0.5f) * k + 0.5f); });
}

void FlatColorGradient::Brighten(float amount) {
  ForEachComponent(*this, [amount](float v) { return ClampUnit(v + amount); });
}

void FlatColorGradient::InterpolateTo(FlatColorGradient& other, float t) const {
  const float a = 1.0f - t;
  std::vector<ColorAtPosition> candidates;
  candidates.reserve(kMaxStops);
  for (int i = 0; i < InUse(); ++i) {
    const ColorAtPosition& s = stops[i];
    const Color c = other.GetColorAtPosition(s.position);
    candidates.push_back({{a * s.color.r + t * c.r, a * s.color.g + t * c.g, a * s.color.b + t * c.b, c.a}, s.position});
  }
  for (int i = 0; i < other.InUse(); ++i) {
    ColorAtPosition& s = other.stops[i];
    const Color c = GetColorAtPosition(s.position);
    s.color.r = a * c.r + t * s.color.r;
    s.color.g = a * c.g + t * s.color.g;
    s.color.b = a * c.b + t * s.color.b;
  }
  for (const ColorAtPosition& e : candidates) {
    const Color c = other.GetColorAtPosition(e.position);
    if (std::fabs(c.r - e.color.r) > 0.001f || std::fabs(c.g - e.color.g) > 0.001f ||
        std::fabs(c.b - e.color.b) > 0.001f)
      other.AddColorAtPosition(e.color, e.position, true);
  }
}

void FlatColorGradient::Write(Stream& stream) const {
  // Stops at the first failure, so the error word keeps it.
  auto put = [&stream](auto value) {
    if (stream.GetError() == 0) stream << value;
  };
  put(kStreamVersion);
  put(count);
  for (int i = 0; i < InUse(); ++i) {
    const ColorAtPosition& s = stops[i];
    for (float v : {s.position, s.color.r, s.color.g, s.color.b, s.color.a}) put(v);
  }
}

void FlatColorGradient::Read(Stream& stream) {
  FlatColorGradient read = *this;
  // Stops at the first failure, so the error word keeps it.
  auto get = [&stream](auto& value) {
    if (stream.GetError() == 0) stream >> value;
  };
  try {
    int32_t version = 0;  // every version is read the same way
    get(version);
    get(read.count);
    // 32 is refused too: the next insertion would write slot 32.
    if (stream.GetError() == 0 && read.count > kMaxStops) stream.SetError(kIOErr);
    for (int i = 0; i < read.count && stream.GetError() == 0; ++i) {
      ColorAtPosition& s = read.stops[i];
      for (float* v : {&s.position, &s.color.r, &s.color.g, &s.color.b, &s.color.a}) get(*v);
    }
    if (stream.GetError() == 0 && !read.IsSound()) stream.SetError(kIOErr);
  } catch (...) {
    stream.SetError(kIOErr);
  }
  if (stream.GetError() == 0) *this = read;
}

}  // namespace GEN2
