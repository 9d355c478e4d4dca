// "KRV Channel Blur" as the host sees it: registered, its 89 rows declared in order and equal
// to the documented table, the identifiers projects store, the tracker targets and flags.
#include <gtest/gtest.h>

#include <string>

#include "filters/blur/ChannelBlurRows.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/channelblur/ChannelBlurFilter.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/registry/AERegistry.h"

using namespace ChannelBlurFilterNS;
using channelblurtest::DocumentedRow;
using channelblurtest::DocumentedRows;

namespace {

// Follows the filter's parameter rows from the static table to the host. The table is compared
// with the documented rows first, then the declarations the host received, then the kinds, ranges
// and defaults of the filter's own controls. The remaining tests cover registration, the stored
// identifiers, the fixed answers and the tracker's target. A control's index, 0 to 88, is its
// position in the table and links table, host and identifier mappings, so inserting a row shifts
// the numbers used throughout. Tests that need a host use HostedFilter; those that just query the
// object use MakeFilter.
class ChannelBlurParams : public filtertest::FilterHostTest {
 protected:
  // A filter object of this process, built as the registry builds it.
  std::unique_ptr<ChannelBlurFilter> MakeFilter() {
    // The constructor takes no identifier, so the description for kFilterID is made current before
    // the object is built.
    SetCurrentParamDesciption(kFilterID, true, true);
    return std::make_unique<ChannelBlurFilter>();
  }
};

// Building a std::string from a null pointer is undefined, so null becomes empty text. A null name
// and an empty one therefore compare as equal.
std::string Text(const char* s) { return s != nullptr ? s : ""; }

TEST_F(ChannelBlurParams, TheTableEqualsTheDocumentedRowsRowByRow) {
  const std::vector<DocumentedRow> documented = DocumentedRows();
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(documented.size(), 89u);
  // Both sizes are asserted before the loop, which indexes the two lists with the same i.
  ASSERT_EQ(table.size(), documented.size());
  for (size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE("control " + std::to_string(i) + " " + documented[i].name);
    EXPECT_EQ(uint32_t(table[i].mParamID), documented[i].id);
    EXPECT_EQ(table[i].mReserved1, -1);
    EXPECT_EQ(table[i].mReserved2, -1);
    EXPECT_EQ(Text(table[i].mName), documented[i].name);
    EXPECT_EQ(table[i].mFlags, documented[i].flags);
    EXPECT_EQ(table[i].mNumber, documented[i].number);
    // Rows documented without items skip the text check, so whatever mText holds there is not
    // compared.
    if (documented[i].items != nullptr) EXPECT_EQ(Text(table[i].mText), documented[i].items);
  }
}

TEST_F(ChannelBlurParams, TheHostDeclaresEveryRowInTableOrder) {
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  const std::vector<DocumentedRow> documented = DocumentedRows();
  const testhost::ParamStore& params = hosted.effect.Params();
  ASSERT_EQ(params.Count(), 89);
  // Parameter 0 is the layer the effect is applied to, which After Effects supplies itself, so the
  // comparison starts at 1.
  for (int i = 1; i < params.Count(); ++i) {
    const PF_ParamDef def = params.Declared(i);
    SCOPED_TRACE(documented[size_t(i)].name);
    // Projects keep their older identifiers for the preset header and controls 9 to 19.
    const uint32_t stored = i == 1 ? 0x840013u : i >= 9 && i <= 19 ? uint32_t(i - 8) : documented[size_t(i)].id;
    // Control 11 must be stored as 3, while control 20 keeps its documented identifier.
    EXPECT_EQ(uint32_t(def.uu.id), stored);
    if (i >= 2 && def.param_type != PF_Param_GROUP_END) EXPECT_STREQ(def.name, documented[size_t(i)].name);
    if (documented[size_t(i)].items != nullptr) {
      // The type is asserted first because u is a union: its popup fields mean something just for
      // a popup.
      ASSERT_EQ(def.param_type, PF_Param_POPUP);
      EXPECT_STREQ(def.u.pd.namesptr, documented[size_t(i)].items);
      EXPECT_EQ(def.u.pd.num_choices, documented[size_t(i)].number);
    }
    // The flags word reaches the control; layers and the tracker pane add their own.
    const int64_t flags = documented[size_t(i)].flags;
    if (i >= 2 && flags != 0x1389 && documented[size_t(i)].id != 0x400015) {
      // 0x22 is the same two flags written as bits, 0x02 and 0x20. Masking both sides leaves other
      // flag bits out of the comparison.
      EXPECT_EQ(def.flags & (PF_ParamFlag_CANNOT_TIME_VARY | PF_ParamFlag_START_COLLAPSED), flags & 0x22);
    }
  }
  hosted.Finish();
}

// Kinds, ranges and defaults of the filter's own parameters as the host shows them.
void ExpectOwnRows(const filtertest::HostedFilter& hosted, double amountSliderMax) {
  // Despite its name, this returns a copy of the definition declared at a control number.
  const auto index = [&](int control) { return hosted.effect.Params().Declared(control); };
  const PF_ParamDef overlay = index(8), type = index(9), link = index(10), premultiply = index(19), mix = index(20);
  EXPECT_EQ(overlay.param_type, PF_Param_CHECKBOX);
  EXPECT_EQ(overlay.u.bd.dephault, 1);
  EXPECT_EQ(type.param_type, PF_Param_POPUP);
  EXPECT_EQ(type.u.pd.dephault, 3);  // 1-based: "Gaussian"
  EXPECT_EQ(link.param_type, PF_Param_CHECKBOX);
  EXPECT_EQ(link.u.bd.dephault, 1);
  EXPECT_EQ(premultiply.param_type, PF_Param_CHECKBOX);
  EXPECT_EQ(premultiply.u.bd.dephault, 1);
  // Controls 11 to 18 are the eight amounts, a horizontal and a vertical one for each of four
  // channels.
  for (int control = 11; control <= 18; ++control) {
    const PF_ParamDef amount = index(control);
    SCOPED_TRACE(amount.name);
    ASSERT_EQ(amount.param_type, PF_Param_FIX_SLIDER);
    EXPECT_EQ(amount.u.fd.valid_min, 0);
    // Fixed sliders hold 16.16 values, so 1000 is stored as 1000 * 65536 = 65536000.
    EXPECT_EQ(amount.u.fd.valid_max, 1000 << 16);
    EXPECT_EQ(amount.u.fd.slider_min, 0);
    // The slider's end is the one amount limit that varies with the host; a value up to 1000 stays
    // valid beyond it.
    EXPECT_EQ(amount.u.fd.slider_max, testhost::ToFixed(amountSliderMax));
    EXPECT_EQ(amount.u.fd.dephault, 0);
    EXPECT_EQ(amount.u.fd.precision, 1);
  }
  ASSERT_EQ(mix.param_type, PF_Param_FIX_SLIDER);
  EXPECT_EQ(mix.u.fd.valid_max, 100 << 16);
  EXPECT_EQ(mix.u.fd.slider_max, 100 << 16);
  EXPECT_EQ(mix.u.fd.dephault, 0);
  EXPECT_EQ(mix.u.fd.precision, 1);
}

TEST_F(ChannelBlurParams, OwnRowsHaveTheirKindsRangesAndDefaults) {
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ExpectOwnRows(hosted, 100.0);
  hosted.Finish();
}

TEST_F(ChannelBlurParams, FinalCutWidensTheAmountSliders) {
  filtertest::HostedFilter hosted(kFilterID, testhost::HostProfile::Application(PF_APPL_ID_FINAL_CUT, 13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Just the amounts' slider end moves, from 100 to 300. The same helper still demands a valid
  // maximum of 1000 and a mix slider ending at 100.
  ExpectOwnRows(hosted, 300.0);
  hosted.Finish();
}

TEST_F(ChannelBlurParams, IsRegisteredUnderItsIdentifier) {
  filtertest::HostedFilter hosted(kFilterID);
  // Registration needs global setup alone, so no parameters are declared, and the test pairs it
  // with GlobalSetdown instead of Finish.
  ASSERT_EQ(hosted.dispatcher.GlobalSetup(), 0);
  EXPECT_TRUE(AERegistry::IsRegistered(kFilterID));
  EXPECT_EQ(hosted.dispatcher.GlobalSetdown(), 0);
}

TEST_F(ChannelBlurParams, StoresEarlierVersionsIdentifiers) {
  const auto filter = MakeFilter();
  EXPECT_EQ(filter->GetNumberOfParams(), 89);
  EXPECT_EQ(filter->MapControlIDForHostStorage(0), 0);
  EXPECT_EQ(filter->MapControlIDForHostStorage(1), 0x840013);
  for (short control = 2; control <= 8; ++control)
    EXPECT_EQ(filter->MapControlIDForHostStorage(control), filter->MapControlID(control)) << control;
  for (short control = 9; control <= 19; ++control)
    EXPECT_EQ(filter->MapControlIDForHostStorage(control), control - 8) << control;
  EXPECT_EQ(filter->MapControlIDForHostStorage(11), 3);  // "Red Horizontal"
  // The subtraction of 8 stops at control 19. Continued to 20 it would give 12, but this control
  // is stored under its table identifier, 116.
  EXPECT_EQ(filter->MapControlIDForHostStorage(20), 116);
  for (short control = 21; control < 89; ++control)
    EXPECT_EQ(filter->MapControlIDForHostStorage(control), filter->MapControlID(control)) << control;
  EXPECT_EQ(filter->MapControlID(88), 0x61001C);
  // Index 88 is the last row. One past it and a negative index both answer 0 instead of reading
  // outside the table.
  EXPECT_EQ(filter->MapControlID(89), 0);
  EXPECT_EQ(filter->MapControlID(-1), 0);
}

TEST_F(ChannelBlurParams, AnswersTheFamilysFlagsAndNames) {
  const auto filter = MakeFilter();
  EXPECT_EQ(filter->GetMyOutFlags(), 0);
  EXPECT_EQ(filter->GetOutFlags2(), 0x1000);
  EXPECT_STREQ(filter->GetFilterName(), "KRV Channel Blur");
  EXPECT_STREQ(filter->GetPresetMatchName(), "KRV Channel Blur");
  EXPECT_STREQ(filter->GetFilterCategory(), "KRV Blur & Sharpen");
  EXPECT_EQ(filter->GetFilterNameStringID(), 208);
  EXPECT_TRUE(filter->HasSplitScreenAuto());
  EXPECT_TRUE(filter->UsesNewPCScheme());
  EXPECT_FALSE(filter->NeedsTransparentDestImage());
  EXPECT_FALSE(filter->HasAudioReactor());
  std::string items;
  // The return value is the number of items and the text arrives through the string, separated by
  // "|". The two must agree, here 2 for "None|PixelChooser".
  EXPECT_EQ(filter->BuildDynamicPopupString(items, 0x40082F), 2);
  EXPECT_EQ(items, "None|PixelChooser");
}

TEST_F(ChannelBlurParams, TheTrackerDrivesPoint1OnItsSecondItemOnly) {
  // Each pair holds a zero-based item and the identifier expected for it; 0 means that nothing is
  // driven.
  for (const auto& [item, driven] : {std::pair{0, 0}, {1, 0x610005}, {2, 0}}) {
    filtertest::HostedFilter hosted(kFilterID);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    // The two-item popup cannot choose a third item: only damaged data holds it.
    PF_ParamDef apply = hosted.Declared(0x40082F);
    // The host counts popup items from 1, so item 1 is stored as 2, and item 2 as 3, one beyond
    // the popup's end.
    apply.u.pd.value = item + 1;
    hosted.effect.Params().SetRecord(hosted.IndexOf(0x40082F), apply);
    // Both start at -1, which no expectation below accepts, so a call that fails to run cannot
    // pass as an answer of 0.
    int answer = -1, beyond = -1;
    filtertest::InCall(hosted, [&](FilterShell& shell) {
      answer = shell.GetMTApplyParam(0);
      beyond = shell.GetMTApplyParam(1);
    });
    EXPECT_EQ(answer, driven) << "item " << item;
    // Index 1 must answer 0 whichever item is chosen, even the one that drives 0x610005 at index
    // 0.
    EXPECT_EQ(beyond, 0);
    hosted.Finish();
  }
}

}  // namespace
