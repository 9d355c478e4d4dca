// Spline curves in XML presets: they are written as the "freehandCurve" element and, when
// read back, the element is applied by the class of the control its "ID" names: a spline
// keeps values above 1, a freehand curve in the same preset still takes them limited to 0..1.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "compat/MemoryHandles.h"
#include "platform/files/FileDescriptor.h"
#include "platform/presets/XmlPreset.h"
#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/CheckboxControl.h"
#include "shell/curve/FreehandCurveControl.h"
#include "shell/curve/FreehandCurvePresets.h"
#include "shell/presets/PresetFiles.h"
#include "shell/presets/ShellPresetHooks.h"
#include "support/TempFolder.h"
#include "ui/spline/SplineCurveControl.h"

namespace {

using namespace krv::presets;

// MapControlID computes kCheckboxId + n, so these ids must stay consecutive and in the index order
// used by SetControl: index 1 has to give 0x600001, the spline.
constexpr uint32_t kCheckboxId = 0x600000;
constexpr uint32_t kSplineId = 0x600001;
constexpr uint32_t kFreehandId = 0x600002;

class SplineFilter : public FilterShell {
 public:
  const char* GetFilterName() const override { return "KRV Spline Test"; }
  int GetThumbnailId() override { return 0; }
  int GetNumberOfParams() const override { return 3; }
  PF_OutFlags GetMyOutFlags() const override { return 0; }
  PF_Err About(char*) const override { return 0; }
  PF_Err InitParamObjects() override {
    SetControl(0, new AECheckboxControl(0, "Zero", "", false, kCheckboxId, false));
    SetControl(1, new SplineCurveControl(1, "Spline", kSplineId, true));
    SetControl(2, new FreehandCurveControl(2, "Curve", kFreehandId, 1, true));
    return 0;
  }
  int MapControlID(short n) override { return n >= 0 && n < 3 ? int(kCheckboxId + n) : -1; }
  PF_Err Render(const PixWorld&, const PixWorld&) override { return 0; }
};

class SplinePresets : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetHostIdentification();
    mIn.appl_id = PF_APPL_ID_AFTER_EFFECTS;
    mIn.version = {13, 2};
    mIn.num_params = 3;
    for (int i = 0; i < 3; ++i) {
      mPointers[i] = &mRecords[i];
      mRecords[i].param_type = i == 0 ? PF_Param_CHECKBOX : PF_Param_ARBITRARY_DATA;
    }
    // The pointers are filled in before this call. They lead to mRecords itself, so values put
    // there later by SetValue are the ones the save and the load work on.
    mFilter.Initialize(PF_Cmd_EVENT, &mIn, &mOut, mPointers, nullptr, nullptr);
    freehand::InstallFreehandCurvePresets();
  }
  void TearDown() override {
    for (Handle h : mHandles) DisposeHandle(h);
    ResetHostIdentification();
  }
  // Copies the bytes into a new handle and clears the change flag, so a flag seen after a load was
  // set by that load. The handle it replaces is not freed here: mHandles keeps each one until
  // TearDown.
  void SetValue(int index, const void* bytes, size_t size) {
    Handle h = NewHandle(static_cast<Size>(size));
    std::memcpy(*h, bytes, size);
    mHandles.push_back(h);
    mRecords[index].u.arb_d.value = h;
    mRecords[index].uu.change_flags = 0;
  }
  // Reads through the handle the record holds now, so fetch it again after a SetValue or a load
  // instead of keeping the reference.
  const SplineGraphData& Spline() const { return *reinterpret_cast<const SplineGraphData*>(*mRecords[1].u.arb_d.value); }
  const float* Freehand() const { return reinterpret_cast<const float*>(*mRecords[2].u.arb_d.value); }

  SplineFilter mFilter;
  PF_InData mIn{};
  PF_OutData mOut{};
  PF_ParamDef mRecords[3]{};
  PF_ParamDef* mPointers[3]{};
  std::vector<Handle> mHandles;
};

TEST_F(SplinePresets, ASplineLoadsBackWithValuesAboveOneBesideAFreehandCurve) {
  SplineGraphData saved = SplineGraphData::Default();
  // Runs from 1.5 at index 0 down to about 1.002 at index 255. Every value lies above 1, so a
  // limit to 0..1 anywhere on the way would change all of them.
  for (int i = 0; i < 256; ++i) saved.values[i] = 1.5f - i / 512.0f;
  saved.points[2] = saved.points[1];  // the points do not travel
  SetValue(1, &saved, sizeof saved);
  GraphData freehandCurve;
  freehandCurve.Init(0);
  SetValue(2, &freehandCurve, 1028);

  const ShellPresetHooks hooks(mFilter);
  PresetRecordSet preset;
  preset.SetFilterName(hooks.GetFilterPresetName());
  // Only id, name and type go into the preset, with 0 as the value. The curve's numbers reach the
  // document through the hooks, which are built on the filter.
  preset.SetSliderValue(kSplineId, "Spline", 0, kTypeArbitrary);
  preset.SetSliderValue(kFreehandId, "Curve", 0, kTypeArbitrary);
  std::string document;
  ASSERT_EQ(WriteXmlPreset(preset, hooks, {}, document), 0u);
  EXPECT_NE(document.find("<val>1.5</val>"), std::string::npos);
  // The freehand curve's first value, edited to lie above 1 in the file.
  const size_t freehandElement = document.find("<ID>" + std::to_string(kFreehandId) + "</ID>",
                                               document.find("<freehandCurve>", document.find("<freehandCurve>") + 1));
  // The spline is written as a freehandCurve element too, so the search skips the first one and
  // looks for the freehand id from the second. It gives npos if there is only one element.
  ASSERT_NE(freehandElement, std::string::npos);
  const size_t firstVal = document.find("<val>", freehandElement);
  // The replaced range starts at the opening tag and stops before the closing one, which is why
  // the new text carries only the opening tag.
  document.replace(firstVal, document.find("</val>", firstVal) - firstVal, "<val>7.5");

  // Both records get other values before the load, so the saved curves can only come back from the
  // file.
  const SplineGraphData fresh = SplineGraphData::Default();
  SetValue(1, &fresh, sizeof fresh);
  GraphData flat;
  flat.Init(2);
  SetValue(2, &flat, 1028);
  const krvtest::TempFolder folder;
  const std::string path = (folder.path() / "spline.kvs").string();
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before FileDescriptor opens it.
  std::ofstream(path, std::ios::binary) << document;
  FileDescriptor file(path.c_str());
  ASSERT_TRUE(LoadPresetFile(mFilter, file, true));

  // The tolerance is relative, to allow for rounding in the text: 1.498046875 at index 1, kept to
  // six digits, is 1.49805, off by about 3.1e-6 where 7.5e-6 is allowed.
  for (int i = 0; i < 256; ++i) ASSERT_NEAR(Spline().values[i], saved.values[i], 5e-6f * saved.values[i]) << i;
  EXPECT_EQ(std::memcmp(Spline().points, fresh.points, sizeof fresh.points), 0);
  EXPECT_EQ(mRecords[1].uu.change_flags, PF_ChangeFlag_CHANGED_VALUE);
  EXPECT_EQ(Freehand()[0], 1.0f);  // limited by the freehand rule
  // Starts at 1 because the value at index 0 was edited to 7.5 in the file.
  for (int i = 1; i < 256; ++i) ASSERT_NEAR(Freehand()[i], freehandCurve.mData[i], 5e-6f) << i;
}

}  // namespace
