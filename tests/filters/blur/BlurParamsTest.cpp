// "KRV Blur" as the host sees it: its 151 rows (the shared groups as "KRV Channel Blur" declares
// them, its own rows, the Beat Reactor's), the identifiers projects store, its flags and names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/blur/ChannelBlurRows.h"
#include "filters/blur/blur/BlurFilter.h"
#include "filters/blur/channelblur/ChannelBlurFilter.h"
#include "filters/blur/chromaluma/ChromaLumaBlurFilter.h"
#include "params/ParamDescriptionSlots.h"
#include "reactor/ReactorParamIds.h"
#include "reactor/ReactorRows.h"
#include "shell/registry/AERegistry.h"

using namespace KRVBlurFilterNS;

namespace {

class BlurFilterParams : public filtertest::FilterHostTest {
 protected:
  std::unique_ptr<BlurFilter> MakeFilter() {
    SetCurrentParamDesciption(kFilterID, true, true);
    return std::make_unique<BlurFilter>();
  }
};

std::string Text(const char* s) { return s != nullptr ? s : ""; }

void ExpectSameRow(const AEParamInfo& got, const AEParamInfo& want) {
  EXPECT_EQ(got.mParamID, want.mParamID);
  EXPECT_EQ(Text(got.mName), Text(want.mName));
  EXPECT_EQ(got.mFlags, want.mFlags);
  EXPECT_EQ(got.mNumber, want.mNumber);
  EXPECT_EQ(Text(got.mText), Text(want.mText));
}

TEST_F(BlurFilterParams, TheTableHoldsItsRowsInOrder) {
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 151u);
  EXPECT_EQ(Text(table[1].mName), "KRV Blur");
  // Compare group and "Show Overlay Controls": rows 2 to 8 as every member declares them.
  const std::vector<channelblurtest::DocumentedRow> shared = channelblurtest::DocumentedRows();
  for (size_t i = 2; i <= 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(uint32_t(table[i].mParamID), shared[i].id);
    EXPECT_EQ(Text(table[i].mName), shared[i].name);
    EXPECT_EQ(table[i].mFlags, shared[i].flags);
  }
  struct Own {
    uint32_t id;
    const char* name;
    int64_t number;
    const char* items;
  };
  const Own own[] = {
      {0x8F0001, "Blur Type", 3, "Box|Fast|Gaussian"},
      {0x8F0002, "Channel", 11,
       "Luminance|Chroma|In Phase Chrominance|Quadrature Chrominance|(-|RGBA|RGB|Red|Green|Blue|Alpha"},
      {0x8F0003, "Link Vertical", 0, ""},
      {0x8F0004, "Horizontal", 1, nullptr},
      {0x8F0005, "Vertical", 1, nullptr},
      {0x74, "Mix with Original", 1, nullptr},
  };
  for (size_t k = 0; k < std::size(own); ++k) {
    const AEParamInfo& row = table[9 + k];
    SCOPED_TRACE(own[k].name);
    EXPECT_EQ(uint32_t(row.mParamID), own[k].id);
    EXPECT_EQ(Text(row.mName), own[k].name);
    EXPECT_EQ(row.mFlags, 0x20);
    EXPECT_EQ(row.mNumber, own[k].number);
    if (own[k].items != nullptr) {
      EXPECT_EQ(Text(row.mText), own[k].items);
    }
  }
  // The tracker's and the chooser's rows, as "KRV Channel Blur" (variant B) declares them.
  const std::span<const AEParamInfo> channel = ChannelBlurFilterNS::sParamArray();
  for (size_t k = 0; k < 68; ++k) {
    SCOPED_TRACE(15 + k);
    ExpectSameRow(table[15 + k], channel[21 + k]);
  }
  // The Beat Reactor's three-slot rows end the table.
  const std::vector<AEParamInfo> reactor =
      GEN2::MakeAudioReactorRows(3, GEN2::ReactorApplyItems({"Horizontal", "Vertical"}));
  ASSERT_EQ(reactor.size(), size_t(GEN2::kReactorRowsThreeSlots));
  for (size_t k = 0; k < reactor.size(); ++k) {
    SCOPED_TRACE(83 + k);
    ExpectSameRow(table[83 + k], reactor[k]);
  }
  int applyPopups = 0;
  for (const AEParamInfo& row : table.subspan(83)) {
    if (row.mParamID >= GEN2::kBRApplyParameter && row.mParamID < GEN2::kBRApplyParameter + 3) {
      EXPECT_EQ(Text(row.mText), "Unused|Horizontal|Vertical");
      ++applyPopups;
    }
  }
  EXPECT_EQ(applyPopups, 3);
}

