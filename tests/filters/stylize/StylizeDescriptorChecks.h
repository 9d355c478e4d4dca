// Row-by-row checks of a filter's own descriptor rows, shared by the stylize filters' table tests.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "filters/FilterHostFixture.h"
#include "shell/params/ShellParamTypes.h"

namespace stylizetest {

inline std::string Text(const char* text) { return text != nullptr ? text : "(none)"; }

// One own row as ExpectOwnRows reads it (flags 0x20).
struct OwnRowExpectation {
  uint32_t id;
  const char* name;
  int64_t number;
  const char* items;
};

// The input layer, the preset header `header` and "Show Overlay Controls" (flags 0x02) at the
// head of a table without "Compare".
inline void ExpectHeadRows(std::span<const AEParamInfo> table, const char* header) {
  ASSERT_GE(table.size(), 3u);
  EXPECT_EQ(table[0].mParamID, 0u);
  EXPECT_STREQ(table[1].mName, header);
  EXPECT_EQ(table[2].mParamID, 0x84002Eu);
  EXPECT_STREQ(table[2].mName, "Show Overlay Controls");
  EXPECT_EQ(table[2].mFlags, 0x02);
}

// Checks `own` against the table from row `first` on: identifier, name, decimals or item count,
// flags (0x20 unless the row carries its own `flags`) and, where the row names them, the items.
template <class Row, size_t N>
void ExpectOwnRows(std::span<const AEParamInfo> table, size_t first, const Row (&own)[N]) {
  ASSERT_GE(table.size(), first + N);
  for (size_t i = 0; i < N; ++i) {
    const AEParamInfo& row = table[first + i];
    SCOPED_TRACE(own[i].name);
    EXPECT_EQ(row.mParamID, own[i].id);
    EXPECT_STREQ(row.mName, own[i].name);
    EXPECT_EQ(row.mNumber, own[i].number);
    if constexpr (requires { own[i].flags; }) {
      EXPECT_EQ(row.mFlags, own[i].flags);
    } else {
      EXPECT_EQ(row.mFlags, 0x20);
    }
    if (own[i].items != nullptr) {
      EXPECT_EQ(Text(row.mText), own[i].items);
    }
  }
}

// One slider's ranges and default as the checks below read them.
struct RangeExpectation {
  uint32_t id;
  double validMin, validMax, sliderMin, sliderMax, limitedMin, limitedMax, dephault;
};

// Hosted by After Effects, each slider of `ranges` has its valid range, slider range and
// default (16.16 fixed point).
template <class Range, size_t N>
void ExpectSliderRanges(const filtertest::HostedFilter& hosted, const Range (&ranges)[N]) {
  for (const Range& r : ranges) {
    SCOPED_TRACE(testing::Message() << std::hex << r.id);
    const PF_ParamDef d = hosted.Declared(r.id);
    EXPECT_EQ(d.u.fd.valid_min, int32_t(r.validMin * 65536));
    EXPECT_EQ(d.u.fd.valid_max, int32_t(r.validMax * 65536));
    EXPECT_EQ(d.u.fd.slider_min, int32_t(r.sliderMin * 65536));
    EXPECT_EQ(d.u.fd.slider_max, int32_t(r.sliderMax * 65536));
    EXPECT_EQ(d.u.fd.dephault, int32_t(r.dephault * 65536));
  }
}

// Hosted by Final Cut, each slider of `ranges` spans its `limitedMin` .. `limitedMax`.
template <class Range, size_t N>
void ExpectFinalCutLimits(uint32_t filterID, const Range (&ranges)[N]) {
  filtertest::HostedFilter finalCut(filterID, testhost::HostProfile::Application(PF_APPL_ID_FINAL_CUT, 13, 2));
  ASSERT_EQ(finalCut.dispatcher.Setup(), 0);
  for (const Range& r : ranges) {
    const PF_ParamDef d = finalCut.Declared(r.id);
    EXPECT_EQ(d.u.fd.slider_min, int32_t(r.limitedMin * 65536)) << std::hex << r.id;
    EXPECT_EQ(d.u.fd.slider_max, int32_t(r.limitedMax * 65536)) << std::hex << r.id;
  }
  finalCut.Finish();
}

}  // namespace stylizetest
