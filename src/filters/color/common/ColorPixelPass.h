// The per-pixel pass every colour filter runs over row blocks: alpha copied, the colour
// channels of each pixel given by the filter's arithmetic. A filter writes only `Op`, an
// object with `void operator()(const Pix& in, Pix& out) const` that sets red, green and blue.
// An Op that also has `void Row(const Pix* in, Pix* out, long width) const` is handed whole
// rows instead, to work on several pixels at once; it writes alpha too.
#pragma once

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/render/GenericXYProcess.h"

template <typename Op>
class ColorPixelPass : public BaseGenericXYPass {
 public:
  ColorPixelPass(Host* host, const PixWorld& source, const PixWorld& dest, const Op& op)
      : BaseGenericXYPass(&source, &dest, host), mOp(op) {}

  void RenderBlock(ShortRect& block, int32_t) override {
    const int width = mDestination->GetWidth();
    for (int y = block.top; y < block.bottom; ++y) {
      const Pix* in = mSource->Line(y).pixels;
      Pix* out = mDestination->Line(y).pixels;
      if (in == nullptr || out == nullptr) return;
      if constexpr (requires { mOp.Row(in, out, long(width)); }) {
        mOp.Row(in, out, long(width));
      } else {
        for (int x = 0; x < width; ++x) {
          out[x].alpha = in[x].alpha;
          mOp(in[x], out[x]);
        }
      }
    }
  }

 private:
  const Op mOp;
};

// Runs op over every pixel of dest in row blocks on the job queue.
template <typename Op>
void RunColorPixelPass(Host* host, const PixWorld& source, const PixWorld& dest, const Op& op) {
  GenericXYProcess process(host, &source, &dest, false, 0);
  ColorPixelPass<Op> pass(host, source, dest, op);
  process.Process(pass, kModeRowBlocks);
}
