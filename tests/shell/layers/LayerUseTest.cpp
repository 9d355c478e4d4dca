// Whether a layer parameter refers to a layer and which: SmartFX filters ask their layer
// control (a reference-only layer through the host's layer stream), other filters read the
// host's record the way each host marks a chosen layer.
#include <gtest/gtest.h>

#include "shell/common/HostIdentification.h"
#include "shell/layers/ShellLayer.h"
#include "shell/params/TableFilter.h"
#include "shell/render/RenderEntry.h"
#include "shell/render/RenderTestFilter.h"
#include "testhost/Suites.h"

using namespace paramtest;

namespace {

// Each test builds a hosted effect with three table parameters and asks IsLayerUsed and GetLayerID
// about them from Filter().action, which runs inside a host command. The answers go into locals
// and are checked once the command is over. The input layer is bound before Setup; the other
// layers can be bound only after it, because Setup adds the parameters they belong to. Teardown
// and the leak check close each run.
class LayerUse : public TableFilterTest {
 protected:
  void SetUp() override {
    TableFilterTest::SetUp();
    InstallRenderEntryHooks();
    // A layer, a reference-only layer and a slider.
    Filter().descriptions = {{Id(1), Word(0, 19)}, {Id(2), Word(0, 59)}, {Id(3), Slider(0.0f, 1.0f, 0.5f)}};
    Filter().table = {Entry(Id(1), "Second Layer"), Entry(Id(2), "Reference Layer"), Entry(Id(3), "Amount")};
  }
  // Takes the profile by value and adapts the copy: worlds in the pixel format of this build, and
  // smart rendering on or off as the test needs.
  static testhost::HostProfile Profile(testhost::HostProfile profile, bool smart) {
    profile.mWorldFormat = rendertest::ModuleFormat();
    profile.mSmartRender = smart;
    return profile;
  }
  // The identifier is the number GetLayerID is expected to hand back, so tests give different
  // layers different ones.
  static std::shared_ptr<testhost::LayerSource> Layer(int32_t id) {
    auto layer = std::make_shared<testhost::LayerSource>(rendertest::GradientLayer(20, 10));
    layer->mLayerId = id;
    return layer;
  }
};

TEST_F(LayerUse, SmartFiltersAskTheControlOrTheLayerStream) {
  for (bool bound : {true, false}) {
    HostedEffect hosted(Profile(testhost::HostProfile::AfterEffects(), true));
    hosted.effect.Params().BindLayer(0, std::make_shared<testhost::LayerSource>(rendertest::GradientLayer(64, 48)));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    // The input layer and the three table entries make 4, so table entry n sits at host index n.
    ASSERT_EQ(hosted.effect.Params().Count(), 4);
    if (bound) {
      hosted.effect.Params().BindLayer(1, Layer(5));
      hosted.effect.Params().BindLayer(2, Layer(7));
    }
    // The start values are the opposite of, or differ from, what is expected, so an answer that is
    // not written is noticed.
    bool ran = false, used0 = true, used1 = !bound, used2 = !bound, used3 = true;
    int32_t id0 = 0, id2 = -2, status = -1;
    Filter().action = [&](FilterShell& f) {
      // The action is called for other commands too; only the smart render is of interest.
      if (f.GetCommand() != PF_Cmd_SMART_RENDER) return;
      used0 = IsLayerUsed(f, 0);  // the input layer is no layer control
      used1 = IsLayerUsed(f, 1);
      used2 = IsLayerUsed(f, 2);
      used3 = IsLayerUsed(f, 3);
      id0 = GetLayerID(f, 0);
      id2 = GetLayerID(f, 2);
      status = f.GetErrorStatus();
      ran = true;
    };
    {
      // The inner block ends the life of the output world before Teardown and the leak check.
      testhost::OwnedWorld out;
      ASSERT_EQ(hosted.dispatcher.RenderSmart(0, &out), 0);
    }
    Filter().action = nullptr;
    ASSERT_TRUE(ran);
    EXPECT_FALSE(used0);
    EXPECT_EQ(used1, bound);
    EXPECT_EQ(used2, bound);
    EXPECT_FALSE(used3);
    EXPECT_EQ(id0, -1);
    // 0 means a layer control with no layer chosen, unlike the -1 given above for the input layer,
    // which is no layer control at all.
    EXPECT_EQ(id2, bound ? 7 : 0);
    EXPECT_EQ(status, 0);
    // A stream fetched to identify a layer has to be given back to the host by the end of the
    // render.
    EXPECT_EQ(testhost::LiveStreams(), 0);
    EXPECT_EQ(hosted.dispatcher.Teardown(), 0);
    hosted.host.CheckLeaks();
    EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
  }
}

TEST_F(LayerUse, LayerIdentifierOnlyWhereTheHostCanTell) {
  struct Case {
    const char* name;
    testhost::HostProfile profile;
    const char* withdrawn;  // a suite the host does not offer
    PF_Err streamError;
    int32_t id;
    int32_t status;
  };
  const Case cases[] = {
      {"After Effects", testhost::HostProfile::AfterEffects(), nullptr, 0, 5, 0},
      {"Premiere", testhost::HostProfile::Premiere(13, 2), nullptr, 0, -1, 0},
      {"no effect suite", testhost::HostProfile::AfterEffects(), kAEGPEffectSuite, 0, -1, 0},
      {"no stream suite", testhost::HostProfile::AfterEffects(), kAEGPStreamSuite, 0, -1, 0},
      {"host error", testhost::HostProfile::AfterEffects(), nullptr, PF_Err_INVALID_INDEX, 0, PF_Err_INVALID_INDEX},
  };
  for (const Case& c : cases) {
    // Each case runs on a fresh fixture, so no filter state passes from one host to the next. The
    // last SetUp is matched by the fixture's normal TearDown.
    TearDown();
    SetUp();
    HostedEffect hosted(Profile(c.profile, false));
    // Withdrawn before Setup, so the effect does not see the suite at any point of its life.
    if (c.withdrawn != nullptr) hosted.host.Suites().WithdrawAll(c.withdrawn);
    hosted.effect.Params().BindLayer(0, std::make_shared<testhost::LayerSource>(rendertest::GradientLayer(64, 48)));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0) << c.name;
    auto layer = Layer(5);
    // Makes the host's stream request fail in the last case. The identifier is then 0 rather than
    // -1, and the host's code stays in the filter's status.
    layer->mStreamError = c.streamError;
    hosted.effect.Params().BindLayer(1, layer);
    int32_t id = -2, sliderId = -2, status = -1;
    Filter().action = [&](FilterShell& f) {
      if (f.GetCommand() != PF_Cmd_RENDER) return;
      sliderId = GetLayerID(f, 3);  // not a layer control
      id = GetLayerID(f, 1);
      // Read after both queries, so an error left by either of them would show.
      status = f.GetErrorStatus();
    };
    {
      testhost::OwnedWorld out;
      // The result is not compared, since in the last case the filter ends the render holding the
      // host's error.
      hosted.dispatcher.RenderLegacy(0, &out);
    }
    Filter().action = nullptr;
    EXPECT_EQ(id, c.id) << c.name;
    EXPECT_EQ(sliderId, -1) << c.name;
    EXPECT_EQ(status, c.status) << c.name;
    EXPECT_EQ(testhost::LiveStreams(), 0) << c.name;
    hosted.dispatcher.Teardown();
    hosted.host.CheckLeaks();
  }
}

