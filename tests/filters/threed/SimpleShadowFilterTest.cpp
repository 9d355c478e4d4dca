// "KRV Simple Shadow" through the test host: its descriptions, widgets and supervision, the
// output grown for the shadow with the layer placed in it, the red shadow of a square read off
// the render, refused images answered as out of memory, a stop, and one against sixteen
// workers.
#include <gtest/gtest.h>

#include "ShadowHostChecks.h"
#include "ShadowTestImages.h"
#include "filters/threed/simpleshadow/SimpleShadowFilter.h"

namespace {

using namespace SimpleShadowFilterNS;
using namespace shadowtest;

[[maybe_unused]] const size_t kLinked = sParamArray().size();

class SimpleShadowHosted : public filtertest::FilterHostTest {};

TEST_F(SimpleShadowHosted, DescriptionsAsPublishedLimitedOrNot) { ExpectSharedDescriptions(kFilterID, 50); }

TEST_F(SimpleShadowHosted, WidgetsOnlyWithShowOverlayControls) { ExpectShadowWidgets(kFilterID); }

TEST_F(SimpleShadowHosted, VerticalBloomIsEnabledExactlyWhileUnlocked) { ExpectVerticalBloomFollowsTheLock(kFilterID); }

TEST_F(SimpleShadowHosted, TheOutputGrowsAndTheLayerKeepsItsPlace) { ExpectTheFrameGrows(kFilterID); }

TEST_F(SimpleShadowHosted, TheRedShadowFallsBesideTheSquare) {
  const distorttest::Rendered r = distorttest::RenderFilter(kFilterID, SquareLayer(), [](filtertest::HostedFilter& h) {
    h.SetSlider(kDirectionID, 90);
    h.SetSlider(kDistanceID, 10);
    h.effect.Params().SetColor(h.IndexOf(kColorID), PF_Pixel{255, 255, 0, 0});
  });
  ASSERT_EQ(r.err, 0);
  ASSERT_EQ(r.width, 731);
  ASSERT_EQ(r.height, 486);
  const double w = double(BuildTraits::kWhite);
  const auto at = [&](int x, int y) { return r.pixels[size_t(y) * size_t(r.width) + size_t(x)]; };
  for (int y : {50, 149})
    for (int x = 150; x < 160; ++x) {
      const Pix p = at(x, y);
      EXPECT_NEAR(p.alpha / w, 0.5, 0.5 / w + 1e-6) << x;
      EXPECT_NEAR(p.red / w, 1, 1e-6);
      EXPECT_EQ(p.green, 0);
    }
  EXPECT_EQ(at(160, 100).alpha, 0);
  EXPECT_TRUE(Same(at(100, 100), MakePix(1, 1, 1, 1)));
}

TEST_F(SimpleShadowHosted, RefusedImagesAreOutOfMemory) { ExpectRefusedImagesAreOutOfMemory(kFilterID); }

TEST_F(SimpleShadowHosted, AStopAnswers517) { ExpectAStopAnswers517(kFilterID); }

TEST_F(SimpleShadowHosted, OneAndSixteenWorkersAgree) {
  ExpectTheSameOnOneAndSixteenWorkers(kFilterID, [](filtertest::HostedFilter& h) {
    h.SetSlider(kHorizontalBloomID, 20);
    h.SetSlider(kStrengthID, 300);
  });
}

}  // namespace
