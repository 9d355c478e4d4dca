// The load button of an external file: the event is handled only for a load button; after a
// load the hosts that can re-render are asked to, and Premiere also sees a parameter change.
#include <gtest/gtest.h>

#include "shell/controls/CheckboxControl.h"
#include "shell/controls/FixedConversion.h"
#include "shell/geometry/ExternalFileEvents.h"
#include "shell/params/CustomControlFactory.h"
#include "shell/registry/AERegistry.h"
#include "shell/params/TableFilter.h"

using namespace paramtest;

namespace {

// Runs CustomControlEventFilterExternalFileFolder from inside a real user-changed-parameter
// command, once per host profile. A test factory turns one table entry into a load button, and the
// filter's action sends the handler two events: one at the slider, one at the button. The button
// answers with gLoadAnswer and counts in gLoads; the effects on the host are read after the
// command has returned.
bool gLoadAnswer = true;
int gLoads = 0;

class TestLoadButton : public AECheckboxControl, public ExternalFileLoader {
 public:
  TestLoadButton(long controlNumber, uint32_t id) : AECheckboxControl(controlNumber, "Load", "Load", false, id, false, true) {}
  bool LoadExternalFile(FilterShell&, PF_EventExtra&) override {
    ++gLoads;
    return gLoadAnswer;
  }
};

AEControl* MakeLoadButton(FilterShell&, uint8_t typeByte, const AEParamInfo& entry, int controlNumber,
                          const ParamDescriptionOwner&) {
  // The byte matches the 60 given to Word for Id(2), so that entry becomes the button; for another
  // byte the factory answers null.
  return typeByte == 60 ? new TestLoadButton(controlNumber, entry.mParamID) : nullptr;
}

class ExternalFileEvent : public TableFilterTest {
 protected:
  void SetUp() override {
    TableFilterTest::SetUp();
    // Start-up first (the first call would install the shell's factory over the test's).
    sAEFilterMgr()->Init();
    mReplacedFactory = GetCustomControlFactory();
  }
  void TearDown() override {
    // The factory is process-wide, so it is put back before the base fixture is taken down.
    InstallCustomControlFactory(mReplacedFactory);
    TableFilterTest::TearDown();
  }
  CustomControlFactory mReplacedFactory = nullptr;
};

TEST_F(ExternalFileEvent, ALoadAsksTheHostToRenderAgain) {
  struct Case {
    const char* name;
    testhost::HostProfile profile;
    bool loads;
    bool rerender;
    bool bumped;
  };
  const Case cases[] = {
      {"After Effects", testhost::HostProfile::AfterEffects(), true, true, false},
      {"Premiere", testhost::HostProfile::Premiere(13, 2), true, true, true},
      {"TVQ host", testhost::HostProfile::Application(PF_APPL_ID_TVQ, 13, 2), true, true, false},
      {"Motion", testhost::HostProfile::Application(PF_APPL_ID_MOTION, 13, 2), true, false, false},
      {"nothing loaded", testhost::HostProfile::AfterEffects(), false, false, false},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh fixture. This TearDown also puts the old factory back, so the test's
    // factory has to be installed again after SetUp.
    TearDown();
    SetUp();
    InstallCustomControlFactory(&MakeLoadButton);
    Filter().descriptions = {{Id(1), Slider(0.0f, 100.0f, 5.0f)}, {Id(2), Word(0, 60)}};
    Filter().table = {Entry(Id(1), "Amount"), Entry(Id(2), "Load")};
    HostedEffect hosted(c.profile);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0) << c.name;
    gLoadAnswer = c.loads;
    gLoads = 0;
    // Each flag starts at the opposite of its expected value, so one that is not written fails the
    // check.
    bool handled = false, loaded = !c.loads, sliderHandled = true;
    long buttonIndex = -1;
    Filter().action = [&](FilterShell& f) {
      if (f.GetCommand() != PF_Cmd_USER_CHANGED_PARAM) return;
      // Events carry host indices, not control numbers, so both are translated first.
      buttonIndex = f.GetHostIndex(2);
      PF_EventExtra event{};
      event.effect_win.index = static_cast<PF_ParamIndex>(f.GetHostIndex(1));
      bool unused = false;
      // The last argument names the Amount slider, the parameter that Premiere sees changed: 5.0
      // becomes 5.1.
      sliderHandled = CustomControlEventFilterExternalFileFolder(f, event, &unused, static_cast<int>(Id(1)));
      event.effect_win.index = static_cast<PF_ParamIndex>(buttonIndex);
      handled = CustomControlEventFilterExternalFileFolder(f, event, &loaded, static_cast<int>(Id(1)));
    };
    // The change of parameter 1 only serves to get the action run within the right command.
    ASSERT_EQ(hosted.dispatcher.UserChangedParam(1), 0) << c.name;
    // The action refers to locals of this iteration and must not outlive them.
    Filter().action = nullptr;
    // An index still at -1 would mean that the action did not run for this command.
    ASSERT_GT(buttonIndex, 0) << c.name;
    EXPECT_FALSE(sliderHandled) << c.name;  // not a load button
    EXPECT_TRUE(handled) << c.name;
    EXPECT_EQ(gLoads, 1) << c.name;
    EXPECT_EQ(loaded, c.loads) << c.name;
    EXPECT_EQ((hosted.dispatcher.LastOut().out_flags & PF_OutFlag_FORCE_RERENDER) != 0, c.rerender) << c.name;
    const PF_Fixed amount = hosted.effect.Params().ValueAt(1, 0).u.fd.value;
    EXPECT_EQ(amount, FloatToFixed(c.bumped ? 5.1f : 5.0f)) << c.name;
    EXPECT_EQ(hosted.dispatcher.Teardown(), 0);
    EXPECT_EQ(hosted.host.Problems().Total(), 0u) << c.name << hosted.host.Problems().Describe();
  }
}

}  // namespace
