#include <gtest/gtest.h>

#include <stdexcept>

#include "compat/ui/HeadlessUi.h"
#include "compat/ui/ScriptedUi.h"

namespace {

using ui::ScriptedUi;
using ui::UiRequest;

TEST(HeadlessUi, EveryPanelAnswersCancelAndProgressRunsOn) {
  ui::HeadlessUi headless;
  EXPECT_FALSE(headless.OpenFile(ui::OpenFileRequest{"Load", "Pick", {"kvs"}, "/tmp"}).has_value());
  EXPECT_FALSE(headless.ChooseFolder(ui::ChooseFolderRequest{}).has_value());
  EXPECT_FALSE(headless.SaveFile(ui::SaveFileRequest{"a", "kvs", "/tmp"}).has_value());
  const ui::OptionsAnswer options = headless.OptionsPanel(ui::OptionsRequest{"x", false, true});
  EXPECT_FALSE(options.mOk);
  EXPECT_FALSE(options.mMultiProcessing);
  EXPECT_EQ(headless.PresetTypePanel(), ui::kPresetTypeCancel);
  EXPECT_FALSE(headless.PresetLoadOptionsPanel(ui::LoadOptionsRequest{0, 1}).mOk);
  // Progress is the exception to cancelling: with nobody there to answer, a long job has to run to
  // its end.
  EXPECT_EQ(headless.ProgressStep(), ui::ProgressAction::kContinue);
}

TEST(HeadlessUi, AlertsAndAddressesGoToStandardErrorWithoutStartingAnything) {
  ui::HeadlessUi headless;
  testing::internal::CaptureStderr();
  headless.Alert("Kervala 7.0", "The preset could not be read.");
  EXPECT_EQ(headless.OpenUrl("http://www.kervala.com"), 0);
  // The text starts with an option, so it is refused with a nonzero result, whereas the web
  // address above counts as handled.
  EXPECT_NE(headless.OpenUrl("-x http://evil"), 0);
  const std::string written = testing::internal::GetCapturedStderr();
  EXPECT_NE(written.find("Kervala 7.0: The preset could not be read."), std::string::npos);
  EXPECT_NE(written.find("http://www.kervala.com"), std::string::npos);
}

TEST(CurrentUi, InstalledProviderServesForItsScopeOnly) {
  ScriptedUi scripted;
  {
    ui::StInstallUi install(scripted);
    EXPECT_EQ(&ui::CurrentUi(), &scripted);
    ui::CurrentUi().Alert("t", "inside");
  }
  // The end of the inner block destroyed install, which takes scripted out of service; its
  // recorded requests remain readable.
  EXPECT_NE(&ui::CurrentUi(), &scripted);
  ASSERT_EQ(scripted.Requests().size(), 1u);
  EXPECT_EQ(scripted.Requests()[0].mText, "inside");
}

TEST(ScriptedUi, AnswersInOrderRecordsRequestsAndCancelsWhenUnscripted) {
  ScriptedUi scripted;
  scripted.AnswerOpenFile({"/a/one.kvs"});
  scripted.CancelOpenFile();
  ui::OpenFileRequest request{"Load", "Please choose a preset to load", {"kvp", "kvs"}, "/presets"};
  EXPECT_EQ(scripted.OpenFile(request), std::vector<std::string>{"/a/one.kvs"});
  EXPECT_FALSE(scripted.OpenFile(request).has_value());
  // Two answers were queued for three calls. The second and third calls both return no value, so
  // the mUnscripted flag is what tells a deliberate cancel from an answer the test forgot to
  // queue.
  EXPECT_FALSE(scripted.OpenFile(request).has_value());

  const auto asked = scripted.RequestsOf(UiRequest::kOpenFile);
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].mTitle, "Load");
  EXPECT_EQ(asked[0].mText, "Please choose a preset to load");
  EXPECT_EQ(asked[0].mAllowedTypes, (std::vector<std::string>{"kvp", "kvs"}));
  EXPECT_EQ(asked[0].mStartFolder, "/presets");
  EXPECT_FALSE(asked[1].mUnscripted);
  EXPECT_TRUE(asked[2].mUnscripted);
  EXPECT_EQ(scripted.UnscriptedCount(), 1u);
}

TEST(ScriptedUi, CallbackRunsWhileThePanelIsUpAndMayOpenAnother) {
  ScriptedUi scripted;
  bool insideAnswered = false;
  // The inner panel has no scripted answer and so cancels, which is the false value the lambda
  // turns into true. The outer request must be recorded before its callback runs, because it is
  // expected at index 0 and the inner one at index 1.
  scripted.AnswerChooseFolder("/outer", [&] { insideAnswered = !scripted.PresetTypePanel(); });
  EXPECT_EQ(scripted.ChooseFolder({}), std::optional<std::string>("/outer"));
  EXPECT_TRUE(insideAnswered);
  ASSERT_EQ(scripted.Requests().size(), 2u);
  EXPECT_EQ(scripted.Requests()[0].mKind, UiRequest::kChooseFolder);
  EXPECT_EQ(scripted.Requests()[1].mKind, UiRequest::kPresetType);
}

// The extension is added only when it is missing, compared without regard to case: "Warm glow"
// becomes "Warm glow.kvs" but "Warm glow.KVS" is kept. Names that are empty, equal to ".." or
// contain a slash give no path at all, so a proposed name cannot lead out of "/p".
TEST(ScriptedUi, AcceptingTheProposedNameStaysInTheStartFolder) {
  struct Case {
    const char* mName;
    const char* mExtension;
    std::optional<std::string> mSaved;
  };
  const Case cases[] = {
      {"Warm glow", "kvs", "/p/Warm glow.kvs"},
      {"Warm glow.KVS", "kvs", "/p/Warm glow.KVS"},
      {"track", "txt", "/p/track.txt"},
      {"../../.config/autostart/x", "kvs", std::nullopt},
      {"a/b", "kvs", std::nullopt},
      {"..", "kvs", std::nullopt},
      {"", "kvs", std::nullopt},
  };
  for (const Case& c : cases) {
    // A new provider for each case keeps one queued acceptance from serving the next.
    ScriptedUi scripted;
    scripted.AcceptProposedName();
    EXPECT_EQ(scripted.SaveFile(ui::SaveFileRequest{c.mName, c.mExtension, "/p"}), c.mSaved) << c.mName;
  }
}

TEST(ScriptedUi, ProgressCancelComesAtTheScriptedStep) {
  ScriptedUi scripted;
  // Steps count from 1, so two steps continue and the third cancels. The step callback is still
  // told about the cancelled step, which is why seen ends with 3.
  scripted.CancelProgressAtStep(3);
  std::vector<int> seen;
  scripted.OnProgressStep([&](int step) { seen.push_back(step); });
  scripted.ProgressBegin("Working");
  EXPECT_EQ(scripted.ProgressStep(), ui::ProgressAction::kContinue);
  EXPECT_EQ(scripted.ProgressStep(), ui::ProgressAction::kContinue);
  EXPECT_EQ(scripted.ProgressStep(), ui::ProgressAction::kCancel);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(ScriptedUi, ExceptionFromACallbackLeavesTheRecordIntact) {
  ScriptedUi scripted;
  scripted.AnswerSaveFile("/x", [] { throw std::runtime_error("panel failed"); });
  EXPECT_THROW(scripted.SaveFile(ui::SaveFileRequest{"a", "kvs", "/p"}), std::runtime_error);
  // The request is recorded before the callback gets a chance to throw, so it survives the
  // exception.
  EXPECT_EQ(scripted.RequestsOf(UiRequest::kSaveFile).size(), 1u);
}

}  // namespace
