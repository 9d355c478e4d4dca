// Parameter setup through the test host: what a filter's table declares to hosts of
// different limits and API versions, with the host's count of parameters.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "shell/params/TableFilter.h"

using namespace paramtest;

namespace {

class ParamSetup : public TableFilterTest {};

// One of each kind the static tables make, in table order.
void MixedTable() {
  TableSpec& s = Filter();
  s.descriptions = {
      {Id(1), Slider(0.0f, 100.0f, 25.0f)},
      {Id(2), Slider(-360.0f, 360.0f, 45.0f, kParamTypeAngle)},
      {Id(3), Slider(0.0f, 1.0f, 0.25f, kParamTypePoint)},
      {Id(4), Slider(0.0f, 1.0f, 0.75f)},
      {Id(5), ParamDescriptor(Pix32{{255, 10, 20, 30}}, kParamTypeColour, 0)},
      {Id(6), Word(1, kParamTypeCheckbox)},
      {Id(7), Word(2, kParamTypePopup)},
      {Id(8), Word(0, 48)},  // popup hidden where the composition window has widgets
      {Id(9), Word(0, 23)},
      {Id(10), Word(0, 24)},
      {Id(11), Word(0, 22)},
      {Id(12), Word(0, 28)},  // the filter's own custom control, which this filter does not make
      {Id(13), Slider(0.0f, 2.0f, 1.0f, 65)},
  };
  s.table = {Entry(Id(1), "Amount"),
             Entry(Id(2), "Angle"),
             Entry(Id(3), "Centre"),
             Entry(Id(5), "Colour"),
             Entry(Id(6), "Invert", 0, "On"),
             Entry(Id(7), "Mode", 3, "Box|Fast|Gaussian"),
             Entry(Id(8), "Overlay", 2, "Off|On"),
             Entry(Id(9), "__Blend__"),
             Entry(Id(10), nullptr),
             Entry(Id(11), "Mask"),
             Entry(Id(12), "Curve"),
             Entry(Id(13), "Type 65 is a slider")};
}

TEST_F(ParamSetup, AfterEffectsGetsEachKindInTableOrder) {
  MixedTable();
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.GlobalSetup(), 0);
  ASSERT_EQ(hosted.dispatcher.ParamsSetup(), 0);
  const testhost::ParamStore& params = hosted.effect.Params();
  // The input layer, then everything but the hidden popup and the missing custom control.
  const PF_ParamType expected[] = {PF_Param_LAYER, PF_Param_FIX_SLIDER, PF_Param_ANGLE, PF_Param_POINT,
                                   PF_Param_COLOR, PF_Param_CHECKBOX, PF_Param_POPUP, PF_Param_GROUP_START,
                                   PF_Param_GROUP_END, PF_Param_PATH, PF_Param_FIX_SLIDER};
  ASSERT_EQ(params.Count(), 11);
  EXPECT_EQ(hosted.effect.DeclaredCount(), 11);
  for (int i = 0; i < params.Count(); ++i) EXPECT_EQ(params.Declared(i).param_type, expected[i]) << i;
  EXPECT_EQ(params.Declared(1).u.fd.dephault, 25 << 16);
  EXPECT_EQ(params.Declared(1).u.fd.valid_max, 100 << 16);
  EXPECT_EQ(params.Declared(2).u.ad.dephault, 45 << 16);
  // Point defaults go to the host in percent of the layer.
  EXPECT_EQ(params.Declared(3).u.td.x_dephault, 25 << 16);
  EXPECT_EQ(params.Declared(3).u.td.y_dephault, 75 << 16);
  EXPECT_EQ(params.Declared(4).u.cd.dephault.alpha, 255);
  EXPECT_EQ(params.Declared(4).u.cd.dephault.blue, 30);
  EXPECT_EQ(params.Declared(5).u.bd.dephault, 1);
  EXPECT_STREQ(params.Declared(5).u.bd.nameptr, "On");
  EXPECT_EQ(params.Declared(6).u.pd.dephault, 3);
  EXPECT_EQ(params.Declared(6).u.pd.num_choices, 3);
  EXPECT_STREQ(params.Declared(6).u.pd.namesptr, "Box|Fast|Gaussian");
  EXPECT_STREQ(params.Declared(7).name, "Blend");
  EXPECT_EQ(params.Declared(9).u.path_d.path_id, Id(11));
  EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
}