// Other filters read the host's record: a chosen layer is marked by reserved0 (Premiere: not
// 0 and not 0xFFFFFFFF; VDS hosts: reserved_long1 >= 0).
TEST_F(LayerUse, OtherFiltersReadTheHostsMarkOfAChosenLayer) {
  // Only the address is offered as a suite; static keeps it valid for all cases.
  static const int kVdsSuite = 0;
  struct Case {
    const char* name;
    testhost::HostProfile profile;
    bool vds;
    void* reserved0;
    int32_t reservedLong1;
    bool used;
  };
  void* const someLayer = reinterpret_cast<void*>(uintptr_t{0x1000});
  // Made from a 32-bit number, so in a 64-bit build the upper half of the pointer is zero: the
  // mark is 0xFFFFFFFF, not a pointer with all its bits set.
  void* const allOnes = reinterpret_cast<void*>(uintptr_t{0xFFFFFFFFu});
  // The two VDS rows set the fields against each other: chosen has a null reserved0 and none has a
  // non-null one. They pass only if reserved_long1 alone decides there.
  const Case cases[] = {
      {"AE chosen", testhost::HostProfile::AfterEffects(), false, someLayer, -1, true},
      {"AE none", testhost::HostProfile::AfterEffects(), false, nullptr, 0, false},
      {"Premiere chosen", testhost::HostProfile::Premiere(13, 2), false, someLayer, 0, true},
      {"Premiere all ones", testhost::HostProfile::Premiere(13, 2), false, allOnes, 0, false},
      {"Premiere none", testhost::HostProfile::Premiere(13, 2), false, nullptr, 0, false},
      {"VDS chosen", testhost::HostProfile::AfterEffects(), true, nullptr, 0, true},
      {"VDS none", testhost::HostProfile::AfterEffects(), true, someLayer, -1, false},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    HostedEffect hosted(Profile(c.profile, false));
    // Offered before Setup, because the host is expected to be recognised as VDS right after it.
    if (c.vds) hosted.host.Suites().Offer("VDS App Suite", 1, &kVdsSuite);
    hosted.effect.Params().BindLayer(0, std::make_shared<testhost::LayerSource>(rendertest::GradientLayer(64, 48)));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0) << c.name;
    EXPECT_EQ(IsRunningVDS(), c.vds ? 1 : 0) << c.name;
    bool used = !c.used, slider = true, outside = true, ran = false;
    Filter().action = [&](FilterShell& f) {
      if (f.GetCommand() != PF_Cmd_RENDER) return;
      PF_LayerDef& record = f.GetParams()[1]->u.ld;
      // The marks are made up and 0x1000 points to no layer, so the host's record is put back as
      // soon as the question is answered and the rest of the render sees the real one.
      const PF_LayerDef saved = record;
      record.reserved0 = c.reserved0;
      record.reserved_long1 = c.reservedLong1;
      used = IsLayerUsed(f, 1);
      record = saved;
      slider = IsLayerUsed(f, 3);
      // The effect has 4 parameters, so 4 is the first index past the end and -1 lies before the
      // start.
      outside = IsLayerUsed(f, 4) || IsLayerUsed(f, -1);
      ran = true;
    };
    {
      testhost::OwnedWorld out;
      EXPECT_EQ(hosted.dispatcher.RenderLegacy(0, &out), 0) << c.name;
    }
    Filter().action = nullptr;
    // Without this check a render that skipped the action would leave only the start values to
    // compare.
    ASSERT_TRUE(ran) << c.name;
    EXPECT_EQ(used, c.used) << c.name;
    EXPECT_FALSE(slider) << c.name;
    EXPECT_FALSE(outside) << c.name;
    EXPECT_EQ(hosted.dispatcher.Teardown(), 0);
    hosted.host.CheckLeaks();
    EXPECT_EQ(hosted.host.Problems().Total(), 0u) << c.name << hosted.host.Problems().Describe();
  }
}

}  // namespace
