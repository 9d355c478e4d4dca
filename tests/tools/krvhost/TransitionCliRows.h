// The transitions' krvhost tests: the rows `info --json` lists against a table of the
// published rows, and the largest alpha difference of two renders' levels.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "DistortCliRows.h"

namespace krvhost_test {

// The parameters `info --json` lists for `filter`.
inline JsonValue ListedParams(const TempFolder& temp, const char* filter)
{
    const RunResult run = RunKrvhost(temp, {"info", filter, "--json", "--modules", KRVHOST_BUILT_MODULES});
    EXPECT_EQ(run.mExit, 0) << run.mErr;
    return Document(run)["result"]["params"];
}

// Each row of `rows` as `params` lists it: identifier (as stored), name, kind, default,
// ranges and precision, items and whether it is supervised.
inline void ExpectListedRows(const JsonValue& params, const std::vector<InfoRow>& rows)
{
    for (const InfoRow& r : rows) {
        SCOPED_TRACE(std::to_string(r.index) + " " + r.name);
        const JsonValue& p = params.mArray.at(std::size_t(r.index));
        EXPECT_EQ(p["id"].mNumber, r.id);
        EXPECT_EQ(p["name"].mString, r.name);
        EXPECT_EQ(p["kind"].mString, r.kind);
        const std::string kind = r.kind;
        if (kind == "point") {
            ASSERT_EQ(p["default_percent"].mArray.size(), 2u);
            for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(p["default_percent"].mArray[i].mNumber, r.dephault[i], 1e-3);
        } else if (kind == "checkbox") {
            EXPECT_EQ(p["default"].mBool, r.dephault.at(0) != 0);
        } else if (!r.dephault.empty()) {
            EXPECT_NEAR(p["default"].mNumber, r.dephault[0], 1e-4);
        }
        if (!r.valid.empty()) {
            EXPECT_NEAR(p["valid"].mArray.at(0).mNumber, r.valid[0], 1e-4);
            EXPECT_NEAR(p["valid"].mArray.at(1).mNumber, r.valid[1], 1e-4);
            EXPECT_NEAR(p["slider"].mArray.at(0).mNumber, r.slider[0], 1e-4);
            EXPECT_NEAR(p["slider"].mArray.at(1).mNumber, r.slider[1], 1e-4);
            EXPECT_EQ(p["precision"].mNumber, r.precision);
        }
        std::vector<std::string> items;
        for (const JsonValue& item : p["items"].mArray) items.push_back(item.mString);
        EXPECT_EQ(items, r.items);
        EXPECT_EQ(HasInfoFlag(p, "supervised"), r.supervised);
    }
}

// The largest difference of two renders' levels in one channel (3: alpha), or in all.
inline double LargestLevelDifference(const std::vector<long>& a, const std::vector<long>& b, int channel = 3)
{
    if (a.size() != b.size()) return INFINITY;
    double largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (channel < 0 || int(i % 4) == channel) largest = std::max(largest, std::fabs(double(a[i] - b[i])));
    return largest;
}

} // namespace krvhost_test
