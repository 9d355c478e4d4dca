// How the pixel chooser and the motion tracker use a filter's "Center", shared by the stylize
// filters whose effect sits around one.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "image/BuildPixel.h"
#include "tracker/AEMotionTrackerFilter.h"

namespace stylizetest {

// "Distance to Effect Center" weighs as "Distance to Point" with "Point 1" on `centerID`; the
// tracker's "Center" item moves the effect as `centerID` does. `render(set)` renders a
// width x height frame after `set` has set the controls; `level` is a clear difference.
template <class Render>
void ExpectChooserAndTrackerUseCenter(const Render& render, uint32_t centerID, int width, int height,
                                      double level) {
  using centredtest::Largest;
  using filtertest::HostedFilter;
  constexpr double cx = 14.0, cy = 11.0;
  constexpr int kDistanceToPoint = 5, kDistanceToEffectCenter = 10;
  auto chooser = [&](int shape, bool pointOnCentre) {
    return render([&](HostedFilter& h) {
      h.effect.Params().SetPoint(h.IndexOf(centerID), cx, cy);
      h.SetPopup(pixelchooser::kViewModeID, 1);
      h.SetPopup(pixelchooser::kShapeID, shape);
      if (pointOnCentre) h.effect.Params().SetPoint(h.IndexOf(pixelchooser::kPoint1ID), cx, cy);
    });
  };
  const std::vector<Pix> fromCentre = chooser(kDistanceToEffectCenter, false);
  EXPECT_LE(Largest(fromCentre, chooser(kDistanceToPoint, true)), BuildTraits::kIsInteger ? 0.0 : 1e-6);
  EXPECT_GT(Largest(fromCentre, chooser(kDistanceToPoint, false)), 10 * level);

  constexpr uint32_t kTrackerPointID = 0x400002;
  auto tracked = [&](bool track, double x, double y) {
    return render([&](HostedFilter& h) {
      h.effect.Params().SetPoint(h.IndexOf(kTrackerPointID), cx, cy);
      h.effect.Params().SetPoint(h.IndexOf(centerID), x, y);
      if (track) {
        h.SetPopup(AEMotionTrackerFilter::kApplyID, 2);
        ASSERT_EQ(h.dispatcher.UserChangedParam(h.IndexOf(AEMotionTrackerFilter::kApplyID)), 0);
      }
    });
  };
  const std::vector<Pix> moved = tracked(true, 0.5 * width, 0.5 * height);
  EXPECT_LE(Largest(moved, tracked(false, cx, cy)), BuildTraits::kIsInteger ? 0.0 : 1e-6);
  EXPECT_GT(Largest(moved, tracked(false, 0.5 * width, 0.5 * height)), 10 * level);
}

}  // namespace stylizetest
