// A tiled pass reads its source at destination coordinates. Handed a source of another size,
// it reads the source laid at the destination's top-left corner: transparent where the source
// has no pixels, cut off where it reaches beyond.
#include <gtest/gtest.h>

#include <string>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/queue/QueueTestSupport.h"
#include "image/render/GenericXYProcess.h"

namespace {

constexpr int kWidth = 23;
constexpr int kHeight = 41;

using Channel = BuildTraits::Channel;

// Green and blue give away the column and row, and the + 1 keeps the colour channels off zero, so
// a pixel read from the wrong place or left transparent does not compare equal. Picture(2, 5) has
// red 12, green 3 and blue 6.
Pix Picture(int x, int y) {
  Pix p{};
  p.alpha = Channel(kBuildWhiteLevel);
  p.red = Channel((x * 3 + y) % 200 + 1);
  p.green = Channel(x + 1);
  p.blue = Channel(y + 1);
  return p;
}

void Paint(const PixWorld& world) {
  for (int y = 0; y < world.GetHeight(); ++y) {
    Pix* row = world.Line(y).pixels;
    for (int x = 0; x < world.GetWidth(); ++x) row[x] = Picture(x, y);
  }
}

// Copies the source over the destination's whole width, the way the per-pixel passes read:
// by rows, by columns or by blocks of either.
class CopyPass : public BaseGenericXYPass {
 public:
  CopyPass(const PixWorld* source, const PixWorld* destination) : BaseGenericXYPass(source, destination, nullptr) {}
  void RenderLine(uint32_t line, int32_t) override {
    for (int x = 0; x < mDestination->GetWidth(); ++x) Copy(x, int(line));
  }
  void RenderColumn(uint32_t column, int32_t) override {
    for (int y = 0; y < mDestination->GetHeight(); ++y) Copy(int(column), y);
  }
  // Right and bottom are exclusive, so adjoining blocks do not copy a pixel twice.
  void RenderBlock(ShortRect& block, int32_t) override {
    for (int y = block.top; y < block.bottom; ++y)
      for (int x = block.left; x < block.right; ++x) Copy(x, y);
  }

 private:
  // Reads without a bounds check, so mSource has to cover the destination by the time the driver
  // calls the pass, even when the source given to the constructor was smaller.
  void Copy(int x, int y) const { mDestination->Line(y).pixels[x] = mSource->Line(y).pixels[x]; }
};

bool Same(const Pix& a, const Pix& b) {
  return a.alpha == b.alpha && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

TEST(PassSourceSize, ASourceOfAnotherSizeReadsFittedToTheDestination) {
  // Together the sizes cover missing pixels and surplus ones. The narrower and taller source, 18
  // by 44, has both: columns 18 to 22 are expected transparent and rows 41 to 43 are left out.
  const struct {
    const char* name;
    int width, height;
  } sources[] = {
      {"one row and column smaller", kWidth - 1, kHeight - 1},
      {"one row and column larger", kWidth + 1, kHeight + 1},
      {"narrower and taller", kWidth - 5, kHeight + 3},
      {"a single pixel", 1, 1},
  };
  const struct {
    const char* name;
    MPRenderMode mode;
  } modes[] = {{"rows", kModeRows},
               {"columns", kModeColumns},
               {"row blocks", kModeRowBlocks},
               {"column blocks", kModeColumnBlocks}};
  for (unsigned long processors : {1ul, 4ul}) {
    ProcessorScope scope(processors);
    for (const auto& s : sources) {
      for (const auto& m : modes) {
        SCOPED_TRACE(std::string(s.name) + ", " + m.name + ", " + std::to_string(processors) + " processors");
        const PixWorld source(s.width, s.height);
        Paint(source);
        const PixWorld destination(kWidth, kHeight);
        // The opaque start colour shows up pixels a pass did not write: where transparent is
        // expected, an untouched pixel could otherwise pass.
        destination.Fill(destination.Box(), Picture(0, 0));
        ScriptedHost host;
        CopyPass pass(&source, &destination);
        GenericXYProcess process(&host, &source, &destination, false, 0);
        EXPECT_FALSE(process.Process(pass, m.mode));
        // Mismatches are counted and reported once per combination, as a single broken mode could
        // otherwise print up to 23 * 41 = 943 failures.
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y) {
          for (int x = 0; x < kWidth; ++x) {
            const Pix expected = x < s.width && y < s.height ? Picture(x, y) : Pix::Transparent;
            wrong += !Same(destination.Line(y).pixels[x], expected);
          }
        }
        EXPECT_EQ(wrong, 0);
      }
    }
  }
}

}  // namespace
