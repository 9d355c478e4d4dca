// "KRV Veruz Oriz" with its Beat Reactor through the test host: a sound layer on "Ramp
// Stretch" moves the ramp over the seconds, and an external file that cannot be used leaves
// its warning as the frame with the answer 0 (Premiere Pro 13: the 174 parameters are more
// than earlier versions take).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/edges/veruzoriz/PowerRampFilter.h"
#include "filters/light/LightFilterTestSupport.h"
#include "filters/stylize/StylizeRoadLayers.h"
#include "image/PixWorld.h"
#include "platform/files/FileDescriptor.h"
#include "reactor/ExternalFileManagerBase.h"
#include "reactor/ReactorParamIds.h"

namespace {

using filtertest::HostedFilter;
using namespace PowerRampFilterNS;

// The value counts the menu's entries from 0, so 2 picks the third one.
constexpr int kApplyRampStretch = 2;  // "Unused|Cycle Phase|Ramp Stretch"

class PowerRampReactor : public filtertest::FilterHostTest {};

// Each call builds its own host, so a frame depends only on its time and on whether the reactor is
// on, not on frames rendered before it. The checks are EXPECT because ASSERT needs a function that
// returns void.
std::vector<Pix> RenderAt(int32_t time, bool react) {
  HostedFilter hosted(kFilterID);
  hosted.BindSource(lighttest::Picture());
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.SetPopup(kRampCycle, kCycleMirror);
  if (react) {
    hosted.effect.Params().BindLayer(hosted.IndexOf(GEN2::kBRHostSoundLayer),
                                     std::make_shared<testhost::LayerSource>(stylizetest::RisingAndFallingTone()));
    hosted.SetCheckbox(GEN2::kBREnable, true);
    hosted.SetPopup(GEN2::kBRApplyParameter, kApplyRampStretch);
    hosted.SetPopup(GEN2::kBRShowGraph, 1);  // "No"
  }
  testhost::OwnedWorld out;
  EXPECT_EQ(hosted.dispatcher.Render(time, &out), 0);
  // The pixels are copied into the vector before the world is released, so the result outlives the
  // host.
  std::vector<Pix> pixels = colortest::PixelsOf(out);
  out.Release();
  hosted.Finish();
  return pixels;
}

TEST_F(PowerRampReactor, ASoundLayerOnRampStretchMovesTheRamp) {
  const std::vector<int32_t> times = {0, 2400, 4800, 7200};
  std::vector<std::vector<Pix>> still, driven;
  for (int32_t t : times) still.push_back(RenderAt(t, false)), driven.push_back(RenderAt(t, true));
  // Without the sound layer the four times must give the same frame; otherwise a change in the
  // driven frames could come from time alone and prove nothing about the reactor.
  for (const auto& frame : still) EXPECT_TRUE(lighttest::Same(frame, still.front()));
  double spread = 0.0;
  // The first frame is compared with itself too and adds nothing, so the spread passes ten levels
  // only if a later frame departs that far from the one at time 0.
  for (const auto& frame : driven) spread = std::max(spread, centredtest::Largest(frame, driven.front()));
  EXPECT_GT(spread, 10.0 * lighttest::kLevel);
}

TEST_F(PowerRampReactor, AnExternalFileThatCannotBeUsedLeavesItsWarningAsTheFrame) {
  const std::string missing = (std::filesystem::temp_directory_path() / "krv-ramp-no-such-sound.aif").string();
  for (const auto& [path, state] : {std::pair{std::string(), kQTWarningNoFile}, std::pair{missing, kQTWarningNotFound}}) {
    SCOPED_TRACE(path);
    HostedFilter hosted(kFilterID, testhost::HostProfile::Premiere(13, 0));
    hosted.BindSource(lighttest::Picture());
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    hosted.SetCheckbox(GEN2::kBREnable, true);
    hosted.SetPopup(GEN2::kBRApplyParameter, kApplyRampStretch);
    // With an empty path no descriptor is handed to the filter, which is the no-file case; the
    // other path is set but names a file expected to be absent.
    if (!path.empty()) {
      filtertest::InCall(hosted, [&](FilterShell& shell) {
        FileDescriptor file(path.c_str());
        // The cast is to a reference, so a shell without the reactor interface throws
        // std::bad_cast here instead of giving a null pointer.
        dynamic_cast<SupportsAudioReactor&>(shell).SetFileDescriptor(shell, file);
      });
    }
    testhost::OwnedWorld out;
    EXPECT_EQ(hosted.Render(out), 0);
    const std::vector<Pix> got = colortest::PixelsOf(out);
    out.Release();
    hosted.Finish();
    PixWorld warning(lighttest::kW, lighttest::kH);
    const FileDescriptor file(path.c_str());
    // The expected frame comes from the warning routine itself, given the same path and a world of
    // the picture's size, so the test checks which warning appears and not how it is drawn.
    ExternalFileManagerBase::DrawFileWarning(state, &file, warning);
    std::vector<Pix> want;
    for (int y = 0; y < lighttest::kH; ++y)
      for (int x = 0; x < lighttest::kW; ++x) want.push_back(warning.Line(y).pixels[x]);
    EXPECT_TRUE(lighttest::Same(got, want));
  }
}

}  // namespace
