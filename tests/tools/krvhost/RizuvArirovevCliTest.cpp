// "KRV Rizuv Arirovev" through the built krvhost: renders of the built-in picture in the three
// depths at the defaults, with the original and the full boost, and with the pre-scale, the
// integer depths within two 8-bit levels of the float one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "DepthRenders.h"

namespace krvhost_test {
namespace {

TEST(KrvhostRizuvArirovev, EachDepthAveragesAlike) {
  TempFolder temp;
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"Include Original=on", "Boost Opacity=100"},
      {"Pre Scale=70"},
  };
  for (const std::vector<std::string>& settings : cases) {
    SCOPED_TRACE(settings.empty() ? "defaults" : settings.front());
    std::vector<std::vector<long>> renders;
    for (const char* depth : {"8", "16", "float"})
      renders.push_back(RenderLevels(temp, "KRV Rizuv Arirovev", "", settings, depth, {"--size", "160x120"}));
    ASSERT_FALSE(renders[2].empty());
    // Colour counts by its alpha (red, green, blue, alpha per pixel).
    auto weighted = [](const std::vector<long>& r, size_t i) {
      return i % 4 == 3 ? double(r[i]) : double(r[i]) * double(r[i - i % 4 + 3]) / 255.0;
    };
    double largest = 0;
    for (int k : {0, 1}) {
      ASSERT_EQ(renders[size_t(k)].size(), renders[2].size());
      for (size_t i = 0; i < renders[2].size(); ++i)
        largest = std::max(largest, std::fabs(weighted(renders[size_t(k)], i) - weighted(renders[2], i)));
    }
    EXPECT_LE(largest, 2.0);
  }
}

}  // namespace
}  // namespace krvhost_test
