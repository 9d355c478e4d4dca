// The panels as the plug-in shell uses them: its entry point refuses calls while a file panel
// is up, its option hooks run the panels, and its alerts reach the UI provider.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/dialogs/DialogsFixture.h"
#include "platform/dialogs/NavDialogs.h"
#include "platform/dialogs/NavServicesDialogs.h"
#include "shell/common/ShellPanelHooks.h"
#include "platform/files/FileDescriptor.h"
#include "shell/FilterShell.h"
#include "shell/ShellHooks.h"
#include "host/AlertSink.h"
#include "shell/entry/Dispatch.h"

// Declared by hand, so the types must stay the same as in the definitions.
extern std::atomic<bool> gPresetImportDlgPreserveYN;
extern std::atomic<bool> gPresetImportDlgAtCurrentYN;

namespace {

// No filter has this ID, which makes the two outcomes distinct: a call that runs returns
// PF_Err_INVALID_INDEX, a refused one returns 0.
constexpr uint32_t kUnregisteredFilter = 1;

// The null arguments are enough because an unknown filter ID ends the call with an error.
PF_Err CallEntry() {
  return KrvMultifilterEntry(kUnregisteredFilter, PF_Cmd_ABOUT, nullptr, nullptr, nullptr, nullptr, nullptr);
}

using ShellIntegration = DialogsTest;

TEST_F(ShellIntegration, EntryPointAnswersZeroWhileAFilePanelIsUp) {
  ASSERT_EQ(CallEntry(), PF_Err_INVALID_INDEX);  // a call that runs answers the unknown filter
  std::vector<PF_Err> whileUp;
  // Runs inside the scripted panel, so it calls the entry point at the moment the panel is up.
  const auto callIn = [&] { whileUp.push_back(CallEntry()); };
  mUi.CancelOpenFile(callIn);
  mUi.CancelChooseFolder(callIn);
  mUi.CancelSaveFile(callIn);

  CNavGetFileDialog open;
  EXPECT_FALSE(open.Run());
  FileDescriptor folder;
  EXPECT_FALSE(QueryChooseFolder(folder, nullptr, 0));
  std::string url = "/p";
  EXPECT_FALSE(UNavServicesDialogs::AskSaveFile("a", "kvs", url));

  // Three entries also prove that each of the three panels ran its callback.
  EXPECT_EQ(whileUp, (std::vector<PF_Err>{0, 0, 0}));
  EXPECT_EQ(CallEntry(), PF_Err_INVALID_INDEX);
}

TEST_F(ShellIntegration, EntryPointRunsAgainAfterAPanelThrew) {
  // Starts at a value that neither outcome gives, so a callback that never ran would be noticed.
  PF_Err whileUp = -1;
  mUi.AnswerOpenFile({"/x.kvs"}, [&] {
    whileUp = CallEntry();
    throw std::runtime_error("panel failed");
  });
  CNavGetFileDialog open;
  EXPECT_THROW(open.Run(), std::runtime_error);
  EXPECT_EQ(whileUp, 0);
  // The refusal has to be lifted while the exception unwinds; otherwise the entry point would go
  // on answering 0 with no panel up.
  EXPECT_EQ(CallEntry(), PF_Err_INVALID_INDEX);
}

TEST_F(ShellIntegration, QuestionPanelsDoNotRefuseHostCalls) {
  PF_Err whileUp = -1;
  mUi.AnswerPresetType(ui::kPresetTypeStatic, [&] { whileUp = CallEntry(); });
  ShellHooks hooks;
  SetPanelShellHooks(hooks);
  EXPECT_EQ(hooks.runPresetSavePanel(), 1);
  // The error for the unknown filter shows that the call went through, where a file panel would
  // have made it 0.
  EXPECT_EQ(whileUp, PF_Err_INVALID_INDEX);
}

class ShellHookTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    ShellHooks hooks;
    SetPanelShellHooks(hooks);
    InstallShellHooks(hooks);
  }
  // The hooks and the two remembered answers outlive a test, so they are put back to empty and
  // true for the next one.
  void TearDown() override {
    InstallShellHooks(ShellHooks{});
    gPresetImportDlgPreserveYN = true;
    gPresetImportDlgAtCurrentYN = true;
    DialogsTest::TearDown();
  }
};

