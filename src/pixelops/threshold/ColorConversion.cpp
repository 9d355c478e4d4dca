/*
 * Converts whole images between RGB and YIQ, in a current and an obsolete variant. Each public
 * function passes its mode to Run, which has a GenericXYProcess drive a ColorConversionPass in row
 * blocks. The pass clips its block to both images and leaves the arithmetic to ConvertPixel.
 */
#include "pixelops/threshold/ColorConversion.h"

#include <algorithm>

#include "image/BuildPixel.h"
#include "image/ImageView.h"
#include "pixelops/threshold/ColorConversionPixel.h"

namespace ColorConversionTables {
// Each row makes one output from red, green and blue. The first sums to 1 and the others to 0, so
// a grey keeps its level and has no chroma before the offset.
const float RGBtoYIV[3][3] = {{0.299f, 0.587f, 0.114f}, {0.596f, -0.275f, -0.321f}, {0.212f, -0.523f, 0.311f}};
const float YIVtoRGB[3][3] = {{1.0f, 0.956f, 0.621f}, {1.0f, -0.272f, -0.647f}, {1.0f, -1.105f, 1.702f}};
const float YIVtoRGB_Obsolete[3][3] = {{1.0f, 0.955f, 0.618f}, {1.08f, -0.271f, 0.644f}, {1.0f, -1.11f, 1.70f}};
}  // namespace ColorConversionTables

namespace {

using ColorConversionPixel::ConvertPixel;

void Run(Host* host, const PixWorld& source, const PixWorld& destination, int32_t mode) {
  GenericXYProcess process(host, &source, &destination, false, 0);
  ColorConversionPass pass(host, source, destination, mode);
  process.Process(pass, kModeRowBlocks);
}

}  // namespace

ColorConversionPass::~ColorConversionPass() = default;

void ColorConversionPass::RenderBlock(ShortRect& block, int32_t) {
  // Relies on the modes being numbered without gaps. Without this exit an unknown mode would still
  // copy alpha.
  if (mMode < kRGBtoYIQ || mMode > kYIQtoRGBObsolete) return;
  const ImageView s = ViewOf(mSource->GetImage()), d = ViewOf(mDestination->GetImage());
  // The rows are read and written as Pix, so both images must have this build's depth; otherwise
  // nothing is drawn.
  if (!s.Holds(kBuildBitsPerPixel) || !d.Holds(kBuildBitsPerPixel)) return;
  const long top = std::max<long>(block.top, 0);
  const long bottom = std::min({long(block.bottom), s.height, d.height});
  // The block's left and right edges are not used: each row is converted over its full shared
  // width.
  const long width = std::min(s.width, d.width);
  for (long y = top; y < bottom; ++y) {
    const Pix* in = s.PixelRow<const Pix>(y);
    Pix* out = d.PixelRow<Pix>(y);
    for (long x = 0; x < width; ++x) {
      const Pix p = in[x];  // source and destination may be one image
      ConvertPixel(mMode, p, out[x]);
    }
  }
}

void ConvertRGBtoYIQ(Host* host, const PixWorld& source, const PixWorld& destination) {
  Run(host, source, destination, kRGBtoYIQ);
}
void ConvertYIQtoRGB(Host* host, const PixWorld& source, const PixWorld& destination) {
  Run(host, source, destination, kYIQtoRGB);
}
void ConvertRGBtoYIQObsolete(Host* host, const PixWorld& source, const PixWorld& destination) {
  Run(host, source, destination, kRGBtoYIQObsolete);
}
void ConvertYIQtoRGBObsolete(Host* host, const PixWorld& source, const PixWorld& destination) {
  Run(host, source, destination, kYIQtoRGBObsolete);
}
