// The preset header buttons and popup through the test host: a filter whose table holds the
// whole-filter header and a gradient group header, clicked as a person clicks them, with the
// panels answered by script on a temporary presets tree.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "compat/ui/ScriptedUi.h"
#include "shell/common/ShellPanelHooks.h"
#include "platform/pictures/PictureFiles.h"
#include "platform/pictures/PictureNameMap.h"
#include "platform/pictures/StResPicture.h"
#include "shell/ShellHooks.h"
#include "host/AlertSink.h"
#include "shell/params/CustomControlFactory.h"
#include "shell/registry/AERegistry.h"
#include "shell/params/TableFilter.h"
#include "shell/presets/PresetHeaderControls.h"
#include "shell/sequence/SequenceDataAccess.h"
#include "shell/sequence/SequenceSeams.h"
#include "support/TempFolder.h"
#include "testhost/DrawRecorder.h"
#include "testhost/EffectWindowEvents.h"

namespace fs = std::filesystem;
using namespace paramtest;

namespace {

// Identifiers name a parameter in the filter's table. The two gradient parameters share the high
// part 0x63, apart from the gain, and this is what lets a group preset leave the gain alone.
enum : uint32_t { kGainId = Id(2), kStartId = 0x630002, kEndId = 0x630003 };
// Host indexes follow the order of the table set in SetUp, starting at 1. The two headers take
// indexes as well, so a changed table order must be repeated here.
enum : int { kHeader = 1, kGain = 2, kGradientHeader = 3, kStart = 4, kEnd = 5 };
constexpr int32_t kSecond = 2400;

// Button and popup points in a header's area (buttons are 20 x 14 pictures).
constexpr PF_Point kLoad{10, 8}, kSave{10, 25}, kPrevious{30, 8}, kNext{30, 25}, kHelp{50, 8}, kPopup{100, 25};

// Stands in for the shell's control factory. Type byte 25, the whole-filter header, is built here
// with the test filter's name, which also names its preset folder and help document. Other type
// bytes go to the shared header factory with the entry's own name.
AEControl* MakeHeaders(FilterShell&, uint8_t typeByte, const AEParamInfo& entry, int controlNumber,
                       const ParamDescriptionOwner&) {
  if (typeByte == 25) return new AEPresetHeaderControl(controlNumber, "KRV Table Test", 0, kPixSepStartOpen);
  return MakePresetHeaderControl(typeByte, controlNumber, entry.mName);
}

// Makes a file that is good enough to be listed or opened as a document, but holds no preset.
// Tests that load a file save or copy a real one instead.
void Touch(const fs::path& path) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "x";
}

