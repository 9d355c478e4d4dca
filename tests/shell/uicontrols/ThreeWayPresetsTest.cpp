// Three-way corrector values in XML presets: written as the "threewaycorrector" element and,
// when read back, applied after the whole preset was read and checked, only to the corrector
// control the element's "ID" names.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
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
#include "ui/threeway/ThreeWayCorrectorArbDataControl.h"
#include "params/threeway/ThreeWayWaitingValue.h"
#include "ui/threeway/ThreeWayPresets.h"

namespace {

using namespace krv::presets;

// Consecutive because MapControlID adds the index to kCheckboxId; index 3 must give 0x600003, the
// second corrector.
constexpr uint32_t kCheckboxId = 0x600000;
constexpr uint32_t kCorrectorId = 0x600001;
constexpr uint32_t kFreehandId = 0x600002;
constexpr uint32_t kOtherCorrectorId = 0x600003;
constexpr int kParams = 4;

// Has two controls of the corrector class, so a value applied by class alone instead of by id
// would show up in the second one.
class CorrectorFilter : public FilterShell {
 public:
  const char* GetFilterName() const override { return "KRV Three Way Test"; }
  int GetThumbnailId() override { return 0; }
  int GetNumberOfParams() const override { return kParams; }
  PF_OutFlags GetMyOutFlags() const override { return 0; }
  PF_Err About(char*) const override { return 0; }
  PF_Err InitParamObjects() override {
    SetControl(0, new AECheckboxControl(0, "Zero", "", false, kCheckboxId, false));
    // This constructor takes the id first and the index third, while the checkbox and the freehand
    // curve take the index first.
    SetControl(1, new ThreeWayCorrectorArbDataControl(kCorrectorId, "Corrector", 1, true));
    SetControl(2, new FreehandCurveControl(2, "Curve", kFreehandId, 1, true));
    SetControl(3, new ThreeWayCorrectorArbDataControl(kOtherCorrectorId, "Other", 3, true));
    return 0;
  }
  int MapControlID(short n) override { return n >= 0 && n < kParams ? int(kCheckboxId + n) : -1; }
  PF_Err Render(const PixWorld&, const PixWorld&) override { return 0; }
};

class ThreeWayPresets : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetHostIdentification();
    mIn.appl_id = PF_APPL_ID_AFTER_EFFECTS;
    mIn.version = {13, 2};
    mIn.num_params = kParams;
    for (int i = 0; i < kParams; ++i) {
      mPointers[i] = &mRecords[i];
      mRecords[i].param_type = i == 0 ? PF_Param_CHECKBOX : PF_Param_ARBITRARY_DATA;
    }
    mFilter.Initialize(PF_Cmd_EVENT, &mIn, &mOut, mPointers, nullptr, nullptr);
    // Both kinds are installed because one preset here can hold a curve and a corrector side by
    // side.
    freehand::InstallFreehandCurvePresets();
    threeway::InstallThreeWayPresets();
  }
  void TearDown() override {
    for (Handle h : mHandles) DisposeHandle(h);
    ResetHostIdentification();
  }
  // Each call allocates a new handle and leaves the previous one to TearDown, so a test may set
  // the same index repeatedly. Clearing the change flag lets a test tell whether the following
  // load touched the record.
  void SetValue(int index, const void* bytes, size_t size) {
    Handle h = NewHandle(static_cast<Size>(size));
    std::memcpy(*h, bytes, size);
    mHandles.push_back(h);
    mRecords[index].u.arb_d.value = h;
    mRecords[index].uu.change_flags = 0;
  }
  const ThreeWayData& Corrector(int index = 1) const {
    return *reinterpret_cast<const ThreeWayData*>(*mRecords[index].u.arb_d.value);
  }
  // Writes what the records hold at the time of the call. The second corrector is never put into
  // the preset, so a load has no reason to change it. The result is checked with EXPECT_EQ because
  // the ASSERT macros cannot be used in a function that returns a value.
  std::string Save(bool withCurve = true) {
    const ShellPresetHooks hooks(mFilter);
    PresetRecordSet preset;
    preset.SetFilterName(hooks.GetFilterPresetName());
    preset.SetSliderValue(kCorrectorId, "Corrector", 0, kTypeArbitrary);
    if (withCurve) preset.SetSliderValue(kFreehandId, "Curve", 0, kTypeArbitrary);
    std::string document;
    EXPECT_EQ(WriteXmlPreset(preset, hooks, {}, document), 0u);
    return document;
  }
  // Rewrites the same file on each call and returns the loader's own verdict. The stream is a
  // temporary, so the file is complete and closed before it is opened for reading.
  bool Load(const std::string& document) {
    const std::string path = (mFolder.path() / "corrector.kvs").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << document;
    FileDescriptor file(path.c_str());
    return LoadPresetFile(mFilter, file, true);
  }
  // Resets both correctors and their change flags but not the curve at index 2, which a test has
  // to reset itself.
  void Fresh() {
    const ThreeWayData fresh;
    SetValue(1, &fresh, sizeof fresh);
    SetValue(3, &fresh, sizeof fresh);
  }
  // Replaces the first `from` inside the corrector's element.
  static std::string Replace(std::string document, const std::string& from, const std::string& to) {
    const size_t at = document.find(from, document.find("<threewaycorrector>"));
    EXPECT_NE(at, std::string::npos) << from;
    // A missing text is reported and the document returned unchanged; calling replace with npos
    // would throw instead. The search starts at the corrector's element, so an equal text before
    // it stays as it is.
    if (at != std::string::npos) document.replace(at, from.size(), to);
    return document;
  }

  CorrectorFilter mFilter;
  PF_InData mIn{};
  PF_OutData mOut{};
  PF_ParamDef mRecords[kParams]{};
  PF_ParamDef* mPointers[kParams]{};
  std::vector<Handle> mHandles;
  krvtest::TempFolder mFolder;
};

