// Client image descriptions from the bytes, each with memory of exactly the size it claims
// (row bytes x height), run through the copying, resizing, clearing, compositing and blend-mode
// operations. Whatever the description, no operation may touch memory outside an image.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gl/Color.h"
#include "gl/draw/BlendOp.h"
#include "gl/draw/ImageOperations.h"
#include "gl/runtime/ClientImage.h"

namespace {

class FuzzImage : public XIImage {
 public:
  bool IsReadOnly() const override { return false; }
  long GetWidth() const override { return width; }
  long GetHeight() const override { return height; }
  long GetRowBytes() const override { return rowBytes; }
  void* GetBaseAddress() const override { return pixels.empty() ? nullptr : const_cast<std::uint8_t*>(pixels.data()); }
  long GetColorSpace() const override { return colorSpace; }
  long GetBitDepth() const override { return depth; }
  long GetWhiteLevel() const override { return white; }
  bool IsBottomUp() const override { return bottomUp; }
  void* GetNative() const override { return nullptr; }

  long width = 0, height = 0, rowBytes = 0, colorSpace = 32, depth = 32, white = 255;
  bool bottomUp = false;
  std::vector<std::uint8_t> pixels;
};

struct Reader {
  const std::uint8_t* data;
  std::size_t size;
  std::uint8_t Byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  unsigned Word() { return unsigned(Byte()) | unsigned(Byte()) << 8; }
};

constexpr long kSpaces[] = {32, 24, 0x52474241 /* RGBA */, 0x42475241 /* BGRA */, 0x1909, 0x1906, 0x41524742, 7};
constexpr long kDepths[] = {8, 16, 24, 32, 48, 64, 96, 128, 0, 31};

void Describe(Reader& in, FuzzImage& image) {
  image.colorSpace = kSpaces[in.Byte() % (sizeof kSpaces / sizeof kSpaces[0])];
  image.depth = kDepths[in.Byte() % (sizeof kDepths / sizeof kDepths[0])];
  image.white = long(in.Word());
  image.width = long(in.Byte() % 65);
  image.height = long(in.Byte() % 65);
  // Row bytes around the packed width: short rows, packed rows and padded ones.
  const long packed = image.width * image.depth / 8;
  image.rowBytes = packed + long(in.Byte() % 48) - 16;
  if (image.rowBytes < 0) image.rowBytes = 0;
  image.bottomUp = in.Byte() & 1;
  image.pixels.assign(std::size_t(image.rowBytes * image.height), 0);
  for (std::size_t i = 0; i < image.pixels.size() && in.size > 0; ++i) image.pixels[i] = in.Byte();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in{data, size};
  FuzzImage a, b;
  Describe(in, a);
  Describe(in, b);
  using namespace OGL_KRV6_AE;
  Copy(&a, &b);
  Resize(&b, &a);
  Clear(&a, Color(0.5f, 0.25f, 1, 1));
  Composite(&a, &b, &a, &b, 0.5f, BlendOp::Screen);
  ApplyModeTheaded(&a, &b, &b, &a, PixelApplyMode(in.Byte() % 52), 0.75f);
  Clear(&b, Color::Transparent);
  return 0;
}
