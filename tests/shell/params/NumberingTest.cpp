// The three numberings of a filter's parameters and the conversions between them, with -1
// or null for what does not exist.
#include <gtest/gtest.h>

#include <memory>

#include "shell/ShellHooks.h"
#include "shell/controls/AEControl.h"
#include "shell/controls/LayerControls.h"
#include "shell/params/TableFilter.h"

using namespace paramtest;

namespace {

class Numbering : public TableFilterTest {
 protected:
  // Controls 0 to 4 where control 2 (a popup hidden where the composition window has widgets)
  // is not declared to After Effects.
  void SetUp() override {
    TableFilterTest::SetUp();
    Filter().descriptions = {{Id(1), Slider(0.0f, 1.0f, 0.5f)},
                           {Id(2), Word(0, 48)},
                           {Id(3), Slider(0.0f, 1.0f, 0.5f)},
                           {Id(4), Slider(0.0f, 1.0f, 0.5f)}};
    Filter().table = {Entry(Id(1), "One"), Entry(Id(2), "Two", 2, "a|b"), Entry(Id(3), "Three"), Entry(Id(4), "Four")};
    Filter().keepsHostIndexTable = true;
  }
};

TEST_F(Numbering, ControlsSkipTheHostIndexOfAnUndeclaredControl) {
  struct Seen {
    long hostIndex[5];
    long byHostIndex2 = -2;
    long idByHostIndex2 = -2;
    long optimized[5];
    long paramIndex = -2;
  } seen{};
  Filter().action = [&](FilterShell& f) {
    if (f.GetCommand() != PF_Cmd_USER_CHANGED_PARAM) return;
    f.PrepareParams();
    for (int c = 0; c < 5; ++c) seen.hostIndex[c] = f.GetHostIndex(c);
    AEControl* control = f.GetControlByHostIndex(2);
    seen.byHostIndex2 = control != nullptr ? control->GetControlNumber() : -1;
    seen.idByHostIndex2 = f.GetParamIDByHostIndex(2);
    for (int h = 0; h < 5; ++h) seen.optimized[h] = f.GetControlIDByHostIndexOptimized(h);
    seen.paramIndex = f.GetParamIndex(Id(4));
  };
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_EQ(hosted.dispatcher.UserChangedParam(1), 0);
  EXPECT_EQ(hosted.effect.Params().Count(), 4);
  const long expected[5] = {0, 1, -1, 2, 3};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(seen.hostIndex[c], expected[c]) << c;
  EXPECT_EQ(seen.byHostIndex2, 3);
  EXPECT_EQ(seen.idByHostIndex2, static_cast<long>(Id(3)));
  EXPECT_EQ(Filter().hostIndexTable, (std::vector<int>{0, 1, 3, 4}));
  const long optimized[5] = {0, 1, 3, 4, -1};
  for (int h = 0; h < 5; ++h) EXPECT_EQ(seen.optimized[h], optimized[h]) << h;
  EXPECT_EQ(seen.paramIndex, 3);
  // The host stored the table identifiers of the declared controls.
  EXPECT_EQ(hosted.effect.Params().Declared(2).uu.id, static_cast<int32_t>(Id(3)));
}

TEST_F(Numbering, MissingThingsAnswerMinusOneOrNull) {
  bool checked = false;
  Filter().action = [&](FilterShell& f) {
    if (f.GetCommand() != PF_Cmd_USER_CHANGED_PARAM) return;
    checked = true;
    const uint32_t unknown = Id(99);
    EXPECT_EQ(f.GetControlNumber(unknown), -1);
    EXPECT_FALSE(f.ParameterHasAControl(unknown));
    EXPECT_EQ(f.GetParamIndex(unknown), -1);
    EXPECT_EQ(f.GetParamControl(unknown), nullptr);
    EXPECT_EQ(f.GetControl(-1), nullptr);
    EXPECT_EQ(f.GetControl(5), nullptr);
    EXPECT_EQ(f.GetHostIndex(-1), -1);
    EXPECT_EQ(f.ResolveParamIndex(5), -1);
    EXPECT_EQ(f.GetControlByHostIndex(4), nullptr);
    EXPECT_EQ(f.GetControlByHostIndex(5), nullptr);
    EXPECT_EQ(f.GetParamIDByHostIndex(7), -1);
    // The blank record answers for an index the host did not declare.
    const PF_ParamDef* blank = f.GetParamDef(f.GetHostParamCount());
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->param_type, 0);
    EXPECT_EQ(blank->u.fd.value, 0);
  };
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_EQ(hosted.dispatcher.UserChangedParam(1), 0);
  EXPECT_TRUE(checked);
}

TEST_F(Numbering, ControlsRegisteredOutOfOrderOrTwiceAreRefused) {
  PF_Err again = 0, beyond = 0;
  Filter().action = [&](FilterShell& f) {
    if (f.GetCommand() != PF_Cmd_USER_CHANGED_PARAM) return;
    f.PrepareParams();
    again = f.SetControl(2, new AEInputLayerControl(2));
    beyond = f.SetControl(5, new AEInputLayerControl(5));
  };
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_EQ(hosted.dispatcher.UserChangedParam(1), 0);
  EXPECT_EQ(again, 512);
  // Number 5 is the next in order but lies beyond the list.
  EXPECT_EQ(beyond, 513);
}

TEST_F(Numbering, ABlindControlAnswersForOneHostIndexWithoutBuildingTheRest) {
  std::unique_ptr<AEControl> blind;
  bool listAfter = true;
  Filter().action = [&](FilterShell& f) {
    if (f.GetCommand() != PF_Cmd_UPDATE_PARAMS_UI) return;
    // The optimised table was filled by an earlier object; a fresh one builds nothing else.
    blind.reset(f.BlindCreateControl(2));
    listAfter = f.HasControlList();
  };
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  Filter().hostIndexTable = {0, 1, 3, 4};
  InstallShellHooks([] {
    ShellHooks hooks;
    hooks.handleSupervisorControls = nullptr;
    return hooks;
  }());
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  ASSERT_NE(blind, nullptr);
  EXPECT_EQ(blind->GetControlNumber(), 3);
  EXPECT_EQ(blind->GetParamID(), Id(3));
  EXPECT_FALSE(listAfter);
  blind.reset();
}

}  // namespace
