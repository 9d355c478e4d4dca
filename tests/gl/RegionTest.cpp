/*
 * Pins down the arithmetic of integer rectangles and float boxes with worked values. An invalid
 * operand is ignored by a union, makes an intersection invalid, and comes through grow, scale,
 * offset and flip as it was. Integer regions are compared field by field, while boxes are mostly
 * compared through their printed form.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "gl/draw/Region.h"

using namespace OGL_KRV6_AE;

namespace {
void ExpectRegion(const Region& r, int x, int y, unsigned w, unsigned h, bool valid = true) {
  EXPECT_EQ(r.x, x);
  EXPECT_EQ(r.y, y);
  EXPECT_EQ(r.width, w);
  EXPECT_EQ(r.height, h);
  EXPECT_EQ(r.valid, valid);
}
template <class T>
std::string Print(const T& value) {
  std::ostringstream out;
  out << value;
  return out.str();
}
}  // namespace

TEST(GLRegion, ConstructionAndValidity) {
  ExpectRegion(Region(), 0, 0, 0, 0, false);
  ExpectRegion(Region(5, 0), 0, 0, 5, 0, false);
  ExpectRegion(Region(5, 6), 0, 0, 5, 6);
  ExpectRegion(Region(-3, 4, 5, 6), -3, 4, 5, 6);
  EXPECT_EQ(Print(Region(10, 20, 640, 480)), "10,20 640,480");
}

TEST(GLRegion, IntersectionAndUnion) {
  const Region a(10, 10, 5, 5);
  ExpectRegion(a & Region(15, 10, 5, 5), 0, 0, 0, 0, false);  // touching only
  ExpectRegion(a & Region(10, 15, 5, 5), 0, 0, 0, 0, false);
  // x runs from max(10, 12) to min(15, 22), which is 3 wide; y runs from max(10, 8) to min(15,
  // 12), which is 2 high.
  ExpectRegion(a & Region(12, 8, 10, 4), 12, 10, 3, 2);
  ExpectRegion(a & Region(), 0, 0, 0, 0, false);
  // The union is the bounding box, so the gap from 5 to 10 is covered too.
  ExpectRegion(a | Region(0, 0, 5, 5), 0, 0, 15, 15);
  ExpectRegion(Region() | a, 10, 10, 5, 5);
  ExpectRegion(a | Region(5, 0), 10, 10, 5, 5);
}

TEST(GLRegion, ExtensionByAPoint) {
  const Region a(10, 10, 5, 5);
  // The right edge stays at 15 while the left moves to 0. A point on the far side becomes the new
  // edge: 20 gives width 10, and 30.5 is cut to 30, which gives height 20.
  ExpectRegion(a | p2f(0, 12), 0, 10, 15, 5);
  ExpectRegion(a | p2f(20, 12), 10, 10, 10, 5);
  ExpectRegion(a | p2f(12, 30.5f), 10, 10, 5, 20);
  // Valid in spite of its zero size.
  ExpectRegion(Region() | p2f(3.7f, 4.2f), 3, 4, 0, 0, true);
}

TEST(GLRegion, GrowScaleOffsetFlip) {
  const Region a(1, 1, 3, 3);
  // Edges are scaled and rounded down, not sizes: 1 and 4 become 0.5 and 2, hence 0 and 2.
  ExpectRegion(a.Scale(0.5f, 0.5f), 0, 0, 2, 2);
  ExpectRegion(Region(1, 1, 1, 3).Scale(0.5f, 0.5f), 0, 0, 1, 2);
  ExpectRegion(Region(1, 1, 1, 1).Scale(0.25f, 1), 0, 1, 0, 1, false);  // both edges in one column
  ExpectRegion(a.Grow(2, 1), -1, 0, 7, 5);
  ExpectRegion(a.Grow(-2, 0), 3, 1, 0, 3, false);  // would be negative: empty
  ExpectRegion(a.Offset(-5, 7), -4, 8, 3, 3);
  ExpectRegion(Region(0, 0, 10, 2).Flip(100), 0, 98, 10, 2);
  ExpectRegion(Region(4, 10, 2, 30).Flip(50), 4, 10, 2, 30);
  const Region invalid(7, 8, 0, 4);
  for (const Region& r : {invalid.Grow(1, 1), invalid.Scale(2, 2), invalid.Offset(1, 1), invalid.Flip(10)})
    ExpectRegion(r, 7, 8, 0, 4, false);
}

TEST(GLRegion3d, BoxOperations) {
  const Region3d box = Region3d() | p3f(0.5f, 0.5f, 0) | p3f(1.5f, 2.2f, 0);
  EXPECT_TRUE(box.valid);
  // The conversion rounds outwards: 0.5..1.5 becomes 0..2 and 0.5..2.2 becomes 0..3.
  ExpectRegion(Region(box), 0, 0, 2, 3);
  ExpectRegion(Region(Region3d()), 0, 0, 0, 0, false);

  const Region3d a(p3f(0, 0, 0), p3f(1, 1, 1)), b(p3f(1, 0, 0), p3f(2, 1, 1));
  const Region3d touch = a & b;
  EXPECT_TRUE(touch.valid);  // touching boxes intersect, zero extent in x
  EXPECT_EQ(touch.minimum.x, 1.0f);
  EXPECT_EQ(touch.maximum.x, 1.0f);
  EXPECT_FALSE((a & Region3d(p3f(1.5f, 0, 0), p3f(2, 1, 1))).valid);
  EXPECT_FALSE((a & Region3d()).valid);

  const Region3d u = a | Region3d(p3f(-1, 0.5f, 3), p3f(0, 4, 4));
  EXPECT_EQ(Print(u), "(-1,0,0) (1,4,4) 1");
  EXPECT_EQ(Print(Region3d() | a), "(0,0,0) (1,1,1) 1");
  // The sign of the amount does not matter for boxes: -1 widens x from 0..1 to -1..2, whereas a
  // negative amount shrinks a Region.
  const Region3d g = a.Grow(p3f(-1, 2, 0));
  EXPECT_EQ(Print(g), "(-1,-2,0) (2,3,1) 1");
  EXPECT_EQ(Print(Region3d().Grow(p3f(1, 1, 1))), "(0,0,0) (0,0,0) 0");
}
