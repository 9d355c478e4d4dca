// A distort filter's description map and own table rows against their published form, on a
// host that limits the sliders or not.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "filters/FilterHostFixture.h"
#include "params/ParamDescription.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/FilterShell.h"
#include "shell/registry/AERegistry.h"

namespace distorttest {

struct Range {
  float min, max;
};

// The entry of `id`: its type, no master and precision 0; for ranged kinds the valid and
// slider ranges and the float default, for the others the default word.
inline void ExpectDescription(const ParamDescription& map, uint32_t id, uint8_t type, std::optional<Range> valid,
                              std::optional<Range> slider, float dephault, uint32_t word = 0) {
  SCOPED_TRACE(testing::Message() << std::hex << id);
  const std::optional<ParamDescriptor> d = map.Find(id);
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(d->mParameterType, type);
  EXPECT_EQ(d->mMasterParamNo, 0u);
  EXPECT_EQ(d->mReservedByte, 0) << "precision 0";
  if (!valid) {
    EXPECT_EQ(d->mDefaultValue.Bits(), word);
    return;
  }
  EXPECT_EQ(d->mMinFloat, valid->min);
  EXPECT_EQ(d->mMaxFloat, valid->max);
  EXPECT_EQ(d->mMinSliderFloat, slider->min);
  EXPECT_EQ(d->mMaxSliderFloat, slider->max);
  EXPECT_EQ(d->mDefaultValue.Float(), dephault);
}

// Final Cut, which is given limited slider ranges, or After Effects. The description map is
// emptied first: each profile describes afresh.
inline testhost::HostProfile DescribingHost(bool limited) {
  PurgeDesciptionArray();
  InitDesciptionArray(kParamDescriptionSlotCount);
  return limited ? testhost::HostProfile::Application(PF_APPL_ID_FINAL_CUT, 13, 2) : testhost::HostProfile::AfterEffects();
}

inline const char* HostName(bool limited) { return limited ? " on Final Cut" : " on After Effects"; }

// What a check of a filter's parameters sees on one describing host.
using DescribedCheck =
    std::function<void(filtertest::HostedFilter& hosted, FilterShell& filter, const ParamDescription& map, bool limited)>;

// `check` of filter `filterId` set up afresh on each host that describes, limited or not: the
// hosted filter, a filter of the class built there and the description map.
inline void ForEachDescribingHost(int32_t filterId, const DescribedCheck& check) {
  for (bool limited : {false, true}) {
    SCOPED_TRACE(HostName(limited));
    filtertest::HostedFilter hosted(uint32_t(filterId), DescribingHost(limited));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    const std::unique_ptr<FilterShell> shell(AERegistry::BuildFilter(filterId, false));
    ASSERT_NE(shell, nullptr);
    check(hosted, *shell, *GetCurrentParamInfoPtr(unsigned(filterId)), limited);
    hosted.Finish();
  }
}

// One of a filter's own rows: its place in the table, the identifier the host stores it under,
// and its description; a point's Y is described under the next identifier.
struct OwnRow {
  int row;
  uint32_t id, stored;
  const char* name;
  uint8_t type;
  std::optional<Range> valid, slider, limitedSlider;
  float dephault;      // sliders; a point's X
  uint32_t word = 0;   // checkbox, popup, or a colour's packed default
  int64_t count = 0, flags = 0x20;
  float defaultY = 0;  // a point's Y
};

// The row as the filter's table lists it.
inline void ExpectTableRow(const AEParamInfo* rows, const OwnRow& r) {
  SCOPED_TRACE(r.name);
  EXPECT_EQ(rows[r.row].mParamID, r.id);
  EXPECT_STREQ(rows[r.row].mName, r.name);
  EXPECT_EQ(rows[r.row].mNumber, r.count);
  EXPECT_EQ(rows[r.row].mFlags, r.flags);
  EXPECT_EQ(rows[r.row].mHasDefault, 0);
}

// The row as listed, declared in its place and described.
inline void ExpectOwnRow(const AEParamInfo* rows, const testhost::ParamStore& params, const ParamDescription& map,
                         const OwnRow& r, bool limited) {
  constexpr uint8_t kPoint = 2, kPointY = 3;
  ExpectTableRow(rows, r);
  SCOPED_TRACE(r.name);
  EXPECT_EQ(uint32_t(params.Declared(r.row).uu.id), r.stored);
  // Final Cut is given no collapsed groups.
  if (!limited) {
    EXPECT_EQ(params.Declared(r.row).flags & (PF_ParamFlag_CANNOT_TIME_VARY | PF_ParamFlag_START_COLLAPSED), r.flags);
  }
  ExpectDescription(map, r.id, r.type, r.valid, limited ? r.limitedSlider : r.slider, r.dephault, r.word);
  if (r.type == kPoint) ExpectDescription(map, r.id + 1, kPointY, r.valid, r.slider, r.defaultY);
}

// The table's input layer and preset header titled `title` (stored under the header's
// identifier), then each of `own` as listed, declared, described and stored.
inline void ExpectHeaderAndOwnRows(FilterShell& filter, const testhost::ParamStore& params, const ParamDescription& map,
                                   const char* title, std::span<const OwnRow> own, bool limited) {
  const AEParamInfo* rows = filter.GetAEParamInfoArray();
  EXPECT_EQ(rows[0].mParamID, 0u);
  EXPECT_EQ(rows[1].mParamID, 1u);
  EXPECT_STREQ(rows[1].mName, title);
  EXPECT_EQ(uint32_t(params.Declared(1).uu.id), 0x840013u);
  for (const OwnRow& r : own) {
    ExpectOwnRow(rows, params, map, r, limited);
    EXPECT_EQ(filter.MapControlIDForHostStorage(short(r.row)), int32_t(r.stored)) << r.name;
  }
}

// The shared groups after the own rows: the tracker's 37 rows from `tracker`, the chooser's 30
// of variant A, then the Beat Reactor's to the last of the table's `count` rows, whose three
// "Apply Parameter" rows offer `applyItems`.
inline void ExpectTrackerChooserReactorRows(const AEParamInfo* rows, int tracker, int count, const char* applyItems) {
  const int chooser = tracker + 37, reactor = chooser + 30;
  EXPECT_EQ(rows[tracker].mParamID, 0x400828u);
  EXPECT_EQ(rows[chooser - 1].mParamID, 0x400829u);
  EXPECT_EQ(rows[chooser].mParamID, 0x610021u);
  EXPECT_EQ(rows[reactor - 1].mParamID, 0x61001Cu);
  EXPECT_EQ(rows[reactor].mParamID, 0xCA4u);
  EXPECT_EQ(rows[count - 1].mParamID, 0xBBAu);
  int applies = 0;
  for (int i = reactor; i < count; ++i) applies += rows[i].mText != nullptr && std::string(rows[i].mText) == applyItems;
  EXPECT_EQ(applies, 3) << "Apply Parameter A, B and C";
}

}  // namespace distorttest