// SetUp gives the headers their button pictures, control factory and scripted panels, and TearDown
// takes them back. A test queues the panel answers in mUi, clicks a header through Hosted, then
// reads the parameters, the requests mUi recorded and the files on disk. Answers must be queued
// before the click, as the panels run inside it.
class PresetCommands : public TableFilterTest {
 protected:
  void SetUp() override {
    TableFilterTest::SetUp();
    // Kept as an optional, so that TearDown can tell a variable that was unset from one that was
    // set to an empty text.
    if (const char* value = std::getenv("KRV_RESOURCE_DIR")) mSavedResources = value;
    setenv("KRV_RESOURCE_DIR", mPictures.path().c_str(), 1);
    std::vector<std::pair<std::string, std::string>> names;
    // Each picture is a plain 20 x 14 image, the size on which the click points above depend. The
    // numbers have to match the pictures the headers ask for.
    for (const char* number : {"6111", "6112", "6114", "6115", "6118", "6119", "8050", "8051", "8052", "8053"}) {
      names.emplace_back(number, std::string(number) + ".png");
      picturetest::WriteFile(mPictures.path() / (std::string(number) + ".png"),
                             picturetest::EncodePng(20, 14, PNG_FORMAT_RGBA, std::vector<uint8_t>(20 * 14 * 4, 200)));
    }
    picturetest::WriteFile(mPictures.path() / kPictureNameMapFile, picturetest::NameMapText(names));
    // The cache is rebuilt after the variable and the files are in place, so pictures cached by an
    // earlier test are not used here.
    StResPicture::DisposeCache();
    StResPicture::CreateCache();
    // Start-up first (the first call would install the shell's factory over this one).
    sAEFilterMgr()->Init();
    // Remembered before it is replaced, because the factory is shared by the whole process and
    // TearDown has to put it back.
    mReplacedFactory = GetCustomControlFactory();
    InstallCustomControlFactory(&MakeHeaders);
    // The hooks are filled completely and then installed in one go; the alert route comes last, so
    // that alerts arrive in mUi as requests a test can count.
    ShellHooks hooks;
    SetPanelShellHooks(hooks);
    InstallShellHooks(hooks);
    RouteShellAlertsToUi();

    // The words 25 and 29 in the two header descriptions are the type bytes that reach
    // MakeHeaders: 25 for the whole filter, 29 for the gradient group.
    Filter().descriptions = {{Id(1), Word(0, 25)},
                             {kGainId, Slider(-1000.0f, 1000.0f, 1.0f)},
                             {Id(3), Word(0, 29)},
                             {kStartId, Slider(0.0f, 100.0f, 0.0f)},
                             {kEndId, Slider(0.0f, 100.0f, 0.0f)}};
    Filter().table = {Entry(Id(1), "Presets"), Entry(kGainId, "Gain"), Entry(Id(3), "Gradient Presets"),
                      Entry(kStartId, "Start"), Entry(kEndId, "End")};
    // Files left by a run that ended early would change the listings and the stepping order, so
    // each test starts without the tree.
    fs::remove_all(Root());
  }
  void TearDown() override {
    // Alerts are cut off first, since their receiver leads to mUi, which goes away with the
    // fixture.
    SetAlertReceiver(nullptr);
    InstallCustomControlFactory(mReplacedFactory);
    fs::remove_all(Root());
    fs::remove_all(HelpFolder());
    if (mSavedResources) {
      setenv("KRV_RESOURCE_DIR", mSavedResources->c_str(), 1);
    } else {
      unsetenv("KRV_RESOURCE_DIR");
    }
    // Must follow the restored variable: a cache filled from mPictures would otherwise outlive
    // that temporary folder.
    StResPicture::DisposeCache();
    StResPicture::CreateCache();
    TableFilterTest::TearDown();
  }

  // XDG_DATA_HOME has to be set before this is called, and has to point to a scratch place,
  // because SetUp and TearDown delete the whole tree below this path.
  static fs::path Root() { return fs::path(std::getenv("XDG_DATA_HOME")) / "Tavrin/KRV Presets 7"; }
  static fs::path FilterFolder() { return Root() / "KRV Table Test"; }
  static fs::path GradientFolder() { return Root() / "KRV Gradient"; }
  static fs::path HelpFolder() { return fs::path(std::getenv("XDG_DATA_HOME")) / "Tavrin/KRV AE 7/Documentation"; }

  // One effect in its own host, set up on construction and torn down on destruction. The
  // destructor also fails the test if the host noted any problem during the calls, so each test
  // checks the calling rules without a line of its own.
  struct Hosted {
    explicit Hosted(testhost::HostProfile profile) : hosted(std::move(profile)) {
      // A 10-second layer, which leaves room for the key frames the tests set at 1 and 3 seconds.
      hosted.effect.Settings().mTotalTime = 10 * kSecond;
      EXPECT_EQ(hosted.dispatcher.Setup(), 0);
    }
    ~Hosted() {
      EXPECT_EQ(hosted.dispatcher.Teardown(), 0);
      EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
    }
    HostedEffect hosted;
    testhost::DrawRecorder recorder;

    // A press and release at a point of a parameter's area, through the module's entry.
    void Click(int index, PF_Point at) {
      const testhost::EffectWindowEvents events(index, {20, 100, 320, 137}, recorder.Context());
      // The point is relative to the header's area and is moved into the frame before it is
      // played. The whole gesture goes through the dispatcher, so a click takes the path of a real
      // event.
      events.PlayGesture([this](PF_EventExtra& e) { return hosted.dispatcher.Event(e); }, {events.InFrame(at.h, at.v)});
    }
    // Reads the value at time 0 and turns 16.16 fixed point into a number: 655360 gives 10.0.
    double Value(int index) const { return hosted.effect.Params().ValueAt(index, 0).u.fd.value / 65536.0; }
    void Set(int index, double value) { hosted.effect.Params().SetFixed(index, value); }
  };

