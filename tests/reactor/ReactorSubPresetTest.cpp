// The Beat Reactor sub-preset saved from the group's header: exactly the group's storable
// identifiers that its predicate accepts, labelled with the group's own name; loading one
// applies only those identifiers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "ReactorGroupFixture.h"
#include "compat/ui/ScriptedUi.h"
#include "platform/files/FileDescriptor.h"
#include "platform/presets/PresetGroups.h"
#include "platform/presets/PresetRecordSet.h"
#include "platform/presets/XmlPreset.h"
#include "reactor/ReactorParamIds.h"
#include "shell/controls/AEControl.h"
#include "shell/presets/PresetFiles.h"
#include "shell/presets/ShellPresetHooks.h"

namespace reactortest {
namespace {

namespace fs = std::filesystem;
using namespace GEN2;

// Saves and loads presets through the button on the group's header and checks which parameters
// take part. The fixture empties the preset folder around each test and installs a scripted UI, so
// the dialog's answer has to be queued before Press runs the button. The save test compares the
// file's identifiers with a set worked out from the declared parameters. The load test writes a
// whole-filter preset, changes the live values and looks at which ones come back. The two codes
// are the button events that Press hands to the event filter.
constexpr int16_t kLoadCode = 123, kSaveCode = 124;

class ReactorSubPreset : public ReactorHostTest {
 protected:
  void SetUp() override {
    ReactorHostTest::SetUp();
    // Clears whatever an interrupted run left behind, so a preset found later was written by this
    // test.
    fs::remove_all(Folder());
    fs::create_directories(Folder());
  }
  void TearDown() override {
    fs::remove_all(Folder());
    ReactorHostTest::TearDown();
  }
  // XDG_DATA_HOME has to be set: std::getenv gives null otherwise, and a path cannot be built from
  // null.
  static fs::path Folder() { return fs::path(std::getenv("XDG_DATA_HOME")) / "Tavrin/KRV Presets 7/KRV Beat Reactor Integrated"; }

  // Runs the header's button as a click would.
  static void Press(ReactorTestFilter& f, int16_t code) {
    PF_EventExtra event{};
    bool refresh = false;
    AEControl* header = f.GetParamControl(kBRPresetHeader);
    // ASSERT_NE returns from Press alone, so the calling test goes on with the failure recorded.
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(f.CustomControlEventFilterPresets(event, static_cast<unsigned short>(header->GetControlNumber()),
                                                  &refresh, header, static_cast<CustomButtonEvent>(code)));
  }
  static krv::presets::PresetRecordSet Read(ReactorTestFilter& f, const fs::path& path) {
    krv::presets::PresetRecordSet preset;
    FileDescriptor file;
    file.SetName(path.string());
    const ShellPresetHooks hooks(f);
    EXPECT_EQ(krv::presets::ReadXmlPresetFile(file, hooks, preset), 0u);
    return preset;
  }
  static std::set<int32_t> Identifiers(const krv::presets::PresetRecordSet& preset) {
    // A set ignores the order of the records, so the comparison depends on which identifiers are
    // stored and not on where.
    std::set<int32_t> ids;
    for (const auto& record : preset.Records()) ids.insert(record.identifier);
    return ids;
  }
  static double Fixed(const HostedReactor& hosted, uint32_t id) {
    // Fixed values are 16.16: 150.0 is held as 9830400, and dividing by 65536 gives 150 back.
    return hosted.effect.Params().ValueAt(hosted.IndexOf(id), 0).u.fd.value / 65536.0;
  }
  // Popup values count from 1 in the host and from 0 here, so a stored 4 reads as 3.
  static int Popup(const HostedReactor& hosted, uint32_t id) {
    return hosted.effect.Params().ValueAt(hosted.IndexOf(id), 0).u.pd.value - 1;
  }

