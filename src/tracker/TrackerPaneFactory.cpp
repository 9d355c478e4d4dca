#include "tracker/TrackerPaneFactory.h"

#include <atomic>

#include "shell/common/HostIdentification.h"
#include "shell/controls/PixSeparatorControls.h"

namespace {

constexpr uint32_t kTrackerPaneID = 0x400015;

// The pane's declaration: 180 wide (Final Cut stretches it), 20 high, constant in time.
class TrackerPaneStandIn : public ECWPaneControl {
 public:
  TrackerPaneStandIn(long controlNumber, const char* name)
      : ECWPaneControl(controlNumber, name, kTrackerPaneID, 0, kPixSepStartOpen) {
    SetControlSize(IsRunningFCP() ? 9999 : 180, 20);
    mParamDef.flags |= PF_ParamFlag_CANNOT_TIME_VARY;
  }
};

AEControl* MakeStandIn(FilterShell&, long controlNumber, const char* name) {
  return new TrackerPaneStandIn(controlNumber, name);
}

// Atomic, so a maker may be installed on one thread while another makes a pane.
std::atomic<TrackerPaneMaker> sMaker{nullptr};

}  // namespace

void SetTrackerPaneMaker(TrackerPaneMaker maker) { sMaker.store(maker); }

AEControl* MakeTrackerPane(FilterShell& filter, long controlNumber, const char* name) {
  // Loaded once, so the null test and the call see the same pointer.
  const TrackerPaneMaker maker = sMaker.load();
  return (maker != nullptr ? maker : &MakeStandIn)(filter, controlNumber, name);
}
