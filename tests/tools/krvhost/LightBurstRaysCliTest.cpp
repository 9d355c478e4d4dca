// "KRV Light Burst" and "KRV Light Rays" through the built krvhost: their rows as published,
// and renders of the built-in picture in the three depths, the integer depths within two
// 8-bit levels of the float one (colour counted by its alpha).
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

// Renders one filter at the three depths and returns the largest gap between an integer depth and
// float, in 8-bit levels. A missing float render or a size mismatch returns 1e9, which is beyond
// any tolerance and so fails the caller's check.
double LargestDepthDifference(const TempFolder& temp, const std::string& filter, const std::vector<std::string>& settings) {
  std::vector<std::vector<long>> renders;
  for (const char* depth : {"8", "16", "float"})
    renders.push_back(RenderLevels(temp, filter, "", settings, depth, {"--size", "160x120"}));
  // Without this, three empty renders would have equal sizes and a difference of 0, and the test
  // would pass.
  if (renders[2].empty()) return 1e9;
  // Scales colour by the alpha of its own pixel, so that rounding in nearly transparent pixels
  // does not count in full. With alpha 51, colours 10 levels apart count as 10 * 51 / 255 = 2. The
  // alpha of value 9 is at 9 - 1 + 3 = 11; alpha values themselves are compared unscaled.
  auto weighted = [](const std::vector<long>& r, size_t i) {
    return i % 4 == 3 ? double(r[i]) : double(r[i]) * double(r[i - i % 4 + 3]) / 255.0;
  };
  double largest = 0;
  for (int k : {0, 1}) {
    // The loop indexes both renders by the float one's size, so the sizes must match first.
    if (renders[size_t(k)].size() != renders[2].size()) return 1e9;
    for (size_t i = 0; i < renders[2].size(); ++i)
      largest = std::max(largest, std::fabs(weighted(renders[size_t(k)], i) - weighted(renders[2], i)));
  }
  return largest;
}

TEST(KrvhostLightBurstRays, EachDepthRendersAlike) {
  TempFolder temp;
  struct Case {
    const char* filter;
    std::vector<std::string> settings;
  };
  // The cases cover two burst kinds with a positive and a negative ray length, and the rays both
  // at their defaults and with another shape.
  const Case cases[] = {
      {"KRV Light Burst", {"Burst=Fade", "Ray Length=0.5"}},
      {"KRV Light Burst", {"Burst=Straight", "Ray Length=-0.5", "Halo Alpha=on"}},
      {"KRV Light Rays", {}},
      {"KRV Light Rays", {"Shape=Rectangular", "Direction=30"}},
  };
  for (const Case& c : cases) {
    // The Light Rays defaults case has no settings, and front() on an empty vector is undefined,
    // hence the separate label.
    SCOPED_TRACE(std::string(c.filter) + (c.settings.empty() ? " defaults" : " " + c.settings.front()));
    // The integer builds truncate the boost of each channel: one level more.
    EXPECT_LE(LargestDepthDifference(temp, c.filter, c.settings), 2.0);
  }
}

TEST(KrvhostLightBurstRays, InfoListsTheRowsAsPublished) {
  TempFolder temp;
  const std::vector<double> none;
  // Popup defaults count from 1: Apply PixelChooser has four items and default 4, which is "Ray
  // Length". Identifiers are listed apart from the indices because the two do not run in step, as
  // row 5 shows with 0x8F002C between identifiers 2 and 3.
  const std::vector<InfoRow> burst = {
      {2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
      {3, 1, "Source Position", "point", none, none, {50, 50}, -1, {}},
      {4, 2, "Light Boost", "slider", {0, 100}, {0, 10}, {1}, 2, {}},
      {5, 0x8F002C, "Boost Channel", "popup", none, none, {1}, -1, {"RGB", "RGBA", "A"}},
      {6, 3, "Ray Length", "slider", {-50, 50}, {-1, 1}, {0.5}, 2, {}},
      {7, 4, "Burst", "popup", none, none, {2}, -1, {"Straight", "Fade", "Center"}},
      {8, 5, "Halo Alpha", "checkbox", none, none, {0}, -1, {}},
      {9, 6, "Replace Colors", "checkbox", none, none, {0}, -1, {}, true},
      {10, 7, "Color", "color", none, none, {255, 230, 64, 255}, -1, {}},
      {11, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
      {12, 0x840026, "Apply PixelChooser", "popup", none, none, {4}, -1,
       {"Pre Mask", "Post Mask", "Pre and Post Mask", "Ray Length"}, true},
      {13, 0x8F0017, "PC Length Scale", "slider", {0, 100}, {0, 100}, {100}, 2, {}},
  };
  // The total of 81 takes in rows outside the table: indices 0 and 1 before it and 67 after index
  // 13.
  ExpectInfoRows(temp, "KRV Light Burst", "KRV Light Burst", 81, burst);
  // Color from Source has identifier 7 but stands before Color, which has 6, so sorting the rows
  // by identifier would break the table. The Radius default is 0.4 * 65536 = 26214.4 cut to 26214,
  // or about 0.399994.
  const std::vector<InfoRow> rays = {
      {2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
      {3, 1, "Shape", "popup", none, none, {1}, -1, {"Radial", "Rectangular"}, true},
      // 0.4 as the host's 16.16 default holds it.
      {4, 2, "Radius", "slider", {0, 100}, {0, 5}, {26214.0 / 65536.0}, 3, {}},
      {5, 3, "Center", "point", none, none, {25, 25}, -1, {}},
      {6, 4, "Direction", "angle", none, none, {0}, -1, {}},
      {7, 5, "Intensity", "slider", {0, 100}, {0, 2}, {1}, 3, {}},
      {8, 7, "Color from Source", "checkbox", none, none, {1}, -1, {}, true},
      {9, 6, "Color", "color", none, none, {255, 255, 255, 255}, -1, {}},
      {10, 8, "Center Area", "slider", {0, 4}, {0, 2}, {0.5}, 3, {}},
      {11, 0x7A0008, "Undistort", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
      {12, 0x90000A, "Compositing", "popup", none, none, {1}, -1, {"None", "In Back", "In Front"}, true},
      {13, 0x840027, "Apply Mode", "popup", none, none, {5}, -1,
       kApplyModeItems,
       true},
      {14, 0x840028, "Apply Mix", "slider", {0, 100}, {0, 100}, {100}, 1, {}},
      {15, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
      {16, 0x840026, "Apply PixelChooser", "popup", none, none, {1}, -1,
       {"Undistort and Intensity", "Undistort", "Intensity"}},
  };
  // As with the burst, 67 rows follow the table: 84 less indices 0 to 16.
  ExpectInfoRows(temp, "KRV Light Rays", "KRV Light Rays", 84, rays);
}

}  // namespace
}  // namespace krvhost_test
