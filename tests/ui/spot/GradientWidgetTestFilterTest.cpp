// The gradient overlay widget on a filter of its own: the spot test filter's four positions
// and its shape popup as the style, the way another gradient filter builds the widget over
// its own parameters. Guides, rings and the whole-gradient drag through the overlay root.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filters/edges/common/GradientOverlayWidget.h"
#include "ui/AEFilterShellOverlayWidget.h"
#include "ui/spot/SpotDrawCalls.h"
#include "ui/spot/SpotShapeTypes.h"
#include "ui/spot/SpotTestFilter.h"

namespace spottest {
namespace {

using testhost::DrawCall;
using namespace SpotShapeParams;

constexpr int kSize = 800;

class GradientWidgetOnTestFilter : public SpotTest {
 protected:
  void SetUp() override {
    SpotTest::SetUp();
    GradientOverlayWidget::mGradientMouseOverState = GradientOverlayWidget::kNothing;
    // The widget over the test filter's positions, its style the shape popup's value.
    Knobs().ownEvent = [](FilterShell& shell, PF_EventExtra* event) {
      GradientOverlayWidget widget(event, shell, int(kPosition1), int(kPosition2), int(kPosition3),
                                   int(kPosition4), int(shell.GetOption(kShape)));
      widget.HandleStandardOverlayEvent(event, true);
    };
  }
};

void Place(HostedSpot& hosted, int style) {
  hosted.effect.Params().SetPopup(kShapeIndex, style + 1);
  const double xs[4] = {200, 300, 450, 600};
  for (int k = 1; k <= 4; ++k) hosted.SetPosition(k, xs[k - 1], 400);
}

TEST_F(GradientWidgetOnTestFilter, LinesOrCirclesByTheStyle) {
  HostedSpot hosted(testhost::HostProfile::AfterEffects(), kSize, kSize);
  Place(hosted, 0);
  std::vector<DrawCall> lines = Strokes(DrawNow(hosted), GradientOverlayWidget::kGuideColor);
  ASSERT_EQ(lines.size(), 4u);
  const double xs[4] = {200, 300, 450, 600};
  for (int k = 0; k < 4; ++k) {
    ASSERT_GE(lines[k].mPath.size(), 2u);
    const PF_Point top = hosted.events.LayerToFrame(xs[k], 0), bottom = hosted.events.LayerToFrame(xs[k], kSize);
    EXPECT_NEAR(lines[k].mPath[0].mX, top.h, 1.0);
    EXPECT_NEAR(lines[k].mPath[0].mY, top.v, 1.0);
    EXPECT_NEAR(lines[k].mPath[1].mY, bottom.v, 1.0);
  }
  Place(hosted, 1);
  EXPECT_EQ(Strokes(DrawNow(hosted), GradientOverlayWidget::kGuideColor).size(), 3u);
}

TEST_F(GradientWidgetOnTestFilter, TheFourthPointsRingDragsEveryPosition) {
  HostedSpot hosted(testhost::HostProfile::AfterEffects(), kSize, kSize);
  Place(hosted, 0);
  const PF_Point p4 = hosted.events.LayerToFrame(600, 400);
  const std::vector<testhost::GestureStep> steps =
      hosted.events.PlayGesture(hosted.Sender(), {PF_Point{p4.h, p4.v + 16}, PF_Point{p4.h - 40, p4.v + 36}});
  EXPECT_FALSE(steps.empty());
  const double xs[4] = {200, 300, 450, 600};
  for (int k = 1; k <= 4; ++k) {
    double x = 0, y = 0;
    hosted.Position(k, &x, &y);
    EXPECT_NEAR(x, xs[k - 1] - 40, 1e-3) << k;
    EXPECT_NEAR(y, 420, 1e-3) << k;
  }
  EXPECT_EQ(GradientOverlayWidget::mGradientMouseOverState, GradientOverlayWidget::kNothing);
  EXPECT_EQ(GradientOverlayWidget::mPoint4Orig.x, 0.0f);
}

}  // namespace
}  // namespace spottest
