// The parameter, value, time, range and pattern grammar, on hand-made records of every kind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "testhost/ParamStore.h"
#include "tools/krvhost/Cells.h"
#include "tools/krvhost/ParamModel.h"
#include "tools/krvhost/TimeGrammar.h"
#include "tools/krvhost/ValueGrammar.h"

namespace krvhost_test {
namespace {

using namespace krvhost;

// Checks the text grammars by calling the parsers directly, without starting the tool. Hand-made
// records go into a ParamStore, DescribeParams turns them into ParamInfo entries, FindParam picks
// one by name, index or identifier, and ParseValue reads a text against it. The remaining tests
// hand strings to the parsers for assignments, key frames, rates, times, frame ranges, file
// patterns and cells. A refusal comes back as false, or -1 from FindParam, and several cases also
// check the wording left in the error string, so rewording a message can fail a test.
PF_ParamDef Record(PF_ParamType type, const char* name, int32_t id)
{
    // The empty braces zero the whole record, so the callers fill in only the fields they need.
    PF_ParamDef def{};
    def.param_type = type;
    // Copies one byte less than the array holds; the last byte keeps its zero from above, so even
    // a name that is cut short stays terminated.
    std::strncpy(def.name, name, sizeof def.name - 1);
    def.uu.id = id;
    return def;
}

// Builds one record of nearly every kind, in an order the tests depend on: the first one added is
// #1, which makes the two "Colour" records #7 and #11 as the expected errors print them. Inserting
// a record before them shifts those numbers.
std::vector<ParamInfo> HandMadeParams(testhost::ParamStore& store)
{
    std::string reason;
    // ASSERT_EQ needs a function returning void, hence the lambda. A refused record is reported,
    // but only the lambda returns, and the records after it are still added.
    const auto add = [&](PF_ParamDef def) { ASSERT_EQ(store.Add(-1, def, {13, 2}, &reason), PF_Err_NONE) << reason; };
    PF_ParamDef slider = Record(PF_Param_FIX_SLIDER, "Amount", 0x10);
    // Limits are 16.16 fixed point, so 200 is stored as 200 << 16. The valid range (0 to 200) is
    // wider than the slider (0 to 100), which lets the tests tell which of the two bounds a typed
    // value.
    slider.u.fd = {0, 0, 200 << 16, 0, 100 << 16, 10 << 16, 1, 0, {}, {}};
    add(slider);
    PF_ParamDef floats = Record(PF_Param_FLOAT_SLIDER, "Softness", 0x11);
    // The valid range reaches down to -1 while the slider starts at 0, so "-0.25" is accepted.
    floats.u.fs_d = {0.5, -1, 1, 0, 1, 0.5, 2, 0, 0};
    add(floats);
    add(Record(PF_Param_ANGLE, "Angle", 0x12));
    PF_ParamDef popup = Record(PF_Param_POPUP, "Kind", 0x13);
    // "(-" is a separator and takes number 3, so "Smart" is choice 4 although it is the third that
    // can be picked.
    popup.u.pd = {1, 4, 1, "Box|Gaussian|(-|Smart"};
    add(popup);
    add(Record(PF_Param_CHECKBOX, "Wrap", 0x14));
    add(Record(PF_Param_GROUP_START, "Chooser", 0x15));
    // The same name returns in the "Tracker" group below, so "Colour" alone is ambiguous and needs
    // its group in front.
    add(Record(PF_Param_COLOR, "Colour", 0x16));
    add(Record(PF_Param_POINT, "Centre", 0x17));
    add(Record(PF_Param_GROUP_END, "", 0x18));
    add(Record(PF_Param_GROUP_START, "Tracker", 0x19));
    add(Record(PF_Param_COLOR, "Colour", 0x1A));
    add(Record(PF_Param_GROUP_END, "", 0x1B));
    add(Record(PF_Param_ARBITRARY_DATA, "Curve", 0x1C));
    add(Record(PF_Param_LAYER, "Other Layer", 0x1D));
    return DescribeParams(store);
}

TEST(KrvhostGrammar, NamesAndValuesOfEveryKind)
{
    testhost::ParamStore store;
    const std::vector<ParamInfo> params = HandMadeParams(store);
    struct Case {
        const char* mName;
        const char* mValue;
        bool mAccepted;
        const char* mSaid; // in the value or the error
    };
    // Names match in either case and can be replaced by "#index" or a hexadecimal identifier. The
    // refused rows cover each stage: no such record, several records, a kind that takes no typed
    // value, and a value of the wrong form or range. mSaid is looked up for refused rows only, in
    // the error text.
    const Case cases[] = {
        {"amount", "150", true, ""},             // beyond the slider, inside the valid range
        {"Amount", "200.5", false, "from 0 to 200 (slider 0 to 100)"},
        {"Amount", "-1", false, "from 0 to 200"},
        {"Amount", "ten", false, "from 0 to 200"},
        {"Softness", "-0.25", true, ""},
        {"Angle", "-720.5", true, ""},
        {"Angle", "99999", false, "degrees"},
        {"Kind", "gaussian", true, ""},
        {"Kind", "4", true, ""},
        {"Kind", "3", false, "4 \"Smart\""},   // a separator counts but cannot be chosen
        {"Kind", "Median", false, "1 \"Box\""},
        {"Wrap", "on", true, ""},
        {"Wrap", "FALSE", true, ""},
        {"Wrap", "maybe", false, "on, off"},
        {"Colour", "1,2,3", false, "\"Chooser/Colour\" (#7, 0x16), \"Tracker/Colour\" (#11, 0x1A)"},
        {"Chooser/Colour", "255,128,0", true, ""},
        {"tracker/colour", "1.0,0.5,0,0.25", true, ""},
        {"Tracker/Colour", "256,0,0", false, "0 to 255"},
        {"Tracker/Colour", "1,2", false, "r,g,b"},
        {"Centre", "960.5,-20", true, ""},
        {"Centre", "960", false, "x,y"},
        {"#1", "5", true, ""},
        {"#99", "5", false, "host index"},
        {"0x10", "5", true, ""},
        {"0x7F", "5", false, "identifier"},
        {"Curve", "1", false, "--preset"},
        {"Other Layer", "a.png", false, "--layer"},
        {"Chooser", "1", false, "no value"},
        {"Sofness", "1", false, "closest: \"Softness\""},
        {"Tracker/Color", "1", false, "closest: \"Tracker/Colour\""},
    };
    for (const Case& c : cases) {
        std::string error;
        const int found = FindParam(params, c.mName, &error);
        ParamValue value;
        // The test of found comes first so that -1 is not used as an index; error then holds the
        // message of whichever step refused.
        const bool accepted = found >= 0 && ParseValue(params[size_t(found)], c.mValue, &value, &error);
        EXPECT_EQ(accepted, c.mAccepted) << c.mName << "=" << c.mValue << ": " << error;
        if (!c.mAccepted) {
            EXPECT_NE(error.find(c.mSaid), std::string::npos) << c.mName << "=" << c.mValue << ": " << error;
        }
    }
    std::string error;
    ParamValue value;
    ASSERT_TRUE(ParseValue(params[size_t(FindParam(params, "Kind", &error))], "Smart", &value, &error));
    EXPECT_EQ(value.mChoice, 4);
    ASSERT_TRUE(ParseValue(params[size_t(FindParam(params, "Tracker/Colour", &error))], "1.0,0.5,0,0.25", &value, &error));
    // Shares of one are scaled to 255 and rounded: 0.5 gives 127.5 and so 128, 0.25 gives 63.75
    // and so 64. Cutting off the fraction would give 127 and 63.
    EXPECT_EQ(value.mColour.red, 255);
    EXPECT_EQ(value.mColour.green, 128);
    EXPECT_EQ(value.mColour.alpha, 64);
    EXPECT_EQ(params[size_t(FindParam(params, "Tracker/Colour", &error))].mGroup, "Tracker");
}

// Two top-level records of one name (a slider and a popup, as a filter may declare): the name
// alone is refused with both candidates, which their index and identifier then reach.
TEST(KrvhostGrammar, ANameOfSeveralRecordsIsAmbiguousEvenAtTheTopLevel)
{
    testhost::ParamStore store;
    std::string reason;
    PF_ParamDef slider = Record(PF_Param_FIX_SLIDER, "Threshold", 0x7C0001);
    slider.u.fd = {0, 0, 100 << 16, 0, 100 << 16, 50 << 16, 1, 0, {}, {}};
    PF_ParamDef popup = Record(PF_Param_POPUP, "Threshold", 0x7C0008);
    popup.u.pd = {1, 2, 1, "Luminance|RGB Channels"};
    // The order sets the indices the errors quote: slider #1, checkbox #2, popup #3.
    for (const PF_ParamDef& def : {slider, Record(PF_Param_CHECKBOX, "Invert", 0x7C0002), popup}) {
        ASSERT_EQ(store.Add(-1, def, {13, 2}, &reason), PF_Err_NONE) << reason;
    }
    const std::vector<ParamInfo> params = DescribeParams(store);
    std::string error;
    // An exact match in case does not settle the choice either: both spellings are refused with
    // the same candidates.
    for (const char* name : {"Threshold", "threshold"}) {
        EXPECT_EQ(FindParam(params, name, &error), -1) << name;
        EXPECT_NE(error.find("ambiguous; it names \"Threshold\" (#1, 0x7C0001), \"Threshold\" (#3, 0x7C0008)"),
                  std::string::npos)
            << error;
    }
    EXPECT_EQ(params[size_t(FindParam(params, "#3", &error))].mDeclared.param_type, PF_Param_POPUP);
    EXPECT_EQ(params[size_t(FindParam(params, "0x7C0008", &error))].mDeclared.param_type, PF_Param_POPUP);
    // The hexadecimal digits of an identifier may be written in either case.
    EXPECT_EQ(params[size_t(FindParam(params, "0x7c0001", &error))].mDeclared.param_type, PF_Param_FIX_SLIDER);
    // A misspelt name lists the closest records each with its index, so the two are told apart.
    EXPECT_EQ(FindParam(params, "Treshold", &error), -1);
    EXPECT_NE(error.find("closest: \"Threshold\" (#1), \"Threshold\" (#3)"), std::string::npos) << error;
}

TEST(KrvhostGrammar, SetAndKeyTexts)
{
    Assignment a;
    std::string error;
    // Spaces around the name and the value are dropped, while the one inside the name stays.
    ASSERT_TRUE(ParseSet("Red Amount = 12.5", &a, &error));
    EXPECT_EQ(a.mName, "Red Amount");
    EXPECT_EQ(a.mValue, "12.5");
    EXPECT_FALSE(ParseSet("=3", &a, &error));
    // The form is name@time=value, with an optional interpolation after a colon.
    ASSERT_TRUE(ParseKey("Centre@2s=10,20:bezier", &a, &error)) << error;
    EXPECT_EQ(a.mName, "Centre");
    EXPECT_EQ(a.mValue, "10,20");
    EXPECT_EQ(a.mInterpolation, KeyInterpolation::Bezier);
    EXPECT_FALSE(a.mTime->mIsFrame);
    // A name may itself contain "@": the last one before the "=" starts the time, leaving
    // "Mail@Home" and 48f. The interpolation word is accepted in capitals too.
    ASSERT_TRUE(ParseKey("Mail@Home@48f=3:HOLD", &a, &error)) << error;
    EXPECT_EQ(a.mName, "Mail@Home");
    EXPECT_EQ(a.mInterpolation, KeyInterpolation::Hold);
    // Refused in turn: no time, an unknown time unit, an unknown interpolation.
    EXPECT_FALSE(ParseKey("Amount=3", &a, &error));
    EXPECT_FALSE(ParseKey("Amount@2q=3", &a, &error));
    EXPECT_FALSE(ParseKey("Amount@2s=3:smooth", &a, &error));
}

TEST(KrvhostGrammar, TimesAgainstTheShotAndRate)
{
    FrameRate rate;
    std::string error;
    // 29.97 is taken as the exact ratio 30000/1001, the same as when the ratio is typed, so long
    // shots do not drift from it.
    ASSERT_TRUE(ParseFrameRate("29.97", &rate, &error));
    EXPECT_EQ(rate.mScale, 30000u);
    EXPECT_EQ(rate.mStep, 1001);
    ASSERT_TRUE(ParseFrameRate("30000/1001", &rate, &error));
    EXPECT_EQ(rate.mStep, 1001);
    ASSERT_TRUE(ParseFrameRate("25", &rate, &error));
    EXPECT_DOUBLE_EQ(rate.FramesPerSecond(), 25.0);
    for (const char* bad : {"0", "-24", "24.5", "1/0", "abc", "", "2000"}) {
        EXPECT_FALSE(ParseFrameRate(bad, &rate, &error)) << bad;
    }
    EXPECT_EQ(FrameRateFromValue(23.976).mStep, 1001);
    // A rate of 0, which ParseFrameRate refuses as text, still yields a nonzero scale here.
    EXPECT_EQ(FrameRateFromValue(0).mScale, 2400u);

    struct Case {
        const char* mText;
        const char* mFps;
        int64_t mShotFirst;
        int64_t mFrame; // the frame number the time lands on
    };
    // Seconds count from the shot's first frame, while "f" gives a frame number as it stands. Part
    // frames are dropped: 1s at 29.97 from frame 1 is 30.97 and lands on 30, and 1.5s at 25 is
    // 38.5 and lands on 38.
    const Case cases[] = {
        {"48f", "24", 1, 48}, {"2s", "24", 1, 49}, {"0s", "24", 101, 101},
        {"1s", "29.97", 1, 30}, {"10s", "29.97", 0, 299}, {"101f", "29.97", 1, 101}, {"1.5s", "25", 1, 38},
    };
    for (const Case& c : cases) {
        TimeSpec when;
        ASSERT_TRUE(ParseTime(c.mText, &when, &error)) << c.mText;
        ASSERT_TRUE(ParseFrameRate(c.mFps, &rate, &error));
        // EffectTime and FrameAt must get the same first frame and rate, being inverse steps. The
        // "101f" case at 29.97 checks that a frame number survives the trip through time without
        // slipping to 100.
        EXPECT_EQ(FrameAt(EffectTime(when, c.mShotFirst, rate), c.mShotFirst, rate), c.mFrame) << c.mText << " at " << c.mFps;
    }
    TimeSpec when;
    // A bare number is refused because its unit would be unclear. Seconds may have a fraction, as
    // "1.5s" above, but frames may not.
    for (const char* bad : {"48", "f", "s", "-1s", "4.5f", "2m", "1e9s", ""}) {
        EXPECT_FALSE(ParseTime(bad, &when, &error)) << bad;
    }
}

TEST(KrvhostGrammar, FrameRangesAndPatterns)
{
    FrameRange range;
    std::string error;
    ASSERT_TRUE(ParseFrameRange("101-150", &range, &error));
    // Both ends belong to the range: 150 - 101 + 1 = 50.
    EXPECT_EQ(range.Count(), 50);
    ASSERT_TRUE(ParseFrameRange("7", &range, &error));
    EXPECT_EQ(range.mFirst, 7);
    EXPECT_EQ(range.mLast, 7);
    for (const char* bad : {"5-3", "-3", "a-b", "1-", "", "1-2-3"}) {
        EXPECT_FALSE(ParseFrameRange(bad, &range, &error)) << bad;
    }
    struct Case {
        const char* mPattern;
        bool mOk;
        const char* mFrame7;
    };
    // The number of "#" signs is the least width, so "###" turns 7 into 007. A pattern without a
    // placeholder is accepted and gives its own text as the name; two placeholders, or a "%" form
    // other than a frame number, are refused.
    const Case cases[] = {
        {"out.%04d.png", true, "out.0007.png"}, {"out.%d.png", true, "out.7.png"}, {"out.###.exr", true, "out.007.exr"},
        {"dir/still.png", true, "dir/still.png"}, {"a.%04d.#.png", false, ""}, {"a.%s.png", false, ""},
        {"a.%%d.png", false, ""},
    };
    for (const Case& c : cases) {
        FramePattern pattern;
        EXPECT_EQ(ParsePattern(c.mPattern, &pattern, &error), c.mOk) << c.mPattern;
        if (c.mOk) {
            EXPECT_EQ(pattern.Name(7), c.mFrame7);
        }
    }
}

TEST(KrvhostGrammar, CellsFilesAndVaryLists)
{
    std::vector<Cell> cells;
    std::string error;
    // Blank lines and "#" lines yield no cell, settings are split at ";" and trimmed, and "none |"
    // is a valid cell that changes nothing.
    ASSERT_TRUE(ParseCells("# comment\n\n  soft | Amount=10; Kind=Gaussian \nnone |\n", &cells, &error)) << error;
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].mLabel, "soft");
    EXPECT_EQ(cells[0].mSets, (std::vector<std::string>{"Amount=10", "Kind=Gaussian"}));
    EXPECT_TRUE(cells[1].mSets.empty());
    EXPECT_FALSE(ParseCells("label without bar\n", &cells, &error));
    // The error names the line, so a mistake can be found in a long cells file.
    EXPECT_NE(error.find("line 1"), std::string::npos);
    EXPECT_FALSE(ParseCells("a | =3\n", &cells, &error));
    // A text that yields no cell at all is an error, not an empty list.
    EXPECT_FALSE(ParseCells("# only comments\n", &cells, &error));
    std::string many;
    // The "<=" makes kMostCells + 1 lines, one more than is allowed.
    for (std::size_t i = 0; i <= kMostCells; ++i) many += "c | A=1\n";
    EXPECT_FALSE(ParseCells(many, &cells, &error));
    // A switch line gives every cell the option, where the caller takes switches.
    std::vector<std::string> switches;
    ASSERT_TRUE(ParseCells("--whole-result\nwide | Amount=1\n", &cells, &error, &switches)) << error;
    EXPECT_EQ(switches, (std::vector<std::string>{"--whole-result"}));
    // One cell, not one more than before: a parse replaces what the vector held.
    ASSERT_EQ(cells.size(), 1u);
    // The same text without the switches argument is refused, so a caller that cannot apply a
    // switch does not lose it silently.
    EXPECT_FALSE(ParseCells("--whole-result\nwide | Amount=1\n", &cells, &error));
    // "--time T" and "--shot A-B" carry their values; a key frame is a cell's setting as it stands.
    ASSERT_TRUE(ParseCells("--time 1s\n--shot 1-48\nkeyed | Amount@0s=1; Amount@1s=5\n", &cells, &error, &switches))
        << error;
    // A switch and its value stay together in one string, and the "--whole-result" of the earlier
    // call is gone.
    EXPECT_EQ(switches, (std::vector<std::string>{"--time 1s", "--shot 1-48"}));
    EXPECT_EQ(cells[0].mSets, (std::vector<std::string>{"Amount@0s=1", "Amount@1s=5"}));
    // Passing the vector does not open the file to every option: "--strict" is still refused.
    EXPECT_FALSE(ParseCells("--strict\nwide | Amount=1\n", &cells, &error, &switches));
    // Each value after the "=" becomes a cell of its own with the name repeated; the space before
    // 10 is dropped.
    ASSERT_TRUE(VaryCells("Amount=0, 10,40", &cells, &error));
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[1].mSets, (std::vector<std::string>{"Amount=10"}));
    EXPECT_FALSE(VaryCells("=1,2", &cells, &error));
}

} // namespace
} // namespace krvhost_test
