/*
 * Does the arithmetic on both sides of the sound analysis. Before a reactor is built, the
 * frequency limits become a transform size and a range of bins. Afterwards a slot's level is
 * scaled between two ends, blended into the parameter's value and limited. Nothing is stored here
 * between calls; the random propagation kind advances a seed that the caller owns.
 */
#include "reactor/ReactorOutputMath.h"

#include <algorithm>
#include <cmath>

namespace GEN2 {

namespace {

// The smallest i >= first with i x width > limit, or end when none is below end.
int64_t FirstBinAbove(float limit, float width, int64_t first, int64_t end) {
  if (!(width > 0.0f)) return end;
  double guess = std::floor(double(limit) / double(width)) + 1.0;
  if (!(guess >= double(first))) guess = double(first);  // NaN and below first
  // Has to come before the cast, since a huge or infinite quotient does not fit an int64_t.
  if (guess >= double(end)) return end;
  int64_t i = int64_t(guess);
  // The guess is exact up to one step of float rounding on either side.
  while (i > first && float(i - 1) * width > limit) --i;
  while (i < end && !(float(i) * width > limit)) ++i;
  return i;
}

}  // namespace

// Lengthens the transform until the band fills enough of the graph. With 32 entries, 44100 Hz and
// a band of 20 to 2000 Hz, the limit doubles from 2000 to 32000 in four steps, if
// kMaxReactorFFTSize allows: length 512, transform 2048, bins 21.53 Hz wide, lowBin 1 and highBin
// 92 (1981 Hz). On failure the band keeps its defaults.
bool ComputeReactorBand(int32_t graphSize, float rate, float lo, float hi, ReactorBand& band) {
  band = ReactorBand{};
  if (!(lo < hi) || graphSize < 1 || !(rate > 0.0f)) return false;
  int64_t length = graphSize;
  float pitch = rate / float(graphSize);
  double limit = hi;
  // The left side stays at half the rate, as length doubles while pitch halves; only the growing
  // limit or the size cap ends the loop.
  while (float(length / 2) * pitch > limit && 4 * length < kMaxReactorFFTSize) {
    length *= 2;
    pitch *= 0.5f;
    limit *= 2.0;
  }
  const int64_t m = 4 * length;
  const float width = rate / float(m);
  // The first bin lies strictly above lo, so a minimum of 0 leaves out bin 0, while a negative one
  // includes it.
  const int64_t low = lo < 0.0f ? 0 : std::min(FirstBinAbove(lo, width, 0, m), m - 1);
  int64_t high = FirstBinAbove(hi, width, low, m);
  high = high == m ? m : high - 1;
  high = std::min(high, m / 2 + 1);
  if (high <= low) return false;
  band.fftSize = int32_t(m);
  band.binWidth = width;
  band.lowBin = int32_t(low);
  band.highBin = int32_t(high);
  return true;
}

// Types 2 and 3 are fractions handled as hundredths from the middle: 0.5 becomes 0, and slider
// ends of -1.5 and 2 become -200 and 150, clamped to -50 and 50.
ReactorTargetRange ReactorTargetRangeFor(uint8_t type, float sliderMin, float sliderMax) {
  ReactorTargetRange range{sliderMin, sliderMax, 1.0f, false};
  if (type == 1) {
    range.minEnd = std::clamp(sliderMin, -180.0f, 180.0f);
    range.maxEnd = std::clamp(sliderMax, -180.0f, 180.0f);
  } else if (type == 2 || type == 3) {
    range.centred = true;
    range.scale = 100.0f;
    range.minEnd = std::clamp((sliderMin - 0.5f) * 100.0f, -50.0f, 50.0f);
    range.maxEnd = std::clamp((sliderMax - 0.5f) * 100.0f, -50.0f, 50.0f);
  }
  return range;
}

float LimitReactorOutput(float value, float oldValue, float validMin, float validMax) {
  if (!std::isfinite(value)) return oldValue;
  // The lower bound is applied last, so it wins if the two ever cross.
  return std::max(std::min(value, validMax), validMin);
}

}  // namespace GEN2