TEST_F(ParamSetup, HostsWithoutAfterEffectsFeaturesGetFewerRecords) {
  MixedTable();
  struct Case {
    testhost::HostProfile profile;
    int count;
  };
  // Premiere has the widgets (the hidden popup goes) but no paths; API 11.7 has no groups
  // and keeps the popup; 11.8 has groups.
  const Case cases[] = {{testhost::HostProfile::Premiere(13, 2), 10},
                        {testhost::HostProfile::AfterEffects(11, 7), 9},
                        {testhost::HostProfile::AfterEffects(11, 8), 11}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    MixedTable();
    HostedEffect hosted(c.profile);
    ASSERT_EQ(hosted.dispatcher.GlobalSetup(), 0);
    ASSERT_EQ(hosted.dispatcher.ParamsSetup(), 0);
    EXPECT_EQ(hosted.effect.Params().Count(), c.count) << c.profile.Describe();
    EXPECT_EQ(hosted.effect.DeclaredCount(), c.count) << c.profile.Describe();
    EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
  }
}

TEST_F(ParamSetup, EachHostGetsAtMostItsLimitAndTheFilterKnowsItDroppedSome) {
  struct Case {
    testhost::HostProfile profile;
    int declared;
  };
  const Case cases[] = {{testhost::HostProfile::AfterEffects(13, 2), 512},
                        {testhost::HostProfile::Premiere(13, 2), 700},
                        {testhost::HostProfile::Premiere(12, 4), 255},
                        {testhost::HostProfile::Application(PF_APPL_ID_OFX, 13, 2), 128}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    Filter().descriptions = {{Id(1), Slider(0.0f, 1.0f, 0.5f)}};
    Filter().table.assign(699, Entry(Id(1), "Same"));
    bool dropped = false;
    int lastHostIndex = 0;
    Filter().action = [&](FilterShell& f) {
      if (f.GetCommand() != PF_Cmd_PARAMS_SETUP) return;
      dropped = f.TooManyParameters();
      lastHostIndex = static_cast<int>(f.GetHostIndex(699));
    };
    HostedEffect hosted(c.profile);
    ASSERT_EQ(hosted.dispatcher.GlobalSetup(), 0);
    ASSERT_EQ(hosted.dispatcher.ParamsSetup(), 0);
    EXPECT_EQ(hosted.effect.Params().Count(), c.declared) << c.profile.Describe();
    EXPECT_EQ(hosted.effect.DeclaredCount(), c.declared) << c.profile.Describe();
    EXPECT_EQ(dropped, c.declared < 700) << c.profile.Describe();
    EXPECT_EQ(lastHostIndex, c.declared < 700 ? -1 : 699) << c.profile.Describe();
  }
}

TEST_F(ParamSetup, SliderValuesSaturateAtBothEndsAndNaNBecomesZero) {
  Filter().descriptions = {{Id(1), Slider(-40000.0f, 40000.0f, 100000.0f)},
                         {Id(2), Slider(-1.5f, 0.0f, std::nanf(""))}};
  Filter().table = {Entry(Id(1), "Wide"), Entry(Id(2), "Small")};
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.GlobalSetup(), 0);
  ASSERT_EQ(hosted.dispatcher.ParamsSetup(), 0);
  const PF_ParamDef wide = hosted.effect.Params().Declared(1);
  EXPECT_EQ(wide.u.fd.valid_min, INT_MIN);
  EXPECT_EQ(wide.u.fd.slider_min, INT_MIN);
  EXPECT_EQ(wide.u.fd.valid_max, INT_MAX);
  EXPECT_EQ(wide.u.fd.dephault, INT_MAX);
  const PF_ParamDef small = hosted.effect.Params().Declared(2);
  EXPECT_EQ(small.u.fd.valid_min, -98304);
  EXPECT_EQ(small.u.fd.dephault, 0);
}