TEST_F(BlurFilterParams, IsRegisteredAndDeclaresItsRows) {
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_TRUE(AERegistry::IsRegistered(kFilterID));
  const testhost::ParamStore& params = hosted.effect.Params();
  EXPECT_GE(params.Count(), 148);
  const PF_ParamDef horizontal = hosted.Declared(kHorizontalID);
  ASSERT_EQ(horizontal.param_type, PF_Param_FIX_SLIDER);
  EXPECT_EQ(horizontal.u.fd.valid_max, 1000 << 16);
  EXPECT_EQ(horizontal.u.fd.slider_max, 100 << 16);
  EXPECT_EQ(hosted.Declared(kChannelID).u.pd.dephault, 6);  // 1-based: "RGBA"
  EXPECT_EQ(hosted.Declared(kBlurTypeID).u.pd.dephault, 3);  // "Gaussian"
  hosted.Finish();
}

TEST_F(BlurFilterParams, FinalCutWidensTheAmountSliders) {
  for (int32_t filterId : {kFilterID, ChromaLumaBlurFilterNS::kFilterID}) {
    const testhost::HostProfile finalCut = testhost::HostProfile::Application(PF_APPL_ID_FINAL_CUT, 13, 2);
    filtertest::HostedFilter hosted(uint32_t(filterId), finalCut);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    for (uint32_t id : {kHorizontalID, kVerticalID}) {
      EXPECT_EQ(hosted.Declared(id).u.fd.valid_max, 1000 << 16) << filterId;
      EXPECT_EQ(hosted.Declared(id).u.fd.slider_max, 300 << 16) << filterId;
    }
    hosted.Finish();
  }
}

TEST_F(BlurFilterParams, StoresEarlierVersionsIdentifiersAndAnswersItsFlags) {
  const auto filter = MakeFilter();
  EXPECT_EQ(filter->GetNumberOfParams(), 151);
  EXPECT_EQ(filter->MapControlIDForHostStorage(1), 0x840013);
  for (short control = 9; control <= 13; ++control)
    EXPECT_EQ(filter->MapControlIDForHostStorage(control), control - 8) << control;
  EXPECT_EQ(filter->MapControlIDForHostStorage(14), 116);
  EXPECT_EQ(filter->GetMyOutFlags(), 0x100004);
  EXPECT_TRUE(filter->HasAudioReactor());
  EXPECT_STREQ(filter->GetFilterName(), "KRV Blur");
  EXPECT_STREQ(filter->GetPresetMatchName(), "KRV Blur");
  EXPECT_EQ(filter->GetFilterNameStringID(), 207);
  std::string items;
  EXPECT_EQ(filter->BuildDynamicPopupString(items, 0x40082F), 2);
  EXPECT_EQ(items, "None|PixelChooser");
}

}  // namespace

namespace {

// The Beat Reactor drives "Vertical" when it is on and any apply slot names it.
TEST_F(BlurFilterParams, DrivesVerticalOnlyWhenOnAndASlotNamesIt) {
  struct Case {
    bool enabled;
    int slot, item;
    bool drives;
  };
  const Case cases[] = {
      {true, 0, 2, true}, {true, 2, 2, true}, {true, 1, 1, false}, {false, 0, 2, false}, {true, 0, 0, false},
  };
  for (const Case& c : cases) {
    filtertest::HostedFilter hosted(kFilterID);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    hosted.SetCheckbox(GEN2::kBREnable, c.enabled);
    hosted.SetPopup(GEN2::kBRApplyParameter + uint32_t(c.slot), c.item);
    bool drives = !c.drives;
    filtertest::InCall(hosted, [&](FilterShell& shell) { drives = dynamic_cast<BlurFilter&>(shell).driveVertical(); });
    EXPECT_EQ(drives, c.drives) << "slot " << c.slot << " item " << c.item << " enabled " << c.enabled;
    hosted.Finish();
  }
}

}  // namespace

