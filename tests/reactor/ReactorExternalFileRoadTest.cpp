// The key-frame road with the sound of an external AIFF file: one channel of it for "Left
// Only", the warning in place of the frame for a file that cannot be used, and two renders on
// two host threads under relaxed locking, each with its own file (the thread sanitizer build
// runs this).
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <thread>

#include "AiffTestFiles.h"
#include "ReactorOutputFixture.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "params/ParamDescriptionOwner.h"
#include "platform/files/FileDescriptor.h"
#include "reactor/AudioGraphOverlay.h"
#include "reactor/ReactorKeyFrameOutput.h"
#include "shell/common/EntryFlags.h"
#include "support/TempFolder.h"
#include "testhost/OwnedWorld.h"

namespace reactortest {
namespace {

namespace fs = std::filesystem;
using namespace GEN2;

// Two seconds of a 16-bit stereo file at 44100 Hz: a tone of `hz` on the left, silence on
// the right.
std::string WriteTone(const fs::path& folder, const std::string& name, double hz) {
  std::vector<int32_t> samples;
  for (int i = 0; i < 88200; ++i) {
    samples.push_back(int32_t(12000.0 * std::sin(2.0 * std::numbers::pi * hz * i / 44100.0)));
    samples.push_back(0);
  }
  const fs::path path = folder / name;
  aiff_test::WriteFile(path, aiff_test::AiffFile(2, 16, 44100.0, samples));
  return path.string();
}

// Makes the render read its sound from the file.
void UseFile(ReactorTestFilter& f, const std::string& path) {
  f.GetKeyFrame()->SetParamValue(kBRAudioSource, ParameterValue::FromInt(int32_t(kAudioSourceExternalFile)));
  if (!path.empty()) *f.RestoreAudioSequenceData(f) = FileDescriptor(path.c_str());
}

class ReactorExternalFileRoad : public ReactorOutputTest {
 protected:
  krvtest::TempFolder mFolder;
};

TEST_F(ReactorExternalFileRoad, LeftOnlyKeepsEverySecondValueOfTheChannelTheFileGave) {
  const std::string path = WriteTone(mFolder.path(), "tone.aif", 440.0);
  int32_t counts[2] = {};
  for (int channel : {0, 1}) {
    Hosted hosted(SilentLayer());
    hosted.Popup(kBRChannel, channel);
    const OutputRun run = Run(hosted, 2400, [&](ReactorTestFilter& f) { UseFile(f, path); });
    ASSERT_TRUE(run.built) << channel;
    EXPECT_FALSE(run.skip);
    EXPECT_TRUE(hosted.Requests().empty());
    EXPECT_NE(run.after[1], run.before[1]);
    counts[channel] = run.format.numSamples;
    Finish(hosted.reactor);
  }
  // "Left Only" asks the file for the left values of half its doubled span, then keeps
  // every second one of them: half of what "Mixed" keeps.
  EXPECT_GT(counts[0], 4000);
  EXPECT_NEAR(counts[1], counts[0] / 2, 1);
}

TEST_F(ReactorExternalFileRoad, AFileThatCannotBeUsedReplacesTheFrameWithItsWarning) {
  for (const std::string& path : {std::string(), (mFolder.path() / "missing.aif").string()}) {
    Hosted hosted(SilentLayer());
    hosted.UsePicture(64, 48);
    bool black = false;
    const OutputRun run = Run(
        hosted, 2400, [&](ReactorTestFilter& f) { UseFile(f, path); },
        [&](ReactorTestFilter& f) {
          const PixFloat corner = f.mDestination->Line(0).pixels[0];
          black = corner.alpha == 1.0f && corner.red == 0.0f && corner.green == 0.0f && corner.blue == 0.0f;
        });
    EXPECT_TRUE(run.skip) << path;
    EXPECT_FALSE(run.built);
    EXPECT_TRUE(black);
    EXPECT_EQ(run.after[1], run.before[1]);
    Finish(hosted.reactor);
  }
}

TEST_F(ReactorExternalFileRoad, TwoRelaxedRendersEachWithItsOwnFile) {
  constexpr int kRenders = 8;
  const std::string paths[2] = {WriteTone(mFolder.path(), "low.aif", 220.0),
                                WriteTone(mFolder.path(), "high.aif", 1500.0)};
  std::atomic<int> built{0}, drawn{0};
  OnRender() = [&](ReactorTestFilter& f) {
    // The resolution tells the two effects apart.
    UseFile(f, paths[f.GetOption(kBRFrequencyResolution) == 2 ? 1 : 0]);
    ParamDescriptionOwner owner;
    InternalReactorParams params(&f, &owner, &f);
    bool skip = false;
    AudioReactor* reactor = nullptr;
    Internal_OutputAudioToKeyFrame(f.GetKeyFrame(), kMixedTargets, 4, params, *f.mDestination, &skip, 0.0f, &reactor);
    if (reactor != nullptr && !skip) ++built;
    delete reactor;
    InternalReactorParams after(&f, &owner, &f);
    Internal_RenderAudioGraph(*f.mDestination, after);
    if (f.mGraphValues != nullptr) ++drawn;
  };

  testhost::HostProfile legacy = testhost::HostProfile::AfterEffects(13, 2);
  legacy.mSmartRender = false;  // only the legacy render commands pass a relaxed entry
  HostedReactor first(legacy, kMixedTargetsFilterId), second(legacy, kMixedTargetsFilterId);
  for (HostedReactor* hosted : {&first, &second}) {
    ASSERT_EQ(hosted->dispatcher.Setup(), 0);
    hosted->effect.Params().SetCheckbox(hosted->IndexOf(kBREnable), true);
    hosted->effect.Params().SetPopup(hosted->IndexOf(kBRApplyParameter), 2);
  }
  second.effect.Params().SetPopup(second.IndexOf(kBRFrequencyResolution), 3);

  StAllowRelaxedLocking relaxed(true);
  std::atomic<int> failures{0};
  auto renders = [&](HostedReactor& hosted) {
    for (int i = 0; i < kRenders; ++i) {
      testhost::OwnedWorld out;
      if (hosted.dispatcher.RenderLegacy(2400 * (i % 2), &out) != 0) ++failures;
    }
  };
  std::thread a(renders, std::ref(first));
  std::thread b(renders, std::ref(second));
  a.join();
  b.join();
  OnRender() = nullptr;
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(built.load(), 2 * kRenders);
  EXPECT_EQ(drawn.load(), 2 * kRenders);
  for (HostedReactor* hosted : {&first, &second}) Finish(*hosted);
}

}  // namespace
}  // namespace reactortest
