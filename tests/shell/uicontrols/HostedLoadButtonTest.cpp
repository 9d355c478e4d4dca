// Load buttons made from a filter's parameter table (types 60, 61 and 62) and driven by the
// test host: the button and message line they build, the dialog each runs, what reaches the
// filter, the host asked to render again after a load, and what the pane draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GoldenPng.h"
#include "compat/ui/ScriptedUi.h"
#include "platform/files/FileDescriptor.h"
#include "platform/pictures/StResPicture.h"
#include "shell/FilterShell.h"
#include "ui/AECustomUILoadButton.h"
#include "shell/controls/ECWButton.h"
#include "shell/params/TableFilter.h"
#include "testhost/DrawRecorder.h"
#include "testhost/EffectWindowEvents.h"

using namespace paramtest;

namespace {

using testhost::DrawCall;

// Fixture with one hosted effect and three load buttons, one for each table type. Dialogs are
// answered by a scripted interface, and the files and folders that reach the filter are collected
// for the tests to compare.
class HostedLoadButtons : public TableFilterTest {
 protected:
  static constexpr PF_LRect kFrame{10, 20, 310, 41};

  void SetUp() override {
    TableFilterTest::SetUp();
    // The folder has to be set before the picture cache is created again, so that the buttons'
    // pictures come from the source tree and not from a cache an earlier test left.
    setenv("KRV_RESOURCE_DIR", KRV_SOURCE_DIR "/resources/pictures", 1);
    StResPicture::DisposeCache();
    StResPicture::CreateCache();
    // The pressed button is remembered in a static member; a leftover id from another test could
    // be taken for a press here.
    ECWButton::sDownButtonID = -1;
    TableSpec& s = Filter();
    s.descriptions = {{Id(1), Word(0, 60)}, {Id(2), Word(0, 61)}, {Id(3), Word(0, 62)}};
    s.table = {Entry(Id(1), "Sound"), Entry(Id(2), "Picture"), Entry(Id(3), "Watch Folder")};
    s.setFile = [this](FileDescriptor& file) { mFiles.push_back(file.GetFullPath()); };
    s.setFolder = [this](FileDescriptor& folder) { mFolders.push_back(folder.GetFullPath()); };
    s.message = [](int hostIndex) { return "Message of parameter " + std::to_string(hostIndex); };
    // Comes last, because the effect builds its parameters from the table filled in above.
    ASSERT_EQ(mHosted.dispatcher.Setup(), 0);
  }
  void TearDown() override {
    EXPECT_EQ(mRecorder.LiveObjects(), 0);
    EXPECT_EQ(mHosted.dispatcher.Teardown(), 0);
    EXPECT_EQ(mHosted.host.Problems().Total(), 0u) << mHosted.host.Problems().Describe();
    TableFilterTest::TearDown();
  }
  testhost::EffectWindowEvents Events(int index) { return {index, kFrame, mRecorder.Context()}; }
  // Clicks the button of a parameter; answers whether the host was asked to render again.
  bool ClickButton(int index) {
    const testhost::EffectWindowEvents events = Events(index);
    const auto steps = events.PlayGesture([this](PF_EventExtra& e) { return mHosted.dispatcher.Event(e); },
                                          {events.InFrame(4 + 6, 4 + 6)});
    EXPECT_EQ(steps.size(), 2u);
    return (mHosted.dispatcher.LastOut().out_flags & PF_OutFlag_FORCE_RERENDER) != 0;
  }
  // Runs work on the filter within an event call.
  void InEvent(const std::function<void(FilterShell&)>& work) {
    Filter().action = [&](FilterShell& f) {
      if (f.GetCommand() == PF_Cmd_EVENT) work(f);
    };
    PF_EventExtra draw = Events(1).Draw();
    mHosted.dispatcher.Event(draw);
    Filter().action = nullptr;
  }

