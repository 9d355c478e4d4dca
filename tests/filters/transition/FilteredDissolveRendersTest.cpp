// Toner and Spiral Blur Dissolve rendered whole: one and sixteen workers give the same frames
// in every "Filter Image" mode; values a damaged project may hold (not a number, infinities and
// finite values beyond the ranges, written into the render's key frame or set on the
// controls), a 1 x 1 source, a reveal of another size and none render defined frames; a world
// the host refuses ends the render as out of memory with nothing left behind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "DissolvePixels.h"
#include "DissolveRender.h"
#include "HostedTransition.h"
#include "compat/Multiprocessing.h"
#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/transition/spiralblurdissolve/SpiralBlurDissolveFilter.h"
#include "filters/transition/tonerdissolve/TonerDissolveFilter.h"
#include "pixelops/maputil/ResizePixMap.h"
#include "resample/ResamplingServices.h"
#include "shell/registry/AERegistry.h"

using namespace transitionparams;

namespace {

using filtertest::HostedFilter;
using Picture = colortest::Picture;
using dissolvetest::MakePix;

constexpr int32_t kToner = TonerDissolveFilterNS::kFilterID, kSpiral = SpiralBlurDissolveFilterNS::kFilterID;
// Integer builds differ twice below: channels must stay between 0 and white, and a refused world
// may end in another error.
constexpr bool kInteger = BuildTraits::kIsInteger;
constexpr uint32_t kAccelerationID = 0x71010C, kDissolveMixID = 0x7100C0, kFilterApplyModeID = 0x840027,
                   kFilterApplyMixID = 0x840028, kMixOrigID = 0x74, kDissolveModeID = 0x7100BF;

// The value the next render writes into its key frame before anything reads it.
struct Damage {
  // An id of 0 means that nothing is written, so a default Damage leaves the render as it is.
  uint32_t id = 0;
  float value = 0;
};
// The caller gets a reference to the one static object, so an assignment to Written() lasts over
// all later renders until it is assigned again.
Damage& Written() {
  static Damage damage;
  return damage;
}

// Stands in for the real filter in the registry. With no damage set it only passes the call on,
// which lets the tests that compare or refuse worlds use the same registration.
template <class Filter>
class Damaged : public Filter {
 protected:
  void CaptureRoadValues(EffectDissolveFilter::RoadPoint point) override {
    // The value goes in before the filter's own capture below, which therefore already sees the
    // damaged key frame.
    if (point == EffectDissolveFilter::RoadPoint::kStart && Written().id != 0)
      this->SetParam(Written().id, Written().value);
    Filter::CaptureRoadValues(point);
  }
};

class FilteredDissolveRenders : public filtertest::FilterHostTest {
 protected:
  void SetUp() override {
    FilterHostTest::SetUp();
    // A reveal of another size is resized, with the services loading the module installs.
    InstallResizeService();
    InstallResamplingServices();
    sAEFilterMgr()->Init();
    AERegistry::RegisterFilter(kToner, &TAEFilterRegistrar<Damaged<TonerDissolveFilterNS::TonerDissolveFilter>>::CreateFilter,
                               nullptr);
    AERegistry::RegisterFilter(
        kSpiral, &TAEFilterRegistrar<Damaged<SpiralBlurDissolveFilterNS::SpiralBlurDissolveFilter>>::CreateFilter, nullptr);
    // A test that stops early leaves its damage behind, and the next one would render with it.
    Written() = {};
  }
  void TearDown() override {
    // Done here and not at the end of the worker test, because a failed ASSERT there returns at
    // once and would leave 1 or 16 workers set.
    MPSetProcessorsForTesting(0);
    // The registry outlives the fixture, so the plain filters go back in; otherwise later tests in
    // the same process would build the damaged classes.
    AERegistry::RegisterFilter(kToner, &TAEFilterRegistrar<TonerDissolveFilterNS::TonerDissolveFilter>::CreateFilter,
                               nullptr);
    AERegistry::RegisterFilter(kSpiral, &TAEFilterRegistrar<SpiralBlurDissolveFilterNS::SpiralBlurDissolveFilter>::CreateFilter,
                               nullptr);
    FilterHostTest::TearDown();
  }
};

// The width must be at least 2, as the first channel divides by w - 1. The second is a pattern of
// cells 3 wide and 2 high: at (4, 0) the sum is 1 + 0, odd, which gives 0.9; at (4, 2) it is 1 +
// 1, even, which gives 0.1.
Picture Source(int w = 45, int h = 27) {
  return colortest::MakePicture(w, h, [w](int x, int y) {
    return MakePix(0.3 + 0.7 * x / (w - 1), ((x / 3 + y / 2) % 2) * 0.8 + 0.1, 0.3 + 0.02 * y, 0.9 - 0.015 * x);
  });
}
// The ramps fit the default size: at x = 44 the second channel is 0.98, at y = 26 the third is
// 0.02. Larger pictures would leave the range 0 to 1.
Picture Reveal(int w = 45, int h = 27) {
  return colortest::MakePicture(w, h, [](int x, int y) { return MakePix(1, 0.1 + 0.02 * x, 0.8 - 0.03 * y, 0.5); });
}

// In float builds any finite value passes, even below 0 or above white; only integer builds are
// held to the range.
bool Defined(const std::vector<Pix>& pixels) {
  for (const Pix& p : pixels)
    for (auto c : {p.alpha, p.red, p.green, p.blue})
      if (!std::isfinite(double(c)) || (kInteger && (double(c) < 0 || double(c) > dissolvetest::kWhite))) return false;
  return true;
}

// Each filter with its own settings that make every path of its step run.
dissolvetest::Setting Own(int32_t id) {
  // The id is captured by value because the returned function runs after Own has ended.
  return [id](HostedFilter& h) {
    if (id == kToner) {
      h.SetSlider(TonerDissolveFilterNS::kLevelsGammaID, 150);
      h.SetSlider(TonerDissolveFilterNS::kLevelsBlackID, 10);
      h.SetCheckbox(TonerDissolveFilterNS::kUseMidtonesID, true);
    } else {
      h.SetPopup(SpiralBlurDissolveFilterNS::kKindID, 1);
    }
    h.SetPopup(kFilterApplyModeID, 3);
    h.SetSlider(kMixOrigID, 20);
  };
}

TEST_F(FilteredDissolveRenders, WorkersGiveTheSameFrames) {
  const Picture source = Source(), reveal = Reveal();
  for (int32_t id : {kToner, kSpiral})
    for (double pct : {25.0, 75.0})
      for (int mode = 0; mode < 5; ++mode) {
        SCOPED_TRACE(testing::Message() << id << " at " << pct << " mode " << mode);
        // Both renders use this one function, so the number of workers is all that differs between
        // them.
        const dissolvetest::Setting set = [&](HostedFilter& h) {
          dissolvetest::PctDone(h, pct);
          h.SetPopup(kFilterImageID, mode);
          h.SetPopup(kDissolveModeID, 16);
          Own(id)(h);
        };
        // The count has to be set before each render, as the previous pass of the loop left it at
        // 16.
        MPSetProcessorsForTesting(1);
        const dissolvetest::Rendered one = dissolvetest::RenderTransition(id, source, &reveal, set);
        MPSetProcessorsForTesting(16);
        const dissolvetest::Rendered many = dissolvetest::RenderTransition(id, source, &reveal, set);
        ASSERT_EQ(one.err, 0);
        EXPECT_TRUE(transitiontest::SamePixels(one.pixels, many.pixels));
      }
}

TEST_F(FilteredDissolveRenders, DamagedValuesTinyLayersAndOtherRevealsRender) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // These ids are damaged in both filters; the two lists below start as copies and add each
  // filter's own.
  const std::vector<uint32_t> frame = {kPercentDoneID, kFilterDelayID, kAccelerationID, kDissolveMixID,
                                       kFilterApplyMixID, kMixOrigID};
  std::vector<uint32_t> toner = frame, spiral = frame;
  for (uint32_t id : {TonerDissolveFilterNS::kLevelsBlackID, TonerDissolveFilterNS::kLevelsWhiteID,
                      TonerDissolveFilterNS::kLevelsGammaID})
    toner.push_back(id);
  using namespace SpiralBlurDissolveFilterNS;
  // The key frame takes a centre as two values, at the id and at the id + 1. The cast gives
  // 0x8F0024 the type of the other entries, which a braced list in a range-for needs.
  for (uint32_t id : {kZoomID, kSpinAmountID, kFalloffID, kCenterAID, kCenterAID + 1, kCenterBID, kCenterBID + 1,
                      uint32_t(0x8F0024)})
    spiral.push_back(id);
  const Picture source = Source(), reveal = Reveal(), small = Reveal(20, 9);
  for (int32_t id : {kToner, kSpiral})
    for (uint32_t param : id == kToner ? toner : spiral)
      for (float value : {nan, inf, -inf, 1e30f, -1e30f}) {
        SCOPED_TRACE(testing::Message() << id << " " << std::hex << param << std::dec << " = " << value);
        // Stays in force for both modes below, since nothing clears it between renders.
        Written() = {param, value};
        for (int mode : {0, 3}) {
          const dissolvetest::Rendered r = dissolvetest::RenderTransition(id, source, &reveal, [&](HostedFilter& h) {
            dissolvetest::PctDone(h, 40);
            h.SetPopup(kFilterImageID, mode);
            Own(id)(h);
          });
          EXPECT_EQ(r.err, 0) << mode;
          EXPECT_TRUE(Defined(r.pixels)) << mode;
        }
      }
  // Without this the last pair of the loop, 0x8F0024 with -1e30, would be written into every
  // render that follows, and the controls would not be tested alone.
  Written() = {};
  // Finite values beyond the ranges on the controls themselves.
  for (int32_t id : {kToner, kSpiral})
    for (uint32_t param : id == kToner ? toner : spiral) {
      // These ids are damaged in the key frame only: a centre is set as one point through its
      // first id, and 0x8F0024 is not set as a control here.
      if (param == kCenterAID + 1 || param == kCenterBID + 1 || param == 0x8F0024) continue;
      for (double value : {-32768.0, 32767.0}) {
        SCOPED_TRACE(testing::Message() << id << " " << std::hex << param << std::dec << " = " << value);
        const dissolvetest::Rendered r = dissolvetest::RenderTransition(id, source, &reveal, [&](HostedFilter& h) {
          dissolvetest::PctDone(h, 40);
          // The tested value must come after Own, which sets some of the same controls: for
          // kMixOrigID its 20 would otherwise replace the -32768.
          Own(id)(h);
          if (param == kCenterAID || param == kCenterBID) {
            // The two coordinates get opposite signs, so the centre leaves the picture across a
            // corner.
            h.effect.Params().SetPoint(h.IndexOf(param), value, -value);
          } else {
            h.SetSlider(param, value);
          }
        });
        EXPECT_EQ(r.err, 0);
        EXPECT_TRUE(Defined(r.pixels));
      }
    }
  // A 1 x 1 source, a reveal of another size, none.
  const Picture one = Source(2, 1);
  // Source(1, 1) would divide by zero, so the single pixel is taken from a 2 x 1 picture; its x =
  // 1 gives the first channel the full 0.3 + 0.7 = 1.
  const Picture tiny{1, 1, {one.pixels[1]}};
  for (int32_t id : {kToner, kSpiral})
    for (int mode = 0; mode < 5; ++mode)
      for (const Picture* other : {&tiny, &small, static_cast<const Picture*>(nullptr)}) {
        SCOPED_TRACE(testing::Message() << id << " mode " << mode);
        // Each reveal meets both a smaller and a larger source, so the reveal is at times bigger
        // than the layer and at times smaller.
        for (const Picture* layer : {&tiny, &source}) {
          const dissolvetest::Rendered r = dissolvetest::RenderTransition(id, *layer, other, [&](HostedFilter& h) {
            dissolvetest::PctDone(h, 30);
            h.SetPopup(kFilterImageID, mode);
            Own(id)(h);
          });
          EXPECT_EQ(r.err, 0);
          EXPECT_TRUE(Defined(r.pixels));
          // The frame follows the source's width, whatever the size of the reveal.
          EXPECT_EQ(r.width, layer->width);
        }
      }
}

