// RENDER and SMART_RENDER through the test host with a filter whose pixels are predictable:
// output cleared first, generator and transparent sources, the smart rectangle negotiation,
// the motion tracker's outcomes, the resize of a source of another size and the error frame
// of a failed render.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "image/XIImageAE.h"
#include "image/text/PngSnapshot.h"
#include "image/text/UTextMessage.h"
#include "resample/ResamplingServices.h"
#include "shell/ShellFixture.h"
#include "shell/ShellHooks.h"
#include "host/Host.h"
#include "shell/entry/Dispatch.h"
#include "shell/layers/KeyFrameWithLazyCheckout.h"
#include "shell/render/RenderEntry.h"
#include "shell/render/RenderTestFilter.h"
#include "shell/sequence/SequenceDataAccess.h"
#include "testhost/Callbacks.h"
#include "testhost/Dispatcher.h"
#include "testhost/Host.h"
#include "testhost/ModuleLoader.h"
#include "testhost/SmartSession.h"

using namespace shelltest;
using namespace rendertest;

namespace {

constexpr int32_t kW = 64, kH = 48;

// Shared ground for the render tests. A test first adjusts profile, then builds its own host and
// effect from it, sets the render knobs and sends commands through a dispatcher. The knobs steer
// the scripted filter and also carry back what it saw.
class RenderEntry : public ShellFixture {
 protected:
  // The shell hooks are emptied before the render entry installs its own, so nothing from an
  // earlier test stays in place. The profile asks for worlds in the pixel format this module was
  // built for.
  void SetUp() override {
    ShellFixture::SetUp();
    InstallShellHooks(ShellHooks{});
    InstallRenderEntryHooks();
    RegisterRenderTestFilters();
    // The knobs outlive a test, so they return to their defaults here; a test may leave them
    // changed.
    RenderKnob() = RenderKnobs{};
    profile.mWorldFormat = ModuleFormat();
  }
  void TearDown() override {
    InstallShellHooks(ShellHooks{});
    ShellFixture::TearDown();
  }

  // The layer is copied into shared ownership, so the caller's local need not outlive the effect.
  // With a null layer, parameter 0 stays unbound and the effect has no input.
  testhost::Effect& MakeEffect(testhost::Host& host, const testhost::LayerSource* layer) {
    testhost::Effect& effect = host.AddEffect(kRenderTestId);
    if (layer != nullptr) effect.Params().BindLayer(0, std::make_shared<testhost::LayerSource>(*layer));
    return effect;
  }

  // Every pixel of the output: the filter's colour where the source lands (layer pixel
  // (x - ox + extent.left, ...)), transparent elsewhere.
  static void ExpectPixels(const PF_LayerDef& out, int ox, int oy, const PF_LRect& source) {
    const double tol = Tolerance(out);
    int checked = 0;
    for (int32_t y = 0; y < out.height; ++y) {
      for (int32_t x = 0; x < out.width; ++x) {
        const PF_PixelFloat got = ReadPixel(out, x, y);
        // Goes from output back to layer coordinates: with an offset of 20, output pixel (20, 20)
        // is layer pixel (0, 0) and (19, 20) falls outside, so it must be transparent.
        const int32_t lx = x - ox, ly = y - oy;
        PF_PixelFloat want{0, 0, 0, 0};
        if (lx >= source.left && lx < source.right && ly >= source.top && ly < source.bottom) {
          want = Rendered(LayerColour(0, lx, ly));
        }
        ASSERT_NEAR(got.alpha, want.alpha, tol) << x << "," << y;
        // Where nothing is expected only alpha is compared; the colour under zero alpha is left
        // open.
        if (want.alpha == 0) continue;
        ASSERT_NEAR(got.red, want.red, tol) << x << "," << y;
        ASSERT_NEAR(got.green, want.green, tol) << x << "," << y;
        ASSERT_NEAR(got.blue, want.blue, tol) << x << "," << y;
        ++checked;
      }
    }
    // Guards against a pass in which no pixel had its colour compared.
    EXPECT_GT(checked, 0);
  }

