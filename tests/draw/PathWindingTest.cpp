/*
 * Checks which way a path turns, read at its topmost point. The expected answer is 1 for clockwise
 * on screen, where y grows downwards, −1 for the opposite turn, and 0 when no contour has two
 * distinct points. The table feeds contours through Winding, which packs them first, and Reversed
 * turns a shape round to test the other sign.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "draw/UFixedPath.h"
#include "PackedPaths.h"

namespace {

using namespace draw_test;

using Contour = std::vector<TestPoint>;

Contour Reversed(Contour c) {
  std::reverse(c.begin(), c.end());
  return c;
}

int32_t Winding(const std::vector<Contour>& contours) {
  const auto words = PackPath(contours);
  return UFixedPath::GetWinding(AsPath(words));
}

TEST(PathWinding, OrientationAtTheTopmostPoint) {
  const Contour square{On(0, 0), On(10, 0), On(10, 10), On(0, 10)};
  // Flat along the top: A, P and B share one horizontal.
  const Contour flatTop{On(5, 0), On(10, 0), On(10, 10), On(0, 10), On(0, 0)};
  // A vertical spike up to the top point: neighbours line up below it.
  const Contour spike{On(5, 0), On(5, 5), On(10, 10), On(0, 10), On(5, 5)};
  // Corners 65,534 pixels apart: the cross product needs more than 64 bits.
  const Contour huge{On(-32767, -32767), On(32767, -32767), On(32767, 32767), On(-32767, 32767)};
  // The control point, not an end point, is topmost here: the curve itself only reaches y = 0, and
  // its two on-curve points share y = 10.
  const Contour curved{On(0, 10), Off(5, -10), On(10, 10)};
  struct Case {
    const char* what;
    std::vector<Contour> contours;
    int32_t winding;
  };
  const Case cases[] = {
      {"square, clockwise on screen", {square}, 1},
      {"square backwards", {Reversed(square)}, -1},
      {"no contours", {}, 0},
      {"only lone points and empty contours", {{On(1, 1)}, {}, {On(2, -5)}}, 0},
      {"all points equal", {{On(3, 3), On(3, 3), On(3, 3)}}, 0},
      {"flat top", {flatTop}, 1},
      {"flat top backwards", {Reversed(flatTop)}, -1},
      {"spike", {spike}, 1},
      {"spike backwards", {Reversed(spike)}, -1},
      {"huge square", {huge}, 1},
      {"huge square backwards", {Reversed(huge)}, -1},
      {"repeated points around the top", {{On(0, 0), On(0, 0), On(10, 0), On(10, 10), On(0, 10), On(0, 0)}}, 1},
      {"a later, higher contour decides", {square, Reversed({On(0, -5), On(4, -5), On(4, -1), On(0, -1)})}, -1},
      {"an equally high later contour does not", {square, Reversed({On(20, 0), On(30, 0), On(30, 10)})}, 1},
      {"control points count as points", {curved}, 1},
      {"an all-equal contour is skipped", {{On(0, -50), On(0, -50)}, Reversed(square)}, -1},
  };
  // A contour takes over only when strictly higher: a top at −5 beats the square's 0, another 0
  // does not, and equal points at −50 are passed over.
  for (const Case& c : cases) EXPECT_EQ(Winding(c.contours), c.winding) << c.what;
}

}  // namespace
