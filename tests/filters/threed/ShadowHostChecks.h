// What both drop-shadow filters show through the test host: their shared descriptions, the
// widgets, "Vertical Bloom" following "Lock Bloom", the enlarged output, a refused source copy
// answered as out of memory, a stop answered 517, and one against sixteen workers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../distort/DistortDescriptionCheck.h"
#include "../distort/DistortHostRender.h"
#include "../distort/WidgetRecorder.h"
#include "filters/FilterHostFixture.h"
#include "ShadowTestImages.h"
#include "filters/threed/common/ShadowImages.h"
#include "filters/threed/common/ShadowParams.h"
#include "ui/OverlayColors.h"

namespace shadowtest {

using namespace shadow;

// The controls both declare, "Shadow Strength" defaulting to `strength`.
inline void ExpectSharedDescriptions(int32_t filterId, float strength) {
  using distorttest::ExpectDescription;
  using distorttest::Range;
  constexpr uint8_t kSlider = 0, kAngle = 1, kColour = 12, kCheckbox = 17, kPopup = 18;
  distorttest::ForEachDescribingHost(filterId, [&](filtertest::HostedFilter&, FilterShell&, const ParamDescription& map,
                                                   bool limited) {
    ExpectDescription(map, 0x84002E, kCheckbox, {}, {}, 0, 1);
    ExpectDescription(map, kColorID, kColour, {}, {}, 0, 0x000000FF);
    ExpectDescription(map, kStrengthID, kSlider, Range{0, 1000}, Range{0, limited ? 200.0f : 100.0f}, strength);
    ExpectDescription(map, kDirectionID, kAngle, Range{-35999, 35999}, Range{-360, 360}, 135);
    ExpectDescription(map, kDistanceID, kSlider, Range{0, 4000}, Range{0, limited ? 1000.0f : 100.0f}, 5);
    ExpectDescription(map, kHorizontalBloomID, kSlider, Range{0, 1000}, Range{0, 50}, 0);
    ExpectDescription(map, kLockBloomID, kCheckbox, {}, {}, 0, 1);
    ExpectDescription(map, kVerticalBloomID, kSlider, Range{0, 1000}, Range{0, 50}, 0);
    ExpectDescription(map, kBlendWithOriginalID, kSlider, Range{0, 100}, Range{0, 100}, 100);
    ExpectDescription(map, kUnusedSliderID, kSlider, Range{0, 100}, Range{0, 100}, 10);
    ExpectDescription(map, kUnusedPopupID, kPopup, {}, {}, 0, 5);
  });
}

inline void ExpectShadowWidgets(uint32_t filterId) {
  using distorttest::Widget;
  const std::vector<Widget> lead = {{'r', int(kDirectionID), 0, -1, kOverlayColorRed, 0},
                                    {'o', int(kStrengthID), 0, -1, kOverlayColorGreen, 15},
                                    {'o', int(kDistanceID), 0, -1, kOverlayColorBlue, -15}};
  for (bool locked : {true, false}) {
    SCOPED_TRACE(locked);
    std::vector<Widget> expected = lead;
    if (locked) expected.push_back({'o', int(kHorizontalBloomID), 0, -1, kOverlayColorYellow, 0});
    else expected.push_back({'x', int(kHorizontalBloomID), int(kVerticalBloomID), -1, kOverlayColorYellow, -1000});
    filtertest::HostedFilter hosted(filterId);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    hosted.SetCheckbox(kLockBloomID, locked);
    distorttest::ExpectWidgetsOnlyWithOverlayControls(hosted, expected);
    hosted.Finish();
  }
}

// The checkbox is supervised; the host's utilities are given back within each call.
inline void ExpectVerticalBloomFollowsTheLock(uint32_t filterId) {
  filtertest::HostedFilter hosted(filterId);
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_NE(hosted.Declared(kLockBloomID).flags & PF_ParamFlag_SUPERVISE, 0);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  EXPECT_FALSE(hosted.Enabled(kVerticalBloomID));
  for (bool locked : {false, true, false}) {
    hosted.SetCheckbox(kLockBloomID, locked);
    ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
    EXPECT_EQ(hosted.Enabled(kVerticalBloomID), !locked);
    EXPECT_STREQ(hosted.Declared(kVerticalBloomID).name, "Vertical Bloom");
  }
  hosted.ChangeCheckbox(kLockBloomID, true);
  EXPECT_FALSE(hosted.Enabled(kVerticalBloomID));
  hosted.Finish();
}

// A layer of `width` x `height`, an opaque white square of 100 at (50, 50) on transparency.
inline testhost::LayerSource SquareLayer(int width = 720, int height = 486) {
  testhost::LayerSource layer;
  layer.mWidth = width;
  layer.mHeight = height;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    const bool in = x >= 50 && x < 150 && y >= 50 && y < 150;
    return in ? PF_PixelFloat{1, 1, 1, 1} : PF_PixelFloat{0, 0, 0, 0};
  };
  return layer;
}

