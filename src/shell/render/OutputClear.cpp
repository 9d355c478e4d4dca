#include "shell/render/OutputClear.h"

#include <algorithm>

#include "image/PixWorld.h"
#include "image/render/SimpleMPRenderer.h"

namespace {

class TransparentStrips : public SimpleMPRenderer {
 public:
  explicit TransparentStrips(const PixWorld& world) : SimpleMPRenderer(nullptr, &world, nullptr, false) {}

  void RenderStrip(LongRect& strip, uint32_t, SimpleRenderLineSequence*) override {
    const ShortRect box = mDestination->Box();
    const ShortRect rows{static_cast<int16_t>(std::max<int32_t>(strip.top, box.top)), box.left,
                         static_cast<int16_t>(std::min<int32_t>(strip.bottom, box.bottom)), box.right};
    if (rows.bottom <= rows.top) return;
    // A view of its own per strip: Fill also sets the use-alpha flag, which must not be
    // written from several workers at once.
    const PixWorld view(*mDestination);
    view.Fill(rows, Pix::Transparent);
  }
};

}  // namespace

void ClearToTransparent(const PixWorld& world) {
  if (world.GetBaseAddress() == nullptr) return;
  TransparentStrips strips(world);
  SimpleRenderProcess process(nullptr, &strips);
  process.Process(0, kStyleStrip);
  world.SetUseAlpha(Pix::Transparent.alpha != BuildTraits::kWhite);
}