  // Declared before mInstall, whose initialiser uses it and which is destroyed first.
  ui::ScriptedUi mUi;
  ui::StInstallUi mInstall{mUi};
};

TEST_F(ReactorSubPreset, SavesTheGroupsAcceptedParametersUnderItsOwnLabel) {
  HostedReactor hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  testhost::ParamStore& params = hosted.effect.Params();
  params.SetPopup(hosted.IndexOf(kBRApplyParameter), 2);
  params.SetFixed(hosted.IndexOf(kBRScale), 150.0);
  params.SetCheckbox(hosted.IndexOf(kBREnable), true);
  const fs::path path = Folder() / "Pulse.kvs";
  mUi.AnswerSaveFile(path.string());
  std::set<int32_t> declared;
  InCall(hosted, [&](ReactorTestFilter& f) {
    Press(f, kSaveCode);
    ASSERT_TRUE(fs::exists(path));
    const krv::presets::PresetRecordSet preset = Read(f, path);
    EXPECT_EQ(preset.FilterName(), "SNQ Beat Reactor Integrated");
    // Every declared parameter with a value that the predicate accepts and no preset skips.
    std::set<int32_t> expected;
    // Index 0 is the effect's input layer in After Effects, so the search starts at 1.
    for (int i = 1; i < hosted.effect.Params().Count(); ++i) {
      const PF_ParamDef record = hosted.effect.Params().Declared(i);
      const int32_t id = record.uu.id;
      const bool hasValue = record.param_type != PF_Param_GROUP_START && record.param_type != PF_Param_GROUP_END &&
                            record.param_type != PF_Param_NO_DATA;
      if (hasValue && krv::presets::ParamIsInBeatReactorSubset(id) && !f.SkipAddingParamToPreset(id))
        expected.insert(id);
    }
    EXPECT_EQ(Identifiers(preset), expected);
    // The expected set is built with the predicate itself, so these literal identifiers pin down
    // what it refuses and, on the next line, what it accepts.
    for (int32_t id : {3021, 3022, 3023, 3171, 3236, 0x9B0008, 1, 2, 3}) EXPECT_EQ(expected.count(id), 0u) << id;
    for (int32_t id : {3016, 3011, 3172, 3086, 3184, 3189, 3141, 3173}) EXPECT_EQ(expected.count(id), 1u) << id;
  });
  Finish(hosted);
}

TEST_F(ReactorSubPreset, LoadingAppliesOnlyTheGroupsAcceptedParameters) {
  HostedReactor hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  testhost::ParamStore& params = hosted.effect.Params();
  params.SetPopup(hosted.IndexOf(kBRApplyParameter), 2);
  params.SetFixed(hosted.IndexOf(kBRScale), 150.0);
  params.SetFixed(hosted.IndexOf(1), 45.0);
  const fs::path path = Folder() / "Everything.kvs";
  // A preset of every parameter of the filter, as a whole-filter save writes it.
  InCall(hosted, [&](ReactorTestFilter& f) {
    FileDescriptor file;
    file.SetName(path.string());
    ASSERT_TRUE(SavePresetFile(f, file));
    const std::set<int32_t> stored = Identifiers(Read(f, path));
    // The save test finds 3021 and 1 outside the group's subset and 3184 inside it. Having all
    // three in the file makes sure that loading has values to leave out.
    for (int32_t id : {3021, 3184, 1}) ASSERT_EQ(stored.count(id), 1u) << id;
  });
  // Changed after the save so that file and live values differ: popup 2 against 4, scale 150
  // against 300.
  params.SetPopup(hosted.IndexOf(kBRApplyParameter), 4);
  params.SetFixed(hosted.IndexOf(kBRScale), 300.0);
  mUi.AnswerOpenFile({path.string()});
  InCall(hosted, [&](ReactorTestFilter& f) { Press(f, kLoadCode); });
  EXPECT_DOUBLE_EQ(Fixed(hosted, kBRScale), 150.0);     // in the group's subset
  // Applying the file's popup value 2 would read as 1 here; 3 is the live 4 left as it was.
  EXPECT_EQ(Popup(hosted, kBRApplyParameter), 3);        // "Apply Parameter A" names a target: kept
  Finish(hosted);
}

}  // namespace
}  // namespace reactortest