TEST_F(ShellHookTest, LoadOptionsRememberTheAnswersOfTheLastOk) {
  // The fields are OK, preserve timing off, and load at the current frame on.
  mUi.AnswerLoadOptions(ui::LoadOptionsAnswer{true, 0, 1});
  // Both start as the opposite of the scripted answers, so a dialog that wrote nothing would fail
  // the checks.
  bool preserve = true, atCurrent = false;
  ASSERT_TRUE(FilterShell::DoPresetLoadOptionsDialog(&preserve, &atCurrent));
  EXPECT_FALSE(preserve);
  EXPECT_TRUE(atCurrent);

  // The next question opens with those answers; cancelling it keeps them.
  EXPECT_FALSE(FilterShell::DoPresetLoadOptionsDialog(&preserve, &atCurrent));
  // The second question had no scripted answer, which counts as cancelling, yet its request is
  // recorded like the first.
  const auto asked = mUi.RequestsOf(ui::UiRequest::kLoadOptions);
  ASSERT_EQ(asked.size(), 2u);
  // The first question opens with the initial true; the second opens with the 0 that the first OK
  // stored.
  EXPECT_EQ(asked[0].mLoadOptions.mPreserveTimingTag, 1);
  EXPECT_EQ(asked[1].mLoadOptions.mPreserveTimingTag, 0);
  EXPECT_EQ(asked[1].mLoadOptions.mCurrentFrameTag, 1);
  EXPECT_FALSE(gPresetImportDlgPreserveYN.load());
}

// The smallest filter the shell can run its options dialog for.
class OptionsFilter : public FilterShell {
 public:
  const char* GetFilterName() const override { return "KRV Options Test"; }
  int GetThumbnailId() override { return 0; }
  int GetNumberOfParams() const override { return 0; }
  PF_OutFlags GetMyOutFlags() const override { return 0; }
  PF_Err About(char*) const override { return 0; }
  PF_Err InitParamObjects() override { return 0; }
  PF_Err Render(const PixWorld&, const PixWorld&) override { return 0; }
};

TEST_F(ShellHookTest, OptionsDialogStoresTheNamedOptionsOnlyOnOk) {
  OptionsFilter filter;
  mUi.AnswerOptions(ui::OptionsAnswer{false, false, false});  // unticked, then cancelled
  // The qualified name runs the base class's dialog directly, without virtual dispatch.
  EXPECT_EQ(filter.FilterShell::DoDialog(), 0);
  EXPECT_TRUE(FilterShell::GetNamedOptionBool("MP_On"));

  // Starts from false so that the value stored by OK can be seen.
  FilterShell::SetNamedOptionBool("GL_On", false);
  mUi.AnswerOptions(ui::OptionsAnswer{true, false, false});
  EXPECT_EQ(filter.FilterShell::DoDialog(), 0);
  EXPECT_FALSE(FilterShell::GetNamedOptionBool("MP_On"));
  // GL_On is stored inverted: an answer of false turns it on, while false for multiprocessing
  // turns MP_On off.
  EXPECT_TRUE(FilterShell::GetNamedOptionBool("GL_On"));
  EXPECT_TRUE(mUi.RequestsOf(ui::UiRequest::kOptions)[0].mOptions.mMultiProcessing);  // opened ticked
  // Named options are shared by all filters, so MP_On is restored for later tests; GL_On is
  // already true again.
  FilterShell::SetNamedOptionBool("MP_On", true);
}

TEST_F(ShellHookTest, PresetTypeCancelEndsTheQuestion) {
  bool flag = false;
  EXPECT_FALSE(FilterShell::DoPresetTypeDialog(flag));  // no script: cancelled
  mUi.AnswerPresetType(ui::kPresetTypeAnimated);
  EXPECT_TRUE(FilterShell::DoPresetTypeDialog(flag));
  EXPECT_TRUE(flag);  // animated
}

TEST_F(ShellIntegration, ShellAlertsReachTheProvider) {
  RouteShellAlertsToUi();
  ShowAlert("The preset could not be read.");
  // Detaches the provider once the alert has been delivered, so that alerts from later tests do
  // not go to it.
  SetAlertReceiver(nullptr);
  const auto alerts = mUi.RequestsOf(ui::UiRequest::kAlert);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].mTitle, "Kervala 7.0");
  EXPECT_EQ(alerts[0].mText, "The preset could not be read.");
}

}  // namespace
