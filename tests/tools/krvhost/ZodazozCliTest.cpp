// "KRV Zodazoz" through the built krvhost: renders of the built-in picture in the three depths
// agree within one 8-bit level (the folds move pixels, never scale them; best quality averages
// a one-pixel box, which the integer builds round).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "CliSupport.h"
#include "ImageFiles.h"

namespace krvhost_test {
namespace {

std::vector<long> Levels(const TempFolder& temp, const std::vector<std::string>& settings, const std::string& depth) {
  const std::string out = temp / ("zodazoz_" + depth + ".png");
  std::vector<std::string> args = {"render", "KRV Zodazoz", "-o", out, "--depth", depth, "--size", "160x120",
                                   "--out-type", "uint8", "--strict", "--modules", KRVHOST_BUILT_MODULES};
  for (const std::string& setting : settings) {
    args.push_back("--set");
    args.push_back(setting);
  }
  const RunResult run = RunKrvhost(temp, args);
  EXPECT_EQ(run.mExit, 0) << depth << ": " << run.mErr;
  std::vector<long> levels;
  for (float v : ReadTestImage(out).mPixels) levels.push_back(std::lround(v * 255.0f));
  return levels;
}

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
    for (const char* depth : {"8", "16", "float"}) renders.push_back(Levels(temp, settings, depth));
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
