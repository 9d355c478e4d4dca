// A test filter made of a static parameter table and its descriptions, driven by the test
// host: the parameters a filter of the suite declares, reads and supervises.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "params/ParamDescriptor.h"
#include "shell/FilterShell.h"
#include "testhost/Dispatcher.h"
#include "testhost/Host.h"
#include "testhost/ModuleLoader.h"

namespace paramtest {

inline constexpr int32_t kTableFilterId = 217;
// Identifiers of the test filter's own parameters (a group the standard table leaves free).
constexpr uint32_t Id(uint32_t index) { return 0x600000u + index; }

struct TableSpec {
  std::vector<std::pair<uint32_t, ParamDescriptor>> descriptions;
  std::vector<AEParamInfo> table;
  // The filter's own supervision; records its wishes.
  std::function<PF_Err(FilterShell&)> supervise;
  // Runs after the command switch, on the filter object of the call.
  std::function<void(FilterShell&)> action;
  // The filter's own custom controls (type 28); none when unset.
  std::function<AEControl*(FilterShell&, int controlNumber, const AEParamInfo&)> customInit;
  // The filter's own file and watch-folder hand-over; the shell's when unset.
  std::function<void(FileDescriptor&)> setFile;
  std::function<void(FileDescriptor&)> setFolder;
  // The message line of a parameter (by host index); the shell's when unset.
  std::function<std::string(int hostIndex)> message;
  // The filter's host-index-to-control table, when it keeps one.
  bool keepsHostIndexTable = false;
  std::vector<int> hostIndexTable;
  // Whether presets may store the own parameters under the other small-number numbering.
  bool convertsSmallNumbers = false;
};
TableSpec& Filter();

class TableFilter : public FilterShell {
 public:
  TableFilter();
  const char* GetFilterName() const override { return "KRV Table Test"; }
  int GetThumbnailId() override { return 0; }
  int GetNumberOfParams() const override { return 1 + static_cast<int>(Filter().table.size()); }
  PF_OutFlags GetMyOutFlags() const override { return 0; }
  PF_Err About(char*) const override { return 0; }
  PF_Err InitParamObjects() override;
  PF_Err Render(const PixWorld&, const PixWorld&) override { return 0; }
  PF_Err HandleUserChangedSupervisorParameter() override;
  AEControl* HandleAECustomInit(int controlNumber, AEParamInfo& entry) override;
  void SetFileDescriptor(FileDescriptor& file) override;
  void SetAlternateFolderDescriptor(FileDescriptor& folder) override;
  void GetMessage(int hostIndex, unsigned char* text) override;
  void Execute() override;
  // The table identifier of a control number (0 for the input layer).
  int MapControlID(short controlNumber) override;
  std::vector<int>* GetStaticHostIndexToControlIndexMap() override;
  bool ConvertsKRVSmallNumberParams() override { return Filter().convertsSmallNumbers; }
  // Aligned with the control numbers: entry 0 stands for the input layer.
  const AEParamInfo* GetAEParamInfoArray() override { return mAligned.data(); }

 private:
  std::vector<AEParamInfo> mAligned;
};

// Table entries.
AEParamInfo Entry(uint32_t id, const char* name, int64_t number = 0, const char* text = nullptr, int64_t flags = 0);
ParamDescriptor Slider(float minimum, float maximum, float dephault, uint8_t type = kParamTypeSlider);
ParamDescriptor Word(uint32_t dephault, uint8_t type);

// A test host with the module's entry points and one effect of the table filter.
struct HostedEffect {
  explicit HostedEffect(testhost::HostProfile profile);
  // Sets the effect up on first use.
  void EnsureSetUp();
  // Runs work on the filter object of a parameter-change call (after setting the effect up);
  // answers the call's result.
  PF_Err OnCall(const std::function<void(FilterShell&)>& work);
  // Tears the effect down when it was set up.
  void TearDownIfSetUp();

  testhost::LoadedModule module;
  testhost::Host host;
  testhost::Effect& effect;
  testhost::Dispatcher dispatcher;
  bool setUp = false;
};

// Fresh descriptions and host flags for each test.
class TableFilterTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace paramtest
