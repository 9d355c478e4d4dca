// Freehand curves in presets, through a filter that holds two curve parameters: the XML
// preset writes each as a `custom` element and keeps what it reads in the record until the
// file has been read; legacy binary presets carry them as blocks; the host's arbitrary-data command
// reaches the curve's handler through the control; the control factory makes curves for
// parameter types 40 and 41.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "compat/MemoryHandles.h"
#include "params/ParamDescription.h"
#include "params/ParamDescriptionOwner.h"
#include "params/curve/CurveStreamForm.h"
#include "platform/files/FileDescriptor.h"
#include "platform/presets/PresetGroups.h"
#include "platform/presets/XmlPreset.h"
#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/CheckboxControl.h"
#include "shell/curve/FreehandCurveControl.h"
#include "shell/curve/FreehandCurveFactory.h"
#include "shell/curve/FreehandCurvePresets.h"
#include "shell/params/ShellParamTypes.h"
#include "shell/presets/FreehandCurvePresets.h"
#include "shell/presets/PresetFiles.h"
#include "shell/presets/ShellPresetHooks.h"
#include "support/TempFolder.h"

namespace {

using namespace krv::presets;

// A control's number is its position here, so this order must match the SetControl calls and the
// records' types. The third ID is the only one that a load with kLoadPixelChooser changes.
constexpr uint32_t kIds[] = {0x600000, 0x600001, freehand::kPixelChooserCurveID, 0x600003};

// Two checkboxes come before the two curves, so a test can aim a curve at a parameter that exists
// but cannot take one.
class CurveFilter : public FilterShell {
 public:
  const char* GetFilterName() const override { return "KRV Curve Test"; }
  int GetThumbnailId() override { return 0; }
  int GetNumberOfParams() const override { return 4; }
  PF_OutFlags GetMyOutFlags() const override { return 0; }
  PF_Err About(char*) const override { return 0; }
  PF_Err InitParamObjects() override {
    SetControl(0, new AECheckboxControl(0, "Zero", "", false, kIds[0], false));
    SetControl(1, new AECheckboxControl(1, "One", "", false, kIds[1], false));
    SetControl(2, new FreehandCurveControl(2, "Chooser Curve", kIds[2], 0, true));
    SetControl(3, new FreehandCurveControl(3, "Curve", kIds[3], 1, true));
    // The fourth argument is the shape a new value starts with: a PF_Arbitrary_NEW_FUNC request to
    // this control yields Shape(1).
    return 0;
  }
  // Numbers outside 0 to 3 give -1 instead of reading past the table; number 3 gives 0x600003.
  int MapControlID(short controlNumber) override {
    return controlNumber >= 0 && controlNumber < 4 ? static_cast<int>(kIds[controlNumber]) : -1;
  }
  PF_Err Render(const PixWorld&, const PixWorld&) override { return 0; }
};

GraphData Shape(int32_t kind) {
  GraphData curve;
  curve.Init(kind);
  return curve;
}

class CurvePresets : public ::testing::Test {
 protected:
  // The curves go into the records before Begin hands the record pointers to the filter. The
  // preset hooks are installed last, and the XML tests depend on them to write and apply curves.
  void SetUp() override {
    ResetHostIdentification();
    mIn.appl_id = PF_APPL_ID_AFTER_EFFECTS;
    mIn.version = {13, 2};
    mIn.num_params = 4;
    for (int i = 0; i < 4; ++i) {
      mPointers[i] = &mRecords[i];
      mRecords[i].param_type = i < 2 ? PF_Param_CHECKBOX : PF_Param_ARBITRARY_DATA;
    }
    SetCurve(2, Shape(10));
    SetCurve(3, Shape(12));
    Begin(PF_Cmd_EVENT, nullptr);
    freehand::InstallFreehandCurvePresets();
  }
  // Handles that SetCurve has replaced are still in the list, so each one is freed here exactly
  // once.
  void TearDown() override {
    for (Handle h : mHandles) DisposeHandle(h);
    ResetHostIdentification();
  }
  // Makes the filter see a new command with the same records; extra is the request block that an
  // arbitrary-data command needs.
  void Begin(PF_Cmd command, void* extra) { mFilter.Initialize(command, &mIn, &mOut, mPointers, nullptr, extra); }
  // A curve is 1028 bytes, that is 257 floats. Clearing the change flags means that a later
  // Changed() reports only what happened after this call. The handle it replaces stays allocated
  // until TearDown.
  void SetCurve(int index, const GraphData& curve) {
    Handle h = NewHandle(1028);
    std::memcpy(*h, &curve, 1028);
    mHandles.push_back(h);
    mRecords[index].u.arb_d.value = h;
    mRecords[index].uu.change_flags = 0;
  }
  // Follows the record's present handle at each call, so ask again after SetCurve rather than
  // keeping the pointer.
  const float* Curve(int index) const { return reinterpret_cast<const float*>(*mRecords[index].u.arb_d.value); }
  // Compares the whole field, so a record with further flags set would not count as changed.
  bool Changed(int index) const { return mRecords[index].uu.change_flags == PF_ChangeFlag_CHANGED_VALUE; }

