// A custom control of the test's making, driven through the test host's suites: each event is
// one host call with a fresh filter object and fresh controls (only the event record and the
// held-button id carry a gesture), drawing goes to the host's recorder, pictures come from a
// resource folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compat/ui/ScriptedUi.h"
#include "image/PixWorld.h"
#include "platform/pictures/PictureFixture.h"
#include "shell/FilterShell.h"
#include "shell/ShellTestHost.h"
#include "shell/controls/ECWButton.h"
#include "shell/controls/PixSeparatorControls.h"
#include "testhost/DrawRecorder.h"
#include "testhost/EffectWindowEvents.h"
#include "testhost/Host.h"
#include "testhost/ThreadGate.h"

namespace widgettest {

// Picture numbers of the test folder and their sizes.
enum : short {
  kButtonUp = 5101,    // 20 x 10 red
  kButtonDown = 5102,  // 20 x 10 blue
  kButtonOff = 5103,   // 20 x 10 grey (disabled)
  kBoxOn = 5104,       // 12 x 12 green
  kBoxOff = 5105,      // 12 x 12 black
  kHandle = 5110,      // 40 x 8 white
  kStrip = 5129,       // 64 x 12 yellow
};

// What the filter objects and controls of all calls of a test reported.
struct Deliveries {
  std::vector<unsigned short> buttonCodes;
  std::vector<int> popupItems;
  int refreshes = 0;
  struct Value {
    unsigned short id;
    float value;
    bool mouseDown;
  };
  std::vector<Value> values;
  int checkboxValue = 0;
  long renderedDepth = 0;
};

class WidgetFilter : public FilterShell {
 public:
  explicit WidgetFilter(Deliveries& deliveries) : mDeliveries(deliveries) {}
  const char* GetFilterName() const override { return "KRV Widget Test"; }
  int GetThumbnailId() override { return 0; }
  int GetNumberOfParams() const override { return 1; }
  PF_OutFlags GetMyOutFlags() const override { return 0; }
  PF_Err About(char*) const override { return 0; }
  PF_Err InitParamObjects() override { return 0; }
  PF_Err Render(const PixWorld&, const PixWorld&) override { return 0; }
  bool CustomControlEventFilter(PF_EventExtra&, unsigned short code, bool*, AEControl*) override;
  bool HandlePresetPopupEvent(PF_EventExtra&, ECWPopup*, bool*, int item) override;
  bool GetPresetName(int, unsigned char* name) override;
  void GetMessage(int, unsigned char* text) override;
  // Fills the image with opaque red at the image's build pixels.
  PF_Err RenderControlPixMap(const PixWorld& image, int id) override;

 private:
  Deliveries& mDeliveries;
};

// A pane whose hooks report to the test.
class TestPane : public ECWPaneControl {
 public:
  explicit TestPane(Deliveries& deliveries)
      : ECWPaneControl(1, "Pane", 0x600001, 0, kPixSepStartOpen), mDeliveries(deliveries) {}
  using AECustomControl::AppendWidget;
  void CustomRefreshHandling() override { ++mDeliveries.refreshes; }
  void UpdateControlValue(unsigned short id, float value, bool mouseDown) override {
    mDeliveries.values.push_back({id, value, mouseDown});
  }
  int GetCustomInt(short, int) override { return mDeliveries.checkboxValue; }

 private:
  Deliveries& mDeliveries;
};

class WidgetFixture : public picturetest::PictureFixture {
 protected:
  using Build = std::function<std::unique_ptr<AECustomControl>(WidgetFilter& filter)>;

  // The control's area in the window.
  static constexpr PF_LRect kFrame{30, 200, 330, 237};
  static constexpr PF_ParamIndex kHostIndex = 1;

  void SetUp() override;
  void TearDown() override;

  // The host of the following calls (application id and API version).
  void UseHost(uint32_t applId, int16_t major, int16_t minor);
  // One host call: a fresh filter and control (made by build) handle the event.
  PF_Err Send(PF_EventExtra& event, const Build& build);
  // Sends to a control that lives across calls (what one call's control sees of a gesture).
  PF_Err SendTo(PF_EventExtra& event, AECustomControl& control, WidgetFilter& filter);
  testhost::EffectWindowEvents::Sender SenderFor(const Build& build) {
    return [this, build](PF_EventExtra& event) { return Send(event, build); };
  }

  testhost::EffectWindowEvents Events() { return {kHostIndex, kFrame, mRecorder.Context()}; }

  testhost::Host mHost;
  std::unique_ptr<testhost::CommandScope> mScope;
  testhost::DrawRecorder mRecorder;
  std::unique_ptr<shelltest::TestCall> mCall;
  Deliveries mDeliveries;
  ui::ScriptedUi mUi;
  std::unique_ptr<ui::StInstallUi> mInstalledUi;
};

inline constexpr uint32_t kAfterEffects = PF_APPL_ID_AFTER_EFFECTS;
inline constexpr uint32_t kPremiere = PF_APPL_ID_PREMIERE;
inline constexpr uint32_t kFinalCut = PF_APPL_ID_FINAL_CUT;
inline constexpr uint32_t kTVQ = PF_APPL_ID_TVQ;

}  // namespace widgettest
