// The vortex renderer worked out directly, in double precision: the record's constants, the
// generator and its five draws per vortex, the keep tests with this file's own circle and
// rectangle distances, and every pixel's displacement summed over all kept vortices (no
// culling), weighted, mirrored into the frame.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "filters/spots/turbulence/SpotTurbulenceParamIds.h"
#include "params/BaseKeyFrame.h"
#include "ui/spot/SpotShapeTypes.h"

namespace turbulencetest {

// The settings in the parameters' units. The spot is a circle about Position 1 through
// Position 2 (fractions of the layer), or "None".
struct Settings {
  double complexity = 60, amplitude = 60, size = 50, direction = 0, spread = 45, speed = 50, seed = 1;
  bool invert = false;
  int32_t preview = 0;
  int32_t shape = kSpotNone;
  double p1x = 0.5, p1y = 0.5, p2x = 0.75, p2y = 0.5;
  double border = 50;
  // 0 puts the border ramp inside the shape's edge, 2 outside it, and any other value centres it
  // on the edge.
  int32_t borderPosition = 1;
};

inline void Apply(BaseKeyFrame& key, const Settings& s) {
  using namespace SpotTurbulenceFilterNS;
  using namespace SpotShapeParams;
  // Parameters are stored as floats while Reference works from the doubles in Settings, so a value
  // such as 0.45 differs slightly between the two. The tests' tolerances have to cover this.
  auto f = [&key](uint32_t id, double v) { key.SetParamValue(id, ParameterValue::FromFloat(float(v))); };
  auto i = [&key](uint32_t id, int32_t v) { key.SetParamValue(id, ParameterValue::FromInt(v)); };
  f(kComplexityID, s.complexity);
  f(kDistortionAmplitudeID, s.amplitude);
  f(kVortexSizeID, s.size);
  f(kDirectionID, s.direction);
  f(kDirectionSpreadID, s.spread);
  f(kSpeedID, s.speed);
  f(kRandomSeedID, s.seed);
  i(kInvertSpotID, s.invert ? 1 : 0);
  i(kPreviewModeID, s.preview);
  i(kShape, s.shape);
  f(kPosition1, s.p1x);
  f(kPosition1 + 1, s.p1y);
  f(kPosition2, s.p2x);
  f(kPosition2 + 1, s.p2y);
  // Positions 3 and 4 are fixed because the reference handles only a circle, which takes positions
  // 1 and 2, or no spot.
  f(kPosition3, 0.8);
  f(kPosition3 + 1, 0.2);
  f(kPosition4, 0.2);
  f(kPosition4 + 1, 0.8);
  f(kOffset, 0.5);
  f(kOffset + 1, 0.5);
  f(kBorderWidth, s.border);
  i(kBorderPosition, s.borderPosition);
  f(kAngle, 0);
  i(kRotateAbout, 0);
  f(kCornerRounding, 0);
}

// The frame: render pixels and render pixels per full-resolution pixel.
struct Frame {
  double w, h, sx, sy;
  // Maps a render pixel into a domain twice the frame's size with the frame in its middle. With w
  // = 80 and sx = 1, pixel 0 is at 40 and the right edge at 120 of 160, so vortices can drift in
  // from beyond every edge.
  double X(double x) const { return (x + w / 2) / sx; }
  double Y(double y) const { return (y + h / 2) / sy; }
  double Area() const { return w * h / (sx * sy); }
};

struct RefVortex {
  double x, y, strength, falloff, yMin, yMax;
};

struct Reference {
  Frame frame;
  Settings settings;
  int count = 0;
  double amplitude = 0, size = 0, cutoff = 0, factor = 0, reachFactor = 0;
  double border = 0;
  std::vector<RefVortex> kept;
  double mapWeight(long x, long y) const { return weight ? weight(x, y) : 1.0; }
  std::function<double(long, long)> weight;
  double time = 0;

