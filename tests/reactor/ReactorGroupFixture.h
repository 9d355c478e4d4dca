// Test-only filters with the Beat Reactor group, driven by the test host: one with three
// apply slots over three angle parameters, one with a single slot, one with the mix-in but
// without the group's rows, and one whose targets are a slider, an angle and a point
// coordinate. They carry nothing but their own rows and the group's.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "reactor/SupportsAudioReactor.h"
#include "shell/FilterShell.h"
#include "support/TempFolder.h"
#include "testhost/Dispatcher.h"
#include "testhost/Host.h"
#include "testhost/ModuleLoader.h"

namespace reactortest {

inline constexpr int32_t kThreeSlotFilterId = 212;
inline constexpr int32_t kOneSlotFilterId = 221;
// A filter with the mix-in and the descriptions but none of the group's rows.
inline constexpr int32_t kNoRowsFilterId = 222;
// The reactive parameters of both filters: entry k is driven by "Apply Parameter" item k.
inline constexpr uint32_t kReactiveParams[] = {0, 1, 2, 3};
// A three-slot filter whose parameter 1 is a slider (valid 0 to 500, slider 0 to 200), 2 an
// angle (slider +-360) and 5 the horizontal coordinate of a point (no row; slider -1.5 to 2,
// default 0.5): its reactive table names a slider, an angle and a point.
inline constexpr int32_t kMixedTargetsFilterId = 201;
inline constexpr uint32_t kMixedTargets[] = {0, 1, 2, 5};

class ReactorTestFilter : public FilterShell, public SupportsAudioReactor {
 public:
  explicit ReactorTestFilter(int slots, bool mixedTargets = false);
  const char* GetFilterName() const override { return "KRV Reactor Test"; }
  int GetThumbnailId() override { return 0; }
  int GetNumberOfParams() const override { return 1 + int(mRows.size()); }
  PF_OutFlags GetMyOutFlags() const override { return OutFlagsForIntegratedAudio(0x100004, this); }
  PF_Err About(char*) const override { return 0; }
  PF_Err InitParamObjects() override;
  PF_Err Render(const PixWorld& source, const PixWorld& destination) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  bool HasAudioReactor() override { return true; }
  int MapControlID(short controlNumber) override;
  void Execute() override;
  // The file and folder buttons' hand-over, recorded.
  void SetFileDescriptor(FileDescriptor& file) override;
  void SetAlternateFolderDescriptor(FileDescriptor& folder) override;
  static inline std::string sChosenFile;
  static inline std::string sChosenFolder;

  // The rows of each filter's table after the input layer: its own three, then the group's
  // for 1 or 3 slots (none for 0).
  static const std::vector<AEParamInfo>& Rows(int slots);
  // The output world of the render in progress, for the render hook.
  const PixWorld* mDestination = nullptr;

 private:
  const std::vector<AEParamInfo>& mRows;
};

// Runs after the command switch on the filter object of each call, when set; and for a
// render, in its place.
std::function<void(ReactorTestFilter&)>& AfterCommand();
std::function<void(ReactorTestFilter&)>& OnRender();

struct HostedReactor {
  HostedReactor(testhost::HostProfile profile, int32_t filterId = kThreeSlotFilterId);
  // The host index of a parameter, or -1.
  int IndexOf(uint32_t id) const;
  // Whether the host shows the parameter enabled.
  bool Enabled(uint32_t id) const;
  testhost::LoadedModule module;
  testhost::Host host;
  testhost::Effect& effect;
  testhost::Dispatcher dispatcher;
};

class ReactorHostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Set-down; no leaks or host problems.
  static void Finish(HostedReactor& hosted);
  // Runs f on the filter object of one legacy render of an 8 x 8 input.
  static void RenderOnce(HostedReactor& hosted, const std::function<void(ReactorTestFilter&)>& f);
  // Runs f on the filter object of one ordinary command.
  static void InCall(HostedReactor& hosted, const std::function<void(ReactorTestFilter&)>& f);
  // Forgets every description map, so the next construction describes again under the
  // current host.
  static void ForgetDescriptions();

 private:
  // The watch folder is a preference: each test keeps its own.
  krvtest::TempFolder mPrefsFolder;
  std::string mOldConfig;
};

}  // namespace reactortest