  // Saves under a name chosen in the save panel.
  void SaveAs(Hosted& h, int header, const fs::path& path) {
    // Queued first, because the panel asks for its answer while the click is still running.
    mUi.AnswerSaveFile(path.string());
    h.Click(header, kSave);
  }

  // Takes the most recent menu. The result is empty both for a menu without items and when no menu
  // was shown.
  std::vector<std::string> MenuTitles() const {
    std::vector<std::string> titles;
    const auto menus = mUi.RequestsOf(ui::UiRequest::kPopUpMenu);
    if (!menus.empty()) {
      for (const ui::PopUpMenuItem& item : menus.back().mMenu.mItems) titles.push_back(item.mTitle);
    }
    return titles;
  }

  krvtest::TempFolder mPictures;
  std::optional<std::string> mSavedResources;
  CustomControlFactory mReplacedFactory = nullptr;
  // Declared before mInstall, which is built on it, so the scripted panels are uninstalled before
  // they are destroyed.
  ui::ScriptedUi mUi;
  ui::StInstallUi mInstall{mUi};
};

// Builds three static files with the gains 10, 20 and 30, so that the gain alone tells which file
// was loaded.
TEST_F(PresetCommands, WholeFilterPresetsSaveLoadAndStepWithWrapAround) {
  Hosted h(testhost::HostProfile::AfterEffects());
  h.Set(kGain, 10.0);
  mUi.AcceptProposedName();
  h.Click(kHeader, kSave);
  const auto saves = mUi.RequestsOf(ui::UiRequest::kSaveFile);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].mProposedName, "Current.kvs");
  EXPECT_EQ(fs::path(saves[0].mStartFolder), FilterFolder());
  ASSERT_TRUE(fs::exists(FilterFolder() / "Current.kvs"));
  EXPECT_TRUE(mUi.RequestsOf(ui::UiRequest::kPresetType).empty());  // no key frames: static only

  h.Set(kGain, 20.0);
  SaveAs(h, kHeader, FilterFolder() / "B.kvs");
  h.Set(kGain, 30.0);
  SaveAs(h, kHeader, FilterFolder() / "C.kvs");
  // An animated preset sorted last: stepping must pass it by.
  fs::copy_file(FilterFolder() / "C.kvs", FilterFolder() / "Z.kva");
  // No file holds 99, so a step that loads nothing cannot be taken for one that does.
  h.Set(kGain, 99.0);

  // Listing order B.kvs, C.kvs, Current.kvs; the current one is C.kvs.
  const struct {
    PF_Point button;
    double gain;
  } steps[] = {{kNext, 10.0}, {kNext, 20.0}, {kPrevious, 10.0}, {kPrevious, 30.0}, {kPrevious, 20.0}};
  // From C.kvs, next gives Current.kvs (10); next again passes the end and wraps to B.kvs (20).
  // Previous wraps back to Current.kvs (10), then goes to C.kvs (30) and B.kvs (20). Z.kva would
  // show up as a 30 where the list wraps.
  for (const auto& step : steps) {
    h.Click(kHeader, step.button);
    EXPECT_DOUBLE_EQ(h.Value(kGain), step.gain);
  }

  // The open panel starts in the folder and loads what is picked.
  mUi.AnswerOpenFile({(FilterFolder() / "C.kvs").string()});
  // Stepping ended on B.kvs, so a gain of 30 can come only from the picked file.
  h.Click(kHeader, kLoad);
  EXPECT_DOUBLE_EQ(h.Value(kGain), 30.0);
  EXPECT_EQ(fs::path(mUi.RequestsOf(ui::UiRequest::kOpenFile).back().mStartFolder), FilterFolder());
  EXPECT_TRUE(mUi.RequestsOf(ui::UiRequest::kAlert).empty());
  // Zero means that no panel appeared for which the test had not prepared an answer.
  EXPECT_EQ(mUi.UnscriptedCount(), 0u);
}

