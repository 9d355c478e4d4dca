// Services the shell offers around a command: preset option panels with remembered choices,
// native alerts, and the hand-over points to the subsystems built on the shell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/Alerts.h"
#include "shell/ShellFixture.h"
#include "shell/ShellHooks.h"
#include "host/AlertSink.h"

using namespace shelltest;

namespace {

int sSaveAnswer = 0;
bool sLoadOK = false;
int sLoadPreserve = 0, sLoadAtCurrent = 0;
bool sSeenPreserve = false, sSeenAtCurrent = false;

bool LoadPanel(bool preserve, bool atCurrent, int& preserveChoice, int& atCurrentChoice) {
  sSeenPreserve = preserve;
  sSeenAtCurrent = atCurrent;
  preserveChoice = sLoadPreserve;
  atCurrentChoice = sLoadAtCurrent;
  return sLoadOK;
}

class ShellServices : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    ShellHooks hooks;
    hooks.runPresetSavePanel = [] { return sSaveAnswer; };
    hooks.runPresetLoadPanel = &LoadPanel;
    hooks.prepareEvent = [](FilterShell&) -> PF_Err {
      ++sPrepared;
      return 0;
    };
    hooks.handleSupervisorControls = [](FilterShell&) -> PF_Err {
      ++sSupervised;
      return 0;
    };
    InstallShellHooks(hooks);
    sPrepared = sSupervised = 0;
  }
  void TearDown() override {
    InstallShellHooks(ShellHooks{});
    SetAlertReceiver(nullptr);
    ShellFixture::TearDown();
  }
  static inline int sPrepared = 0;
  static inline int sSupervised = 0;
};

// The Static button (1) must give a static preset and Animate (2) an animated one.
TEST_F(ShellServices, PresetTypePanelAnswersStaticAnimatedOrCancel) {
  bool animated = true;
  sSaveAnswer = 1;
  EXPECT_TRUE(FilterShell::DoPresetTypeDialog(animated));
  EXPECT_FALSE(animated);
  sSaveAnswer = 2;
  EXPECT_TRUE(FilterShell::DoPresetTypeDialog(animated));
  EXPECT_TRUE(animated);
  sSaveAnswer = 0;
  animated = true;
  EXPECT_FALSE(FilterShell::DoPresetTypeDialog(animated));
  EXPECT_TRUE(animated);
}

TEST_F(ShellServices, PresetLoadPanelRemembersChoicesAndCancelReportsBothTrue) {
  bool preserve = false, atCurrent = false;
  sLoadOK = true;
  sLoadPreserve = 0;
  sLoadAtCurrent = 1;
  EXPECT_TRUE(FilterShell::DoPresetLoadOptionsDialog(&preserve, &atCurrent));
  EXPECT_TRUE(sSeenPreserve && sSeenAtCurrent);  // both remembered as true at start
  EXPECT_FALSE(preserve);
  EXPECT_TRUE(atCurrent);
  sLoadOK = false;
  EXPECT_FALSE(FilterShell::DoPresetLoadOptionsDialog(&preserve, &atCurrent));
  EXPECT_TRUE(preserve);
  EXPECT_TRUE(atCurrent);
  EXPECT_FALSE(sSeenPreserve);  // the panel started from the remembered choices
  EXPECT_TRUE(sSeenAtCurrent);
  EXPECT_FALSE(FilterShell::DoPresetLoadOptionsDialog(&preserve, &atCurrent));
  EXPECT_FALSE(sSeenPreserve);  // a cancel changed nothing
}

