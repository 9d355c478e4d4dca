// "KRV Diza Rivira" with balls every 2 units on a large layer: a stop asked once, at any of
// the render's checks, ends it as stopped (517) within a few more checks and leaves the output
// as the host cleared it, never half drawn.
#include <gtest/gtest.h>

#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/particle/ballaction/BallActionFilter.h"
#include "image/BuildPixel.h"
#include "testhost/LayerSource.h"

using namespace BallActionFilterNS;

namespace {

using filtertest::HostedFilter;

class BallActionStopTest : public filtertest::FilterHostTest {};

constexpr int kW = 640, kH = 360;

struct Stopped {
  PF_Err err = 0;
  int64_t checks = 0;
  std::vector<Pix> pixels;
};

// One render with balls every `spacing` units ("Grid Spacing" (spacing / 2) - 1), the host
// answering stop at check `stopAt` only (0: never).
Stopped Render(double spacing, int64_t stopAt) {
  HostedFilter hosted(kFilterID);
  testhost::LayerSource layer;
  layer.mWidth = kW;
  layer.mHeight = kH;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) { return PF_PixelFloat{1.0f, float(x) / kW, float(y) / kH, 0.5f}; };
  hosted.BindSource(layer);
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.SetSlider(kGridSpacingID, spacing / 2 - 1);
  hosted.SetPopup(kLightingID, kLightingNone);
  if (stopAt > 0) hosted.host.Abort().AtCall(stopAt);
  const int64_t before = hosted.host.Abort().Checks();
  testhost::OwnedWorld out;
  Stopped r;
  r.err = hosted.dispatcher.Render(hosted.effect.Settings().mCurrentTime, &out);
  r.checks = hosted.host.Abort().Checks() - before;
  hosted.host.Abort().Never();
  r.pixels = colortest::PixelsOf(out);
  out.Release();
  hosted.Finish();
  return r;
}

long Drawn(const Stopped& s) {
  long n = 0;
  for (const Pix& p : s.pixels) n += p.alpha == 0 && p.red == 0 && p.green == 0 && p.blue == 0 ? 0 : 1;
  return n;
}

}  // namespace

TEST_F(BallActionStopTest, AStopAtAnyCheckEndsTheRenderWithNothingDrawn) {
  const Stopped full = Render(2, 0);
  ASSERT_EQ(full.err, 0);
  ASSERT_GT(Drawn(full), 0);
  ASSERT_GT(full.checks, 4);
  // The balls' own questions go to the job queue's stop, which the waiting thread learns from
  // the host; every check the host sees while the filter renders ends it the same way (the
  // last one is the shell's, after the frame is finished).
  for (int64_t at = 1; at < full.checks; ++at) {
    const Stopped s = Render(2, at);
    EXPECT_EQ(s.err, PF_Interrupt_CANCEL) << at;
    EXPECT_LE(s.checks, at + 3) << at;
    EXPECT_EQ(Drawn(s), 0) << at;
  }
}
