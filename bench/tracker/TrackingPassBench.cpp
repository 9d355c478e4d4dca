// The tracking pass on a 1920 × 1080 float layer with the default target and search widths at
// 16 workers: the median time per frame of one 30-frame track of a moving noise texture, without
// the host's checkouts (the test host renders the layer into a fresh world at each one), against
// a one-thread memcpy of one 1080p RGBA float frame. The checkouts are timed on their own and
// printed beside the ratio. Frames are told apart by the pass's cancellation checks: one
// before each frame, one at its start and one after it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "image/PixWorld.h"
#include "shell/render/RenderEntry.h"
#include "support/BenchFailure.h"
#include "support/Ratio.h"
#include "testhost/OwnedWorld.h"
#include "tracker/MotionTrackerAE.h"
#include "tracker/TrackerHostFixture.h"
#include "tracker/TrackerLayers.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1920, kHeight = 1080, kFrames = 30;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The host's checkout and check-in, timed around the test host's own, and the moments of the
// cancellation checks with the checkout time spent until each.
struct PassClock {
  decltype(PF_InteractCallbacks::checkout_param) checkout = nullptr;
  decltype(PF_InteractCallbacks::checkin_param) checkin = nullptr;
  decltype(PF_InteractCallbacks::abort) abort = nullptr;
  Clock::duration spent{};
  int layerCheckouts = 0;
  struct Check {
    Clock::time_point at;
    Clock::duration spent;
  };
  std::vector<Check> checks;
};
PassClock sClock;
constexpr int kPassNotRun = -1000;
int sPassResult = kPassNotRun;

PF_Err TimedCheckout(PF_ProgPtr ref, PF_ParamIndex index, int32_t time, int32_t step, uint32_t scale,
                     PF_ParamDef* param) {
  const auto start = Clock::now();
  const PF_Err err = sClock.checkout(ref, index, time, step, scale, param);
  sClock.spent += Clock::now() - start;
  if (index == 0) ++sClock.layerCheckouts;
  return err;
}

PF_Err TimedAbort(PF_ProgPtr ref) {
  sClock.checks.push_back(PassClock::Check{Clock::now(), sClock.spent});
  return sClock.abort(ref);
}

PF_Err TimedCheckin(PF_ProgPtr ref, PF_ParamDef* param) {
  const auto start = Clock::now();
  const PF_Err err = sClock.checkin(ref, param);
  sClock.spent += Clock::now() - start;
  return err;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace trackertest;
  benchmark::Initialize(&argc, argv);
  ProcessorCount processors(16);
  InstallRenderEntryHooks();
  RegisterTrackerTableFilter();
  // While tracking the view renders in place of the effect; the pass runs in the effect's render.
  TrackerTableFilter::sBypassTrackerView = true;

  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  const auto noise = std::make_shared<const Picture>(BlurredNoise(400, 560, 2.5, 77));
  hosted.effect.Params().BindLayer(0, std::make_shared<testhost::LayerSource>(MovingTextureLayer(
                                          noise, 1.5, -0.75, TexturePlacement{340, 680, kWidth, kHeight})));
  hosted.effect.Settings().mTotalTime = 100 * kFrames;
  if (hosted.dispatcher.Setup() != 0) return krvbench::Failed("the tracker's setup failed");
  hosted.effect.Params().SetPoint(hosted.IndexOf(0x400002), kWidth / 2, kHeight / 2);
  hosted.effect.Params().SetCheckbox(hosted.IndexOf(AEMotionTrackerFilter::kTrackOnTheFlyID), true);
  AfterCommand() = [](TrackerTableFilter& f) { f.RestoreMTSequenceData(true); };
  hosted.dispatcher.UpdateParamsUI();
  AfterCommand() = nullptr;

  // The whole track in one pass, as tracking on the fly at the last frame runs it.
  DuringRender() = [](TrackerTableFilter& f) {
    f.InitTrimSettings();
    f.SetLookAheadCount(30);
    f.RestoreMTSequenceData(true);
    PF_InteractCallbacks& inter = f.GetInData()->inter;
    sClock = PassClock{};
    sClock.checkout = inter.checkout_param;
    sClock.checkin = inter.checkin_param;
    sClock.abort = inter.abort;
    inter.checkout_param = &TimedCheckout;
    inter.checkin_param = &TimedCheckin;
    inter.abort = &TimedAbort;
    const int result = f.GetTrackerSequenceData()->Analyze(ShortRect{0, 0, kHeight, kWidth}, kFrames - 1);
    inter.checkout_param = sClock.checkout;
    inter.checkin_param = sClock.checkin;
    inter.abort = sClock.abort;
    sPassResult = result;
  };
  testhost::OwnedWorld out;
  const PF_Err rendered = hosted.dispatcher.RenderLegacy(100 * (kFrames - 1), &out);
  DuringRender() = nullptr;
  if (sPassResult == kPassNotRun) {
    return krvbench::Failed("the render did not run the tracking pass (the render answered " +
                            std::to_string(rendered) + ", the host saw: " + hosted.host.Problems().Describe() + ")");
  }
  if (sPassResult != 1) return krvbench::Failed("the tracking pass answered " + std::to_string(sPassResult));
  std::vector<double> own, checkout;
  // Frame 0 is anchored, not matched; frames 1 on run from their first check to their third.
  for (size_t frame = 1; 3 * frame + 2 < sClock.checks.size(); ++frame) {
    const PassClock::Check& before = sClock.checks[3 * frame];
    const PassClock::Check& after = sClock.checks[3 * frame + 2];
    checkout.push_back(Milliseconds(after.spent - before.spent));
    own.push_back(Milliseconds(after.at - before.at) - checkout.back());
  }
  if (own.empty()) {
    return krvbench::Failed("the pass made " + std::to_string(sClock.checks.size()) +
                            " cancellation checks, too few to tell one matched frame (three each)");
  }
  hosted.dispatcher.Teardown();

  // One frame's RGBA floats, copied on one thread.
  const size_t bytes = size_t(kWidth) * kHeight * 4 * sizeof(float);
  std::vector<char> from(bytes, 1), to(bytes, 0);
  std::vector<double> copies;
  for (int i = 0; i < 15; ++i) {
    const auto start = Clock::now();
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    copies.push_back(Milliseconds(Clock::now() - start));
  }
  krvbench::PrintRatio("tracking_pass_frame_1080p_float_vs_memcpy_t1", Median(own), Median(copies));
  std::printf("record tracking_pass_frame_1080p_float checkouts_ms_per_frame=%.3f layer_checkouts_per_frame=%.2f\n",
              Median(checkout), double(sClock.layerCheckouts) / double(kFrames));
  return 0;
}
