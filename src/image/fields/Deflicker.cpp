/*
 * Softens flicker between rows by replacing each row with a weighted mean of itself and its two
 * neighbours. Deflicker copies the image, then a strip renderer reads rows from the copy and
 * writes the result over the original. Each strip passes its rows one by one to AddUpLines, which
 * turns the type into a set of weights and runs Weigh over the channels.
 */
#include <memory>

#include "compat/MemoryHandles.h"
#include "image/PixelTraits.h"
#include "image/fields/FieldInterpolation.h"
#include "image/render/SimpleMPRenderer.h"
#include "platform/streams/LException.h"

namespace {

using Channel = PixelTraits<Pix>::Channel;

// Source: an untouched copy of the image; destination: the image. Strips may run in any
// order since every read comes from the copy.
class ImportExportUtilRenderer : public SimpleMPRenderer {
 public:
  ImportExportUtilRenderer(const PixWorld* source, const PixWorld* destination)
      : SimpleMPRenderer(source, destination, nullptr, false) {}

  void RenderDeflicker(ReduceFlickerType type) {
    mType = type;
    SimpleRenderProcess process(nullptr, this, true);
    process.Process(0, kStyleStrip);
  }

  void RenderStrip(LongRect& strip, uint32_t pass, SimpleRenderLineSequence*) override {
    if (pass == 0) RenderDeflickerStrip(strip);
  }

 private:
  void RenderDeflickerStrip(const LongRect& strip) {
    const int32_t height = static_cast<int32_t>(mDestination->GetHeight());
    const int32_t width = static_cast<int32_t>(mDestination->GetWidth());
    // Rows outside the image are replaced by the edge row itself: at y = 0 the light filter gives
    // (3 * row 0 + row 1) / 4.
    for (int32_t y = strip.top; y < strip.bottom; ++y) {
      AddUpLines(width, mDestination->Line(y), mSource->Line(std::max(y - 1, 0)), mSource->Line(y),
                 mSource->Line(std::min(y + 1, height - 1)), mType);
    }
  }

  ReduceFlickerType mType = kNoFlickerReduction;
};

// A weighs both outer rows and C the centre. 2 * A + C must equal 1 << Shift, as in 18 + 28 + 18 =
// 64, or flat areas would change brightness.
template <int A, int C, int Shift>
void Weigh(int n, Channel* out, const Channel* a, const Channel* c, const Channel* b) {
  for (int i = 0; i < n; ++i) {
#if defined(KRV_BUILD_FLOAT)
    if constexpr (Shift == 2) {
      out[i] = ((c[i] + c[i]) + a[i] + b[i]) * 0.25f;
    } else {
      // The factor is 1/64, so this branch fits only weights that add up to 64.
      out[i] = (a[i] * A + c[i] * C + b[i] * A) * 0.015625f;
    }
#else
    // Summed in 32 bits because a full 8-bit channel reaches 255 * 64 = 16320. The shift rounds
    // down: light on 10, 20, 40 gives 90 >> 2 = 22.
    out[i] = static_cast<Channel>((static_cast<uint32_t>(a[i]) * A + static_cast<uint32_t>(c[i]) * C +
                                   static_cast<uint32_t>(b[i]) * A) >> Shift);
#endif
  }
}

}  // namespace

void AddUpLines(int count, const PixLine& out, const PixLine& above, const PixLine& centre, const PixLine& below,
                ReduceFlickerType type) {
  auto* o = reinterpret_cast<Channel*>(out.pixels);
  const auto* a = reinterpret_cast<const Channel*>(above.pixels);
  const auto* c = reinterpret_cast<const Channel*>(centre.pixels);
  const auto* b = reinterpret_cast<const Channel*>(below.pixels);
  // Alpha is filtered like the colours, so channel order does not matter here.
  const int n = count * 4;
  switch (type) {
    case kFlickerLight: Weigh<1, 2, 2>(n, o, a, c, b); break;
    case kFlickerMedium: Weigh<18, 28, 6>(n, o, a, c, b); break;
    case kFlickerStrong: Weigh<21, 22, 6>(n, o, a, c, b); break;
    default: break;
  }
}

void Deflicker(const PixWorld& world, ReduceFlickerType type) {
  if (type == kNoFlickerReduction) return;
  if (world.GetBaseAddress() == nullptr || world.GetHeight() <= 0) return;
  PixWorld copy;
  if (!copy.Size(world.Box(), false) || copy.GetBaseAddress() == nullptr) {
    // MemError may report 0 although the copy failed; the throw then uses -108, out of memory.
    const int error = MemError();
    LException::Throw(error != 0 ? error : -108);
  }
  world.CopyTo(copy);
  ImportExportUtilRenderer renderer(&copy, &world);
  renderer.RenderDeflicker(type);
}