TEST_F(ShellServices, TheOptionsPanelStoresItsChoiceOnlyOnOK) {
  ShellHooks hooks = GetShellHooks();
  hooks.runOptionsDialog = [](bool& multiProcessing) {
    multiProcessing = false;
    return 0;
  };
  InstallShellHooks(hooks);
  TestCall call;
  ScriptedFilter cancelled;
  cancelled.Initialize(PF_Cmd_DO_DIALOG, &call.in, &call.out, call.params, &call.output, nullptr);
  EXPECT_EQ(cancelled.FilterShell::DoDialog(), 0);
  EXPECT_TRUE(FilterShell::GetNamedOptionBool("MP_On"));
  hooks.runOptionsDialog = [](bool& multiProcessing) {
    multiProcessing = false;
    return 1;
  };
  InstallShellHooks(hooks);
  EXPECT_EQ(cancelled.FilterShell::DoGLDialog(), 0);
  EXPECT_FALSE(FilterShell::GetNamedOptionBool("MP_On"));
  EXPECT_TRUE(FilterShell::GetNamedOptionBool("GL_On"));
}

std::vector<std::string> sAlerts;

TEST_F(ShellServices, NativeAlertsCarryTheTitleAndPlainText) {
  SetAlertReceiver([](const std::string& title, const std::string& text) {
    EXPECT_EQ(title, "Kervala 7.0");
    sAlerts.push_back(text);
  });
  DoPostAlert(25);
  PostStringAlert("50% of %s done");
  PostStringAlert(std::string(300, 'z').c_str());
  PostStringAlert(nullptr);
  ASSERT_EQ(sAlerts.size(), 4u);
  EXPECT_EQ(sAlerts[0], "An unspecified error has occurred.");
  EXPECT_EQ(sAlerts[1], "50% of %s done");
  EXPECT_EQ(sAlerts[2].size(), 254u);
  EXPECT_EQ(sAlerts[3], "");
}

TEST_F(ShellServices, AMessageWithoutAFilterObjectStillReachesTheHost) {
  TestCall call;
  PostShellMessage(&call.out, 3);
  EXPECT_EQ(call.Message(), kOutOfMemoryText());
  EXPECT_NE(call.out.out_flags & PF_OutFlag_DISPLAY_ERROR_MESSAGE, 0);
  PostShellMessage(nullptr, 3);
}

TEST_F(ShellServices, SupervisionRunsOnParameterChangesAndUIUpdates) {
  TestCall call;
  for (PF_Cmd cmd : {PF_Cmd_USER_CHANGED_PARAM, PF_Cmd_UPDATE_PARAMS_UI, PF_Cmd_PARAMS_SETUP}) {
    ScriptedFilter filter;
    filter.Initialize(cmd, &call.in, &call.out, call.params, &call.output, nullptr);
    filter.Execute();
  }
  EXPECT_EQ(sSupervised, 2);
  TestCall api4(PF_APPL_ID_AFTER_EFFECTS, 4, 0);
  ScriptedFilter old;
  old.Initialize(PF_Cmd_PARAMS_SETUP, &api4.in, &api4.out, api4.params, &api4.output, nullptr);
  old.Execute();
  EXPECT_EQ(sSupervised, 3);
}

TEST_F(ShellServices, EventsPrepareControlsExceptForContextEvents) {
  ScriptedFilter::Knob().windowEvents = true;
  PF_Context context{};
  context.w_type = PF_Window_EFFECT;
  TestCall call;
  GetHostType(&call.in);
  for (PF_EventType type : {PF_Event_NEW_CONTEXT, PF_Event_ACTIVATE, PF_Event_DEACTIVATE, PF_Event_CLOSE_CONTEXT,
                            PF_Event_DO_CLICK, PF_Event_DRAW}) {
    PF_EventExtra event{};
    event.contextH = &context;
    event.e_type = type;
    ScriptedFilter filter;
    filter.Initialize(PF_Cmd_EVENT, &call.in, &call.out, call.params, &call.output, &event);
    filter.HandleFilterEvent();
    EXPECT_EQ(filter.GetHost(), nullptr);
  }
  EXPECT_EQ(sPrepared, 2);
  EXPECT_EQ(ScriptedFilter::Knob().windowEventCalls, 6);
}

}  // namespace
