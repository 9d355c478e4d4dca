// The rows the glue, glass and blob filters share: the light group's rows in table order, "Mix
// with Original", the "Apply PixelChooser" group's rows and descriptions, and its enabling in
// both naming forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filters/stylize/glassfamily/GlassFamilyRows.h"
#include "params/ParamDescription.h"
#include "shell/FilterShell.h"

namespace {

using namespace glassfamily;

// A null text reads as "(none)" because building a std::string from null is undefined, while an
// empty text stays "" and so remains distinct from a missing one.
std::string Text(const char* text) { return text != nullptr ? text : "(none)"; }

TEST(GlassFamilyRowsTest, LightRowsInTableOrder) {
  struct Want {
    uint32_t id;
    const char* name;
    int64_t number;
    int64_t flags;
  };
  // Order counts here, not only content: 0x84002F comes first although its number is the highest,
  // and the rest ascend with 0x840007 left out. Three rows carry 0x60, which is 0x20 plus the bit
  // 0x40; the others carry 0x20 alone.
  const Want want[] = {{0x84002F, "Use Host Lights", 0, 0x60}, {0x840001, "Light/Shadow On", 0, 0x60},
                       {0x840002, "Light Geometry", 0, 0x20},  {0x840003, "Light Type", 2, 0x60},
                       {0x840004, "Elevation", 0, 0x20},       {0x840005, "Direction", 0, 0x20},
                       {0x840006, "Position", 0, 0x20},        {0x840008, "", 0, 0x20},
                       {0x840009, "Light Properties", 0, 0x20}, {0x84000A, "Light Intensity", 0, 0x20},
                       {0x84000B, "Light Color", 0, 0x20},     {0x84000C, "Ambient", 0, 0x20},
                       {0x84000D, "Diffuse", 0, 0x20},         {0x84000E, "Specular", 0, 0x20},
                       {0x84000F, "Specular Spread", 0, 0x20}, {0x840010, "Metallic", 0, 0x20},
                       {0x840011, "Noise", 0, 0x20},           {0x840012, "", 0, 0x20}};
  const std::span<const AEParamInfo> rows = LightRows();
  // The size check has to stop the test, since the loop indexes the expected rows by the table's
  // own length and a longer table would read past their end.
  ASSERT_EQ(rows.size(), std::size(want));
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].mParamID, want[i].id);
    EXPECT_STREQ(rows[i].mName, want[i].name);
    EXPECT_EQ(rows[i].mNumber, want[i].number);
    EXPECT_EQ(rows[i].mFlags, want[i].flags);
    // Only "Light Type" carries a text, and its two items parted by "|" agree with the 2 in its
    // number column.
    EXPECT_EQ(Text(rows[i].mText), want[i].id == 0x840003 ? "Distant|Point" : "(none)");
  }
  const AEParamInfo mix = MixWithOriginalRow();
  EXPECT_EQ(mix.mParamID, 0x74u);
  EXPECT_STREQ(mix.mName, "Mix with Original");
  EXPECT_EQ(mix.mNumber, 1);
  EXPECT_EQ(mix.mFlags, 0x20);
}

// The glue's two switches and the glass's three, each with its default; the group's start and
// end described as such.
TEST(GlassFamilyRowsTest, ApplyPixelChooserRowsAndDescriptions) {
  // Identifier 0x840017 is "Clip Height" here and "Modify Height" in the glass list, so the row's
  // name has to come from the caller's switch and cannot be looked up by identifier.
  const ChooserSwitch glue[] = {{kMaskResultID, "Mask Result", true}, {kModifyHeightID, "Clip Height", true}};
  const ChooserSwitch glass[] = {{kModifyHeightID, "Modify Height", true},
                                 {kModifyLightingID, "Modify Lighting", true},
                                 {kModifyDisplacementID, "Modify Displacement", false}};
  // One caller's switches with what they must produce: the rows as identifier and name, and the
  // checkboxes as identifier and default, 1 for on and 0 for off.
  struct Case {
    std::span<const ChooserSwitch> switches;
    std::vector<std::pair<uint32_t, std::string>> rows;
    std::vector<std::pair<uint32_t, uint32_t>> checkboxes;
  };
  const Case cases[] = {
      {glue,
       {{0x840014, "Apply PixelChooser"}, {0x840016, "Mask Result"}, {0x840017, "Clip Height"}, {0x840015, ""}},
       {{0x840016, 1}, {0x840017, 1}}},
      {glass,
       {{0x840014, "Apply PixelChooser"},
        {0x840017, "Modify Height"},
        {0x840018, "Modify Lighting"},
        {0x840019, "Modify Displacement"},
        {0x840015, ""}},
       {{0x840017, 1}, {0x840018, 1}, {0x840019, 0}}},
  };
  for (const Case& c : cases) {
    // The group's start and end are wrapped around the switches, so two switches give four rows
    // and three give five.
    const std::vector<AEParamInfo> rows = ApplyPixelChooserRows(c.switches);
    ASSERT_EQ(rows.size(), c.rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].mParamID, c.rows[i].first);
      EXPECT_EQ(std::string(rows[i].mName), c.rows[i].second);
      EXPECT_EQ(rows[i].mFlags, 0x20);
    }
    ParamDescription map(false);
    std::vector<familydescriptors::DescriptorRow> descriptions = ApplyPixelChooserDescriptors(c.switches);
    // The mix descriptor is added to the same list, so that one map answers for the group and for
    // 0x74. Find's result is dereferenced at once below, so each identifier looked up must be
    // described by then.
    descriptions.push_back(MixWithOriginalDescriptor());
    familydescriptors::Describe(map, descriptions, false);
    EXPECT_EQ(map.Find(0x840014)->mParameterType, 23);
    EXPECT_EQ(map.Find(0x840015)->mParameterType, 24);
    for (auto [id, on] : c.checkboxes) {
      EXPECT_EQ(map.Find(id)->mParameterType, kParamTypeCheckbox) << std::hex << id;
      // The default is compared as raw bits, so a switch that is on must be stored as exactly 1,
      // not as some other nonzero value.
      EXPECT_EQ(map.DefaultValue(id).Bits(), on) << std::hex << id;
    }
    const ParamDescriptor mix = *map.Find(0x74);
    EXPECT_EQ(mix.mMinFloat, 0.0f);
    EXPECT_EQ(mix.mMaxFloat, 100.0f);
    EXPECT_EQ(mix.mMaxSliderFloat, 100.0f);
    // The default of 0 lies at the lower end of the range 0 to 100, so a newly applied filter
    // mixes in none of the original.
    EXPECT_EQ(map.DefaultValue(0x74).Float(), 0.0f);
  }
}

