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
#include "DistortCliRows.h"

namespace krvhost_test {
namespace {

// Checks one filter from two sides through the command line: that its picture hardly depends on
// the pixel depth, and that its parameter list keeps its ids, order, ranges, values and popup
// items. The first test renders each group of settings at three depths and measures the two
// integer results against the float one. The second hands a table of expected rows to a shared
// checker. The tests share no state, as each makes its own temporary folder, so they can run in
// either order.
TEST(KrvhostZodazoz, EachDepthFoldsAlike) {
  TempFolder temp;
  // Settings left out of a case stay as the filter has them, so the cases widen step by step: one
  // tile, a resized and rotated star, two tiles blended half and half, then a tile laid over the
  // output.
  const std::vector<std::vector<std::string>> cases = {
      {"Style=Flower"},
      {"Style=7 Point Star", "Size=40", "Rotation=20"},
      {"Style=Flower", "Style 2=Wheel", "Size 2=30", "Output=Tile Mix", "Tile Mix=50"},
      {"Style=Web", "Output=Tile 1 Over Output"},
  };
  for (const auto& settings : cases) {
    SCOPED_TRACE(settings.front());
    std::vector<std::vector<long>> renders;
    // The order fixes the indices used below: 0 is 8-bit, 1 is 16-bit and 2 is the float
    // reference.
    for (const char* depth : {"8", "16", "float"})
      renders.push_back(RenderLevels(temp, "KRV Zodazoz", "", settings, depth, {"--size", "160x120"}));
    // A failed ASSERT returns from the whole test, so the remaining cases are not run either.
    ASSERT_FALSE(renders[2].empty());
    for (int k : {0, 1}) EXPECT_LE(LargestAlphaWeightedDifference(renders[size_t(k)], renders[2]), 1.0) << k;
  }
}

TEST(KrvhostZodazoz, InfoListsTheRowsAsPublished) {
  TempFolder temp;
  const std::vector<double> none;
  // Both style popups share this list, and its order matters because a popup's value is a position
  // counted from 1: 6 is "Flower". With no 8 point star, "7 Point Star" is 13 and "9 Point Star"
  // is 14.
  const std::vector<std::string> styles = {"Unfold",       "Wheel",        "Fish Head",    "Can Meas",
                                           "Flip Flop",    "Flower",       "Dia Cross",    "Flipper",
                                           "Starlish",     "Web",          "5 Point Star", "6 Point Star",
                                           "7 Point Star", "9 Point Star", "10 Point Star", "Variable Star"};
  // The first column runs on without gaps from 2 to 25, while the ids beside it follow no order,
  // so a new row shifts the positions after it but must leave the ids alone.
  const std::vector<InfoRow> rows = {
      {2, 0x84002E, "Show Overlay Controls", "checkbox", none, none, {1}, -1, {}},
      {3, 1, "Center", "point", none, none, {50, 50}, -1, {}},
      {4, 2, "Size", "slider", {1, 1000}, {1, 100}, {20}, 1, {}},
      {5, 3, "Style", "popup", none, none, {6}, -1, styles},
      {6, 0x7A0014, "Star Count", "slider", {2, 500}, {2, 50}, {6}, 1, {}},
      {7, 4, "Rotation", "angle", none, none, {0}, -1, {}},
      {8, 5, "Floating Center", "checkbox", none, none, {0}, -1, {}},
      {9, 0x7A000F, "Output", "popup", none, none, {3}, -1,
       {"Tile 1", "Tile 2", "Tile Mix", "Tile 1 Over Source", "Tile 2 Over Source", "Tile 1 Over Output",
        "Tile 2 Over Output", "Single Tile 1", "Single Tile 2"}},
      {10, 0x7A0010, "Tile Mix", "slider", {-1000, 1000}, {0, 100}, {0}, 1, {}},
      {11, 0x7A0011, "Tile 2", "group start", none, none, {0}, -1, {}},
      {12, 0x7A0009, "Center 2", "point", none, none, {50, 50}, -1, {}},
      {13, 0x7A000B, "Size 2", "slider", {1, 1000}, {1, 100}, {100}, 1, {}},
      {14, 0x7A000D, "Style 2", "popup", none, none, {1}, -1, styles},
      {15, 0x7A0015, "Star Count 2", "slider", {2, 500}, {2, 50}, {3}, 1, {}},
      {16, 0x7A000C, "Rotation 2", "angle", none, none, {0}, -1, {}},
      {17, 0x7A000E, "Floating Center 2", "checkbox", none, none, {0}, -1, {}},
      {18, 0x7A0012, "", "group end", none, none, {0}, -1, {}},
      {19, 0x7A0008, "Undistort", "slider", {-1000, 1000}, {0, 100}, {0}, 1, {}},
      {20, 0x7A001F, "Flip Source", "popup", none, none, {1}, -1, {"None", "Horizontal", "Vertical", "Both"}},
      {21, 0x7A001E, "Anti-Aliasing", "popup", none, none, {1}, -1, {"Standard", "Smoother"}},
      {22, 0x7A0013, "Apply Pixel Chooser", "popup", none, none, {1}, -1,
       {"Undistortion", "Source Displacement", "Tile Mix"}},
      {23, 0x7A001C, "Displacement", "slider", {-1000, 1000}, {-100, 100}, {10}, 1, {}},
      {24, 0x7A001D, "Disp. Angle", "angle", none, none, {0}, -1, {}},
      {25, 0x74, "Mix with Original", "slider", {0, 100}, {0, 100}, {0}, 1, {}},
  };
  ExpectInfoRows(temp, "KRV Zodazoz", "KRV Zodazoz", 161, rows);
}

}  // namespace
}  // namespace krvhost_test