  // Signed distances, negative inside.
  static double BoxDistance(double px, double py, double x0, double y0, double x1, double y1) {
    // Inside, both values are negative and the larger one belongs to the nearest side: in a 10 x
    // 10 box, (4, 5) gives -4. Outside, only positive parts count, so (13, 14) is 3 and 4 past the
    // corner and gives 5.
    const double dx = std::max(x0 - px, px - x1), dy = std::max(y0 - py, py - y1);
    if (dx <= 0 && dy <= 0) return std::max(dx, dy);
    return std::hypot(std::max(dx, 0.0), std::max(dy, 0.0));
  }
  bool NoSpot() const { return settings.shape == kSpotNone; }
  double SpotDistance(double px, double py) const {
    if (NoSpot()) return BoxDistance(px, py, frame.X(-1), frame.Y(-1), frame.X(frame.w), frame.Y(frame.h));
    const double cx = frame.X(settings.p1x * frame.w), cy = frame.Y(settings.p1y * frame.h);
    const double ex = frame.X(settings.p2x * frame.w), ey = frame.Y(settings.p2y * frame.h);
    return std::hypot(px - cx, py - cy) - std::hypot(ex - cx, ey - cy);
  }
  double FrameDistance(double px, double py) const {
    return BoxDistance(px, py, frame.X(0), frame.Y(0), frame.X(frame.w), frame.Y(frame.h));
  }
  bool Inverted() const { return settings.invert && !NoSpot(); }
  bool Centered() const { return settings.borderPosition != 0 && settings.borderPosition != 2; }

  // The share of the displacement at a domain point, before the chooser.
  double SpotWeight(double X, double Y) const {
    const double b = border;
    double lo = -b / 2, hi = b / 2;
    if (settings.borderPosition == 0) lo = -b, hi = 0;
    if (settings.borderPosition == 2) lo = 0, hi = b;
    const double d = SpotDistance(X, Y);
    if (d < lo) return 1;
    if (d > hi) return 0;
    // Falls in a straight line from 1 at lo to 0 at hi. A centred border of 8 gives 4 / 8 = 0.5 on
    // the edge itself. A border below 1 takes slope 1, which avoids dividing by the 0 that the
    // border is set to without a spot.
    return std::fabs(d - hi) * (b < 1 ? 1.0 : 1.0 / b);
  }