namespace {

// Through the host: "KRV Blur" answers the dynamic-flags query from its callbacks without a
// filter object being built (the selected description map stays another filter's), setting
// "varies without parameter change" only before After Effects 7; "KRV Chroma Luma Blur" has no
// callbacks. The Beat Reactor rows a host cannot use are not declared: After Effects 13.2
// declares all rows but the three of the external file's source.
TEST_F(BlurFilterParams, TheDynamicQueryAndTheDeclaredRowsFollowTheHost) {
  struct Case {
    int32_t filterId;
    testhost::HostProfile profile;
    PF_OutFlags setupFlags, queryFlags;
    int declared;  // -1: not checked
    std::vector<uint32_t> absent;
  };
  constexpr PF_OutFlags kAudio = PF_OutFlag_I_USE_AUDIO, kVary = PF_OutFlag_NON_PARAM_VARY;
  const Case cases[] = {
      {kFilterID, testhost::HostProfile::AfterEffects(13, 2), kAudio | kVary, 0, 148,
       {GEN2::kBRAudioSource, GEN2::kBRExternalFile, GEN2::kBRWatchFolder}},
      // After Effects 6 takes 128 parameters: the declaration ends within slot C.
      {kFilterID, testhost::HostProfile::AfterEffects(12, 11), kAudio | kVary, kVary, 128,
       {GEN2::kBRAudioSource, GEN2::kBRHostSoundLayer}},
      // Premiere Pro is told the filter does not use audio.
      {kFilterID, testhost::HostProfile::Premiere(13, 2), kVary, kVary, -1, {GEN2::kBRHostSoundLayer}},
      {ChromaLumaBlurFilterNS::kFilterID, testhost::HostProfile::AfterEffects(13, 2), 0, 0, 83, {}},
      {ChromaLumaBlurFilterNS::kFilterID, testhost::HostProfile::AfterEffects(12, 11), 0, 0, 83, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.filterId << " on " << c.profile.Describe());
    filtertest::HostedFilter hosted(uint32_t(c.filterId), c.profile);
    ASSERT_EQ(hosted.dispatcher.GlobalSetup(), 0);
    EXPECT_EQ(hosted.dispatcher.LastOut().out_flags & (kAudio | kVary), c.setupFlags);
    ASSERT_EQ(hosted.dispatcher.ParamsSetup(), 0);
    ASSERT_EQ(hosted.dispatcher.SequenceSetup(), 0);
    if (c.declared >= 0) {
      EXPECT_EQ(hosted.effect.Params().Count(), c.declared);
    }
    for (uint32_t id : c.absent) EXPECT_FALSE(hosted.Has(id)) << id;

    SetCurrentParamDesciption(ChannelBlurFilterNS::kFilterID, true, false);
    EXPECT_EQ(hosted.dispatcher.QueryDynamicFlags(), 0);
    EXPECT_EQ(hosted.dispatcher.LastOut().out_flags, c.queryFlags);
    EXPECT_EQ(GetCurrentParamMapSlot(), ChannelBlurFilterNS::kFilterID) << "a filter object was built";
    hosted.Finish();
  }
}

// The tracker's "Apply" offers two items; a third, which only damaged data holds, drives nothing.
TEST_F(BlurFilterParams, TheTrackersThirdApplyItemDrivesNothing) {
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  PF_ParamDef apply = hosted.Declared(0x40082F);
  apply.u.pd.value = 3;
  hosted.effect.Params().SetRecord(hosted.IndexOf(0x40082F), apply);
  int driven = -1;
  filtertest::InCall(hosted, [&](FilterShell& shell) { driven = shell.GetMTApplyParam(0); });
  EXPECT_EQ(driven, 0);
  hosted.Finish();
}

}  // namespace
