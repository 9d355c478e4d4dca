// One separable pass of the MinMax renderer over the rows or the columns of an image: the
// running minimum or maximum of each window, kept with a two-level histogram so the cost per
// pixel hardly depends on the window.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "filters/image/minmax/MinMaxHistogram.h"
#include "filters/image/minmax/MinMaxParams.h"
#include "image/BuildPixel.h"
#include "image/render/GenericXYProcess.h"

namespace MinMaxFilterNS {

class MinMaxPass : public BaseGenericXYPass {
 public:
  // Source and destination may be the same image: each line is read whole before it is written.
  MinMaxPass(Host* host, const PixWorld* source, const PixWorld* dest, const MinMaxParams& params, int32_t groups);
  ~MinMaxPass() override;

  void RenderLine(uint32_t line, int32_t group) override;
  void RenderColumn(uint32_t column, int32_t group) override;
  // The columns of the block, a few side by side at a time: each row of the image is then read
  // and written in one piece instead of one pixel per page.
  void RenderBlock(ShortRect& block, int32_t group) override;

  // The running extreme (operation 0 minimum, 1 maximum) of n windows of 2r + 1 pixels: the
  // input holds n + 2r pixels, results go to output[r ...]; channels "Channel" leaves alone
  // are the window centres'.
  void HistoMinMax(int32_t n, int32_t r, MinMaxOperation operation, int32_t group, const Pix* input, Pix* output);

 private:
  struct Scratch;
  // The window sizes along the pass's direction.
  struct Axis {
    int32_t width, wideWidth;
    bool interpolation;
    float fraction;
    int32_t Margin() const { return (wideWidth > width ? wideWidth : width) / 2; }
  };
  static constexpr int32_t kColumnsAtOnce = 16;
  // count columns from column `first` on.
  void RenderColumns(long first, int32_t count, int32_t group);
  // Filters the n pixels padded into the group's first buffer; returns where their results are.
  const Pix* FilterLine(int32_t n, const Axis& axis, int32_t group);

  const MinMaxParams& mParams;
  std::vector<std::unique_ptr<Scratch>> mScratch;
};

}  // namespace MinMaxFilterNS
