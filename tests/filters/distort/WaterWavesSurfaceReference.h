// The water surface in double precision from its definition: the seeded wave set and its
// normalisation, the lighting constants and the slope of the summed waves. Shared by the tests
// and the bench (no test framework here).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "DistortMappingReference.h"
#include "filters/distort/waterwaves/WaterWavesParamIds.h"
#include "image/BuildPixel.h"

namespace wavestest {

using namespace WaterWavesFilterNS;

// Computes the values a water-wave render can be checked against, without calling the renderer.
// One Settings object feeds two routes: Fill writes it into a key frame, and MakeSurface combines
// it with a Frame into a Surface. Slope then sums that surface's waves at any point. Lengths are
// in full-resolution units throughout, so the output scale drops out before any wave is built.
constexpr double kPi = std::numbers::pi;

struct Colour {
  uint8_t alpha, red, green, blue;
};

// Every parameter the renderer reads, at the filter's defaults.
struct Settings {
  float waves = 5, amplitude = 30, speed = 20, direction = 45, spread = 90, wavelength = 20, wavelengthSpread = 45;
  int edge = kEdgeRepeat, texture = kTextureOff;
  float spotX = 0.65f, spotY = 0.65f;
  Colour spotColour{255, 150, 255, 255};
  float spotIntensity = 100;
  int focus = kFocusNormal;
  float manualFocus = 100, spotWidth = 15;
  Colour top{255, 0, 0, 0}, bottom{255, 0, 0, 0}, left{255, 0, 192, 0}, right{255, 0, 0, 0};
  float reflections = 0;
  bool alphaFromWave = false, lightOnly = false;
  float seed = 1, undistort = 0;
};

// Colours go in as four bytes and the booleans as 0 or 1. A field added to Settings needs a line
// here too, or the key frame keeps its old value while MakeSurface works from the new one.
inline void Fill(BaseKeyFrame& key, const Settings& s) {
  using distorttest::SetFloat;
  using distorttest::SetInt;
  auto colour = [&key](uint32_t id, Colour c) {
    key.SetParamValue(id, ParameterValue::FromColour(c.alpha, c.red, c.green, c.blue));
  };
  SetFloat(key, kWaveCountID, s.waves);
  SetFloat(key, kAmplitudeID, s.amplitude);
  SetFloat(key, kSpeedID, s.speed);
  SetFloat(key, kDirectionID, s.direction);
  SetFloat(key, kDirectionSpreadID, s.spread);
  SetFloat(key, kWavelengthID, s.wavelength);
  SetFloat(key, kWavelengthSpreadID, s.wavelengthSpread);
  SetInt(key, kEdgeTreatmentID, s.edge);
  SetInt(key, kViewTextureID, s.texture);
  SetFloat(key, kSpotlightXID, s.spotX);
  SetFloat(key, kSpotlightYID, s.spotY);
  colour(kSpotColorID, s.spotColour);
  SetFloat(key, kSpotIntensityID, s.spotIntensity);
  SetInt(key, kSpotFocusID, s.focus);
  SetFloat(key, kManualFocusID, s.manualFocus);
  SetFloat(key, kSpotWidthID, s.spotWidth);
  colour(kTopColorID, s.top);
  colour(kBottomColorID, s.bottom);
  colour(kLeftColorID, s.left);
  colour(kRightColorID, s.right);
  SetFloat(key, kReflectionsID, s.reflections);
  SetInt(key, kAlphaFromWaveID, s.alphaFromWave ? 1 : 0);
  SetInt(key, kLightOnlyID, s.lightOnly ? 1 : 0);
  SetFloat(key, kRandomSeedID, s.seed);
  SetFloat(key, 0x7A0008, s.undistort);
}

// The frame: output size, output pixels per full-resolution square unit, the time.
struct Frame {
  long w = 64, h = 48;
  double scaleX = 1.0, scaleY = 1.0;
  double time = 0.0;
};

// MakeSurface fills this in two passes: length, amplitude and direction hold raw draws until the
// sums over the whole set are known, and only then are kx, ky, omega and phase derived.
struct Wave {
  double length, amplitude, direction, kx, ky, omega, phase;
};

// A colour parameter's channel on 0..1; the 16-bit build widens the byte to its own scale.
inline double Unit(uint8_t c) {
  // In the 16-bit build 255 needs its own case: 255 * 257 / 2 floors to 32767, which over 32768
  // falls just short of 1. A byte of 128 gives 16448 / 32768, about 0.502.
  if constexpr (kBuildWhiteLevel == 32768) return c == 255 ? 1.0 : std::floor(c * 257.0 / 2.0) / 32768.0;
  else return c / 255.0;
}

struct Surface {
  bool noEffect = false;
  double G = 0.0;  // frame scale against 640 x 480
  std::vector<Wave> waves;
  double focus = 1.0, invWidth = 0.0, intensity = 0.0, reflections = 0.0;
  double lightAzimuth = 0.0, lightPolar = 0.0;  // turns
  double spot[3] = {};
  double slopeColours[5][3] = {};  // Left, Bottom, Right, Top, Left
  bool lightingOn = false;
};

// Wraps an angle in turns: 1.25 gives 0.25 and -0.25 gives 0.75. A negative whole number gives 1,
// not 0.
inline double Fold(double a) { return a >= 0.0 ? std::fmod(a, 1.0) : 1.0 - std::fmod(-a, 1.0); }

// The generator: s <- s * 1103515245 + 12345 (mod 2^32), a draw is bits 16 to 30 over 32767.
class Draws {
 public:
  explicit Draws(int64_t seed) : s(uint32_t(seed)) {}
  double Next() {
    // The product is taken in 64 bits and cut to 32, which is the modulus. Seed 1 gives the state
    // 1103527590, so the first draw is 16838 / 32767, about 0.514. Both 0 and 1 can be drawn.
    s = uint32_t(uint64_t(s) * 1103515245u + 12345u);
    return double((s >> 16) & 0x7FFF) / 32767.0;
  }
  uint32_t s;
};

inline Surface MakeSurface(const Settings& p, const Frame& f) {
  Surface out;
  // At 640 x 480 unit comes to about 1, so there the default wavelength of 20 means 20 / 200 * 640
  // = 64 units.
  const double wu = f.w / f.scaleX, hu = f.h / f.scaleY, S = std::sqrt(wu * hu), unit = 0.00180422 * S;
  // NaN is tested first because clamp would let it through to lround, which has no defined result
  // for it.
  const int n = std::isnan(p.waves) ? 0 : int(std::lround(std::clamp(double(p.waves), 0.0, 100.0)));
  const double amplitude = unit * p.amplitude, speed = p.speed / 100.0 * unit * 640.0;
  const double direction = (p.direction - 90.0) * kPi / 180.0, spread = p.spread * kPi / 180.0;
  const double wavelength = p.wavelength / 200.0 * unit * 640.0, lengthSpread = p.wavelengthSpread / 100.0 * wavelength;
  out.intensity = p.spotIntensity / 100.0;
  out.reflections = p.reflections / 100.0;
  out.lightingOn = out.reflections > 0.0 || out.intensity > 0.0;
  // Returns before the waves, G and the light are set, so Slope gives zero on such a surface.
  // lightingOn may still be true here, when the count is 0 and the spotlight has intensity.
  if ((amplitude == 0.0 && out.intensity == 0.0) || n == 0) {
    out.noEffect = true;
    return out;
  }
  out.G = std::sqrt(wu * hu / 307200.0);

  Draws draw(std::isnan(p.seed) ? 0 : std::llround(std::clamp(double(p.seed), -2147483648.0, 2147483520.0)));
  double sumLength = 0.0, sumSquares = 0.0, sumDirection = 0.0;
  for (int i = 0; i < n; ++i) {
    Wave w{};
    // The draw order is part of the result: three draws for each wave across the whole set, then
    // two for each in the second loop. Merging the loops would give every set of two or more waves
    // different values.
    const double r1 = draw.Next(), r2 = draw.Next(), r3 = draw.Next();
    w.length = (r1 + 1.0) * lengthSpread + wavelength;
    w.amplitude = (r2 + 1.0) * amplitude * w.length;
    w.direction = (r3 + 1.0) * spread + direction + kPi;
    sumLength += w.length;
    sumSquares += w.amplitude * w.amplitude;
    sumDirection += w.direction;
    out.waves.push_back(w);
  }
  // Rescales the lengths so that their mean is exactly the requested wavelength, whatever was
  // drawn.
  const double lengthScale = wavelength * n / sumLength;
  // The absolute value keeps the scale positive, so a negative amplitude keeps the sign it gave
  // each wave above. The small term makes a zero amplitude yield 0 instead of 0 / 0, and n -
  // 0.6666667 stays positive even for one wave.
  const double amplitudeScale = std::fabs(amplitude / (std::sqrt(sumSquares / (n - 0.6666667)) + 1e-7));
  const double directionScale = (direction + kPi) * n / (sumDirection + 1e-7);
  const double k0 = 2.0 * kPi / wavelength;
  for (Wave& w : out.waves) {
    const double r4 = draw.Next(), r5 = draw.Next();
    w.length *= lengthScale;
    w.amplitude *= amplitudeScale;
    w.direction = directionScale * w.direction - 3.141592;
    const double k = 2.0 * kPi / w.length;
    w.kx = std::cos(w.direction) * k;
    w.ky = std::sin(w.direction) * k;
    // A wave of the nominal length travels at speed. One four times as long has k = k0 / 4, so
    // omega halves and it travels twice as fast.
    w.omega = std::sqrt(k / k0) * k0 * speed;
    w.phase = w.omega * f.time + 2.0 * kPi * (r4 * std::cos(w.direction) + r5 * std::sin(w.direction));
  }

  // The spotlight: its place as angles about the centre, then in turns on the upper half.
  const double hw = wu / 2.0, hh = hu / 2.0, rmin = std::min(hw, hh), rdiag = std::hypot(hw, hh);
  const double px = p.spotX * wu - hw, py = p.spotY * hu - hh;
  const double r = std::min(std::hypot(px, py), rdiag);
  // Both branches give a quarter turn at r = rmin, so the angle is continuous there. With half
  // sides 320 and 240 the half diagonal is 400; r = 320 gives asin(80 / 160) plus 90 degrees, 120
  // in all, or a third of a turn.
  const double polar = r > rmin ? std::asin((r - rmin) / (rdiag - rmin)) + kPi / 2.0 : std::asin(r / rmin);
  out.lightAzimuth = Fold(-std::atan2(py, px) / (2.0 * kPi));
  out.lightPolar = Fold(polar / (2.0 * kPi));
  if (out.lightPolar > 0.5) {
    out.lightPolar = 1.0 - out.lightPolar;
    out.lightAzimuth += 0.5;
  }
  static constexpr double kFocus[6] = {0.25, 0.8, 1.0, 1.25, 4.0, 8.0};
  // An index outside the table falls back to normal focus, so a damaged popup value never reads
  // past the array.
  const int focus = p.focus >= 0 && p.focus < 6 ? p.focus : kFocusNormal;
  out.focus = focus == kFocusManual ? p.manualFocus / 100.0 : kFocus[focus];
  // The small term keeps a width of 0 finite, at 1e7. The default 15 gives 1 / 0.06, about 16.7.
  out.invWidth = 1.0 / (p.spotWidth / 250.0 + 1e-7);
  out.spot[0] = Unit(p.spotColour.red);
  out.spot[1] = Unit(p.spotColour.green);
  out.spot[2] = Unit(p.spotColour.blue);
  // Left stands at both ends, so stepping from entry i to i + 1 goes round all four sides without
  // wrapping the index.
  const Colour ring[5] = {p.left, p.bottom, p.right, p.top, p.left};
  for (int i = 0; i < 5; ++i) {
    out.slopeColours[i][0] = Unit(ring[i].red);
    out.slopeColours[i][1] = Unit(ring[i].green);
    out.slopeColours[i][2] = Unit(ring[i].blue);
  }
  return out;
}

// The gradient of h = sum A cos(k.p - phase) at (xs, ys) full-resolution units.
inline void Slope(const Surface& s, double xs, double ys, double& dx, double& dy) {
  dx = dy = 0.0;
  for (const Wave& w : s.waves) {
    const double sine = std::sin(xs * w.kx + ys * w.ky - w.phase);
    // The derivative of the cosine brings out minus the sine times the wave number, hence the
    // subtraction.
    dx -= w.amplitude * w.kx * sine;
    dy -= w.amplitude * w.ky * sine;
  }
}

}  // namespace wavestest
