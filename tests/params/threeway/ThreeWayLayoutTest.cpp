// Where the corrector's widgets lie for the sizes the control meets.
#include <gtest/gtest.h>

#include <limits>

#include "params/threeway/ThreeWayLayout.h"

namespace {

using namespace threeway;

// Pins the whole pixel size for the starting scale, then feeds in scales that are zero, not finite
// or huge, since the size has to stay usable whatever scale comes in.
TEST(ThreeWayLayout, InitialScaleAsksFor402By432) {
  const UISize size = CustomUISize(kInitialUIScale);
  EXPECT_EQ(size.width, 402);
  EXPECT_EQ(size.height, 432);
  // Tiny scales keep the narrowest width; damaged ones stay within the host's range.
  EXPECT_EQ(CustomUISize(0.0f).width, 134);
  EXPECT_EQ(CustomUISize(0.0f).height, 97);
  // Converting NaN or an out-of-range float to an integer is undefined in C++, so these scales
  // must be bounded before the conversion. Only the floors are pinned here, not exact sizes.
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1e30f, 1e30f}) {
    const UISize damaged = CustomUISize(bad);
    EXPECT_GE(damaged.width, 134) << bad;
    EXPECT_GE(damaged.height, 0) << bad;
  }
}

TEST(ThreeWayLayout, A432HighFramePlacesTheMidWheelAndItsSliders) {
  const ThreeWayContainerLayout layout = ContainerLayout(432);
  // c is half of what remains after 27 is taken off the height, rounded down: (432 - 27) / 2 =
  // 202. e lies 48 below c and g lies 8 below it.
  EXPECT_EQ(layout.c, 202);
  EXPECT_EQ(layout.e, 154);
  EXPECT_EQ(layout.g, 194);
  EXPECT_EQ(layout.inset, 20);
  const ContainerOrigins origins = Origins(layout);
  // The vertical value comes first. Mid is 3 down and 99 across, centred above low at 1 across and
  // high at 198.
  EXPECT_EQ(origins.mid, (LayoutPoint{3, 99}));
  EXPECT_EQ(origins.low, (LayoutPoint{225, 1}));
  EXPECT_EQ(origins.high, (LayoutPoint{225, 198}));
  const ContainerWidgets mid = Widgets(origins.mid, layout);
  // The wheel starts 12 below the origin and the inset of 20 to its right; both sides equal e, as
  // 169 - 15 = 273 - 119 = 154.
  EXPECT_EQ(mid.wheel, (LayoutRect{15, 119, 169, 273}));
  EXPECT_EQ(mid.lumaSlider, (LayoutRect{174, 101, 187, 291}));
  EXPECT_EQ(mid.fineSlider, (LayoutRect{192, 101, 205, 291}));
  EXPECT_EQ(mid.resetColor, (LayoutPoint{15, 279}));
  EXPECT_EQ(mid.resetLuma, (LayoutPoint{144, 279}));
  EXPECT_EQ(mid.enableColor, (LayoutPoint{15, 260}));
  EXPECT_EQ(mid.enableLuma, (LayoutPoint{144, 260}));
  EXPECT_EQ(mid.label, (LayoutPoint{3, 174}));
}

TEST(ThreeWayLayout, SmallerFramesShrinkTheWheelsDownToTheirSmallestLayout) {
  const ThreeWayContainerLayout mid = ContainerLayout(300);
  EXPECT_EQ(mid.c, 136);
  EXPECT_EQ(mid.e, 88);
  const LayoutRect slider = Widgets(Origins(mid).low, mid).lumaSlider;
  EXPECT_EQ(slider.right - slider.left, 124);
  EXPECT_EQ(slider.bottom - slider.top, 13);

  // Each of these leaves c below 68, 162 giving 67, so the smallest layout holds. The lowest int
  // also needs the subtraction of 27 not to overflow.
  for (int32_t height : {162, 100, 0, -5000, std::numeric_limits<int32_t>::min()}) {
    const ThreeWayContainerLayout small = ContainerLayout(height);
    EXPECT_EQ(small.e, 20) << height;
    EXPECT_EQ(small.g, 60) << height;
    EXPECT_EQ(Origins(small).mid.h, 32) << height;
    EXPECT_EQ(Origins(small).high.h, 64) << height;
  }
  EXPECT_EQ(ContainerLayout(163).e, 20);  // c = 68 is the first grown layout
  EXPECT_EQ(ContainerLayout(164).e, 20);
  EXPECT_EQ(ContainerLayout(165).e, 21);
  // Heights above 32767 count as 32767, which bounds c at 16370.
  EXPECT_EQ(ContainerLayout(std::numeric_limits<int32_t>::max()).c, (32767 - 27) / 2);
}

}  // namespace
