/*
 * Checks that a filter's answers reach the preset formats through ShellPresetHooks. One preset is
 * built in memory, written as XML and as legacy binary, and each result is read back into a fresh
 * record set with the same hooks. Writing turns a region popup's choice into the filter's stored
 * number and reading turns it back, so both directions must agree for the value to survive.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/presets/LegacyBinaryPreset.h"
#include "platform/presets/XmlPreset.h"
#include "shell/FilterShell.h"
#include "shell/presets/ShellPresetHooks.h"

namespace {

using namespace krv::presets;

// A filter with a pixel-chooser region popup whose stored numbering is its choice + 100.
class RegionPresetFilter : public FilterShell {
 public:
  const char* GetFilterName() const override { return "KRV Region Test"; }
  int GetThumbnailId() override { return 0; }
  int GetNumberOfParams() const override { return 0; }
  PF_OutFlags GetMyOutFlags() const override { return 0; }
  PF_Err About(char*) const override { return 0; }
  PF_Err InitParamObjects() override { return 0; }
  PF_Err Render(const PixWorld&, const PixWorld&) override { return 0; }
  bool IsPixelChooserRegionID(unsigned id) override { return id == 0x610001; }
  // Inverse of PCRTypeToUserChoice: choice 3 is stored as 103 and read back as 103 - 100 = 3.
  int UserChoiceToPCRType(unsigned choice) override { return static_cast<int>(choice) + 100; }
  int PCRTypeToUserChoice(int stored) override { return stored - 100; }
};

TEST(ShellPresetHooks, TheShellAnswersTheFormats) {
  RegionPresetFilter filter;
  const ShellPresetHooks hooks(filter);
  EXPECT_EQ(hooks.GetFilterPresetName(), "KRV Region Test");
  EXPECT_EQ(hooks.GetFilterPresetNameAlternative(), "Dummy String - No Match");
  EXPECT_FALSE(hooks.SharesLightRaysPresets());

  PresetRecordSet preset;
  // ValidatePresetMatchname below compares against the hooks, so the preset has to carry the name
  // they report.
  preset.SetFilterName(hooks.GetFilterPresetName());
  preset.SetPopupValue(0x610001, "Region", 3, kTypePopup);
  // The control case: this id is no region, so its 3 must pass through without the + 100.
  preset.SetPopupValue(0x610002, "Other", 3, kTypePopup);
  std::string document;
  WriteXmlPreset(preset, hooks, {}, document);
  // Looks at the raw document, since a round trip alone would also succeed if neither direction
  // converted.
  EXPECT_NE(document.find("<val>103</val>"), std::string::npos);
  PresetRecordSet xml;
  ASSERT_EQ(ReadXmlPreset(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(document.data()),
                                                   document.size()),
                          hooks, xml),
            kPresetNoError);
  EXPECT_EQ(xml.GetParamValue(0x610001)->value.first, 3);
  EXPECT_EQ(xml.GetParamValue(0x610002)->value.first, 3);
  EXPECT_TRUE(xml.ValidatePresetMatchname(hooks));

  PresetRecordSet binary;
  ASSERT_EQ(ReadLegacyBinary(WriteLegacyBinary(preset, hooks, {}), hooks, binary), kPresetNoError);
  EXPECT_EQ(binary.GetParamValue(0x610001)->value.first, 3);
}

}  // namespace