// A shell that records the enabling requests it is given.
class RecordingShell : public FilterShell {
 public:
  struct Call {
    long id;
    std::string name;
    bool enable;
    bool rename;
    // Memberwise equality lets the test compare whole call lists, so a missing, extra or reordered
    // request fails as surely as a wrong field.
    friend bool operator==(const Call&, const Call&) = default;
  };
  const char* GetFilterName() const override { return "KRV Rows Test"; }
  int GetThumbnailId() override { return 0; }
  int GetNumberOfParams() const override { return 1; }
  PF_OutFlags GetMyOutFlags() const override { return 0; }
  PF_Err About(char*) const override { return 0; }
  PF_Err InitParamObjects() override { return 0; }
  PF_Err Render(const PixWorld&, const PixWorld&) override { return 0; }
  // Answered from a field, so that each case can choose the host's convention before the enabling
  // runs.
  bool UseUnusedNamingConvention() override { return convention; }
  // The request is stored and not passed on to the base class. The name is copied into a
  // std::string, so it must not be null; the group's end passes "".
  bool EnableParameter(long id, const char* name, bool enable, bool rename) override {
    calls.push_back({id, name, enable, rename});
    return enable;
  }
  using FilterShell::EnableParameter;

  bool convention = false;
  std::vector<Call> calls;
};

// The glue names the group's controls always; the glass and the blobs only where the host
// follows the naming convention. Every control of the group follows the chooser alike.
TEST(GlassFamilyRowsTest, EnablingInBothNamingForms) {
  const ChooserSwitch glue[] = {{kMaskResultID, "Mask Result", true}, {kModifyHeightID, "Clip Height", true}};
  struct Case {
    SwitchNaming naming;
    bool convention;
    bool chooserOn;
    bool rename;
  };
  // With kAlways the rename flag is true whatever the convention; with kByHostConvention it equals
  // the convention. The last row shows that renaming is independent of enabling: the chooser is
  // off, yet the controls are still renamed.
  const Case cases[] = {{SwitchNaming::kAlways, false, true, true},
                        {SwitchNaming::kAlways, false, false, true},
                        {SwitchNaming::kAlways, true, true, true},
                        {SwitchNaming::kByHostConvention, false, true, false},
                        {SwitchNaming::kByHostConvention, false, false, false},
                        {SwitchNaming::kByHostConvention, true, false, true}};
  for (const Case& c : cases) {
    // A new shell for each case keeps the calls of earlier cases out of the comparison.
    RecordingShell shell;
    shell.convention = c.convention;
    EnableApplyPixelChooser(shell, c.chooserOn, glue, c.naming);
    // Requests are expected in row order, and the start and the end of the group are enabled or
    // disabled along with the switches between them.
    const std::vector<RecordingShell::Call> want = {{0x840014, "Apply PixelChooser", c.chooserOn, c.rename},
                                                    {0x840016, "Mask Result", c.chooserOn, c.rename},
                                                    {0x840017, "Clip Height", c.chooserOn, c.rename},
                                                    {0x840015, "", c.chooserOn, c.rename}};
    EXPECT_EQ(shell.calls, want) << int(c.naming) << c.convention << c.chooserOn;
  }
}

}  // namespace
