// What the distort filters with the Beat Reactor share around it: the audio out flags on
// After Effects and Premiere with the dynamic-flags callbacks, the reactor's slot following its
// "Apply Parameter" through balanced utilities, and the warning a missing sound file leaves as
// the frame, drawn before the pixel chooser is asked (its matte view on).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DistortHostRender.h"
#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "platform/files/FileDescriptor.h"
#include "reactor/ExternalFileManagerBase.h"
#include "reactor/ReactorParamIds.h"
#include "reactor/SupportsAudioReactor.h"
#include "shell/FilterShell.h"
#include "shell/registry/AERegistry.h"

namespace distorttest {

inline void ExpectAudioOutFlagsAndCallbacks(int32_t filterId) {
  const std::pair<testhost::HostProfile, PF_OutFlags> hosts[] = {
      {testhost::HostProfile::AfterEffects(), PF_OutFlags(0x100004)},
      {testhost::HostProfile::Premiere(7, 0), PF_OutFlags(0x4)}};
  for (const auto& [profile, flags] : hosts) {
    filtertest::HostedFilter hosted(uint32_t(filterId), profile);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    filtertest::InCall(hosted, [&](FilterShell& shell) { EXPECT_EQ(shell.GetMyOutFlags(), flags); });
    const std::unique_ptr<FilterCallbacks> callbacks(AERegistry::BuildCallbacks(filterId));
    ASSERT_NE(callbacks, nullptr);
    EXPECT_NE(callbacks->dynamicQuery, nullptr);
    hosted.Finish();
  }
}

// Choosing a parameter for the Beat Reactor enables its slot's controls, through utilities
// the filter releases before the call returns; none of `own` is supervised.
inline void ExpectReactorSlotFollowsApplyParameter(int32_t filterId, const std::vector<uint32_t>& own) {
  filtertest::HostedFilter hosted{uint32_t(filterId)};
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  for (uint32_t id : own) EXPECT_EQ(hosted.Declared(id).flags & PF_ParamFlag_SUPERVISE, 0) << std::hex << id;
  testhost::LayerSource sound = testhost::SolidLayer(8, 8, {1, 1, 1, 1});
  sound.mAudio = [](double, int) { return 0.5f; };
  hosted.effect.Params().BindLayer(hosted.IndexOf(GEN2::kBRHostSoundLayer),
                                   std::make_shared<testhost::LayerSource>(sound));
  hosted.SetCheckbox(GEN2::kBREnable, true);
  for (int item : {1, 0, 5}) {
    hosted.SetPopup(GEN2::kBRApplyParameter, item);
    ASSERT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(GEN2::kBRApplyParameter)), 0);
    EXPECT_EQ(hosted.Enabled(GEN2::kBRApplyStrength), item != 0) << item;
  }
  EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
  hosted.Finish();
}

// A file the Beat Reactor cannot read leaves its warning as the frame and the render
// succeeds, also while the chooser shows its matte: the reactor is asked first. `effect`
// gives the filter something to do. The host reads the sound from a file; a filter with more
// controls than Premiere 8 takes gives a later `premiere`.
inline void ExpectMissingSoundLeavesItsWarningFirst(int32_t filterId, int width, int height, const Setter& effect,
                                                    testhost::HostProfile premiere = testhost::HostProfile::Premiere(8, 0)) {
  const std::string missing =
      (std::filesystem::temp_directory_path() / ("krv-" + std::to_string(filterId) + "-no-such-sound.aif")).string();
  constexpr int kViewMatte = 4, kRectangle = 1;
  for (bool chooserView : {false, true}) {
    SCOPED_TRACE(chooserView ? "chooser view" : "render");
    const Rendered got = RenderFilter(
        uint32_t(filterId), Picture(width, height),
        [&](filtertest::HostedFilter& h) {
          effect(h);
          h.SetCheckbox(GEN2::kBREnable, true);
          h.SetPopup(GEN2::kBRApplyParameter, 1);
          if (chooserView) {
            h.SetPopup(pixelchooser::kViewModeID, kViewMatte);
            h.SetPopup(pixelchooser::kShapeID, kRectangle);
          }
          filtertest::InCall(h, [&](FilterShell& shell) {
            FileDescriptor file(missing.c_str());
            dynamic_cast<SupportsAudioReactor&>(shell).SetFileDescriptor(shell, file);
          });
        },
        premiere);
    EXPECT_EQ(got.err, 0);
    PixWorld warning(width, height);
    const FileDescriptor file(missing.c_str());
    ExternalFileManagerBase::DrawFileWarning(kQTWarningNotFound, &file, warning);
    std::vector<Pix> want;
    for (int y = 0; y < height; ++y) want.insert(want.end(), warning.Line(y).pixels, warning.Line(y).pixels + width);
    EXPECT_TRUE(Same(got.pixels, want));
  }
}

}  // namespace distorttest