// Gives a share from 0 to 1. Missing position data leaves p at 0, which the kinds that invert turn
// into 1.
float Internal_CalculatePropagationProportion(const ReactorPropagation& r) {
  const int32_t kind = r.kind;
  if (kind == 0) return 0.0f;
  float p = 0.0f;
  if (kind >= 1 && kind <= 14) {
    const int axis = kind <= 4 ? 0 : kind <= 8 ? 1 : kind <= 12 ? 2 : 3;
    const bool mirrored = (kind >= 3 && kind <= 4) || (kind >= 7 && kind <= 8) || (kind >= 11 && kind <= 12);
    if (r.position != nullptr && !r.switchedOff[axis]) {
      const float* pos = r.position;
      if (axis == 3) {
        p = std::sqrt(pos[0] * pos[0] + pos[1] * pos[1] + pos[2] * pos[2]) / r.maxDistance;
      } else if (mirrored) {
        p = std::fabs(pos[axis]) / r.offset[axis];
      } else if (r.extent != nullptr) {
        p = (pos[axis] + r.offset[axis]) / r.extent[axis];
      }
    }
  } else if (kind == 15) {
    if (r.seed != nullptr) {
      *r.seed = *r.seed * 1103515245u + 12345u;
      p = float((*r.seed >> 16) & 0x7FFF) / 32767.0f;
    }
  } else if (kind == 101 || kind == 102 || kind == 201 || kind == 202 || kind == 300) {
    p = r.fixedProportion;
  }
  switch (kind) {
    case 2: case 4: case 6: case 8: case 9: case 12: case 14: case 102: case 201:
      p = 1.0f - p;
      break;
    default:
      break;
  }
  // A zero distance over a zero maximum gives NaN and ends as 0; an infinite quotient is clamped
  // to 1 below.
  if (std::isnan(p)) return 0.0f;
  return p < 0.0f ? 0.0f : std::min(p, 1.0f);
}

// Works in scaled units and converts back at the end. A centred 0.75 at scale 100 becomes 25;
// effect 1 with strength 0.5 and an output of 10 makes it 30, stored as 0.8.
void CalculateAudioOutput(float& value, GEN2::AudioReactor& reactor, int32_t slot, bool centred, float scale,
                          float minEnd, float maxEnd, const ReactorPropagation* propagation) {
  const int32_t s = std::clamp(slot, 0, 2);
  const GEN2::ReactorOutputSlot& settings = reactor.Format().outputSlots[s];
  float v = value;
  if (centred) v -= 0.5f;
  v *= scale;

  // lo is the output at silence and may exceed hi; the negative span then makes louder sound lower
  // the output.
  float lo = 0.0f, hi = v;
  switch (settings.outputRange) {
    case 0: lo = settings.outputMin; hi = settings.outputMax; break;
    case 1: lo = 0.0f; hi = v; break;
    case 2: lo = v; hi = 0.0f; break;
    case 3: lo = 0.0f; hi = maxEnd; break;
    case 4: lo = maxEnd; hi = 0.0f; break;
    case 5: lo = minEnd; hi = maxEnd; break;
    case 6: lo = maxEnd; hi = minEnd; break;
    case 7: lo = v; hi = maxEnd; break;
    case 8: lo = maxEnd; hi = v; break;
    case 9: lo = v; hi = minEnd; break;
    case 10: lo = minEnd; hi = v; break;
    default: break;
  }

  GEN2::AudioOutputParams request;
  request.baseValue = lo;
  request.applyMode = 2;
  request.span = hi - lo;
  request.sampler = s + 1;
  request.slot = s;
  request.timeOffset = reactor.mUsesTimeOffset ? reactor.mTimeOffset : 0.0f;
  if (propagation != nullptr)
    request.timeOffset = Internal_CalculatePropagationProportion(*propagation) * settings.propagationDelay;
  const float r = reactor.GetReactorOutputValue(request);

  const float k = settings.strength;
  switch (settings.effect) {
    case 0: v = v + k * (r - v); break;
    case 1: v = v + k * r; break;
    case 2: v = v - k * r; break;
    default: v = r; break;
  }
  // Undoes the scaling first and the centring second, the reverse of the steps above; scale must
  // not be zero.
  v /= scale;
  if (centred) v += 0.5f;
  value = v;
}
