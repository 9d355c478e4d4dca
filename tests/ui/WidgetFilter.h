// A filter with sliders, an angle and point parameters for the overlay root and its widgets:
// each composition-window event goes through the shell's installed overlay hook, and the test
// decides through knobs what the filter registers, handles itself and reports.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "shell/FilterShell.h"
#include "testhost/CompWindowEvents.h"
#include "testhost/Dispatcher.h"
#include "testhost/DrawRecorder.h"
#include "testhost/Host.h"
#include "testhost/ModuleLoader.h"

class ContainerOverlay;
class AEFilterShellOverlayWidget;

namespace widgettest {

inline constexpr int32_t kWidgetFilterId = 221;

// Identifiers; a point keeps its vertical half under the next one.
inline constexpr uint32_t kScaleID = 0x700001;   // 0 to 100
inline constexpr uint32_t kSizeXID = 0x700002;   // valid 0 to 150, slider 0 to 100
inline constexpr uint32_t kSizeYID = 0x700003;   // valid 0 to 150, slider 0 to 100
inline constexpr uint32_t kMasterID = 0x700004;  // 0 to 200, slider 0 to 100
inline constexpr uint32_t kAngleID = 0x700005;
inline constexpr uint32_t kFlatID = 0x700006;    // 0 to 0: no display range
inline constexpr uint32_t kCentreID = 0x700010;
inline constexpr uint32_t kPositionID = 919;
inline constexpr uint32_t kReservedID = 905;
inline constexpr uint32_t kLongNameID = 0x700020;
inline constexpr uint32_t kDisabledID = 0x700030;

// Host indices (0 is the input layer).
enum HostIndex : int {
  kScaleIndex = 1,
  kSizeXIndex,
  kSizeYIndex,
  kMasterIndex,
  kAngleIndex,
  kFlatIndex,
  kCentreIndex,
  kPositionIndex,
  kReservedIndex,
  kLongNameIndex,
  kDisabledIndex,
};

struct WidgetKnobs {
  // What the filter registers into the container.
  std::function<void(FilterShell&, PF_EventExtra*, ContainerOverlay&)> registerWidgets;
  std::function<void(AEFilterShellOverlayWidget&)> adjust;
  // The filter's own composition-window handler, when set.
  std::function<PF_Err(FilterShell&, PF_EventExtra*)> ownHandler;
  int clearAllCalls = 0;
  bool trackerView = false;
  bool splitScreen = false;
  bool disablePoint = true;  // the pending wishes disable kDisabledID
  // Thrown while the root is built.
  bool failRegistration = false;
  // Runs after every command on the call's filter object.
  std::function<void(FilterShell&)> action;
};
WidgetKnobs& Knobs();

class WidgetFilter : public FilterShell {
 public:
  WidgetFilter();
  const char* GetFilterName() const override { return "KRV Widget Test"; }
  int GetThumbnailId() override { return 0; }
  int GetNumberOfParams() const override;
  PF_OutFlags GetMyOutFlags() const override { return 0; }
  PF_Err About(char*) const override { return 0; }
  PF_Err InitParamObjects() override;
  int MapControlID(short controlNumber) override;
  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  PF_Err Render(const PixWorld&, const PixWorld&) override { return 0; }
  bool HasSplitScreenAuto() override { return Knobs().splitScreen; }
  bool IsMotionTrackerViewMode() override { return Knobs().trackerView; }
  bool HasCompWindowEventHandling() const override { return bool(Knobs().ownHandler); }
  PF_Err HandleCompWindowEvent(PF_EventExtra* event) override;
  PF_Err ClearAllMouseOverStates(PF_EventExtra*) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  bool CustomFilterShellOverlayWidgetAdjust(AEFilterShellOverlayWidget& root) override;
  ContextualControlChangeMap* GetContextualControlChangeMap() override;
  void Execute() override;

 private:
  std::unique_ptr<ContextualControlChangeMap> mPending;
};

// The module with one effect of the widget filter on a layer of the given size.
struct HostedWidgets {
  HostedWidgets(testhost::HostProfile profile, int width, int height, testhost::CompView view = {});
  PF_Err Send(PF_EventExtra& event) { return dispatcher.Event(event); }
  testhost::CompWindowEvents::Sender Sender() {
    return [this](PF_EventExtra& event) { return Send(event); };
  }
  // The parameter's current value at time 0 (slider or angle).
  double Value(int index) const;
  testhost::DrawRecorder recorder;
  testhost::LoadedModule module;
  testhost::Host host;
  testhost::Effect& effect;
  testhost::Dispatcher dispatcher;
  testhost::CompWindowEvents events;
};

class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace widgettest