  CurveFilter mFilter;
  PF_InData mIn{};
  PF_OutData mOut{};
  PF_ParamDef mRecords[4]{};
  PF_ParamDef* mPointers[4]{};
  std::vector<Handle> mHandles;
};

TEST_F(CurvePresets, XmlPresetsCarryTheCurvesAndApplyThemOnlyAfterTheFile) {
  const ShellPresetHooks hooks(mFilter);
  PresetRecordSet preset;
  preset.SetFilterName(hooks.GetFilterPresetName());
  preset.SetCheckboxValue(kIds[1], "One", 1, kTypeCheckbox);
  // The 0 is not the curve. The writer gets the points through the hooks from the filter's own
  // record, which holds Shape(12) at this moment.
  preset.SetSliderValue(kIds[3], "Curve", 0, kTypeArbitrary);
  std::string document;
  ASSERT_EQ(WriteXmlPreset(preset, hooks, {}, document), 0u);
  EXPECT_NE(document.find("<freehandCurve>"), std::string::npos);
  EXPECT_NE(document.find("<ID>6291459</ID>"), std::string::npos);  // 0x600003

  // Replaces the saved curve with a different one, so that both a premature and a missing apply
  // would show.
  SetCurve(3, Shape(3));
  PresetRecordSet read;
  ASSERT_EQ(ReadXmlPreset(std::span(reinterpret_cast<const uint8_t*>(document.data()), document.size()), hooks, read),
            kPresetNoError);
  // 1024 bytes cover the 256 entries and leave out the 257th float.
  EXPECT_EQ(std::memcmp(Curve(3), Shape(3).mData, 1024), 0) << "nothing reaches the filter while reading";
  const krv::presets::ControlData* record = read.GetParamValue(static_cast<int32_t>(kIds[3]));
  ASSERT_NE(record, nullptr);
  ASSERT_FALSE(record->customData.empty());
  // The test does the second step itself: the bytes kept in the record go to the filter only
  // through this hook.
  ASSERT_TRUE(GetFreehandCurvePresetHooks().applyCurve(mFilter, record->identifier, record->customData));
  // The points have been through the text of the document, so they are compared with a tolerance
  // and not byte for byte.
  for (int i = 0; i < 256; ++i) EXPECT_NEAR(Curve(3)[i], Shape(12).mData[i], 5e-6f) << i;
  EXPECT_TRUE(Changed(3));
  EXPECT_FALSE(Changed(2));
}

// The `freehandCurve` element's own "ID" chooses the curve it changes, whatever parameter record
// carries it: a preset file loaded as a person does, with that "ID" rewritten.
TEST_F(CurvePresets, AnXmlCurveReachesOnlyTheCurveItsOwnIdNames) {
  const ShellPresetHooks hooks(mFilter);
  PresetRecordSet preset;
  preset.SetFilterName(hooks.GetFilterPresetName());
  preset.SetSliderValue(kIds[3], "Curve", 0, kTypeArbitrary);
  std::string document;
  ASSERT_EQ(WriteXmlPreset(preset, hooks, {}, document), 0u);
  const std::string curveId = "<ID>6291459</ID>";  // 0x600003, after the record's own
  // The search starts at the element because the parameter record has the same ID text before it;
  // replacing that one would rename the record instead.
  const size_t elementId = document.find(curveId, document.find("<freehandCurve>"));
  ASSERT_NE(elementId, std::string::npos);

  struct Case {
    const char* what;
    std::string elementIdText;
    int changed;  // the curve control that takes the curve, or -1
  };
  // Each text replaces the element's whole ID tag, so the empty one removes it. The last three
  // cases must leave both curves alone.
  const Case cases[] = {
      {"its own curve", curveId, 3},
      {"the other curve", "<ID>" + std::to_string(freehand::kPixelChooserCurveID) + "</ID>", 2},
      {"no ID", "", -1},
      {"a checkbox", "<ID>" + std::to_string(kIds[1]) + "</ID>", -1},
      {"no such parameter", "<ID>12345</ID>", -1},
  };
  const krvtest::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both curves start from the same other shape with cleared flags, so no case can pass on the
    // result of the one before.
    SetCurve(2, Shape(3));
    SetCurve(3, Shape(3));
    // The offset was found in the unedited document and the replacements differ in length, so each
    // case edits a fresh copy.
    std::string text = document;
    text.replace(elementId, curveId.size(), c.elementIdText);
    const std::string path = (folder.path() / "curve.kvs").string();
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // file is loaded.
    std::ofstream(path, std::ios::binary) << text;
    FileDescriptor file(path.c_str());
    // The load counts as successful even when the element's ID leads to no curve.
    ASSERT_TRUE(LoadPresetFile(mFilter, file, true));
    for (int index : {2, 3}) {
      SCOPED_TRACE(index);
      EXPECT_EQ(Changed(index), index == c.changed);
      // The saved shape 12 is expected only in the curve the case names; the other must still have
      // shape 3.
      const GraphData expected = Shape(index == c.changed ? 12 : 3);
      for (int i = 0; i < 256; ++i) ASSERT_NEAR(Curve(index)[i], expected.mData[i], 5e-6f) << i;
    }
  }
}

