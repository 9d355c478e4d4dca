// The output clear on the job queue leaves the same pixels and use-alpha flag as a fill of
// the whole world on one thread.
#include <gtest/gtest.h>

#include <cstring>

#include "image/PixWorld.h"
#include "shell/render/OutputClear.h"

namespace {

void FillJunk(const PixWorld& world) {
  for (int y = 0; y < world.GetHeight(); ++y) {
    auto* row = reinterpret_cast<unsigned char*>(world.Line(y).pixels);
    for (size_t i = 0; i < size_t(world.GetWidth()) * sizeof(Pix); ++i) row[i] = static_cast<unsigned char>(0x35 + i % 7);
  }
}

TEST(OutputClear, MatchesAFillOfTheWholeWorld) {
  for (const auto& [width, height] : {std::pair{97, 301}, std::pair{1, 1}, std::pair{640, 3}}) {
    PixWorld cleared(width, height), filled(width, height);
    FillJunk(cleared);
    FillJunk(filled);
    cleared.SetUseAlpha(false);
    ClearToTransparent(cleared);
    filled.Fill(filled.Box(), Pix::Transparent);
    for (int y = 0; y < height; ++y) {
      ASSERT_EQ(std::memcmp(cleared.Line(y).pixels, filled.Line(y).pixels, size_t(width) * sizeof(Pix)), 0)
          << width << "x" << height << " row " << y;
    }
    EXPECT_EQ(cleared.GetUseAlpha(), filled.GetUseAlpha());
  }
  ClearToTransparent(PixWorld());  // no storage: nothing to do
}

}  // namespace
