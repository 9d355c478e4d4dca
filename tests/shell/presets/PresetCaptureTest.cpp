// Capturing a filter's parameters from the host records of a call: which parameters enter a
// preset, under which names, host indexes and units.
#include <gtest/gtest.h>

#include "platform/presets/PresetParameters.h"
#include "shell/entry/Dispatch.h"
#include "shell/params/TableFilter.h"
#include "shell/presets/PresetCapture.h"
#include "shell/presets/ShellPresetHooks.h"

using namespace paramtest;

namespace {

using namespace krv::presets;

// The five parameters are told apart by identifier alone. The two with literal values are there to
// be left out, and the other two are expected as records.
constexpr uint32_t kTracker = 0x400005;   // the motion tracker's group
constexpr uint32_t kSkipped = 0x9B0003;   // on the shell's never-stored list
constexpr uint32_t kGain = Id(1), kCentre = Id(5);

// The table order fixes the host indexes: Gain 1, Track 2, Skip 3, Centre 4, with the input layer
// at 0. Id(6) is described but has no table entry, so it takes no index.
class PresetCapture : public TableFilterTest {
 protected:
  void SetUp() override {
    TableFilterTest::SetUp();
    Filter().descriptions = {{kGain, Slider(-1000.0f, 1000.0f, 1.0f)},
                             {kTracker, Slider(0.0f, 10.0f, 1.0f)},
                             {kSkipped, Slider(0.0f, 10.0f, 1.0f)},
                             {kCentre, Slider(0.0f, 1.0f, 0.5f, kParamTypePoint)},
                             {Id(6), Slider(0.0f, 1.0f, 0.5f)}};
    Filter().table = {Entry(kGain, "Gain"), Entry(kTracker, "Track"), Entry(kSkipped, "Skip"),
                      Entry(kCentre, "Centre")};
  }
};

TEST_F(PresetCapture, TrackerAndSkippedParametersStayOutAndPointsBecomeThousandths) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  // The host counts 2400 units to a second, so this is a 5-second layer. The capture is expected
  // to give its duration in seconds, 5.0.
  hosted.effect.Settings().mTotalTime = 5 * 2400;
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.effect.Params().SetFixed(1, -2.5);
  // 48 of 64 is 0.75 and 12 of 48 is 0.25, which the capture keeps as 750 and 250 thousandths in
  // 16.16 fixed point.
  hosted.effect.Params().SetPoint(4, 48.0, 12.0);  // on a 64 x 48 layer
  // Starts at a value that is not the expected result, so an action that never ran cannot pass.
  uint32_t errorOfEmpty = 99;
  size_t recordsSeenByCallback = 0;
  PresetParametersXML* captured = nullptr;
  // Declared before the preset built from it, so it is destroyed after the preset.
  std::unique_ptr<ShellPresetHooks> hooks;
  std::unique_ptr<PresetParametersXML> preset;
  Filter().action = [&](FilterShell& f) {
    // The action may run for other commands of the same filter too; the capture belongs to the
    // parameter change alone.
    if (f.GetCommand() != PF_Cmd_USER_CHANGED_PARAM) return;
    hooks = std::make_unique<ShellPresetHooks>(f);
    preset = std::make_unique<PresetParametersXML>(*hooks, false);
    f.SetPresetCallback(
        [](void* context, PresetRecordSet& seen) { *static_cast<size_t*>(context) = seen.Records().size(); },
        &recordsSeenByCallback);
    CopyAEParametersToPreset(f, *preset);
    captured = preset.get();
    errorOfEmpty = ApplyPresetToHost(f, PresetParametersXML(*hooks, false));
  };
  ASSERT_EQ(hosted.dispatcher.UserChangedParam(1), 0);
  // The action refers to locals of this test, so it is removed before anything else can run it.
  Filter().action = nullptr;
  ASSERT_NE(captured, nullptr);
  EXPECT_EQ(errorOfEmpty, kPresetEmpty);
  EXPECT_EQ(captured->FilterName(), "KRV Table Test");
  EXPECT_DOUBLE_EQ(captured->mDuration, 5.0);
  // The input layer, the tracker's and the skipped parameter.
  EXPECT_EQ(captured->mNotStoredCount, 3);
  // An ASSERT, because the lines below index both records.
  ASSERT_EQ(captured->Records().size(), 2u);
  EXPECT_EQ(recordsSeenByCallback, 2u) << "the filter's callback sees the finished capture";
  const krv::presets::ControlData& gain = captured->Records()[0];
  EXPECT_EQ(gain.identifier, static_cast<int32_t>(kGain));
  EXPECT_EQ(gain.name, "Gain");
  EXPECT_EQ(gain.type, kTypeFixSlider);
  EXPECT_EQ(gain.hostIndex, 1u);
  // -2.5 in 16.16 is -163840; written with integers, the comparison stays exact.
  EXPECT_EQ(gain.value.second, -5 * 65536 / 2);
  const krv::presets::ControlData& centre = captured->Records()[1];
  EXPECT_EQ(centre.type, kTypePoint);
  // The second record still carries index 4: the index is the place in the table, not the place
  // among the captured records.
  EXPECT_EQ(centre.hostIndex, 4u);
  EXPECT_EQ(centre.value.second, 750 << 16);
  EXPECT_EQ(centre.value.third, 250 << 16);
}

}  // namespace