// The values are picked to stress the text form: negative, very small, above 360 and with more
// digits than are kept. The fine offsets are not zero, so their loss in the file can be seen after
// loading.
ThreeWayData Saved() {
  ThreeWayData d;
  d.lowLuma = -99.9f;
  d.lowHue = 200.0f;
  d.lowAmount = 16.4938f;
  d.lowEnableWheel = 0;
  d.midLuma = 123.456789f;  // more digits than "%g" keeps
  d.midHue = -170.25f;
  d.midAmount = 3.0e-7f;
  d.midEnableLuma = 0;
  d.hiLuma = 400.0f;
  d.hiHue = 1234.5678f;
  d.hiAmount = 100.0f;
  // A value other than 0 or 1, so the test notices if the flag is reduced to a plain yes or no on
  // the way.
  d.hiEnableWheel = 7;
  d.lowLumaFine = 0.5f;
  d.midLumaFine = -0.25f;
  return d;
}

TEST_F(ThreeWayPresets, ACorrectorLoadsBackBesideAFreehandCurve) {
  const ThreeWayData saved = Saved();
  SetValue(1, &saved, sizeof saved);
  GraphData curve;
  curve.Init(0);
  SetValue(2, &curve, 1028);
  const ThreeWayData other;
  SetValue(3, &other, sizeof other);
  const std::string document = Save();
  EXPECT_NE(document.find("<threewaycorrector>"), std::string::npos);
  EXPECT_NE(document.find("<ID>" + std::to_string(kCorrectorId) + "</ID>"), std::string::npos);
  EXPECT_EQ(document.find("Fine"), std::string::npos);  // the fine offsets are not written

  Fresh();
  GraphData flat;
  flat.Init(2);
  SetValue(2, &flat, 1028);
  ASSERT_TRUE(Load(document));
  const ThreeWayData& read = Corrector();
  // The tolerance is relative because the magnitudes differ widely: 1234.5678 written as 1234.57
  // is off by about 0.0022, with about 0.0123 allowed, while 3.0e-7 needs a far smaller margin.
  for (int i = 0; i < 9; ++i) {
    const float want = *saved.Floats(i), got = *read.Floats(i);
    EXPECT_LE(std::abs(got - want), 1e-5f * std::abs(want)) << i;
  }
  // These three have at most six significant digits, so the text holds them whole and they must
  // come back exactly.
  EXPECT_EQ(read.lowLuma, -99.9f);
  EXPECT_EQ(read.lowAmount, 16.4938f);
  EXPECT_EQ(read.lowHue, 200.0f);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(*read.Flags(i), *saved.Flags(i)) << i;
  // They were saved as 0.5 and -0.25 for low and mid, but a loaded corrector ends up with 0 in all
  // three.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(*read.Fines(i), 0.0f) << i;
  EXPECT_EQ(mRecords[1].uu.change_flags, PF_ChangeFlag_CHANGED_VALUE);
  EXPECT_EQ(std::memcmp(&Corrector(3), &other, sizeof other), 0);  // not named: untouched
  for (int i = 0; i < 256; ++i) ASSERT_NEAR(reinterpret_cast<const float*>(*mRecords[2].u.arb_d.value)[i],
                                            curve.mData[i], 5e-6f) << i;
}

