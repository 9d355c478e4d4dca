// The shell driven by the test host, as a host drives it: the whole command sequence of an
// effect's life, failures mapped to host codes, and the host's checks of handle locks,
// suites and leaks; and the built module loaded the way a host loads it.
#include <gtest/gtest.h>

#include <cstring>

#include "compat/MemoryHandles.h"
#include "shell/ShellFixture.h"
#include "shell/ShellHooks.h"
#include "shell/entry/Dispatch.h"
#include "sync/StaticList.h"
#include "testhost/Dispatcher.h"
#include "testhost/Host.h"
#include "testhost/ModuleLoader.h"

using namespace shelltest;

namespace {

// Sequence data the way the sequence-data code will keep it: a handle made at setup and
// disposed of at setdown, through the host's callbacks or the suite's own handles.
PF_Err SequenceCommands(FilterShell& shell, PF_Cmd cmd) {
  PF_InData* in = shell.GetInData();
  PF_OutData* out = shell.GetOutData();
  const bool hostHandles = in->utils != nullptr && in->utils->host_new_handle != nullptr;
  if (cmd == PF_Cmd_SEQUENCE_SETUP) {
    out->sequence_data = hostHandles ? in->utils->host_new_handle(16) : NewHandle(16);
  } else if (cmd == PF_Cmd_SEQUENCE_SETDOWN && in->sequence_data != nullptr) {
    if (hostHandles) {
      in->utils->host_dispose_handle(in->sequence_data);
    } else {
      DisposeHandle(in->sequence_data);
    }
    out->sequence_data = nullptr;
  }
  return 0;
}

class TestHostDriven : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    ShellHooks hooks;
    hooks.sequenceCommand = &SequenceCommands;
    InstallShellHooks(hooks);
  }
  void TearDown() override {
    InstallShellHooks(ShellHooks{});
    ShellFixture::TearDown();
  }
};

void RunLifeCycle(testhost::HostProfile profile) {
  testhost::LoadedModule module(&KrvMultifilterEntry, &KrvMain);
  testhost::Host host(profile);
  host.UseModule(module);
  host.SetRequireBalancedSuites(true);
  testhost::Effect& effect = host.AddEffect(kTestId);
  testhost::Dispatcher dispatcher(effect);
  ASSERT_EQ(dispatcher.Setup(), 0);
  EXPECT_TRUE(KRV6_AE::StaticList::IsSafe());
  EXPECT_NE(effect.SequenceData(), nullptr);
  {
    testhost::OwnedWorld output;
    EXPECT_EQ(dispatcher.RenderLegacy(0, &output), 0);
  }
  EXPECT_EQ(dispatcher.About(), 0);
  EXPECT_STREQ(dispatcher.LastOut().return_msg, "About the test filter\r");
  EXPECT_EQ(dispatcher.UpdateParamsUI(), 0);
  EXPECT_EQ(dispatcher.DoDialog(), 0);
  EXPECT_EQ(dispatcher.QueryDynamicFlags(), 0);
  EXPECT_EQ(dispatcher.Send(PF_Cmd_PRIVATE_1000), 514);
  EXPECT_EQ(dispatcher.Send(PF_Cmd_VERSION_QUERY), 6);
  EXPECT_EQ(dispatcher.Teardown(), 0);
  EXPECT_FALSE(KRV6_AE::StaticList::IsSafe());
  host.CheckLeaks();
  EXPECT_EQ(host.Problems().Total(), 0u) << host.Problems().Describe();
  EXPECT_EQ(FilterIDStackDepth(), 1u);
  EXPECT_EQ(LiveFilters().load(), 0);
}

TEST_F(TestHostDriven, AnEffectsWholeLifeLeavesNothingUnbalanced) {
  RunLifeCycle(testhost::HostProfile::AfterEffects(13, 2));
}

TEST_F(TestHostDriven, WithoutHostHandleCallbacksTheSuitesOwnHandlesBalanceToo) {
  testhost::HostProfile profile = testhost::HostProfile::AfterEffects(12, 14);
  profile.mHandleCallbacks = false;
  RunLifeCycle(profile);
  EXPECT_EQ(MemoryHandles::LiveCount(), 0u);
}

TEST_F(TestHostDriven, FailuresReachTheHostAsCodesWithTheLocksBalanced) {
  struct Case {
    std::function<void(ScriptedFilter&)> action;
    PF_Err expected;
    const char* message;
  };
  const Case cases[] = {
      {[](ScriptedFilter&) { throw std::bad_alloc(); }, 4, kOutOfMemoryText()},
      {[](ScriptedFilter&) { throw -108; }, 4, kOutOfMemoryText()},
      {[](ScriptedFilter&) { throw 77; }, 512, kUnspecifiedText()},
      {[](ScriptedFilter& f) { f.SetErrorStatus(517); }, 517, ""},
  };
  testhost::LoadedModule module(&KrvMultifilterEntry, &KrvMain);
  testhost::Host host(testhost::HostProfile::AfterEffects(13, 2));
  host.UseModule(module);
  testhost::Effect& effect = host.AddEffect(kTestId);
  testhost::Dispatcher dispatcher(effect);
  ASSERT_EQ(dispatcher.Setup(), 0);
  for (const Case& c : cases) {
    ScriptedFilter::ActionFor(kTestId) = [&c](ScriptedFilter& f) {
      if (f.GetCommand() == PF_Cmd_RENDER) c.action(f);
    };
    EXPECT_EQ(dispatcher.Send(PF_Cmd_RENDER), c.expected);
    EXPECT_STREQ(dispatcher.LastOut().return_msg, c.message);
    EXPECT_EQ(FilterIDStackDepth(), 1u);
    EXPECT_EQ(LiveFilters().load(), 0);
  }
  ScriptedFilter::ActionFor(kTestId) = nullptr;
  EXPECT_EQ(dispatcher.Teardown(), 0);
  host.CheckLeaks();
  EXPECT_EQ(host.Problems().Total(), 0u) << host.Problems().Describe();
}

TEST(BuiltModule, LoadsAsAHostLoadsItAndRefusesFiltersItDoesNotCarry) {
  testhost::LoadedModule module(KRV_TEST_MODULE_PATH);
  ASSERT_TRUE(module.IsUsable()) << module.Error();
  ASSERT_NE(module.Entries().mMain, nullptr);
  ASSERT_NE(module.Entries().mMainAlias, nullptr);
  PF_InData in{};
  in.appl_id = PF_APPL_ID_AFTER_EFFECTS;
  in.version = {13, 2};
  PF_OutData out{};
  // An identifier no filter class claims is refused.
  constexpr int32_t kUnclaimedId = 9999;
  EXPECT_EQ(module.Entries().mMultiFilter(kUnclaimedId, PF_Cmd_ABOUT, &in, &out, nullptr, nullptr, nullptr), 513);
  EXPECT_EQ(module.Entries().mMultiFilter(kUnclaimedId, PF_Cmd_VERSION_QUERY, &in, &out, nullptr, nullptr, nullptr), 513);
  // main answers as AEmain: the module's own state has no filter recorded.
  EXPECT_EQ(module.Entries().mMainAlias(PF_Cmd_RENDER, &in, &out, nullptr, nullptr, nullptr), 4);
  EXPECT_STREQ(out.return_msg, kOutOfMemoryText());
}

}  // namespace