TEST_F(PresetCommands, CancelledPanelsChangeNothing) {
  Hosted h(testhost::HostProfile::AfterEffects());
  h.Set(kGain, 20.0);
  SaveAs(h, kHeader, FilterFolder() / "B.kvs");
  // Differs from the 20 stored in B.kvs, so both a load by mistake and the later real one can be
  // seen.
  h.Set(kGain, 5.0);
  mUi.CancelSaveFile();
  h.Click(kHeader, kSave);
  mUi.CancelOpenFile();
  h.Click(kHeader, kLoad);
  EXPECT_DOUBLE_EQ(h.Value(kGain), 5.0);
  // The name stayed B.kvs: the next preset of a one-file folder is that file again.
  h.Click(kHeader, kNext);
  EXPECT_DOUBLE_EQ(h.Value(kGain), 20.0);
  // A key frame makes the kind panel appear; cancelling it ends the save before the save panel.
  h.hosted.effect.Params().SetFixed(kGain, 8.0, kSecond);
  mUi.AnswerPresetType(ui::kPresetTypeCancel);
  h.Click(kHeader, kSave);
  EXPECT_EQ(mUi.RequestsOf(ui::UiRequest::kPresetType).size(), 1u);
  // One request from SaveAs and one from the cancelled save; the third click ended at the kind
  // panel and added none.
  EXPECT_EQ(mUi.RequestsOf(ui::UiRequest::kSaveFile).size(), 2u);
  // B.kvs is still the only entry in the folder, so neither cancelled save left a file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(FilterFolder()), fs::directory_iterator()), 1);
  EXPECT_TRUE(mUi.RequestsOf(ui::UiRequest::kAlert).empty());
}

TEST_F(PresetCommands, TheAnimatedKindIsOfferedOnlyWithKeyFramesInAHostThatKeepsThem) {
  {
    Hosted h(testhost::HostProfile::AfterEffects());
    // The condition has three parts, tried in turn: key frames among the saved parameters, a group
    // without any, and a host profile that does not offer the animated kind.
    h.hosted.effect.Params().SetFixed(kGain, 1.0, kSecond);
    h.hosted.effect.Params().SetFixed(kGain, 9.0, 3 * kSecond);
    mUi.AnswerPresetType(ui::kPresetTypeAnimated);
    mUi.AcceptProposedName();
    h.Click(kHeader, kSave);
    ASSERT_EQ(mUi.RequestsOf(ui::UiRequest::kPresetType).size(), 1u);
    EXPECT_EQ(mUi.RequestsOf(ui::UiRequest::kSaveFile).back().mProposedName, "Current.kva");
    EXPECT_TRUE(fs::exists(FilterFolder() / "Current.kva"));
    // Key frames outside the gradient group offer nothing to a gradient save.
    mUi.AcceptProposedName();
    h.Click(kGradientHeader, kSave);
    // Still the one request of the whole-filter save: the gradient save went straight to the save
    // panel and the static extension.
    EXPECT_EQ(mUi.RequestsOf(ui::UiRequest::kPresetType).size(), 1u);
    EXPECT_TRUE(fs::exists(GradientFolder() / "Current.kvs"));
  }
  // Empties the recorded requests, so the checks below speak of the second host alone.
  mUi.Clear();
  Hosted premiere(testhost::HostProfile::Premiere(13, 2));
  premiere.hosted.effect.Params().SetFixed(kGain, 1.0, kSecond);
  mUi.AcceptProposedName();
  premiere.Click(kHeader, kSave);
  EXPECT_TRUE(mUi.RequestsOf(ui::UiRequest::kPresetType).empty());
  EXPECT_EQ(mUi.RequestsOf(ui::UiRequest::kSaveFile).back().mProposedName, "Current.kvs");
}

TEST_F(PresetCommands, WithoutTypingTheSaveProposesTheNextFreeNumberAndGivesUpAfterAThousand) {
  // In this host profile the save takes its name without showing typed input, so a free number is
  // proposed in place of "Current".
  Hosted h(testhost::HostProfile::Application(PF_APPL_ID_COMBUSTION, 13, 2));
  mUi.AcceptProposedName();
  h.Click(kHeader, kSave);
  ASSERT_EQ(mUi.RequestsOf(ui::UiRequest::kSaveFile).size(), 1u);
  EXPECT_EQ(mUi.RequestsOf(ui::UiRequest::kSaveFile)[0].mProposedName, "Preset001.kvs");
  EXPECT_TRUE(fs::exists(FilterFolder() / "Preset001.kvs"));
  // Fills Preset000.kvs to Preset999.kvs, the full range of three digits. Preset001.kvs from the
  // save above is simply overwritten.
  for (int i = 0; i < 1000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Preset%03d.kvs", i);
    Touch(FilterFolder() / name);
  }
  mUi.AcceptProposedName();
  h.Click(kHeader, kSave);  // every name taken: a cancelled save, no panel
  // The count is still that of the first save, and the running out of names is not reported by an
  // alert either.
  EXPECT_EQ(mUi.RequestsOf(ui::UiRequest::kSaveFile).size(), 1u);
  EXPECT_TRUE(mUi.RequestsOf(ui::UiRequest::kAlert).empty());
}