TEST(FreehandCurveXmlForm, TheRecordsFormKeepsLeadingPointsAndRefusesOtherBytes) {
  freehand::CurveXml curve;
  curve.identifier = 0x600003;
  // Only the three leading points are set, and the decoded form must report the same number.
  curve.pointCount = 3;
  curve.points[0] = 0.25f, curve.points[1] = 1.0f, curve.points[2] = 0.0f;
  std::vector<uint8_t> bytes = freehand::EncodeCurveXml(curve);
  freehand::CurveXml back;
  ASSERT_TRUE(freehand::DecodeCurveXml(bytes, back));
  EXPECT_EQ(back.StoredPoints(), 3u);
  EXPECT_EQ(back.identifier, 0x600003);
  EXPECT_EQ(back.points[0], 0.25f);
  bytes.pop_back();
  EXPECT_FALSE(freehand::DecodeCurveXml(bytes, back)) << "a cut form";
  const uint8_t streamForm[8] = {0, 0, 0, 1, 0, 0, 0, 0};
  EXPECT_FALSE(freehand::DecodeCurveXml(streamForm, back));
  // The bytes after the four letters are the identifier 0x00600003 and then the count, high byte
  // first: 1 * 256 + 1 = 257, one more than the 256 entries.
  const uint8_t tooMany[12] = {'F', 'H', 'X', '2', 0, 0x60, 0, 3, 0, 0, 1, 1};  // 257 points claimed
  EXPECT_FALSE(freehand::DecodeCurveXml(tooMany, back));
}