TEST_F(ParamSetup, NamesKeep31CharactersAndGroupsStartCollapsedOnlyWhereHonoured) {
  const char* kLong = "A name of forty characters, cut at 31 ..";
  Filter().descriptions = {{Id(1), Slider(0.0f, 1.0f, 0.5f)}, {Id(2), Word(0, 23)}, {Id(3), Word(0, 24)},
                         {Id(4), Word(0, 23)}, {Id(5), Word(0, 24)}};
  Filter().table = {Entry(Id(1), kLong), Entry(Id(2), "Closed", 0, nullptr, PF_ParamFlag_START_COLLAPSED),
                  Entry(Id(3), nullptr), Entry(Id(4), "Open", 0, nullptr, PF_ParamFlag_START_COLLAPSED),
                  Entry(Id(5), nullptr)};
  HostedEffect ae(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(ae.dispatcher.GlobalSetup(), 0);
  ASSERT_EQ(ae.dispatcher.ParamsSetup(), 0);
  EXPECT_EQ(std::string(ae.effect.Params().Declared(1).name), std::string(kLong, 31));
  EXPECT_NE(ae.effect.Params().Declared(2).flags & PF_ParamFlag_START_COLLAPSED, 0);

  TearDown();
  SetUp();
  Filter().descriptions = {{Id(2), Word(0, 23)}, {Id(3), Word(0, 24)}};
  Filter().table = {Entry(Id(2), "Closed", 0, nullptr, PF_ParamFlag_START_COLLAPSED), Entry(Id(3), nullptr)};
  HostedEffect other(testhost::HostProfile::Application(PF_APPL_ID_OFX, 13, 2));
  ASSERT_EQ(other.dispatcher.GlobalSetup(), 0);
  ASSERT_EQ(other.dispatcher.ParamsSetup(), 0);
  EXPECT_EQ(other.effect.Params().Declared(1).flags & PF_ParamFlag_START_COLLAPSED, 0);
}

TEST_F(ParamSetup, SupervisedEntriesCarryTheFlagExceptInFinalCut) {
  Filter().descriptions = {{Id(1), Word(0, kParamTypeCheckbox)}, {Id(2), Word(0, kParamTypeCheckbox)}};
  Filter().table = {Entry(Id(1), "Watched", 0, "", PF_ParamFlag_SUPERVISE), Entry(Id(2), "Plain")};
  HostedEffect ae(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(ae.dispatcher.GlobalSetup(), 0);
  ASSERT_EQ(ae.dispatcher.ParamsSetup(), 0);
  EXPECT_NE(ae.effect.Params().Declared(1).flags & PF_ParamFlag_SUPERVISE, 0);
  EXPECT_EQ(ae.effect.Params().Declared(2).flags & PF_ParamFlag_SUPERVISE, 0);

  TearDown();
  SetUp();
  Filter().descriptions = {{Id(1), Word(0, kParamTypeCheckbox)}};
  Filter().table = {Entry(Id(1), "Watched", 0, "", PF_ParamFlag_SUPERVISE)};
  HostedEffect fcp(testhost::HostProfile::Application(PF_APPL_ID_FINAL_CUT, 13, 2));
  ASSERT_EQ(fcp.dispatcher.GlobalSetup(), 0);
  ASSERT_EQ(fcp.dispatcher.ParamsSetup(), 0);
  EXPECT_EQ(fcp.effect.Params().Declared(1).flags & PF_ParamFlag_SUPERVISE, 0);
  EXPECT_EQ(fcp.effect.Params().Declared(1).u.bd.nameptr, nullptr);
}

}  // namespace
