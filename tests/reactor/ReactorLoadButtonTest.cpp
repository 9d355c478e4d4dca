// The group's load buttons: the audio-file button hands the chosen file to the filter, the
// folder button the chosen folder; a cancelled panel and a load type without a panel change
// nothing.
#include <gtest/gtest.h>

#include "ReactorGroupFixture.h"
#include "compat/ui/ScriptedUi.h"
#include "reactor/ReactorParamIds.h"
#include "ui/AECustomUILoadButton.h"

namespace reactortest {
namespace {

using namespace GEN2;

class ReactorLoadButtons : public ReactorHostTest {
 protected:
  ui::ScriptedUi mUi;
  ui::StInstallUi mInstall{mUi};
};

TEST_F(ReactorLoadButtons, AChoiceReachesTheFilterAndACancelNothing) {
  HostedReactor hosted(testhost::HostProfile::AfterEffects(12, 10));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  InCall(hosted, [&](ReactorTestFilter& f) {
    auto* file = dynamic_cast<AECustomUILoadButton*>(f.GetParamControl(kBRExternalFile));
    auto* folder = dynamic_cast<AECustomUILoadButton*>(f.GetParamControl(kBRWatchFolder));
    ASSERT_NE(file, nullptr);
    ASSERT_NE(folder, nullptr);
    PF_EventExtra event{};
    mUi.CancelOpenFile();
    EXPECT_FALSE(file->LoadExternalFile(f, event));
    mUi.CancelChooseFolder();
    EXPECT_FALSE(folder->LoadExternalFile(f, event));
    EXPECT_EQ(ReactorTestFilter::sChosenFile, "");
    EXPECT_EQ(ReactorTestFilter::sChosenFolder, "");

    mUi.AnswerOpenFile({"/tmp/beat.aif"});
    EXPECT_TRUE(file->LoadExternalFile(f, event));
    mUi.AnswerChooseFolder("/tmp/sounds");
    EXPECT_TRUE(folder->LoadExternalFile(f, event));
    EXPECT_EQ(ReactorTestFilter::sChosenFile, "/tmp/beat.aif");
    EXPECT_EQ(ReactorTestFilter::sChosenFolder, "/tmp/sounds");
    EXPECT_EQ(mUi.UnscriptedCount(), 0u);
  });
  // A load type without a panel loads nothing and asks nothing.
  LoadBase other(static_cast<FileSystemLoadType>(1));
  InCall(hosted, [&](ReactorTestFilter& f) {
    other.SetFilterPtr(&f);
    EXPECT_FALSE(other.Load());
  });
  EXPECT_EQ(mUi.Requests().size(), 4u);
  Finish(hosted);
}

}  // namespace
}  // namespace reactortest