TEST_F(PresetCommands, AnAnimatedLoadIsOneUndoStep) {
  Hosted h(testhost::HostProfile::AfterEffects());
  h.hosted.effect.Params().SetFixed(kGain, 1.0, kSecond);
  h.hosted.effect.Params().SetFixed(kGain, 9.0, 3 * kSecond);
  mUi.AnswerPresetType(ui::kPresetTypeAnimated);
  mUi.AnswerSaveFile((FilterFolder() / "Move.kva").string());
  h.Click(kHeader, kSave);
  mUi.AnswerOpenFile({(FilterFolder() / "Move.kva").string()});
  // The first field accepts the panel, the second keeps the preset's own pace, and the third
  // starts at the current frame.
  mUi.AnswerLoadOptions(ui::LoadOptionsAnswer{true, 1, 1});
  h.Click(kHeader, kLoad);
  // The log covers the save as well as the load, so the equality also shows that saving opens no
  // undo group. A group for each parameter or key frame would appear here as further pairs.
  EXPECT_EQ(h.hosted.host.Log().UndoGroups(),
            (std::vector<std::string>{"start Load SNQ Preset Keyframes", "end"}));
}

TEST_F(PresetCommands, GroupPresetsLiveInTheGroupFolderAndLoadOnlyTheGroup) {
  Hosted h(testhost::HostProfile::AfterEffects());
  h.Set(kGain, 40.0);
  h.Set(kStart, 25.0);
  h.Set(kEnd, 75.0);
  SaveAs(h, kGradientHeader, GradientFolder() / "Warm.kvs");
  h.Set(kStart, 5.0);
  // Cold.kvs differs from Warm.kvs only in Start, 5 against 25; End is 75 in both.
  SaveAs(h, kGradientHeader, GradientFolder() / "Cold.kvs");
  EXPECT_FALSE(fs::exists(FilterFolder() / "Warm.kvs"));

  // Changed after both saves, so that a group load which touched the gain would bring back 40.
  h.Set(kGain, 1.0);
  h.Set(kStart, 50.0);
  h.Click(kGradientHeader, kNext);  // from Cold.kvs to Warm.kvs
  EXPECT_DOUBLE_EQ(h.Value(kStart), 25.0);
  EXPECT_DOUBLE_EQ(h.Value(kEnd), 75.0);
  EXPECT_DOUBLE_EQ(h.Value(kGain), 1.0);  // not of the group
  h.Click(kGradientHeader, kNext);  // wraps to Cold.kvs
  EXPECT_DOUBLE_EQ(h.Value(kStart), 5.0);

  // A whole-filter load puts the group header back to "Current": stepping starts at the first.
  SaveAs(h, kHeader, FilterFolder() / "All.kvs");
  mUi.AnswerOpenFile({(FilterFolder() / "All.kvs").string()});
  h.Click(kHeader, kLoad);
  h.Set(kStart, 50.0);
  // The direction matters. If the header still stood on Cold.kvs, previous would wrap to Warm.kvs
  // and give 25; with its name put back, it loads the first file and gives 5.
  h.Click(kGradientHeader, kPrevious);
  EXPECT_DOUBLE_EQ(h.Value(kStart), 5.0);  // Cold.kvs, the first file
}