// The frame grows as the settings ask, and the layer lands at the origin given.
inline void ExpectTheFrameGrows(uint32_t filterId) {
  const struct {
    const char* name;
    int layerWidth, layerHeight;
    distorttest::Setter set;
    int width, height, originX, originY;
  } cases[] = {
      {"defaults", 720, 486, nullptr, 725, 491, 0, 0},
      {"direction 0", 720, 486, [](filtertest::HostedFilter& h) { h.SetSlider(kDirectionID, 0); }, 720, 492, 0, 6},
      {"bloom 20 on HD", 1920, 1080, [](filtertest::HostedFilter& h) { h.SetSlider(kHorizontalBloomID, 20); }, 1978,
       1138, 24, 24},
      {"tiny layer", 1, 1, nullptr, 1, 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const distorttest::Rendered r = distorttest::RenderFilter(filterId, SquareLayer(c.layerWidth, c.layerHeight), c.set);
    ASSERT_EQ(r.err, 0);
    EXPECT_EQ(r.width, c.width);
    EXPECT_EQ(r.height, c.height);
    EXPECT_EQ(r.rect.left, -c.originX);
    EXPECT_EQ(r.rect.top, -c.originY);
  }
  // A host that cannot enlarge the output keeps the layer's size, the shadow cut.
  const distorttest::Rendered cut = distorttest::RenderFilter(
      filterId, SquareLayer(), nullptr, testhost::HostProfile::Application(PF_APPL_ID_FINAL_CUT, 13, 2));
  ASSERT_EQ(cut.err, 0);
  EXPECT_EQ(cut.width, 720);
  EXPECT_EQ(cut.height, 486);
}

// A host refusing the source copy, or the renderer's scratch image, gets out of memory.
inline void ExpectRefusedImagesAreOutOfMemory(uint32_t filterId) {
  for (ShadowImage refused : {ShadowImage::kSourceCopy, ShadowImage::kShadowWorld}) {
    const RefuseShadowImage refuse(refused);
    EXPECT_EQ(distorttest::RenderFilter(filterId, SquareLayer(64, 48), nullptr).err, PF_Err_OUT_OF_MEMORY) << int(refused);
  }
}

inline void ExpectAStopAnswers517(uint32_t filterId) {
  for (int64_t call : {1, 2, 3}) {
    SCOPED_TRACE(call);
    const distorttest::Rendered r = distorttest::RenderFilter(
        filterId, SquareLayer(64, 48), [&](filtertest::HostedFilter& h) { h.host.Abort().AtCall(call); });
    EXPECT_EQ(r.err, PF_Interrupt_CANCEL);
  }
}

inline void ExpectTheSameOnOneAndSixteenWorkers(uint32_t filterId, const distorttest::Setter& set) {
  distorttest::ExpectSameOnOneAndSixteenWorkers(
      [&] { return distorttest::RenderFilter(filterId, distorttest::Picture(200, 150), set); });
}

}  // namespace shadowtest
