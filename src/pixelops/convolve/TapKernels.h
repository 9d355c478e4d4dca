#pragma once

// The inner loops of the float tap passes: weighted sums of whole lines of four-float pixels,
// with the machine's widest fused multiply-add where the processor has one (chosen once at
// run time; the build itself targets processors without it).
namespace TapKernels {

// Along a line: out[4x + c] = sum over k < count of taps[k] * in[4(x + k) + c], times
// scale[x] when a scale is given, for the pixels x < pixels. `in` holds pixels + count - 1
// pixels.
void ConvolveAlong(const float* in, const float* taps, int count, long pixels, const float* scale, float* out);

// Four neighbouring outputs across lines at once, each line read once for all four:
// out[r][j] = sum over k < count of taps[k] * lines[r + k][j], for r < 4 and j < floats (a
// multiple of 4). `lines` holds count + 3 lines; `padded` is the taps with three zeros before
// and after them (count + 6 values).
inline constexpr int kAcrossRows = 4;
void ConvolveAcross(const float* const* lines, const float* padded, int count, long floats, float* const* out);

// Pixels (four floats, alpha first) as the sums take them: not-a-number counts as 0 and
// magnitudes stop at 1e6; then alpha with alpha-weighted colours (better) or the colours with
// a zero alpha.
void PrepareLine(const float* in, long pixels, bool better, float* out);

// Sums into pixels: alpha = alpha sum * scale, colours = colour sums / alpha sum, and the
// transparent pixel for an alpha sum of 0 or less (better); otherwise alpha 1 and colours =
// colour sums * scale. The scale is scale[x] for pixel x, or scale[0] for all when
// !perPixel. With `stream` the pixels may go straight to memory past the caches (for
// images far larger than the caches), and EndStreaming must follow before others read them.
void FinishLine(const float* sums, const float* scale, bool perPixel, long pixels, bool better, float* out,
                bool stream = false);
void EndStreaming();

// Tests turn the wide vector loops off (true again restores them where the processor has them).
void AllowWideVectorsForTesting(bool allowed);

}  // namespace TapKernels
