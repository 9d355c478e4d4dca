// "KRV Glow" through the built krvhost: renders of the built-in picture in the three depths at
// the defaults and with "A & B Colors", the integer depths within one 8-bit level times the
// threshold window's slope of the float one. The "Add" operation is left out: where glow and
// source sum above full the float build carries the excess into the composite while the
// integer builds clamp the sum, so the depths rightly differ there by far more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "CliSupport.h"
#include "DepthRenders.h"
#include "ImageFiles.h"

namespace krvhost_test {
namespace {

std::vector<long> BuiltInLevels(const TempFolder& temp, const std::vector<std::string>& settings,
                                const std::string& depth) {
  const std::string out = temp / ("glow_" + depth + ".png");
  std::vector<std::string> args = {"render", "KRV Glow", "-o", out, "--depth", depth, "--size", "160x120",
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

TEST(KrvhostGlow, EachDepthGlowsAlike) {
  TempFolder temp;
  struct Case {
    std::vector<std::string> settings;
    long slope;  // the threshold window's gain: threshold 60, boost 100
  };
  const Case cases[] = {
      {{"Glow Operation=Normal"}, 8},
      {{"Glow Operation=Normal", "Glow Colors=A & B Colors", "Color A=255,0,0", "Color B=0,0,255", "Glow Radius=20"}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings.empty() ? "defaults" : c.settings.front());
    std::vector<std::vector<long>> renders;
    for (const char* depth : {"8", "16", "float"}) renders.push_back(BuiltInLevels(temp, c.settings, depth));
    ASSERT_FALSE(renders[2].empty());
    for (int k : {0, 1})
      EXPECT_LE(LargestAlphaWeightedDifference(renders[size_t(k)], renders[2]), double(c.slope) + 1.0) << k;
  }
}

}  // namespace
}  // namespace krvhost_test
