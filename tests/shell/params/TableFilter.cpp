/*
 * Builds a filter whose parameters and behaviour come from one shared specification, and runs it
 * inside a test host. The fixture resets that specification and registers the factory; a test then
 * fills it in and creates a HostedEffect, whose calls make the shell construct TableFilter objects
 * that read it. Descriptions and table are taken in when an object is constructed, while the
 * callbacks are looked up at each use. The specification must therefore be complete before the
 * effect is set up, though callbacks may be replaced between calls.
 */
#include "shell/params/TableFilter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "params/ParamDescriptionSlots.h"
#include "shell/ShellHooks.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/AEControl.h"
#include "shell/controls/LayerControls.h"
#include "shell/entry/Dispatch.h"
#include "shell/registry/AERegistry.h"

namespace paramtest {

// One object for the whole process, created on first use. The registered factory takes no
// arguments, so this is how a test's wishes reach the filter objects.
TableSpec& Filter() {
  static TableSpec request;
  return request;
}

// Declares into whichever description map is current, so one must have been selected beforehand,
// as the fixture does. The blank first element shifts the copied table by one: mAligned[2] is
// control 2, which is table[1].
TableFilter::TableFilter() {
  ParamDescription& map = *GetCurrentParamDescription();
  for (const auto& [id, descriptor] : Filter().descriptions) map.Declare(id, descriptor);
  mAligned.push_back(AEParamInfo{});
  mAligned.insert(mAligned.end(), Filter().table.begin(), Filter().table.end());
}

PF_Err TableFilter::InitParamObjects() {
  SetControl(0, new AEInputLayerControl(0));
  // Numbering starts at 1 because slot 0 was just given to the input layer. Four entries become
  // controls 1 to 4, in step with the 5 that GetNumberOfParams answers.
  InitParamObjectArray(Filter().table.data(), 1, static_cast<int>(Filter().table.size()));
  return 0;
}

// The callback is tested first because calling an empty std::function throws; without one,
// supervision succeeds and wishes nothing.
PF_Err TableFilter::HandleUserChangedSupervisorParameter() {
  return Filter().supervise ? Filter().supervise(*this) : 0;
}

AEControl* TableFilter::HandleAECustomInit(int controlNumber, AEParamInfo& entry) {
  return Filter().customInit ? Filter().customInit(*this, controlNumber, entry) : nullptr;
}

void TableFilter::SetFileDescriptor(FileDescriptor& file) {
  if (Filter().setFile) {
    Filter().setFile(file);
  } else {
    FilterShell::SetFileDescriptor(file);
  }
}

void TableFilter::SetAlternateFolderDescriptor(FileDescriptor& folder) {
  if (Filter().setFolder) {
    Filter().setFolder(folder);
  } else {
    FilterShell::SetAlternateFolderDescriptor(folder);
  }
}

void TableFilter::GetMessage(int hostIndex, unsigned char* text) {
  if (!Filter().message) {
    FilterShell::GetMessage(hostIndex, text);
    return;
  }
  // The text is written as a length byte followed by the characters, with no terminator: "abc"
  // becomes 3, a, b, c. One byte can count to 255 at most, hence the cut, and the buffer needs
  // room for 256 bytes.
  const std::string message = Filter().message(hostIndex).substr(0, 255);
  text[0] = static_cast<unsigned char>(message.size());
  std::copy(message.begin(), message.end(), text + 1);
}

// The shell handles the command first, so an action sees the state that the command left behind.
void TableFilter::Execute() {
  FilterShell::Execute();
  if (Filter().action) Filter().action(*this);
}

int TableFilter::MapControlID(short controlNumber) {
  const auto& table = Filter().table;
  // Numbers outside the table come back unchanged, so 0 stays 0 for the input layer. Testing for
  // less than 1 first keeps negative numbers away from the unsigned comparison.
  if (controlNumber < 1 || static_cast<size_t>(controlNumber) > table.size()) return controlNumber;
  return static_cast<int>(table[static_cast<size_t>(controlNumber) - 1].mParamID);
}

std::vector<int>* TableFilter::GetStaticHostIndexToControlIndexMap() {
  return Filter().keepsHostIndexTable ? &Filter().hostIndexTable : nullptr;
}

AEParamInfo Entry(uint32_t id, const char* name, int64_t number, const char* text, int64_t flags) {
  AEParamInfo entry;
  entry.mParamID = id;
  entry.mName = name;
  entry.mNumber = number;
  entry.mText = text;
  entry.mFlags = flags;
  return entry;
}

ParamDescriptor Slider(float minimum, float maximum, float dephault, uint8_t type) {
  return ParamDescriptor(minimum, maximum, minimum, maximum, dephault, type, 0);
}

ParamDescriptor Word(uint32_t dephault, uint8_t type) { return ParamDescriptor(dephault, type, false); }

namespace {
FilterShell* CreateTableFilter() { return new TableFilter(); }
}  // namespace

// Members are initialised in the order they are declared, and each needs the one before it. The
// comma expression makes the host take the module before it adds the effect.
HostedEffect::HostedEffect(testhost::HostProfile profile)
    : module(&KrvMultifilterEntry, &KrvMain),
      host(std::move(profile)),
      effect((host.UseModule(module), host.AddEffect(kTableFilterId))),
      dispatcher(effect) {}

void HostedEffect::EnsureSetUp() {
  if (setUp) return;
  EXPECT_EQ(dispatcher.Setup(), 0);
  setUp = true;
}

// Borrows the specification's action, replacing one the test may have set. Other commands are
// ignored, and ran proves that the work was reached. The action is cleared before returning
// because it refers to local variables.
PF_Err HostedEffect::OnCall(const std::function<void(FilterShell&)>& work) {
  EnsureSetUp();
  bool ran = false;
  Filter().action = [&](FilterShell& f) {
    if (f.GetCommand() != PF_Cmd_USER_CHANGED_PARAM) return;
    work(f);
    ran = true;
  };
  const PF_Err result = dispatcher.UserChangedParam(1);
  Filter().action = nullptr;
  EXPECT_TRUE(ran);
  return result;
}

void HostedEffect::TearDownIfSetUp() {
  // Cleared first so that the teardown call does not run an action left over from the test.
  Filter().action = nullptr;
  if (setUp) EXPECT_EQ(dispatcher.Teardown(), 0);
  setUp = false;
}

void TableFilterTest::SetUp() {
  Filter() = TableSpec{};
  ResetHostIdentification();
  AEControl::SetDefaultParamFlags(PF_ParamFlag_START_COLLAPSED);
  AERegistry::RegisterFilter(kTableFilterId, &CreateTableFilter, nullptr);
  // The description slots are allocated once and shared by later tests; only the filter's own map
  // is renewed each time.
  if (GetNumberOfParamDescriptions() == 0) InitDesciptionArray(kParamDescriptionSlotCount);
  // Each test declares its own descriptions into a fresh map.
  SetCurrentParamDesciption(kTableFilterId, true, true);
  SetCurrentParamDesciption(0, false, false);
}

void TableFilterTest::TearDown() {
  Filter() = TableSpec{};
  InstallShellHooks(ShellHooks{});
  ResetHostIdentification();
}

}  // namespace paramtest