TEST_F(ThreeWayPresets, AnElementNamingNoCorrectorOrACutFileChangesNothing) {
  const ThreeWayData saved = Saved();
  SetValue(1, &saved, sizeof saved);
  GraphData curve;
  curve.Init(0);
  SetValue(2, &curve, 1028);
  const std::string document = Save(false);
  const std::string id = "<ID>" + std::to_string(kCorrectorId) + "</ID>";
  const ThreeWayData fresh;
  // In turn: a checkbox, an arbitrary-data control of another class, an id no control has, and -1,
  // which MapControlID returns for an index out of range.
  for (uint32_t elsewhere : {kCheckboxId, kFreehandId, 0x6000FFu, 0xFFFFFFFFu}) {
    SCOPED_TRACE(elsewhere);
    Fresh();
    SetValue(2, &curve, 1028);
    // The cast makes 0xFFFFFFFF appear as -1 in the file instead of 4294967295. The load's result
    // is not checked; what counts is that no record changed.
    Load(Replace(document, id, "<ID>" + std::to_string(static_cast<int32_t>(elsewhere)) + "</ID>"));
    EXPECT_EQ(std::memcmp(&Corrector(), &fresh, sizeof fresh), 0);
    EXPECT_EQ(std::memcmp(&Corrector(3), &fresh, sizeof fresh), 0);
    EXPECT_EQ(std::memcmp(*mRecords[2].u.arb_d.value, &curve, 1028), 0);
  }
  // Cut off right after the element: the file does not load and nothing changes.
  Fresh();
  // The cut keeps the closing tag, so the corrector's element is complete and only the rest of the
  // document is missing. Applying the value as soon as its element ends would therefore fail here.
  const size_t end = document.find("</threewaycorrector>") + std::strlen("</threewaycorrector>");
  EXPECT_FALSE(Load(document.substr(0, end)));
  EXPECT_EQ(std::memcmp(&Corrector(), &fresh, sizeof fresh), 0);
  EXPECT_EQ(mRecords[1].uu.change_flags, 0);
}

// A nan becomes 0, and numbers beyond the float range become the largest finite float of the same
// sign; 1e400 is too large even for a double.
TEST_F(ThreeWayPresets, NumbersTheReaderCannotTakeAsFloatsStayDefined) {
  const ThreeWayData saved = Saved();
  SetValue(1, &saved, sizeof saved);
  std::string document = Save();
  // The searched texts must match what Save writes for the numbers in Saved, so changing 200, 400
  // or 100 there means changing them here too.
  document = Replace(document, "<lowHue>200</lowHue>", "<lowHue>nan</lowHue>");
  document = Replace(document, "<hiLuma>400</hiLuma>", "<hiLuma>1e400</hiLuma>");
  document = Replace(document, "<hiAmount>100</hiAmount>", "<hiAmount>-1e400</hiAmount>");
  Fresh();
  ASSERT_TRUE(Load(document));
  EXPECT_EQ(Corrector().lowHue, 0.0f);
  EXPECT_EQ(Corrector().hiLuma, FLT_MAX);
  EXPECT_EQ(Corrector().hiAmount, -FLT_MAX);
}

// Encodes a value, expects 92 bytes and the same id and number back, then shows that a buffer one
// byte short, or one with a different first byte, decodes to nothing.
TEST(ThreeWayWaitingValue, IsReadOnlyAtItsExactSizeAndMark) {
  threeway::ThreeWayXml read;
  read.identifier = 0x600001;
  read.data.midHue = 12.5f;
  const std::vector<uint8_t> bytes = threeway::EncodeWaitingValue(read);
  ASSERT_EQ(bytes.size(), 92u);
  const auto back = threeway::DecodeWaitingValue(bytes);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->identifier, 0x600001);
  EXPECT_EQ(back->data.midHue, 12.5f);
  EXPECT_FALSE(threeway::DecodeWaitingValue(std::span(bytes).first(91)).has_value());
  std::vector<uint8_t> marked = bytes;
  marked[0] = 'F';
  EXPECT_FALSE(threeway::DecodeWaitingValue(marked).has_value());
}

}  // namespace