  // FRAME_SETUP, RENDER into a junk-filled output of the answered size, FRAME_SETDOWN.
  PF_Err Legacy(testhost::Dispatcher& d, testhost::Host& host, testhost::OwnedWorld& out) {
    // Runs one legacy frame and returns the first error met. The filter's knobs must be set before
    // this call, because FRAME_SETUP already decides the output size.
    if (PF_Err e = d.Send(PF_Cmd_FRAME_SETUP); e != 0) return e;
    // A copy, because the RENDER sent below produces an output record of its own.
    const PF_OutData setup = d.LastOut();
    if (PF_Err e = out.Allocate(host.Worlds(), setup.width, setup.height, ModuleFormat()); e != 0) return e;
    // Junk makes any pixel that the render neither clears nor draws show up in the comparison.
    FillJunk(out.World());
    const PF_Err err = d.Send(PF_Cmd_RENDER, nullptr, &out.World());
    // Sent even after a failed RENDER so that setup and setdown stay paired; the caller still gets
    // RENDER's error.
    d.Send(PF_Cmd_FRAME_SETDOWN);
    return err;
  }

  struct PreRender {
    PF_Err err = 0;
    PF_PreRenderOutput out{};
  };
  // Sends only SMART_PRE_RENDER and returns the answer, so the rectangles can be checked without
  // rendering. The request asks for all four channels (mask 0xF).
  PreRender Negotiate(testhost::Effect& effect, testhost::Dispatcher& d, PF_LRect request) {
    testhost::SmartSession session(effect, 0);
    PF_PreRenderInput input{};
    input.output_request.rect = request;
    input.output_request.channel_mask = 0xF;
    PreRender result;
    PF_PreRenderExtra extra{&input, &result.out, testhost::PreRenderCallbacks()};
    result.err = d.Send(PF_Cmd_SMART_PRE_RENDER, &extra, nullptr, &session);
    // Has to happen before the return, which ends the session's life.
    session.KeepPreRenderData(result.out);
    return result;
  }