TEST_F(CurvePresets, LegacyBlocksCarryEveryCurveAndKind1TakesOnlyThePixelChoosersCurve) {
  std::vector<PresetBlock> blocks;
  // The blocks are taken while the records hold shapes 10 and 12, and they come in parameter
  // order: blocks[1] belongs to control 3.
  MakeFreehandBlockList(mFilter, blocks);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].tag, 3u);
  // Eight bytes more than the 1028 of the curve itself.
  EXPECT_EQ(blocks[0].bytes.size(), 1036u);

  SetCurve(2, Shape(3));
  SetCurve(3, Shape(3));
  // Both blocks are offered, but this kind of load stores only the one for the pixel chooser's ID.
  StoreFreehandBlockList(mFilter, blocks, kLoadPixelChooser);
  EXPECT_EQ(std::memcmp(Curve(2), Shape(10).mData, 1024), 0);
  EXPECT_EQ(std::memcmp(Curve(3), Shape(3).mData, 1024), 0);
  StoreFreehandBlockList(mFilter, blocks, kLoadWholeFilter);
  // Unlike the XML form, a block brings the entries back bit for bit.
  EXPECT_EQ(std::memcmp(Curve(3), Shape(12).mData, 1024), 0);
  EXPECT_TRUE(Changed(3));

  // A damaged block changes nothing.
  SetCurve(3, Shape(3));
  // Cut from 1036 to 700 bytes, too short to hold a whole curve.
  blocks[1].bytes.resize(700);
  StoreFreehandBlockList(mFilter, {blocks[1]}, kLoadWholeFilter);
  EXPECT_EQ(std::memcmp(Curve(3), Shape(3).mData, 1024), 0);
  EXPECT_FALSE(Changed(3));
}

TEST_F(CurvePresets, TheArbitraryDataCommandReachesTheCurveThroughItsControl) {
  PF_ArbitraryH made = nullptr;
  PF_ArbParamsExtra request{};
  request.which_function = PF_Arbitrary_NEW_FUNC;
  request.u.new_func.result = &made;
  // Replaces the event command from SetUp, so that the control finds this request when its handler
  // runs.
  Begin(PF_Cmd_ARBITRARY_CALLBACK, &request);
  AEControl* control = mFilter.GetParamControl(kIds[3]);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->HandleArbitraryCallback(), 0);
  ASSERT_NE(made, nullptr);
  // The new handle belongs to the caller, so it joins the list that TearDown frees.
  mHandles.push_back(made);
  EXPECT_EQ(std::memcmp(*made, Shape(1).mData, 1028), 0);
  // The control's own record refers to this very handle as its default, not to a copy.
  EXPECT_EQ(control->OwnRecord().u.arb_d.dephault, made);
}

TEST(FreehandCurveFactory, TypesFortyAndFortyOneMakeCurvesWithTheDescribedShape) {
  auto map = std::make_shared<ParamDescription>(false);
  // The third number, 17, is the default within the range 0 to 22, and it becomes the curve's
  // default shape.
  map->Declare(0x600005, ParamDescriptor(0.0f, 22.0f, 17.0f, 40, 0));
  const ParamDescriptionOwner owner(map);
  AEParamInfo entry;
  entry.mParamID = 0x600005;
  entry.mName = "Curve";
  CurveFilter shell;
  // The factory returns a bare pointer that the caller must delete, hence the unique_ptr.
  std::unique_ptr<AEControl> expanded(freehand::CreateFreehandCurveControl(shell, 40, entry, 5, owner));
  auto* curve = dynamic_cast<FreehandCurveControl*>(expanded.get());
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->GetDefaultShape(), 17);
  EXPECT_EQ(curve->GetParamID(), 0x600005u);
  EXPECT_EQ(curve->OwnRecord().flags & PF_ParamFlag_START_COLLAPSED, 0);
  // The description still says 40, so it is the type argument that makes the control start
  // collapsed.
  std::unique_ptr<AEControl> collapsed(freehand::CreateFreehandCurveControl(shell, 41, entry, 5, owner));
  ASSERT_NE(collapsed, nullptr);
  EXPECT_NE(collapsed->OwnRecord().flags & PF_ParamFlag_START_COLLAPSED, 0);
  // A type that is neither 40 nor 41 yields null, so callers have to check the result.
  EXPECT_EQ(freehand::CreateFreehandCurveControl(shell, 42, entry, 5, owner), nullptr);
}

}  // namespace
