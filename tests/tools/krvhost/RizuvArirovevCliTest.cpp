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
#include "DistortCliRows.h"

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

TEST(KrvhostRizuvArirovev, InfoListsTheRowsAsPublished) {
  TempFolder temp;
  const std::vector<double> none;
  const std::vector<InfoRow> rows = {
      {2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
      {3, 1, "Copies", "slider", {1, 50}, {2, 6}, {4}, 0, {}},
      {4, 2, "Include Original", "checkbox", none, none, {0}, -1, {}},
      {5, 3, "Radius", "slider", {-200, 200}, {0, 100}, {10}, 1, {}},
      {6, 4, "Angle", "angle", none, none, {0}, -1, {}},
      {7, 0x7A00B1, "Pre Scale", "slider", {0, 100}, {0, 100}, {100}, 1, {}},
      {8, 0x7A00B0, "Boost Opacity", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
      {9, 0x7A00B2, "Randomize Radius", "slider", {-10000, 10000}, {0, 300}, {0}, 1, {}},
      {10, 0x7A00B3, "Radius Seed", "slider", {0, 32767}, {0, 200}, {1}, 0, {}},
      {11, 0x7A00B4, "Randomize Angle", "slider", {-10000, 10000}, {0, 300}, {0}, 1, {}},
      {12, 0x7A00B5, "Angle Seed", "slider", {0, 32767}, {0, 200}, {100}, 0, {}},
      {13, 0x840027, "Apply Mode", "popup", none, none, {1}, -1,
       kApplyModeItems},
      {14, 0x840028, "Apply Mix", "slider", {0, 100}, {0, 100}, {100}, 1, {}},
      {15, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
  };
  ExpectInfoRows(temp, "KRV Rizuv Arirovev", "KRV Rizuv Arirovev", 125, rows);
}

}  // namespace
}  // namespace krvhost_test