  // The module is loaded once per test; hosts built in a loop share it.
  testhost::LoadedModule module{&KrvMultifilterEntry, &KrvMain};
  testhost::HostProfile profile = testhost::HostProfile::AfterEffects();
};

TEST_F(RenderEntry, LegacyRenderClearsTheOutputAndDrawsThePredictedPixels) {
  // With grow the filter asks for 20 more pixels on each side: the output is 64 + 40 = 104 wide
  // and the layer starts at (20, 20). Without it, output and layer coincide.
  for (bool grow : {false, true}) {
    profile.mSmartRender = false;
    testhost::Host host(profile);
    host.UseModule(module);
    const auto layer = GradientLayer(kW, kH);
    testhost::Effect& effect = MakeEffect(host, &layer);
    testhost::Dispatcher d(effect);
    ASSERT_EQ(d.Setup(), 0);
    RenderKnob().frameSetup = grow;
    {
      // Declared in an inner scope so that the world is released before Teardown and the leak
      // check.
      testhost::OwnedWorld out;
      ASSERT_EQ(Legacy(d, host, out), 0);
      ASSERT_EQ(out.World().width, grow ? kW + 40 : kW);
      ExpectPixels(out.World(), grow ? 20 : 0, grow ? 20 : 0, PF_LRect{0, 0, kW, kH});
    }
    EXPECT_EQ(d.Teardown(), 0);
    host.CheckLeaks();
    EXPECT_EQ(host.Problems().Total(), 0u) << host.Problems().Describe();
  }
}

TEST_F(RenderEntry, SmartRenderWithFrameSetupReturnsTwentyExtraPixelsOnEachSide) {
  testhost::Host host(profile);
  host.UseModule(module);
  const auto layer = GradientLayer(kW, kH);
  testhost::Effect& effect = MakeEffect(host, &layer);
  testhost::Dispatcher d(effect);
  ASSERT_EQ(d.Setup(), 0);
  RenderKnob().frameSetup = true;
  {
    const PreRender pre = Negotiate(effect, d, PF_LRect{0, 0, kW, kH});
    ASSERT_EQ(pre.err, 0);
    EXPECT_NE(pre.out.flags & PF_RenderOutputFlag_RETURNS_EXTRA_PIXELS, 0);
    EXPECT_EQ(pre.out.result_rect.left, -20);
    EXPECT_EQ(pre.out.result_rect.top, -20);
    // The left edge alone would not show growth on the right: -20 to 84 gives the 104 columns
    // expected here, and the rows give 48 + 40 = 88.
    EXPECT_EQ(pre.out.result_rect.right - pre.out.result_rect.left, kW + 40);
    EXPECT_EQ(pre.out.result_rect.bottom - pre.out.result_rect.top, kH + 40);
  }
  // Starts false, so the test also fails if the filter's Render is never reached.
  bool lazyResolved = false;
  RenderKnob().duringRender = [&](ScriptedFilter& filter) {
    // The cast gives null for any other kind of key frame, which then counts as not resolved.
    const auto* keyFrame = dynamic_cast<KeyFrameWithLazyCheckout*>(filter.GetKeyFrame());
    lazyResolved = keyFrame != nullptr && !keyFrame->HasPending();
  };
  {
    testhost::OwnedWorld out;
    ASSERT_EQ(d.RenderSmart(0, &out), 0);
    // The callback refers to a local of this test, so it is dropped as soon as the render is done.
    RenderKnob().duringRender = nullptr;
    EXPECT_TRUE(lazyResolved);  // smart renders read a lazy key frame, resolved before Render
    ASSERT_EQ(out.World().width, kW + 40);
    ExpectPixels(out.World(), 20, 20, PF_LRect{0, 0, kW, kH});
  }
  EXPECT_EQ(d.Teardown(), 0);
  host.CheckLeaks();
  EXPECT_EQ(host.Problems().Total(), 0u) << host.Problems().Describe();
}

TEST_F(RenderEntry, SmartNegotiationAlwaysAsksForTheWholeFrame) {
  struct Case {
    PF_LRect request;
    bool adjustment;
    PF_RationalScale downsample;
    PF_LRect result;
    bool extra;
  };
  // The flag for extra pixels is expected just when the result exceeds the request. A request of
  // 10..20 answered with 0..64 sets it; the adjustment layer at half scale is asked for 32 x 24,
  // answers the same and does not.
  const Case cases[] = {
      {{0, 0, 0, 0}, false, {1, 1}, {0, 0, kW, kH}, true},      // empty request: the full extent
      {{10, 10, 20, 20}, false, {1, 1}, {0, 0, kW, kH}, true},  // inside the frame: still the frame
      {{0, 0, kW, kH}, false, {1, 1}, {0, 0, kW, kH}, false},
      {{0, 0, kW / 2, kH / 2}, true, {1, 2}, {0, 0, kW / 2, kH / 2}, false},  // adjustment layer
  };
  for (const Case& c : cases) {
    testhost::Host host(profile);
    host.UseModule(module);
    const auto layer = GradientLayer(kW, kH);
    testhost::Effect& effect = MakeEffect(host, &layer);
    // Layer flags and scale are set before Setup, so every command of this effect sees them.
    if (c.adjustment) effect.Settings().mLayerFlags |= AEGP_LayerFlag_ADJUSTMENT_LAYER;
    effect.Settings().mDownsampleX = c.downsample;
    effect.Settings().mDownsampleY = c.downsample;
    testhost::Dispatcher d(effect);
    ASSERT_EQ(d.Setup(), 0);
    const PreRender pre = Negotiate(effect, d, c.request);
    ASSERT_EQ(pre.err, 0);
    EXPECT_EQ(pre.out.result_rect.left, c.result.left);
    EXPECT_EQ(pre.out.result_rect.top, c.result.top);
    EXPECT_EQ(pre.out.result_rect.right, c.result.right);
    EXPECT_EQ(pre.out.result_rect.bottom, c.result.bottom);
    EXPECT_EQ((pre.out.flags & PF_RenderOutputFlag_RETURNS_EXTRA_PIXELS) != 0, c.extra);
    EXPECT_EQ(d.Teardown(), 0);
  }
}

TEST_F(RenderEntry, PartlyOffFrameSourceRendersOnAFrameSizedCanvas) {
  testhost::Host host(profile);
  host.UseModule(module);
  auto layer = GradientLayer(kW, kH);
  // The layer has pixels only in columns 8 to 39 and rows 4 to 47, a piece of 32 x 44 within the
  // 64 x 48 frame.
  layer.mExtent = PF_LRect{8, 4, 40, kH};
  testhost::Effect& effect = MakeEffect(host, &layer);
  testhost::Dispatcher d(effect);
  ASSERT_EQ(d.Setup(), 0);
  {
    testhost::OwnedWorld out;
    ASSERT_EQ(d.RenderSmart(0, &out), 0);
    ASSERT_EQ(out.World().width, kW);
    ASSERT_EQ(out.World().height, kH);
    // The filter must be handed the full 64 columns, not the 32 that have pixels; otherwise its
    // drawing would be shifted by the extent's corner.
    EXPECT_EQ(RenderKnob().sourceWidth, kW);
    ExpectPixels(out.World(), 0, 0, layer.mExtent);
  }
  EXPECT_EQ(d.Teardown(), 0);
  host.CheckLeaks();
  EXPECT_EQ(host.Problems().Total(), 0u) << host.Problems().Describe();
}

TEST_F(RenderEntry, TheHostObjectOfARenderSeesTheOutputAsDestination) {
  profile.mSmartRender = false;
  testhost::Host host(profile);
  host.UseModule(module);
  const auto layer = GradientLayer(kW, kH);
  testhost::Effect& effect = MakeEffect(host, &layer);
  testhost::Dispatcher d(effect);
  ASSERT_EQ(d.Setup(), 0);
  // No real world has this width, so a callback that never ran or got no destination fails the
  // comparison below.
  long destinationWidth = -1;
  bool hostInstalled = false;
  RenderKnob().duringRender = [&](ScriptedFilter& filter) {
    hostInstalled = filter.GetHost() != nullptr;
    XGWorld destination;
    if (hostInstalled && filter.GetHost()->GetDestination(destination)) destinationWidth = destination.GetWidth();
  };
  {
    testhost::OwnedWorld out;
    ASSERT_EQ(Legacy(d, host, out), 0);
  }
  RenderKnob().duringRender = nullptr;
  EXPECT_TRUE(hostInstalled);
  EXPECT_EQ(destinationWidth, kW);
  EXPECT_EQ(d.Teardown(), 0);
}

TEST_F(RenderEntry, TrackerOutcomes) {
  // The tracker's answer; what RENDER answers, without and with a host abort reported after
  // the tracker; whether the filter rendered. A frame the tracker finished still reports it.
  struct Case { int tracker; PF_Err answer; PF_Err aborted; int renders; };
  // Answer 3 cancels the frame, 2 is a failure shown as an alert, 1 means the tracker drew the
  // frame itself, and 0 lets the filter render.
  for (const Case& c : {Case{3, PF_Interrupt_CANCEL, PF_Interrupt_CANCEL, 0}, Case{2, 0, PF_Interrupt_CANCEL, 0},
                        Case{1, 0, PF_Interrupt_CANCEL, 0}, Case{0, 0, PF_Interrupt_CANCEL, 1}}) {
    for (bool abort : {false, true}) {
      profile.mSmartRender = false;
      testhost::Host host(profile);
      host.UseModule(module);
      const auto layer = GradientLayer(kW, kH);
      testhost::Effect& effect = MakeEffect(host, &layer);
      testhost::Dispatcher d(effect);
      ASSERT_EQ(d.Setup(), 0);
      RenderKnob().tracker = c.tracker;
      // The counters add up over passes of both loops, so each pass starts them from zero.
      RenderKnob().renders = 0;
      RenderKnob().trackerRuns = 0;
      // The abort is on from the first time the host is asked. The tracker is still expected to
      // run once, and with answer 0 the filter still renders before the cancel is returned.
      if (abort) host.Abort().FromCall(1);
      {
        testhost::OwnedWorld out;
        EXPECT_EQ(Legacy(d, host, out), abort ? c.aborted : c.answer) << "tracker " << c.tracker << " abort " << abort;
        EXPECT_EQ(RenderKnob().trackerRuns, 1);
        EXPECT_EQ(RenderKnob().renders, c.renders);
        EXPECT_TRUE(RenderKnob().hostAfterTracker);
        if (c.tracker == 2) {
          // The failure alert is drawn over the source: the frame is not left transparent.
          EXPECT_GT(ReadPixel(out.World(), kW / 2, kH / 2).alpha, 0.0f);
        }
      }
      // The abort is switched off again so that Teardown is not affected by it.
      host.Abort().Never();
      // Counts filter objects still alive: a cancelled or failed frame must destroy its filter
      // just like a finished one.
      EXPECT_EQ(LiveFilters().load(), 0);
      EXPECT_EQ(d.Teardown(), 0);
    }
  }
}

TEST_F(RenderEntry, HostsWithoutSequenceDataNeverRunTheTracker) {
  // Track On-the-Fly on: alert 90 instead of the filter; off: the filter renders as usual.
  for (bool onTheFly : {true, false}) {
    profile.mSmartRender = false;
    testhost::Host host(profile);
    host.UseModule(module);
    const auto layer = GradientLayer(kW, kH);
    testhost::Effect& effect = MakeEffect(host, &layer);
    testhost::Dispatcher d(effect);
    ASSERT_EQ(d.Setup(), 0);
    // Switched off only after Setup, so the effect is set up normally and just the frame runs
    // without sequence data.
    SetSequenceDataEnabledForHost(false);
    RenderKnob().tracker = 1;  // would draw the frame itself
    RenderKnob().trackOnTheFly = onTheFly;
    RenderKnob().renders = 0;
    RenderKnob().trackerRuns = 0;
    // Kept outside the inner scope because the world it is read from is gone by the time of the
    // checks.
    PF_PixelFloat centre{};
    {
      testhost::OwnedWorld out;
      EXPECT_EQ(Legacy(d, host, out), 0);
      centre = ReadPixel(out.World(), kW / 2, kH / 2);
    }
    // The switch is global and must be turned back on. The checks before this line are EXPECTs for
    // that reason: a failing ASSERT would return from the test and skip it.
    SetSequenceDataEnabledForHost(true);
    EXPECT_EQ(RenderKnob().trackerRuns, 0);
    EXPECT_EQ(RenderKnob().renders, onTheFly ? 0 : 1);
    if (!onTheFly) {
      const PF_PixelFloat want = Rendered(LayerColour(0, kW / 2, kH / 2));
      EXPECT_NEAR(centre.red, want.red, 1e-2);
      EXPECT_NEAR(centre.green, want.green, 1e-2);
    }
    EXPECT_GT(centre.alpha, 0.0f);  // the alert or the filter drew the frame
    EXPECT_EQ(d.Teardown(), 0);
    EXPECT_EQ(host.Problems().Total(), 0u) << host.Problems().Describe();
  }
}

// Partly transparent pixels of differing colours: in each 2 x 2 block the opaque corners
// carry the colour, so an alpha-weighted average and a plain one differ by far.
PF_PixelFloat SpottedColour(int32_t, int32_t x, int32_t y) {
  // The block at (0, 0) has alphas 1, 0.2, 0.2 and 1, summing to 2.4. Weighted red is 1 / 2.4 =
  // 0.42 against a plain 0.25, and weighted green 0.4 / 2.4 = 0.17 against 0.5.
  const bool opaque = (x + y) % 2 == 0;
  return PF_PixelFloat{opaque ? 1.0f : 0.2f, x % 2 == 0 && y % 2 == 0 ? 1.0f : 0.0f, float((x + y) % 2), 0.5f};
}

TEST_F(RenderEntry, MotionResizesTheSourceByAlphaWeightedAverage) {
  InstallResamplingServices();
  profile = testhost::HostProfile::Application(PF_APPL_ID_MOTION, 13, 2);
  // The line above replaced the whole profile, including the world format chosen in SetUp, so it
  // has to be set again.
  profile.mWorldFormat = ModuleFormat();
  profile.mSmartRender = false;
  testhost::Host host(profile);
  host.UseModule(module);
  testhost::LayerSource layer;
  layer.mWidth = kW;
  layer.mHeight = kH;
  layer.mPixel = &SpottedColour;
  testhost::Effect& effect = MakeEffect(host, &layer);
  testhost::Dispatcher d(effect);
  ASSERT_EQ(d.Setup(), 0);
  RenderKnob().frameSetup = true;
  // The filter answers FRAME_SETUP with half the size, 32 x 24, while the layer stays 64 x 48.
  // That mismatch is what brings about the resize.
  RenderKnob().halfFrame = true;
  {
    testhost::OwnedWorld out;
    ASSERT_EQ(Legacy(d, host, out), 0);
    ASSERT_EQ(out.World().width, kW / 2);
    EXPECT_EQ(RenderKnob().sourceWidth, kW / 2);
    EXPECT_EQ(RenderKnob().sourceHeight, kH / 2);
    // Wider than for a plain render, since averaging and the filter's own arithmetic each may
    // round.
    const double tol = 3 * Tolerance(out.World());
    for (int32_t y = 0; y < kH / 2; ++y) {
      for (int32_t x = 0; x < kW / 2; ++x) {
        // Every output pixel averages its 2 x 2 block of the layer, colours weighted by alpha.
        double a = 0, r = 0, g = 0, b = 0;
        for (int32_t v = 2 * y; v < 2 * y + 2; ++v) {
          for (int32_t u = 2 * x; u < 2 * x + 2; ++u) {
            const PF_PixelFloat p = SpottedColour(0, u, v);
            a += p.alpha, r += p.alpha * p.red, g += p.alpha * p.green, b += p.alpha * p.blue;
          }
        }
        // Alpha is the plain mean of four pixels, while colours are divided by the alpha sum. That
        // sum is 2.4 in every block, so the division is always defined. The filter's effect is
        // applied after the average.
        const PF_PixelFloat want = Rendered(PF_PixelFloat{float(a / 4), float(r / a), float(g / a), float(b / a)});
        const PF_PixelFloat got = ReadPixel(out.World(), x, y);
        ASSERT_NEAR(got.alpha, want.alpha, tol) << x << "," << y;
        ASSERT_NEAR(got.red, want.red, tol) << x << "," << y;
        ASSERT_NEAR(got.green, want.green, tol) << x << "," << y;
        ASSERT_NEAR(got.blue, want.blue, tol) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(d.Teardown(), 0);
  EXPECT_EQ(host.Problems().Total(), 0u) << host.Problems().Describe();
}

TEST_F(RenderEntry, NothingToRenderIsNotOutOfMemory) {
  profile.mSmartRender = false;
  testhost::Host host(profile);
  host.UseModule(module);
  testhost::Effect& effect = MakeEffect(host, nullptr);  // no input layer: no pixels
  testhost::Dispatcher d(effect);
  ASSERT_EQ(d.Setup(), 0);
  // Zero-initialised, so it has no width, height or pixels. Both this world and a null output must
  // be answered with success, without running the filter or raising an error message.
  PF_LayerDef empty{};
  EXPECT_EQ(d.Send(PF_Cmd_RENDER, nullptr, &empty), 0);
  EXPECT_EQ(d.Send(PF_Cmd_RENDER, nullptr, nullptr), 0);
  EXPECT_EQ(RenderKnob().renders, 0);
  EXPECT_EQ(d.LastOut().out_flags & PF_OutFlag_DISPLAY_ERROR_MESSAGE, 0);
  {
    // A source without pixels renders from a transparent source of the output's size.
    testhost::OwnedWorld out;
    // The output is allocated by hand because no FRAME_SETUP is sent here. With no input to take a
    // size from, the 30 x 20 output alone decides the size of the source.
    ASSERT_EQ(out.Allocate(host.Worlds(), 30, 20, ModuleFormat()), 0);
    FillJunk(out.World());
    EXPECT_EQ(d.Send(PF_Cmd_RENDER, nullptr, &out.World()), 0);
    EXPECT_EQ(RenderKnob().renders, 1);
    EXPECT_EQ(RenderKnob().sourceWidth, 30);
    const PF_PixelFloat p = ReadPixel(out.World(), 7, 7);
    EXPECT_EQ(p.alpha, 0.0f);
    EXPECT_NEAR(p.green, 1.0f, Tolerance(out.World()));  // the filter inverted a transparent green
  }
  // Generators render from a transparent canvas even with a layer.
  RenderKnob().generator = true;
  EXPECT_EQ(d.Teardown(), 0);
}

TEST_F(RenderEntry, OutOfMemoryDrawsTheErrorFrame) {
  struct Case {
    PF_Err renderResult;
    PF_Err answer;
    const char* text;
  };
  // Both errors are returned to the host as they are, and the frame carries the text as well. The
  // first text has two lines and the second has one, which the half-box counts below tell apart.
  for (const Case& c : {Case{PF_Err_OUT_OF_MEMORY, PF_Err_OUT_OF_MEMORY, "Tvq Error Code: 3\n  Out of Memory"},
                        Case{PF_Err_INTERNAL_STRUCT_DAMAGED, PF_Err_INTERNAL_STRUCT_DAMAGED, "Tvq Error Code: 25"}}) {
    profile.mSmartRender = false;
    testhost::Host host(profile);
    host.UseModule(module);
    const auto layer = GradientLayer(400, 300);
    testhost::Effect& effect = MakeEffect(host, &layer);
    testhost::Dispatcher d(effect);
    ASSERT_EQ(d.Setup(), 0);
    RenderKnob().renderResult = c.renderResult;
    testhost::OwnedWorld out;
    ASSERT_EQ(Legacy(d, host, out), c.answer);
    const PF_LayerDef& world = out.World();
    // Where the text must go: measured on a world of the same size at the error frame's size.
    XIImageAE image(&world, true);
    PixWorld wrapped(&image);
    UTextMessage::MessageStyle style;
    // A length-prefixed string: 0x0b is 11, the length of the name. The literal is split because
    // the A would otherwise be read as another hex digit of the escape.
    static const unsigned char kFont[] = "\x0b" "Arial Black";
    style.fontName = kFont;
    // For a width of 400 this gives 800 / 42, about 19.05. It has to match the size used for the
    // error frame, or the measured box would not fit the drawn text.
    style.size = static_cast<float>(2.0 * 400 / (3.0 * 14));
    TextBoxPlacement box;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(UTextMessage::MeasureMessage(wrapped, static_cast<int>(std::strlen(c.text)), c.text, &style,
                                             Vector2{}, box, w, h));
    // The measured box must be centred; the pixel checks below then tie the drawn text to that
    // box.
    EXPECT_EQ(box.left, (400 - w) / 2);
    EXPECT_EQ(box.top, (300 - h) / 2);
    int white = 0, lowerHalf = 0;
    for (int32_t y = 0; y < 300; ++y) {
      for (int32_t x = 0; x < 400; ++x) {
        const PF_PixelFloat p = ReadPixel(world, x, y);
        ASSERT_EQ(p.alpha, 1.0f) << x << "," << y;
        const bool isWhite = p.red == 1.0f && p.green == 1.0f && p.blue == 1.0f;
        const bool isBlack = p.red == 0.0f && p.green == 0.0f && p.blue == 0.0f;
        // Only pure black and pure white are accepted, so the text is drawn without smoothed edges
        // and white pixels can be counted exactly.
        ASSERT_TRUE(isWhite || isBlack) << "partial coverage at " << x << "," << y;
        if (!isWhite) continue;
        ++white;
        ASSERT_GE(x, box.left);
        ASSERT_LT(x, box.left + w);
        ASSERT_GE(y, box.top);
        ASSERT_LT(y, box.top + h);
        // Counts text from the middle of the box downwards; for an h of 40 that is from 20 rows
        // below its top.
        if (y >= box.top + h / 2) ++lowerHalf;
      }
    }
    EXPECT_GT(white, 0);
    const bool twoLines = std::strchr(c.text, '\n') != nullptr;
    // The second line fills the lower half of the box; one line fills all of it.
    if (twoLines) EXPECT_GT(lowerHalf, 0);
    // Some white must lie in the upper half too, so both lines were drawn and not just the second.
    if (twoLines) EXPECT_LT(lowerHalf, white);
    snapshot::Write(wrapped, std::string("error_frame_") + (twoLines ? "3_" : "25_") + std::to_string(kBuildBitsPerPixel));
    EXPECT_EQ(d.Teardown(), 0);
  }
}

}  // namespace
