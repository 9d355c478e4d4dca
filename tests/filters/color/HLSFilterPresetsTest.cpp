// Presets of the HLS colour filters under the numberings older versions stored: Color Balance
// HLS finds its small identifiers in either numbering; both Inverts keep to the identifiers
// they have and never load a stored identifier 1, the current filter's preset header (the
// twin shares the preset name "KRV Invert", so it may be handed the current filter's presets).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/color/PresetRenumbering.h"
#include "filters/color/colorbalancehls/ColorBalanceHLSFilter.h"
#include "filters/color/invert/KRVInvertFilter.h"
#include "filters/color/invert/KRVInvertFilterObs.h"
#include "filters/color/invert/KRVInvertRenderer.h"
#include "support/TempFolder.h"

namespace {

using namespace colortest;

class HLSFilterPresets : public filtertest::FilterHostTest {
 protected:
  krvtest::TempFolder mFolder;
  std::filesystem::path File(const char* name) const { return mFolder.path() / name; }
};

PF_ParamDef ValueOf(const filtertest::HostedFilter& hosted, uint32_t id) {
  return hosted.effect.Params().ValueAt(hosted.IndexOf(id), 0);
}
PF_Fixed SliderOf(const filtertest::HostedFilter& hosted, uint32_t id) { return ValueOf(hosted, id).u.fd.value; }
// Popup items counted from 0, as the filters read them.
int PopupOf(const filtertest::HostedFilter& hosted, uint32_t id) { return ValueOf(hosted, id).u.pd.value - 1; }

TEST_F(HLSFilterPresets, ColorBalanceHLSLoadsItsSmallIdentifiersUnderEitherNumbering) {
  filtertest::HostedFilter hosted(ColorBalanceHLSFilterNS::kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.SetSlider(1, 30.0);
  hosted.SetSlider(2, 37.0);
  hosted.SetSlider(3, -20.0);
  std::string document = SavedPreset(hosted, File("hls.kvs"));
  ASSERT_TRUE(Renumber(document, 2, 0x950002));  // "Lightness"; "Hue" and "Saturation" stay plain

  for (uint32_t id : {1u, 2u, 3u}) hosted.SetSlider(id, 0.0);
  EXPECT_TRUE(LoadPreset(hosted, File("grouped.kvs"), document));
  EXPECT_EQ(SliderOf(hosted, 1), testhost::ToFixed(30.0));
  EXPECT_EQ(SliderOf(hosted, 2), testhost::ToFixed(37.0));
  EXPECT_EQ(SliderOf(hosted, 3), testhost::ToFixed(-20.0));
  hosted.Finish();
}

// What loads into either Invert, from the popup and the slider at 0, when one record of a preset
// saved with choice 3 and 40 is stored under another identifier. The twin's own "Channel" is
// stored under 1 too, so a preset never restores it; its "Mix with Original" loads under 2 only.
TEST_F(HLSFilterPresets, InvertsIgnoreTheGroupedNumberingAndAStoredIdentifierOne) {
  struct Case {
    uint32_t from, to;
    int channel;
    double mix;
  };
  struct Filter {
    int32_t id;
    uint32_t channelID, mixID;
    std::vector<Case> cases;
  };
  constexpr uint32_t kChannel = KRVInvertFilterNS::kChannelID;
  const Filter filters[] = {
      {KRVInvertFilterNS::kFilterID, kChannel, 116,
       {{kChannel, kChannel, 3, 40.0},  // as saved: both load
        {kChannel, 1, 0, 40.0},         // "Channel" under the header's identifier
        {116, 0x950002, 3, 0.0},        // no retry under the other numbering
        {116, 2, 3, 0.0}}},
      {KRVInvertFilterObsNS::kFilterID, KRVInvertFilterObsNS::kChannelID, KRVInvertFilterObsNS::kMixID,
       {{2, 2, 0, 40.0}, {2, 0x950002, 0, 0.0}}},
  };
  for (const Filter& f : filters) {
    filtertest::HostedFilter hosted(f.id);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    hosted.SetPopup(f.channelID, 3);
    hosted.SetSlider(f.mixID, 40.0);
    const std::string saved = SavedPreset(hosted, File("invert.kvs"));
    if (f.channelID == 1) {
      ASSERT_NE(saved.find("<ID>1</ID>"), std::string::npos);
    }
    for (const Case& c : f.cases) {
      SCOPED_TRACE(testing::Message() << f.id << std::hex << ": " << c.from << " as " << c.to);
      std::string document = saved;
      ASSERT_TRUE(Renumber(document, c.from, c.to));
      hosted.SetPopup(f.channelID, 0);
      hosted.SetSlider(f.mixID, 0.0);
      const PF_ParamDef before = hosted.effect.Params().ValueAt(1, 0);
      EXPECT_TRUE(LoadPreset(hosted, File("renumbered.kvs"), document));
      EXPECT_EQ(PopupOf(hosted, f.channelID), c.channel);
      EXPECT_EQ(SliderOf(hosted, f.mixID), testhost::ToFixed(c.mix));
      const PF_ParamDef after = hosted.effect.Params().ValueAt(1, 0);
      EXPECT_EQ(std::memcmp(&after.u, &before.u, sizeof before.u), 0);
    }
    hosted.Finish();
  }
}

// A current Invert's preset handed to the twin, which shares its preset name: the identifiers
// the twin lacks are passed over, and a record under 1 (the header's identifier in the current
// filter) does not become the twin's "Channel".
TEST_F(HLSFilterPresets, CurrentInvertPresetLeavesTheTwinAsItWas) {
  std::string current;
  {
    filtertest::HostedFilter hosted(KRVInvertFilterNS::kFilterID);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    hosted.SetPopup(KRVInvertFilterNS::kChannelID, 9);
    hosted.SetSlider(116, 60.0);
    current = SavedPreset(hosted, File("current.kvs"));
    hosted.Finish();
  }
  std::string underOne = current;
  ASSERT_TRUE(Renumber(underOne, KRVInvertFilterNS::kChannelID, 1));

  filtertest::HostedFilter twin(KRVInvertFilterObsNS::kFilterID);
  ASSERT_EQ(twin.dispatcher.Setup(), 0);
  twin.SetPopup(KRVInvertFilterObsNS::kChannelID, 7);
  twin.SetSlider(KRVInvertFilterObsNS::kMixID, 25.0);
  for (const std::string* document : {&current, &underOne}) {
    EXPECT_TRUE(LoadPreset(twin, File("into-twin.kvs"), *document));
    EXPECT_EQ(PopupOf(twin, KRVInvertFilterObsNS::kChannelID), 7);
    EXPECT_EQ(SliderOf(twin, KRVInvertFilterObsNS::kMixID), testhost::ToFixed(25.0));
  }
  twin.Finish();
}

}  // namespace
