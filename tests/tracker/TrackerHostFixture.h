// A tracker filter made of the tracker group's table entries, driven by the test host: what
// every tracker filter declares, supervises and keeps in its sequence data.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "testhost/Dispatcher.h"
#include "testhost/Host.h"
#include "testhost/ModuleLoader.h"
#include "tracker/AEMotionTrackerFilter.h"

namespace trackertest {

inline constexpr int32_t kTrackerFilterId = 219;

class TrackerTableFilter : public AEMotionTrackerFilter {
 public:
  TrackerTableFilter();
  const char* GetFilterName() const override { return "KRV Tracker Table Test"; }
  int GetThumbnailId() override { return 0; }
  int GetNumberOfParams() const override;
  PF_OutFlags GetMyOutFlags() const override { return 0; }
  PF_Err About(char*) const override { return 0; }
  PF_Err InitParamObjects() override;
  PF_Err Render(const PixWorld&, const PixWorld&) override;
  bool HasMotionTracker() const override { return true; }
  // With a driven point, tracker 1 drives 0x400080, declared after the group's entries.
  static inline bool sWithDrivenPoint = false;
  static constexpr uint32_t kDrivenPointID = 0x400080;
  int GetMTApplyParam(unsigned tracker) override { return sWithDrivenPoint && tracker == 0 ? int(kDrivenPointID) : 0; }
  // A filter that reports a retrofitted tracker.
  static inline bool sRetrofitted = false;
  bool HasRetrofittedMotionTracker() const override { return sRetrofitted; }
  // The control number of the driven point.
  int DrivenPointControl() const;
  bool HasMTApplyPopup() override { return sHasApplyPopup; }
  // The test table's Apply popup lists only "None"; without the popup the apply controls
  // follow tracking alone.
  static inline bool sHasApplyPopup = true;
  // Adds tracker 1's lock and the active-tracker selector after the group's entries.
  static inline bool sWithActivityControls = false;
  // Adds tracker 2's centre after those, so two trackers can be placed apart.
  static inline bool sWithSecondCentre = false;
  int SecondCentreControl() const;
  int MapControlID(short controlNumber) override;
  // Tests that run the tracking pass themselves from Render pass over the tracker view.
  static inline bool sBypassTrackerView = false;
  int RenderMotionTracker(const PixWorld& source, const PixWorld& output, unsigned* a, short b) override {
    return sBypassTrackerView ? 0 : AEMotionTrackerFilter::RenderMotionTracker(source, output, a, b);
  }
  // Trackers of the filter.
  static inline int sTrackerCount = 1;
  int GetNumMotionTrackers() override { return sTrackerCount; }
  // The View the paths of all trackers were last drawn with (-1: none drawn).
  static inline int sViewOfLastPath = -1;
  void CompositeMotionPath(const PixWorld& output) override {
    sViewOfLastPath = int(GetOption(kViewID));
    AEMotionTrackerFilter::CompositeMotionPath(output);
  }
  using AEMotionTrackerFilter::CompositeMotionPath;
  void Execute() override;
};

// Registers the test filter and selects its descriptions (each test's set-up does this).
void RegisterTrackerTableFilter();

// Runs after the command switch on the filter object of each call, when set.
std::function<void(TrackerTableFilter&)>& AfterCommand();
// Runs inside the filter's Render, when set.
std::function<void(TrackerTableFilter&)>& DuringRender();

struct HostedTracker {
  explicit HostedTracker(testhost::HostProfile profile);
  // The host index of a parameter, or -1.
  int IndexOf(uint32_t id) const;
  testhost::LoadedModule module;
  testhost::Host host;
  testhost::Effect& effect;
  testhost::Dispatcher dispatcher;
};

class TrackerHostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Ends a session: set-down, no leaks or handle misuse, no sequence record left behind (a
  // record left registered would be found again under a reused handle address).
  void Finish(HostedTracker& hosted);
  // Runs f on the filter object of one ordinary command.
  static void InCall(HostedTracker& hosted, const std::function<void(TrackerTableFilter&)>& f);

 private:
  std::size_t mLiveRecordsBefore = 0;
};

}  // namespace trackertest