TEST_F(PresetCommands, TheCurrentNameTravelsWithTheProject) {
  Hosted h(testhost::HostProfile::AfterEffects());
  for (const auto& [name, gain] : {std::pair{"A.kvs", 1.0}, std::pair{"B.kvs", 2.0}, std::pair{"C.kvs", 3.0}}) {
    h.Set(kGain, gain);
    SaveAs(h, kHeader, FilterFolder() / name);
  }
  // The saves leave C.kvs current. From there next would wrap to A.kvs, which is also what a lost
  // name gives. Starting from A.kvs makes a kept name give 2 and a lost one 1.
  mUi.AnswerOpenFile({(FilterFolder() / "A.kvs").string()});
  h.Click(kHeader, kLoad);
  std::vector<char> project;
  // The project is saved and read back into the same effect, so the name has to survive the trip
  // through the flat bytes.
  ASSERT_EQ(h.hosted.dispatcher.SaveSequence(&project), 0);
  ASSERT_EQ(h.hosted.dispatcher.LoadSequence(project), 0);
  h.Click(kHeader, kNext);
  EXPECT_DOUBLE_EQ(h.Value(kGain), 2.0);  // after A.kvs, not the first file again

  // The popup shows the name.
  h.recorder.Clear();
  const testhost::EffectWindowEvents events(kHeader, {20, 100, 320, 137}, h.recorder.Context());
  PF_EventExtra draw = events.Draw();
  EXPECT_EQ(h.hosted.dispatcher.Event(draw), 0);
  bool shown = false;
  for (const testhost::DrawCall& call : h.recorder.Calls()) shown = shown || call.mText == u"B.kvs";
  EXPECT_TRUE(shown);
}

TEST_F(PresetCommands, SequenceDataThatForgetsTheNamesStepsFromTheFirstFileAgain) {
  Hosted h(testhost::HostProfile::AfterEffects());
  for (const auto& [name, gain] : {std::pair{"A.kvs", 1.0}, std::pair{"B.kvs", 2.0}, std::pair{"C.kvs", 3.0}}) {
    h.Set(kGain, gain);
    SaveAs(h, kHeader, FilterFolder() / name);
  }
  // With B.kvs current, a kept name would step to C.kvs (3) and a forgotten one to A.kvs (1).
  mUi.AnswerOpenFile({(FilterFolder() / "B.kvs").string()});
  h.Click(kHeader, kLoad);
  // What the sequence data does when it meets shell data it cannot read.
  Filter().action = [](FilterShell& f) { SequenceClearPresetNames(f); };
  ASSERT_EQ(h.hosted.dispatcher.UserChangedParam(kGain), 0);
  // The action does not look at the command, so while it is set it clears the names in each call
  // that runs it. It is removed before the click.
  Filter().action = nullptr;
  h.Click(kHeader, kNext);
  EXPECT_DOUBLE_EQ(h.Value(kGain), 1.0);  // no name: the first file, not the one after B.kvs
}

TEST_F(PresetCommands, EachInstanceKeepsItsOwnName) {
  Hosted h(testhost::HostProfile::AfterEffects());
  for (const auto& [name, gain] : {std::pair{"A.kvs", 1.0}, std::pair{"B.kvs", 2.0}, std::pair{"C.kvs", 3.0}}) {
    h.Set(kGain, gain);
    SaveAs(h, kHeader, FilterFolder() / name);
  }
  mUi.AnswerOpenFile({(FilterFolder() / "B.kvs").string()});
  h.Click(kHeader, kLoad);

  // A second effect of the same filter in the same host. It shares the preset folder with the
  // first, so a name kept for the filter and not for the instance would show up at once.
  testhost::Effect& other = h.hosted.host.AddEffect(kTableFilterId);
  testhost::Dispatcher otherDispatcher(other);
  ASSERT_EQ(otherDispatcher.Setup(), 0);
  const testhost::EffectWindowEvents events(kHeader, {20, 100, 320, 137}, h.recorder.Context());
  // Played by hand, since Hosted::Click is bound to the first effect's dispatcher.
  events.PlayGesture([&](PF_EventExtra& e) { return otherDispatcher.Event(e); }, {events.InFrame(kNext.h, kNext.v)});
  EXPECT_DOUBLE_EQ(other.Params().ValueAt(kGain, 0).u.fd.value / 65536.0, 1.0);  // no name yet: the first file
  h.Click(kHeader, kNext);
  EXPECT_DOUBLE_EQ(h.Value(kGain), 3.0);  // after B.kvs
  // Torn down here, before the destructor of h tears down the first effect and reads the host's
  // problems.
  EXPECT_EQ(otherDispatcher.Teardown(), 0);
}

