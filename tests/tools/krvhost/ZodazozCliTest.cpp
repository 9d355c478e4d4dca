// "KRV Zodazoz" through the built krvhost: renders of the built-in picture in the three depths
// agree within one 8-bit level (the folds move pixels, never scale them; best quality averages
// a one-pixel box, which the integer builds round).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CliSupport.h"
#include "DepthRenders.h"

namespace krvhost_test {
namespace {

TEST(KrvhostZodazoz, EachDepthFoldsAlike) {
  TempFolder temp;
  const std::vector<std::vector<std::string>> cases = {
      {"Style=Flower"},
      {"Style=7 Point Star", "Size=40", "Rotation=20"},
      {"Style=Flower", "Style 2=Wheel", "Size 2=30", "Output=Tile Mix", "Tile Mix=50"},
      {"Style=Web", "Output=Tile 1 Over Output"},
  };
  for (const auto& settings : cases) {
    SCOPED_TRACE(settings.front());
    std::vector<std::vector<long>> renders;
    for (const char* depth : {"8", "16", "float"})
      renders.push_back(RenderLevels(temp, "KRV Zodazoz", "", settings, depth, {"--size", "160x120"}));
    ASSERT_FALSE(renders[2].empty());
    // Colour counts by its alpha (red, green, blue, alpha per pixel): a clear pixel's colour
    // means nothing.
    auto weighted = [](const std::vector<long>& r, size_t i) {
      return i % 4 == 3 ? double(r[i]) : double(r[i]) * double(r[i - i % 4 + 3]) / 255.0;
    };
    double largest = 0;
    for (int k : {0, 1}) {
      ASSERT_EQ(renders[size_t(k)].size(), renders[2].size());
      for (size_t i = 0; i < renders[2].size(); ++i)
        largest = std::max(largest, std::fabs(weighted(renders[size_t(k)], i) - weighted(renders[2], i)));
    }
    EXPECT_LE(largest, 1.0);
  }
}

}  // namespace
}  // namespace krvhost_test
