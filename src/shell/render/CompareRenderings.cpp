#include "shell/render/CompareRenderings.h"

#include <algorithm>
#include <cmath>

#include "image/BuildPixel.h"
#include "image/PixelTraits.h"

namespace compare {

namespace {

struct Extent {
  int32_t width = 0;
  int32_t height = 0;
};

Extent ExtentOf(const PixWorld& image) {
  return {static_cast<int32_t>(image.GetWidth()), static_cast<int32_t>(image.GetHeight())};
}

Pix Black() {
  Pix black{};
  black.alpha = PixelTraits<Pix>::kWhite;
  return black;
}

// Column x of a row of the given width, black outside it.
Pix ColumnOrBlack(const PixLine& row, int64_t x) {
  return row.pixels != nullptr && x >= 0 && x < row.width ? row.pixels[x] : Black();
}

// Runs copy(y, outputRow) over the rows all images share; returns their number.
template <typename Copy>
int ForSharedRows(const PixWorld& output, std::initializer_list<const PixWorld*> inputs, Copy copy) {
  int32_t rows = ExtentOf(output).height;
  for (const PixWorld* input : inputs) rows = std::min(rows, ExtentOf(*input).height);
  for (int32_t y = 0; y < rows; ++y) {
    const PixLine out = output.Line(y);
    if (out.pixels == nullptr) return y;
    copy(y, out);
  }
  return rows;
}

}  // namespace

int32_t SplitColumn(double percent, int32_t width) {
  const double split = std::round(percent * width * 0.01);
  if (!(split > 0.0)) return 0;
  return split >= width ? width : static_cast<int32_t>(split);
}

int RenderWipe(const PixWorld& left, const PixWorld& effect, const PixWorld& output, float wipe) {
  const int32_t split = SplitColumn(wipe, ExtentOf(output).width);
  return ForSharedRows(output, {&left, &effect}, [&](int32_t y, const PixLine& out) {
    const PixLine l = left.Line(y);
    const PixLine e = effect.Line(y);
    for (int32_t x = 0; x < out.width; ++x) out.pixels[x] = ColumnOrBlack(x < split ? l : e, x);
  });
}

int RenderWipeTransparent(const PixWorld& effect, const PixWorld& output, float wipe) {
  const int32_t split = SplitColumn(wipe, ExtentOf(output).width);
  return ForSharedRows(output, {&effect}, [&](int32_t y, const PixLine& out) {
    const PixLine e = effect.Line(y);
    for (int32_t x = 0; x < out.width; ++x) out.pixels[x] = x < split ? Pix{} : ColumnOrBlack(e, x);
  });
}

int RenderSideBySide(const PixWorld& source, const PixWorld& effect, const PixWorld& output, float slide,
                     float offset) {
  const int32_t width = ExtentOf(output).width;
  const int32_t half = width / 2;
  // round((100 - slide) x width x 0.005), no further right than the half.
  const int32_t start = std::min(SplitColumn((100.0 - double(slide)) * 0.5, width), half);
  // The shift is at most the half for offsets within -100..100; limiting it to the width
  // keeps any other value from overflowing without changing what is shown.
  const double shift = std::trunc(double(offset) * half * 0.01);
  const int64_t effectStart = start - static_cast<int64_t>(std::clamp(std::isnan(shift) ? 0.0 : shift,
                                                                      -double(width), double(width)));
  return ForSharedRows(output, {&source, &effect}, [&](int32_t y, const PixLine& out) {
    const PixLine s = source.Line(y);
    const PixLine e = effect.Line(y);
    for (int32_t k = 0; k < half && k < out.width; ++k) out.pixels[k] = ColumnOrBlack(s, int64_t(start) + k);
    for (int32_t j = 0; half + j < out.width; ++j) out.pixels[half + j] = ColumnOrBlack(e, effectStart + j);
  });
}

}  // namespace compare
