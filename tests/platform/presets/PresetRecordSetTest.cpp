/*
 * Tests the record container that the preset kinds build on, and the numeric conversions beside
 * it. Records enter by two routes: the setters refuse an identifier already present, while
 * AppendRecord takes whatever it is given, and the lookups must give a definite answer for both.
 * The match-name test checks which filters may load a preset. The conversion test pins what
 * happens at the ends of the 32-bit range and for frames without a size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/presets/PresetConvert.h"
#include "platform/presets/PresetFilterHooks.h"
#include "platform/presets/PresetRecordSet.h"

namespace {

using namespace krv::presets;

// Supplies the three answers the match-name check depends on, fixed at construction.
class NamedFilter : public PresetFilterHooks {
 public:
  NamedFilter(std::string name, std::string alternative, bool lightRays)
      : mName(std::move(name)), mAlternative(std::move(alternative)), mLightRays(lightRays) {}
  std::string GetFilterPresetName() const override { return mName; }
  std::string GetFilterPresetNameAlternative() const override { return mAlternative; }
  bool SharesLightRaysPresets() const override { return mLightRays; }

 private:
  std::string mName, mAlternative;
  bool mLightRays;
};

TEST(PresetRecordSet, SettersRefuseADuplicateAndKeepTheFirst) {
  PresetRecordSet preset;
  EXPECT_TRUE(preset.SetSliderValue(4, "A", 10, kTypeSlider));
  EXPECT_FALSE(preset.SetPopupValue(4, "B", 3, kTypePopup));
  ASSERT_EQ(preset.Records().size(), 1u);
  EXPECT_EQ(preset.GetParamValue(4)->name, "A");
  EXPECT_EQ(preset.GetParamValue(4)->value.second, 10);
  // Still 0 and not 3: the refused popup call must not write part of its value into the existing
  // record.
  EXPECT_EQ(preset.GetParamValue(4)->value.first, 0);
  // -1 stands for an identifier that is not in the set, so check it before using it as an index.
  EXPECT_EQ(preset.GetParamIndex(5), -1);
}

TEST(PresetRecordSet, FileDuplicatesAreKeptAndTheLastWins) {
  PresetRecordSet preset;
  ControlData a(4), b(4);
  a.value.first = 1;
  b.value.first = 2;
  preset.AppendRecord(a);
  preset.AppendRecord(b);
  // The lookup gives the later of two equal identifiers, index 1 and not 0.
  EXPECT_EQ(preset.GetParamIndex(4), 1);
  EXPECT_EQ(preset.GetParamValue(4)->value.first, 2);
}

TEST(PresetRecordSet, CopyingARecordDropsTheMergedMark) {
  ControlData source(3);
  source.merged = true;
  source.name = "n";
  source.keyFrames.resize(2);
  ControlData copy(source);
  // The copy constructor carries over the name and key frames but resets this flag, so a
  // memberwise copy would break the rule.
  EXPECT_FALSE(copy.merged);
  EXPECT_EQ(copy.name, "n");
  EXPECT_EQ(copy.keyFrames.size(), 2u);
}

TEST(PresetRecordSet, MatchNameRules) {
  struct Case {
    const char* stored;
    bool storedLightRays;
    bool filterLightRays;
    bool accepted;
  };
  const Case cases[] = {
      {"KRV Glow Deluxe", false, false, true},      // exact
      {"KRV GlowXXXXX", false, false, true},        // first 8 agree
      {"KRV Glaw Deluxe", false, false, false},     // differs within 8
      {"Alt Name", false, false, true},             // the alternative
      {"", false, false, true},                     // old files may carry none
      {"KRV Rays", true, true, true},               // shared light-ray presets
      {"KRV Rays", true, false, false},
  };
  // "KRV Glow" is exactly eight characters long, so "KRV GlowXXXXX" passes, while "KRV Glaw"
  // differs at the seventh.
  const NamedFilter filter("KRV Glow Deluxe", "Alt Name", false);
  // Light-ray sharing must be set on both the preset and the filter; the last row has it only on
  // the preset and is refused.
  const NamedFilter raysFilter("KRV Glow Deluxe", "Alt Name", true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    PresetRecordSet preset;
    preset.SetFilterName(c.stored);
    preset.mSharesLightRays = c.storedLightRays;
    EXPECT_EQ(preset.ValidatePresetMatchname(c.filterLightRays ? raysFilter : filter), c.accepted);
    EXPECT_EQ(preset.mError, c.accepted ? kPresetNoError : kPresetWrongFilter);
  }
}

TEST(PresetRecordSet, NativePointsAndNamesAreBounded) {
  PresetRecordSet preset;
  preset.SetPointValueNative(1, "P", 0.25, std::nan(""), kTypePoint);
  EXPECT_EQ(preset.GetParamValue(1)->value.second, 16384);
  // Not-a-number becomes 0, while the other coordinate is still stored as 0.25 * 65536 = 16384.
  EXPECT_EQ(preset.GetParamValue(1)->value.third, 0);
  preset.SetPresetName(std::string(300, 'x'));
  EXPECT_EQ(preset.PresetName().size(), 255u);
}

TEST(PresetConvert, SaturatesAndGuardsFrameSizes) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  EXPECT_EQ(SaturateToInt32(1e300), kMax);
  EXPECT_EQ(SaturateToInt32(-1e300), kMin);
  EXPECT_EQ(SaturateToInt32(std::numeric_limits<double>::infinity()), kMax);
  EXPECT_EQ(SaturateToInt32(std::nan("")), 0);
  EXPECT_EQ(ToFixed16(45.5), 2981888);
  // x = 960 pixels of a 1920-pixel frame is 500 thousandths.
  EXPECT_EQ(PixelToStoredPoint(960 * 65536, 1920.0), 500 * 65536);
  EXPECT_EQ(StoredPointToPixel(500 * 65536, 1920.0), 960 * 65536);
  // A frame size of zero gives 0 and is never divided by.
  EXPECT_EQ(PixelToStoredPoint(960 * 65536, 0.0), 0);
  EXPECT_EQ(PixelToStoredPoint(kMin, 1.0), kMin);
  EXPECT_EQ(PixelToStoredPoint(kMax, 1.0), kMax);
  // Nearly 32768 thousandths of 100000 pixels is over three million pixels, far more than 16.16
  // can hold, so the result saturates.
  EXPECT_EQ(StoredPointToPixel(kMax, 100000.0), kMax);
  EXPECT_EQ(UnitToByte(0.5), 128);
  EXPECT_EQ(UnitToByte(-3.0), 0);
  EXPECT_EQ(UnitToByte(7.0), 255);
  EXPECT_EQ(UnitToByte(std::nan("")), 0);
  EXPECT_EQ(PresetErrorAlert(kPresetTooNew), 71);
  EXPECT_EQ(PresetErrorAlert(kPresetBinaryReadFailed), 75);
  EXPECT_EQ(PresetErrorAlert(kPresetNoError), 0);
}

}  // namespace
