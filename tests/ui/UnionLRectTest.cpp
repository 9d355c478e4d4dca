/*
 * Runs UnionLRect over a table of rectangle pairs and compares the accumulated rectangle, which it
 * changes in place, with the expected one.
 */
#include "shell/render/UnionLRect.h"

#include <gtest/gtest.h>

namespace {

std::string Describe(const PF_LRect& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + ")";
}

TEST(UnionLRect, GrowsTheAccumulatedRectangleOverNonEmptyOnes) {
  struct Case {
    const char* what;
    PF_LRect added, accumulated, expected;
  };
  // An empty or reversed accumulated rectangle is replaced by the added one even if that is empty
  // too: (7, 7, 7, 9) is copied as it stands.
  const Case cases[] = {
      {"empty accumulated takes the added", {10, 10, 20, 20}, {0, 0, 0, 0}, {10, 10, 20, 20}},
      {"empty added changes nothing", {0, 0, 0, 0}, {0, 0, 5, 5}, {0, 0, 5, 5}},
      {"reversed added is empty", {30, 30, 20, 40}, {0, 0, 5, 5}, {0, 0, 5, 5}},
      {"zero-height added is empty", {-10, 3, 50, 3}, {0, 0, 5, 5}, {0, 0, 5, 5}},
      {"reversed accumulated is replaced", {1, 2, 3, 4}, {9, 0, 8, 5}, {1, 2, 3, 4}},
      {"empty accumulated copies an empty added", {7, 7, 7, 9}, {0, 0, 0, 0}, {7, 7, 7, 9}},
      {"disjoint rectangles span both", {-20, 30, -10, 40}, {0, 0, 5, 5}, {-20, 0, 5, 40}},
      {"contained changes nothing", {1, 1, 2, 2}, {0, 0, 5, 5}, {0, 0, 5, 5}},
  };
  for (const Case& c : cases) {
    // A copy, since the call overwrites its second argument and the table is constant.
    PF_LRect r = c.accumulated;
    UnionLRect(&c.added, &r);
    // PF_LRect is a plain C struct without ==, so the sides are compared singly.
    EXPECT_TRUE(r.left == c.expected.left && r.top == c.expected.top && r.right == c.expected.right &&
                r.bottom == c.expected.bottom)
        << c.what << ": " << Describe(r);
  }
}

}  // namespace