TEST_F(PresetCommands, AHostileNameFromProjectDataSavesInsideTheFolder) {
  Hosted h(testhost::HostProfile::AfterEffects());
  Filter().action = [](FilterShell& f) {
    if (f.GetCommand() != PF_Cmd_USER_CHANGED_PARAM) return;
    // The names are kept under the header's host index. The shell data can be absent, so it is
    // tested before use.
    if (ShellData* data = GetCurrentShellData(f)) data->PresetNames()[kHeader] = "../../../Escaped/evil";
  };
  ASSERT_EQ(h.hosted.dispatcher.UserChangedParam(kGain), 0);
  Filter().action = nullptr;
  mUi.AcceptProposedName();
  h.Click(kHeader, kSave);
  ASSERT_EQ(mUi.RequestsOf(ui::UiRequest::kSaveFile).size(), 1u);
  // Each slash of the stored name becomes an underscore while the dots stay, which leaves a single
  // file name: "../../../Escaped/evil" turns into ".._.._.._Escaped_evil".
  EXPECT_EQ(mUi.RequestsOf(ui::UiRequest::kSaveFile)[0].mProposedName, ".._.._.._Escaped_evil.kvs");
  EXPECT_TRUE(fs::exists(FilterFolder() / ".._.._.._Escaped_evil.kvs"));
  EXPECT_FALSE(fs::exists(Root() / "Escaped"));
  EXPECT_FALSE(fs::exists(Root().parent_path() / "Escaped"));
}

TEST_F(PresetCommands, ThePopupListsTheFolderAndLoadsTheChoice) {
  Hosted h(testhost::HostProfile::AfterEffects());
  h.Set(kGain, 12.0);
  SaveAs(h, kHeader, FilterFolder() / "B.kvs");
  // An older preset format is listed beside the static one. This file is never loaded, so its
  // content does not matter.
  Touch(FilterFolder() / "A.kvp");
  fs::copy_file(FilterFolder() / "B.kvs", FilterFolder() / "M.kva");
  Touch(FilterFolder() / "notes.txt");
  h.Set(kGain, 0.0);
  // Choices count from 1; 0, used further down, stands for closing the menu without a choice.
  mUi.AnswerPopUpMenu(2);  // the second item
  h.Click(kHeader, kPopup);
  // Animated presets follow the others under a title of their own, and the text file is left out.
  EXPECT_EQ(MenuTitles(), (std::vector<std::string>{"A.kvp", "B.kvs", "----- Animated -----", "M.kva"}));
  EXPECT_DOUBLE_EQ(h.Value(kGain), 12.0);

  // The group header lists its own folder; without files the menu is empty.
  mUi.Clear();
  mUi.AnswerPopUpMenu(0);
  h.Click(kGradientHeader, kPopup);
  EXPECT_TRUE(MenuTitles().empty());
}

TEST_F(PresetCommands, HostsWithoutAnimatedPresetsListNoAnimatedGroup) {
  Hosted h(testhost::HostProfile::Premiere(13, 2));
  Touch(FilterFolder() / "A.kvp");
  Touch(FilterFolder() / "B.kvs");
  Touch(FilterFolder() / "M.kva");
  mUi.AnswerPopUpMenu(0);
  h.Click(kHeader, kPopup);
  // Without the animated group its title line goes as well, not just the file.
  EXPECT_EQ(MenuTitles(), (std::vector<std::string>{"A.kvp", "B.kvs"}));
}

TEST_F(PresetCommands, HelpOpensDocumentsThatArePresent) {
  Touch(HelpFolder() / "KRV Table Test.pdf");
  Hosted h(testhost::HostProfile::AfterEffects());
  h.Click(kHeader, kHelp);
  h.Click(kGradientHeader, kHelp);  // "KRV Gradient.pdf" is missing: nothing happens
  const auto opened = mUi.RequestsOf(ui::UiRequest::kOpenDocument);
  // Two clicks but one request: the missing document opened nothing and, as the last check shows,
  // raised no alert.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(fs::path(opened[0].mText), HelpFolder() / "KRV Table Test.pdf");
  // The file is looked for at the moment of the click, so a document added while the effect is
  // open is found.
  Touch(HelpFolder() / "KRV Gradient.pdf");
  h.Click(kGradientHeader, kHelp);
  ASSERT_EQ(mUi.RequestsOf(ui::UiRequest::kOpenDocument).size(), 2u);
  EXPECT_EQ(fs::path(mUi.RequestsOf(ui::UiRequest::kOpenDocument)[1].mText), HelpFolder() / "KRV Gradient.pdf");
  EXPECT_TRUE(mUi.RequestsOf(ui::UiRequest::kAlert).empty());
}

}  // namespace
