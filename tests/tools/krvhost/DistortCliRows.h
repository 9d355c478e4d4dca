// The parameters `krvhost info --json` lists for a distort filter against its published rows:
// the input layer, the preset header under 0x840013, the own rows under their stored
// identifiers, then the tracker's 37 rows, the chooser's 30 (Bend It has none) and the Beat
// Reactor's, if any.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "CliFixture.h"

namespace krvhost_test {

struct InfoRow {
    int index;
    double id;  // as stored
    const char* name;
    const char* kind;
    std::vector<double> valid, slider;  // empty: none listed
    std::vector<double> dephault;       // a colour's red, green, blue, alpha; a point's percentages
    int precision;                      // -1: none listed
    std::vector<std::string> items;
    bool supervised = false;
};

// The 27 items of the shared "Apply Mode" popup, in menu order.
inline const std::vector<std::string> kApplyModeItems = {
    "Normal",       "Lighten",      "Darken",           "Multiply",         "Screen",
    "Difference",   "Lighter",      "Darker",           "Scale Multiply",   "Scale Screen",
    "Difference X 2", "Difference X 4", "Add",          "Subtract",         "Overlay",
    "Soft Light",   "Hard Light",   "Hue",              "Saturation",       "Color",
    "Lightness",    "Boost Expo 1", "Boost Expo 2",     "Boost Eq Power +", "Boost Eq Power -",
    "Boost Bias",   "50 50 Mix"};

inline bool HasInfoFlag(const JsonValue& p, const char* flag)
{
    const auto& flags = p["flags"].mArray;
    return std::any_of(flags.begin(), flags.end(), [&](const JsonValue& v) { return v.mString == flag; });
}

// `header` is the preset header's name; `rows` the table's length (the own rows' end for a
// filter without the shared groups), which After Effects is
// listed three of the reactor's 68 rows short of. `listed`, when given, receives the list;
// `chooserRows` is the chooser's row count where it has its own "Apply PixelChooser";
// `headerID` the preset header's stored identifier.
inline void ExpectInfoRows(const TempFolder& temp, const char* filter, const char* header, std::size_t rows,
                           const std::vector<InfoRow>& own, JsonValue* listed = nullptr, bool chooser = true,
                           std::size_t chooserRows = 30, double headerID = 0x840013)
{
    SCOPED_TRACE(filter);
    const RunResult run = RunKrvhost(temp, {"info", filter, "--json", "--modules", KRVHOST_BUILT_MODULES});
    ASSERT_EQ(run.mExit, 0) << run.mErr;
    const JsonValue doc = Document(run);
    const JsonValue& params = doc["result"]["params"];
    if (listed) *listed = params;
    const std::size_t tracker = std::size_t(own.back().index + 1), reactor = tracker + 37 + (chooser ? chooserRows : 0);
    const bool hasReactor = rows > reactor;
    ASSERT_EQ(params.mArray.size(), rows - (hasReactor ? 3 : 0));
    EXPECT_EQ(params.mArray[0]["kind"].mString, "layer");
    // Without a header (null) row 1 is an own row.
    if (header != nullptr) {
        EXPECT_EQ(params.mArray[1]["id"].mNumber, headerID);
        EXPECT_EQ(params.mArray[1]["name"].mString, header);
    }
    for (const InfoRow& r : own) {
        SCOPED_TRACE(r.name);
        const JsonValue& p = params.mArray[std::size_t(r.index)];
        EXPECT_EQ(p["id"].mNumber, r.id);
        EXPECT_EQ(p["name"].mString, r.name);
        EXPECT_EQ(p["kind"].mString, r.kind);
        const std::string kind = r.kind;
        // A row without a value (a group's start or end) is given no default.
        if (kind == "point" || kind == "color") {
            const JsonValue& values = p[kind == "point" ? "default_percent" : "default"];
            ASSERT_EQ(values.mArray.size(), r.dephault.size());
            for (std::size_t i = 0; i < r.dephault.size(); ++i)
                EXPECT_NEAR(values.mArray[i].mNumber, r.dephault[i], 1e-3) << i;
        } else if (kind == "checkbox") {
            EXPECT_EQ(p["default"].mBool, r.dephault.at(0) != 0);
        } else if (!r.dephault.empty()) {
            EXPECT_EQ(p["default"].mNumber, r.dephault[0]);
        }
        if (!r.valid.empty()) {
            EXPECT_EQ(p["valid"].mArray.at(0).mNumber, r.valid[0]);
            EXPECT_EQ(p["valid"].mArray.at(1).mNumber, r.valid[1]);
            EXPECT_EQ(p["slider"].mArray.at(0).mNumber, r.slider[0]);
            EXPECT_EQ(p["slider"].mArray.at(1).mNumber, r.slider[1]);
            EXPECT_EQ(p["precision"].mNumber, r.precision);
        }
        std::vector<std::string> items;
        for (const JsonValue& item : p["items"].mArray) items.push_back(item.mString);
        EXPECT_EQ(items, r.items);
        // "Show Overlay Controls" alone cannot vary.
        EXPECT_EQ(HasInfoFlag(p, "cannot-vary"), std::string(r.name) == "Show Overlay Controls");
        EXPECT_EQ(HasInfoFlag(p, "supervised"), r.supervised);
    }
    // A filter of its own rows alone has neither tracker nor chooser.
    if (rows == tracker) return;
    EXPECT_EQ(params.mArray[tracker]["name"].mString, "Motion Tracker");
    EXPECT_EQ(params.mArray[tracker]["kind"].mString, "group start");
    const bool chooserListed = std::any_of(params.mArray.begin(), params.mArray.end(),
                                           [](const JsonValue& p) { return p["name"].mString == "PixelChooser"; });
    EXPECT_EQ(chooserListed, chooser);
    if (chooser) {
        EXPECT_EQ(params.mArray[tracker + 37]["name"].mString, "PixelChooser");
    }
    if (hasReactor) {
        EXPECT_EQ(params.mArray[reactor]["name"].mString, "Enable Beat Reactor");
    } else {
        EXPECT_EQ(reactor, rows) << "no Beat Reactor";
    }
}

} // namespace krvhost_test
