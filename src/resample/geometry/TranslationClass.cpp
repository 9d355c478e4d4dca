#include "resample/geometry/TranslationClass.h"

#include <cmath>

namespace {

// Offsets beyond this many pixels cannot meet any image; they stay general.
constexpr float kLargestOffset = 1.0e7f;

// v × 100 in single precision, then × 2.56 in double precision, truncated.
int WeightOf(float v) {
  const float percent = v * 100.0f;
  return static_cast<int>(static_cast<double>(percent) * 2.56);
}

bool WholeFraction(float v) { return std::fabs(std::fmod(v, 1.0f)) < kWholePixelTolerance; }

}  // namespace

TranslationClass ClassifyTranslation(float top, float left, float bottom, float right, int cellKind,
                                     bool partialSource) {
  TranslationClass c;
  if (partialSource) return c;
  if (left > right || top > bottom) return c;
  if (cellKind != 0) return c;
  if (!(std::fabs(top) < kLargestOffset) || !(std::fabs(left) < kLargestOffset)) return c;

  const bool wholeLines = WholeFraction(top);
  const bool wholeColumns = WholeFraction(left);
  const int columnStart = static_cast<int>(std::floor(-left));
  const int lineStart = static_cast<int>(std::floor(-top));
  const int columnWeight = WeightOf(static_cast<float>(columnStart) + left) + 256;
  const int lineWeight = WeightOf(static_cast<float>(lineStart) + top) + 256;

  if (wholeLines && wholeColumns) {
    c.kind = kMapperInPlace;
    c.columnOffset = static_cast<int>(-left);
    c.lineOffset = static_cast<int>(-top);
  } else if (wholeLines) {
    // A horizontal fraction on whole lines: the crawl displacer mixes two columns.
    c.kind = kMapperCrawl;
    c.leftColumnOffset = columnStart;
    c.leftColumnWeight = columnWeight;
    c.lineOffset = static_cast<int>(-top);
  } else if (wholeColumns) {
    // A vertical fraction on whole columns: the roll displacer mixes two lines.
    c.kind = kMapperRoll;
    c.upperLineOffset = lineStart;
    c.upperLineWeight = lineWeight;
    c.columnOffset = static_cast<int>(-left);
  } else {
    c.kind = kMapperShift;
    c.leftColumnOffset = columnStart;
    c.leftColumnWeight = columnWeight;
    c.upperLineOffset = lineStart;
    c.upperLineWeight = lineWeight;
    const int v = lineWeight, h = columnWeight;
    const int w0 = (v * h) >> 8;
    c.bilinear[0] = w0;
    c.bilinear[1] = v - w0;
    c.bilinear[2] = h - w0;
    c.bilinear[3] = 256 - v - h + w0;
  }
  return c;
}