  Reference(const Frame& f, const Settings& s, double t, std::function<double(long, long)> map = nullptr)
      : frame(f), settings(s), weight(std::move(map)), time(t) {
    auto limited = [](double v, double lo, double hi, double d) { return std::isnan(v) ? d : std::clamp(v, lo, hi); };
    // The small addition keeps a float just below a whole number, such as 59.99999, from losing a
    // step. Fractions are otherwise dropped, so 60.7 still gives 600 vortices.
    count = int(std::trunc(limited(s.complexity, 0, 1000, 60) + 0.0001)) * 10;
    amplitude = limited(s.amplitude, 0, 2000, 60) / 40;
    double speed = limited(s.speed, 0, 2000, 50) * 2;
    size = limited(s.size, 0, 2000, 50) * 0.2;
    if (count * size > 15000) {
      const double shrink = std::sqrt(15000.0 / (count * size));
      count = int(count * shrink);
      size *= shrink;
    }
    // The order matters: the cutoff uses the amplitude before the frame factor is applied, the
    // reach factor below uses it afterwards.
    cutoff = amplitude / 1.5 + 4;
    const double direction = -180 - s.direction;
    factor = std::sqrt(f.Area() / 314928.0);
    size *= factor;
    amplitude *= factor;
    reachFactor = amplitude / 1.5 + 2.5;
    border = NoSpot() ? 0 : std::max(s.border, 2.0) * factor + 2;
    const double band = Centered() ? border / 2 : border;
    const double K = 2 * f.w / f.sx, L = 2 * f.h / f.sy;
    const double dir = 3.141592 * direction / 180, spread = 3.141592 * s.spread / 180;
    uint32_t state = uint32_t(int32_t(std::trunc(limited(s.seed, 0, 32000, 1) + 0.0001)));
    auto draw = [&state] {
      // Relies on unsigned arithmetic wrapping at 32 bits. Seed 1 gives the state 1103527590,
      // whose upper bits are 16838, so the first draw is 16838 / 32767 = 0.514.
      state = state * 1103515245u + 12345u;
      return double((state >> 16) & 0x7FFF) / 32767.0;
    };
    double a = amplitude;
    for (int i = 0; i < count; ++i) {
      // All five draws are taken before the keep tests, in this order, even for a vortex that is
      // then dropped. Skipping any would shift the random sequence for every later vortex.
      const double u1 = draw(), u2 = draw(), u3 = draw(), u4 = draw(), u5 = draw();
      const double R = size * std::pow(2.0, 2 * u1 - 1);
      const double F = 1 / (0.00001 + R);
      RefVortex v{0, 0, F * a * 10, 0.5 * F * F, 0, 0};
      // The flip comes after this vortex's strength is set, so it takes effect from the next one
      // on.
      if (u1 > 0.5) a = -a;
      const double G = speed * std::pow(2.5, 2 * u2 - 1);
      const double angle = (u3 - 0.5) * spread + dir;
      auto wrap = [](double p, double period) {
        // fmod keeps the sign of its first argument, so a negative remainder is moved up by one
        // period: -3 with period 160 becomes 157.
        p = std::fmod(p, period);
        return p < 0 ? p + period : p;
      };
      v.x = wrap(G * std::sin(angle) * t * factor + u4 * K, K);
      v.y = wrap(G * std::cos(angle) * t * factor + u5 * L, L);
      const double ey = reachFactor * R;
      v.yMin = v.y - ey;
      v.yMax = v.y + ey;
      const double reach = R + ey;
      const double d = SpotDistance(v.x, v.y);
      // An ordinary spot drops vortices too far outside it to touch the border. An inverted one
      // drops those too deep inside it, and also those out of reach of the frame.
      const bool keep = Inverted() ? !(d < -(reach + band)) && FrameDistance(v.x, v.y) <= reach : d <= reach + band;
      if (keep) kept.push_back(v);
    }
  }

  // Where pixel (x, y) samples the source, in render pixels.
  void SamplePosition(long x, long y, double& px, double& py) const {
    const double X = frame.X(double(x)), Y = frame.Y(double(y));
    double dxSum = 0, dySum = 0;
    for (const RefVortex& v : kept) {
      // This is more than a shortcut, as it can leave out vortices that the cutoff would admit. In
      // a 64 x 48 frame with amplitude 200 the rows end about 2.8 radii away, while the cutoff
      // reaches about 3.8.
      if (!(v.yMin <= Y && Y <= v.yMax)) continue;
      const double dx = X - v.x, dy = Y - v.y;
      const double q = (dx * dx + dy * dy) * v.falloff;
      if (!(q < cutoff)) continue;
      const double theta = std::exp(-q) * v.strength;
      // Each vortex turns the undisplaced point about its own centre and adds only the difference,
      // so the order of the list affects nothing but rounding. An offset of (10, 0) turned by 90
      // degrees adds (-10, 10).
      dxSum += dx * std::cos(theta) - dy * std::sin(theta) - dx;
      dySum += dx * std::sin(theta) + dy * std::cos(theta) - dy;
    }
    double w = NoSpot() ? 1.0 : SpotWeight(X, Y);
    if (Inverted()) w = 1 - w;
    // The map weight is applied after the inversion, so a pixel of map weight 0 stays still
    // whether or not the spot is inverted.
    w *= mapWeight(x, y);
    // Reflects once at each end: with last = 79, -3 becomes 3 and 82 becomes 76. A position so far
    // out that it would still be negative, such as 200, ends at 0.
    auto mirror = [](double p, double last) {
      if (p < 0) p = -p;
      if (p > last) p = 2 * last - p;
      return std::max(p, 0.0);
    };
    px = mirror((X + w * dxSum) * frame.sx - frame.w / 2, frame.w - 1);
    py = mirror((Y + w * dySum) * frame.sy - frame.h / 2, frame.h - 1);
  }
};

}  // namespace turbulencetest