  HostedEffect mHosted{testhost::HostProfile::AfterEffects(13, 2)};
  testhost::DrawRecorder mRecorder;
  // Declared before mInstall, which refers to it, so it is built first and destroyed last.
  ui::ScriptedUi mUi;
  ui::StInstallUi mInstall{mUi};
  std::vector<std::string> mFiles, mFolders;
};

TEST_F(HostedLoadButtons, EachButtonRunsItsDialogAndHandsTheChoiceToTheFilter) {
  // The answer has to be queued before the click, as the dialog runs during it.
  mUi.AnswerOpenFile({"/tmp/beat.wav"});
  EXPECT_TRUE(ClickButton(1));
  mUi.AnswerOpenFile({"/tmp/still.png"});
  EXPECT_TRUE(ClickButton(2));
  mUi.AnswerChooseFolder("/tmp/watched");
  EXPECT_TRUE(ClickButton(3));
  // Sound and picture files arrive through the same setFile hook in click order, while the folder
  // has a hook of its own.
  EXPECT_EQ(mFiles, (std::vector<std::string>{"/tmp/beat.wav", "/tmp/still.png"}));
  EXPECT_EQ(mFolders, (std::vector<std::string>{"/tmp/watched"}));
  // No button opened a dialog beyond the ones answered here.
  EXPECT_EQ(mUi.UnscriptedCount(), 0u);

  // The audio dialog offers the four audio names; the still-image dialog image types.
  const auto opened = mUi.RequestsOf(ui::UiRequest::kOpenFile);
  ASSERT_EQ(opened.size(), 2u);
  const auto offers = [](const std::vector<std::string>& types, const std::string& name) {
    return std::find(types.begin(), types.end(), name) != types.end();
  };
  for (const char* audio : {"aif", "aiff", "wav", "mp3"}) EXPECT_TRUE(offers(opened[0].mAllowedTypes, audio)) << audio;
  EXPECT_TRUE(offers(opened[1].mAllowedTypes, "png"));
}

TEST_F(HostedLoadButtons, ACancelledDialogLoadsNothingAndAsksForNoRender) {
  mUi.CancelChooseFolder();
  EXPECT_FALSE(ClickButton(3));
  mUi.CancelOpenFile();
  EXPECT_FALSE(ClickButton(1));
  EXPECT_TRUE(mFolders.empty());
  EXPECT_TRUE(mFiles.empty());
}

TEST_F(HostedLoadButtons, LoadTypesWithoutADialogLoadNothing) {
  InEvent([&](FilterShell& f) {
    // These two values are valid arguments but have no dialog behind them: Load returns false
    // without asking the user anything.
    for (int type : {1, 2}) {
      AECustomUILoadButton button(9, Id(9), "Other", static_cast<FileSystemLoadType>(type), 0, kPixSepStartOpen);
      button.SetFilterPtr(&f);
      EXPECT_FALSE(button.Load()) << type;
    }
  });
  EXPECT_TRUE(mUi.Requests().empty());
}

TEST_F(HostedLoadButtons, TheButtonAndTheMessageLineAreAddedOnce) {
  InEvent([&](FilterShell& f) {
    AECustomUILoadButton button(9, Id(9), "Other", kLoadFolder, 0, kPixSepStartOpen);
    button.SetOwner(&f);
    // With slow interface work switched off, InitializeSelf adds no widgets and leaves the control
    // able to be set up later. The flag is static, so it is cleared straight after.
    AEControl::sSkipSlowUI = true;
    button.InitializeSelf();
    AEControl::sSkipSlowUI = false;
    EXPECT_EQ(button.GetWidgetCount(), 0);
    button.InitializeSelf();
    // A repeated call must find the widgets already there; otherwise the count would be 4.
    button.InitializeSelf();
    ASSERT_EQ(button.GetWidgetCount(), 2);
    const PF_LRect& b = button.GetWidget(0)->GetRect();
    EXPECT_EQ(button.GetWidget(0)->GetWidgetID(), 135);
    EXPECT_EQ((std::vector<int>{b.left, b.top, b.right, b.bottom}), (std::vector<int>{4, 4, 22, 18}));
    EXPECT_EQ(button.GetWidget(1)->GetWidgetID(), 30);
    EXPECT_EQ(button.GetWidth(), 300);
    EXPECT_EQ(button.GetHeight(), 21);
    const ShortRect& line = button.GetWidget(1)->GetBoxRect();
    // Read as top, left, bottom, right: the line starts 3 pixels right of the button's edge at 22
    // and stops 4 short of the control's width of 300.
    EXPECT_EQ(line, (ShortRect{4, 25, 17, 296}));
  });
}

TEST_F(HostedLoadButtons, ThePaneDrawsTheButtonAndTheFiltersMessage) {
  PF_EventExtra draw = Events(1).Draw();
  EXPECT_EQ(mHosted.dispatcher.Event(draw), 0);
  const std::vector<DrawCall> calls = mRecorder.Calls();
  bool button = false, text = false;
  for (const DrawCall& c : calls) {
    // The recorder holds window coordinates, so the button's corner (4, 4) is added to the frame's
    // (10, 20). The width of 18 matches the button's rectangle.
    button = button || (c.mKind == DrawCall::Kind::kDrawImage && c.mOrigin.x == 10 + 4 && c.mOrigin.y == 20 + 4 &&
                        c.mImageWidth == 18);
    text = text || (c.mKind == DrawCall::Kind::kDrawString && c.mText == u"Message of parameter 1");
  }
  EXPECT_TRUE(button);
  EXPECT_TRUE(text);
  WriteGoldenPng(mRecorder, "load_button", kFrame, {0.3f, 0.3f, 0.3f, 1.0f});
}

// A filter without a Beat Reactor drops a still image or an audio file; the load still counts.
TEST_F(HostedLoadButtons, AChoiceTheFilterDropsStillCountsAsALoad) {
  Filter().setFile = nullptr;
  mUi.AnswerOpenFile({"/tmp/beat.aif"});
  // What counts is that the dialog was answered: the render is requested although no hook received
  // the file, unlike after a cancelled dialog.
  EXPECT_TRUE(ClickButton(1));
  mUi.AnswerOpenFile({"/tmp/still.png"});
  EXPECT_TRUE(ClickButton(2));
  EXPECT_TRUE(mFiles.empty());
}

}  // namespace
