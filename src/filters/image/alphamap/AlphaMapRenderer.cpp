/*
 * Hands itself to a render process that works through the lines. A line reads the shared table and
 * its own source row and writes just its own destination row, so lines need no order among
 * themselves.
 */
#include "filters/image/alphamap/AlphaMapRenderer.h"

#include <algorithm>

#include "filters/image/alphamap/AlphaMapTable.h"
#include "image/render/KRVRenderProcess.h"

namespace AlphaMapFilterNS {

AlphaMapRenderer::AlphaMapRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                   const PixWorld& destination, ChannelProcessMap* map, const AlphaTable& table)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &destination, map), mTable(table) {}

bool AlphaMapRenderer::Render() {
  KRVRenderProcess process(GetHost(), this, false);
  return process.Process();
}

void AlphaMapRenderer::RenderLine(uint32_t line) {
  if (mDestination == nullptr || mSource == nullptr) return;
  const PixLine out = mDestination->Line(int(line));
  if (out.pixels == nullptr) return;
  const int row = int(line);
  // A row below the source gets no pixels, so count is 0 and the whole row is cleared. With a
  // source 100 wide and a destination 120 wide, 100 pixels are mapped and 20 cleared.
  const PixLine in = row < mSrcHeight ? mSource->Line(row) : PixLine{nullptr, 0, 0};
  const int count = in.pixels != nullptr ? std::min(out.width, in.width) : 0;
  for (int x = 0; x < count; ++x) {
    Pix p = in.pixels[x];
    p.alpha = mTable.Map(p.alpha);
    out.pixels[x] = p;
  }
  // Columns the source does not cover are clear.
  std::fill(out.pixels + count, out.pixels + out.width, Pix{});
}

}  // namespace AlphaMapFilterNS