// Worlds the host refuses, one after another: the render ends as out of memory (or, in the
// integer builds, with the shell's 512 for the reveal's resized copy) and gives everything back.
TEST_F(FilteredDissolveRenders, RefusedWorldsEndAsOutOfMemoryWithNothingLeft) {
  // The 20 x 9 reveal differs from the source, so its resized copy is among the worlds that can be
  // refused.
  const Picture source = Source(), small = Reveal(20, 9);
  for (int32_t id : {kToner, kSpiral}) {
    int refused = 0;
    // Each pass lets one more allocation through, which moves the refusal to a later step of the
    // render. Once the render needs no more worlds than are allowed, it may simply succeed.
    for (int successes = 0; successes < 8; ++successes) {
      SCOPED_TRACE(testing::Message() << id << " after " << successes);
      // The host is built by hand here because the refusal must be switched on between the setup
      // and the render.
      HostedFilter hosted{uint32_t(id)};
      hosted.BindSource(colortest::LayerOf(source));
      ASSERT_EQ(hosted.dispatcher.Setup(), 0);
      hosted.effect.Params().BindLayer(hosted.IndexOf(kLayerToRevealID),
                                       std::make_shared<testhost::LayerSource>(colortest::LayerOf(small)));
      dissolvetest::PctDone(hosted, 30);
      Own(id)(hosted);
      testhost::OwnedWorld out;
      // Switched on only now, so that setup and binding are not hit, and off again with -1
      // straight after the render.
      hosted.host.Worlds().FailAllocationAfter(successes);
      const PF_Err err = hosted.Render(out);
      hosted.host.Worlds().FailAllocationAfter(-1);
      EXPECT_TRUE(err == 0 || err == PF_Err_OUT_OF_MEMORY || (kInteger && err == PF_Err_INTERNAL_STRUCT_DAMAGED))
          << err;
      refused += err == PF_Err_OUT_OF_MEMORY;
      // The output world is given back before Finish, so that it does not count as something the
      // render left behind.
      out.Release();
      hosted.Finish();
    }
    // Success is an accepted answer above, so without this check the test would pass even if no
    // refusal ever reached the render.
    EXPECT_GT(refused, 0) << id;
  }
}

}  // namespace
