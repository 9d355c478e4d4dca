// A filter with a point parameter and the "Compare" group, hosted by the test host: each host
// call builds a fresh filter object, composition-window events reach the overlay the test
// builds for them (through the shell's overlay hook), draw events record into the host's
// recorder, and any call can run a test's action on its filter object.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "shell/FilterShell.h"
#include "testhost/CompWindowEvents.h"
#include "testhost/Dispatcher.h"
#include "testhost/DrawRecorder.h"
#include "testhost/Host.h"
#include "testhost/ModuleLoader.h"
#include "ui/AEOverlay.h"

namespace overlaytest {

inline constexpr int32_t kOverlayFilterId = 219;
// The filter's point parameter ("Center") and the y half it keeps under the next identifier.
inline constexpr uint32_t kPointID = 0x600001;
// Host indices: 0 the input layer, 1 the point, then the Compare group.
enum HostIndex : int { kPointIndex = 1, kCompareStart, kModeIndex, kWipeIndex, kOffsetIndex, kHostLayerIndex };

struct OverlayKnobs {
  bool splitScreen = true;       // HasSplitScreenAuto
  bool trackerHandles = false;   // the tracker overlay takes every event
  PF_Err trackerResult = 0;
  int trackerCalls = 0;
  int chooserCalls = 0;
  int chooserClears = 0;
  // Builds the widget an overlay event goes to; none: the event is not the overlay's.
  std::function<std::unique_ptr<AEOverlay>(FilterShell&, PF_EventExtra*)> widget;
  PF_Err lastOverlayResult = 0;
  // Runs after every command on the call's filter object.
  std::function<void(FilterShell&)> action;
  // The description the filter gives 0x9b0003 itself, when it does.
  bool ownWipeDescription = false;
  // The last render's source pixels, row after row, and how the render was called.
  std::vector<Pix> source;
  int sourceWidth = 0, sourceHeight = 0;
  int renders = 0;
  std::function<void(FilterShell&, const PixWorld& source, const PixWorld& destination)> duringRender;
};
OverlayKnobs& Knob();

class OverlayFilter : public FilterShell {
 public:
  OverlayFilter();
  const char* GetFilterName() const override { return "KRV Overlay Test"; }
  int GetThumbnailId() override { return 0; }
  int GetNumberOfParams() const override;
  PF_OutFlags GetMyOutFlags() const override { return 0; }
  PF_Err About(char*) const override { return 0; }
  PF_Err InitParamObjects() override;
  int MapControlID(short controlNumber) override;
  bool HasSplitScreenAuto() override { return Knob().splitScreen; }
  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  // The effect: green inverted, red and blue swapped, alpha kept.
  PF_Err Render(const PixWorld& source, const PixWorld& destination) override;
  PF_Err HandleTrackerOverlay(bool* handled, PF_EventExtra*) override;
  PF_Err HandlePixelChooserOverlay(PF_EventExtra*) override;
  PF_Err ClearPixelChooserOverlayStates(PF_EventExtra*) override;
  void Execute() override;
};

// What the filter's render makes of a pixel.
Pix Effected(Pix p);

// The module loaded into a host with one effect of the overlay filter.
struct HostedOverlay {
  explicit HostedOverlay(testhost::HostProfile profile, testhost::CompView view = {});
  // Sends an event and answers the module's result.
  PF_Err Send(PF_EventExtra& event) { return dispatcher.Event(event); }
  testhost::CompWindowEvents::Sender Sender() {
    return [this](PF_EventExtra& event) { return Send(event); };
  }
  testhost::DrawRecorder recorder;
  testhost::LoadedModule module;
  testhost::Host host;
  testhost::Effect& effect;
  testhost::Dispatcher dispatcher;
  testhost::CompWindowEvents events;
};

class OverlayTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// The host world's pixel as the build's pixel type (host worlds are in the module's format).
Pix ReadPix(const PF_LayerDef& world, int32_t x, int32_t y);
PF_PixelFormat ModuleFormat();

}  // namespace overlaytest
