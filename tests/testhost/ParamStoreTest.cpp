// The host's record of declared parameters and their values over time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "ScriptedModule.h"
#include "testhost/ParamStore.h"

namespace testhost_test {
namespace {

using testhost::ParamStore;

// ToFixed scales by 65536 and casts: 0.5 becomes 32768 (0x8000) and -1.25 becomes -81920
// (-0x14000).
TEST(ParamStore, FixedConversionTruncatesAndSaturates)
{
    struct Case {
        double mValue;
        PF_Fixed mFixed;
    };
    // The two 1.9/65536 rows scale to 1.9 and -1.9, where rounding would give 2 and -2 and
    // flooring would give 1 and -2. The 1e12 rows lie far outside 32 bits, so they must stop at
    // the limits instead of wrapping. NaN has no integer value and converting it directly is
    // undefined in C++, so the expected answer is a plain 0.
    const Case cases[] = {
        {0.5, 0x8000},
        {-1.25, -0x14000},
        {1.0 / 65536 * 1.9, 1}, // truncated toward zero
        {-1.0 / 65536 * 1.9, -1},
        {1e12, std::numeric_limits<int32_t>::max()},
        {-1e12, std::numeric_limits<int32_t>::min()},
        {std::nan(""), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(testhost::ToFixed(c.mValue), c.mFixed) << c.mValue;
    }
    // 0x18000 is 98304, and 98304 / 65536 is exactly 1.5, so the way back loses nothing here.
    EXPECT_DOUBLE_EQ(testhost::FromFixed(0x18000), 1.5);
}

// A new store already holds the input layer as record 0. Parameters added by a module therefore
// start at index 1, which is why the tests below read their first parameter with ValueAt(1, ...).
TEST(ParamStore, InputLayerComesFirst)
{
    ParamStore store;
    ASSERT_EQ(store.Count(), 1);
    EXPECT_EQ(store.Declared(0).param_type, PF_Param_LAYER);
}

TEST(ParamStore, RefusesRecordsAHostCannotKeep)
{
    // The same definition can be accepted or refused depending on the host version, so each case
    // carries one of these two.
    const PF_SpecVersion ae{13, 2};
    const PF_SpecVersion old{11, 0};
    PF_ParamDef unterminated = Checkbox("x", false);
    // Every byte of the name is overwritten, the last one included, so no terminating zero is left
    // inside the array.
    std::memset(unterminated.name, 'n', sizeof unterminated.name);
    PF_ParamDef custom = Checkbox("Custom", false);
    custom.param_type = PF_Param_CUSTOM;
    PF_ParamDef floatSlider = Checkbox("Float", false);
    floatSlider.param_type = PF_Param_FLOAT_SLIDER;
    PF_ParamDef unknown = Checkbox("Unknown", false);
    unknown.param_type = 16;
    // The minimum is 10 and the maximum 0, so no value, the default 5 included, can satisfy both
    // bounds.
    PF_ParamDef inverted = FixedSlider("Inverted", 10, 0, 5);
    struct Case {
        const char* mWhat;
        PF_ParamDef mDef;
        PF_SpecVersion mVersion;
        PF_ParamIndex mIndex;
        PF_Err mExpected;
    };
    // Popup choices count from 1, so with two choices the defaults 0 and 3 both fall just outside
    // 1..2. A names string with one entry for two choices is refused as well. Index -1 appends; an
    // explicit index is accepted when it equals the current count, here 1, while 5 would leave a
    // gap and gives a different error from the malformed records.
    const Case cases[] = {
        {"popup default 0", Popup("P", "a|b", 2, 0), ae, -1, PF_Err_BAD_CALLBACK_PARAM},
        {"popup default past the end", Popup("P", "a|b", 2, 3), ae, -1, PF_Err_BAD_CALLBACK_PARAM},
        {"popup without names", Popup("P", nullptr, 2, 1), ae, -1, PF_Err_BAD_CALLBACK_PARAM},
        {"popup with fewer names", Popup("P", "a", 2, 1), ae, -1, PF_Err_BAD_CALLBACK_PARAM},
        {"name without terminator", unterminated, ae, -1, PF_Err_BAD_CALLBACK_PARAM},
        {"custom on a new host", custom, ae, -1, PF_Err_BAD_CALLBACK_PARAM},
        {"custom on an old host", custom, old, -1, PF_Err_NONE},
        {"float slider on an old host", floatSlider, old, -1, PF_Err_BAD_CALLBACK_PARAM},
        {"unknown type", unknown, ae, -1, PF_Err_BAD_CALLBACK_PARAM},
        {"inverted slider", inverted, ae, -1, PF_Err_BAD_CALLBACK_PARAM},
        {"index past the end", Checkbox("C", true), ae, 5, PF_Err_INVALID_INDEX},
        {"next index", Checkbox("C", true), ae, 1, PF_Err_NONE},
    };
    for (const Case& c : cases) {
        // Each case gets a new store, so the count can only be 1 (the input layer alone) or 2,
        // whatever the earlier cases did.
        ParamStore store;
        std::string reason;
        EXPECT_EQ(store.Add(c.mIndex, c.mDef, c.mVersion, &reason), c.mExpected) << c.mWhat;
        EXPECT_EQ(store.Count(), c.mExpected == PF_Err_NONE ? 2 : 1) << c.mWhat;
        // A reason is written exactly when the record is refused. The other tests pass nullptr, so
        // the caller may also do without it.
        EXPECT_EQ(reason.empty(), c.mExpected == PF_Err_NONE) << c.mWhat;
    }
}

TEST(ParamStore, KeepsItsOwnCopyOfTheStrings)
{
    ParamStore store;
    char items[] = "Red|Green|Blue";
    ASSERT_EQ(store.Add(-1, Popup("Colour", items, 3, 1), {13, 2}, nullptr), PF_Err_NONE);
    // Had the store kept the pointer, it would now read an empty string, because the first byte is
    // zero too.
    std::memset(items, 0, sizeof items); // the module's buffer goes away
    EXPECT_STREQ(store.ValueAt(1, 0).u.pd.namesptr, "Red|Green|Blue");
}

// Sliders move linearly between keys, while popups keep the earlier key's choice until the next
// key is reached. Outside the keyed range both hold the nearest key's value.
TEST(ParamStore, KeyFramesInterpolateNumbersAndHoldChoices)
{
    ParamStore store;
    store.Add(-1, FixedSlider("Size", -100, 100, 0), {13, 2}, nullptr);
    store.Add(-1, Popup("Mode", "a|b|c", 3, 1), {13, 2}, nullptr);
    store.Add(-1, Checkbox("On", false), {13, 2}, nullptr);
    store.SetFixed(1, -10.0, 100);
    store.SetFixed(1, 30.0, 300);
    store.SetPopup(2, 1, 100);
    store.SetPopup(2, 3, 300);
    struct Case {
        int32_t mTime;
        double mSize;
        int32_t mMode;
    };
    // The slider runs from -10 at 100 to 30 at 300, which is 0.2 per time unit: time 150 gives -10
    // + 50 * 0.2 = 0 and time 299 gives 29.8. The popup still answers 1 at 299 and changes to 3
    // exactly at 300.
    const Case cases[] = {{0, -10, 1}, {100, -10, 1}, {150, 0, 1}, {250, 20, 1}, {299, 29.8, 1},
                          {300, 30, 3}, {1000, 30, 3}};
    for (const Case& c : cases) {
        // A value such as 29.8 has no exact 16.16 form, so a difference of one fixed-point step is
        // allowed.
        EXPECT_NEAR(testhost::FromFixed(store.ValueAt(1, c.mTime).u.fd.value), c.mSize, 1.0 / 65536)
            << c.mTime;
        EXPECT_EQ(store.ValueAt(2, c.mTime).u.pd.value, c.mMode) << c.mTime;
    }
    EXPECT_TRUE(store.IsKeyed(1));
    store.SetFixed(1, 5.0); // a static value drops the keys
    EXPECT_FALSE(store.IsKeyed(1));
    EXPECT_EQ(store.ValueAt(1, 250).u.fd.value, 5 * PF_FIXED_ONE);
    EXPECT_THROW(store.SetPopup(2, 4), std::invalid_argument); // choices are 1-based
    EXPECT_THROW(store.SetPopup(2, 0), std::invalid_argument);
    // Parameter 1 is a slider, so a checkbox value does not fit its type. An index beyond the
    // declared parameters raises out_of_range instead.
    EXPECT_THROW(store.SetCheckbox(1, true), std::invalid_argument);
    EXPECT_THROW(store.ValueAt(9, 0), std::out_of_range);
}

TEST(ParamStore, ColoursAndPointsBlendPerComponent)
{
    ParamStore store;
    PF_ParamDef colour{};
    colour.param_type = PF_Param_COLOR;
    PF_ParamDef point{};
    point.param_type = PF_Param_POINT;
    store.Add(-1, colour, {13, 2}, nullptr);
    store.Add(-1, point, {13, 2}, nullptr);
    store.SetColor(1, {255, 0, 100, 200}, 0);
    store.SetColor(1, {255, 255, 200, 0}, 100);
    store.SetPoint(2, 0, 10, 0);
    store.SetPoint(2, 64, 20, 100);
    // Halfway, red is 127.5 and is rounded up to 128, unlike ToFixed, which truncates. Green goes
    // from 100 to 200 and gives 150, blue goes from 200 to 0 and gives 100, and alpha is equal at
    // both keys.
    const PF_Pixel mid = store.ValueAt(1, 50).u.cd.value;
    EXPECT_EQ(mid.alpha, 255);
    EXPECT_EQ(mid.red, 128);
    EXPECT_EQ(mid.green, 150);
    EXPECT_EQ(mid.blue, 100);
    // A quarter of the way, x is 64 / 4 = 16 and y is 10 + 10 / 4 = 12.5, so a point keeps its
    // fraction where a colour is rounded to whole steps.
    EXPECT_EQ(store.ValueAt(2, 25).u.td.x_value, 16 * PF_FIXED_ONE);
    EXPECT_EQ(store.ValueAt(2, 25).u.td.y_value, testhost::ToFixed(12.5));
}

TEST(ParamStore, PointDefaultsDeclaredInPercentBecomeLayerPixels)
{
    ParamStore store;
    PF_ParamDef point{};
    point.param_type = PF_Param_POINT;
    // Both the default and the current value are filled in, in percent: 25 across and 50 down. On
    // a 1920 by 1080 layer that is 480 and 540 pixels.
    point.u.td.x_dephault = point.u.td.x_value = 25 * PF_FIXED_ONE;
    point.u.td.y_dephault = point.u.td.y_value = 50 * PF_FIXED_ONE;
    store.Add(-1, point, {13, 2}, nullptr);
    store.Add(-1, point, {13, 2}, nullptr);
    store.Add(-1, point, {13, 2}, nullptr);
    store.SetPoint(2, 7, 8, std::nullopt);  // a value set before stays
    store.SetPoint(3, 1, 2, 0);             // so does a key-framed point
    // Only the first point still has its declared default, so it alone is converted. Scaling the
    // other two would corrupt values that are already in pixels.
    store.PlacePointDefaults(1920, 1080);
    EXPECT_EQ(store.ValueAt(1, 0).u.td.x_value, 480 * PF_FIXED_ONE);
    EXPECT_EQ(store.ValueAt(1, 0).u.td.y_value, 540 * PF_FIXED_ONE);
    EXPECT_EQ(store.ValueAt(2, 0).u.td.x_value, 7 * PF_FIXED_ONE);
    EXPECT_EQ(store.ValueAt(3, 0).u.td.x_value, 1 * PF_FIXED_ONE);
    // The declaration keeps its percentages; only the value that a render reads is converted.
    EXPECT_EQ(store.Declared(1).u.td.x_value, 25 * PF_FIXED_ONE);
}

TEST(ParamStore, PathDefaultsNameTheLayersMaskByNumber)
{
    ParamStore store;
    PF_ParamDef path{};
    path.param_type = PF_Param_PATH;
    path.u.path_d.path_id = 77;  // whatever the module wrote; the host decides
    // The default is a mask number counted from 1, with 0 meaning no mask. The three parameters
    // cover no mask, an existing mask and a number beyond the two masks given below.
    for (PF_ParamIndex dephault : {0, 2, 3}) {
        path.u.path_d.dephault = dephault;
        store.Add(-1, path, {13, 2}, nullptr);
    }
    // The list position plus one is the mask number, so default 2 picks identifier 502. The
    // module's own 77 must not survive in any of the three.
    store.ChoosePathDefaults({501, 502});
    EXPECT_EQ(store.ValueAt(1, 0).u.path_d.path_id, 0);    // none
    EXPECT_EQ(store.ValueAt(2, 0).u.path_d.path_id, 502);  // the second mask
    EXPECT_EQ(store.ValueAt(3, 0).u.path_d.path_id, 0);    // no third mask
}

} // namespace
} // namespace testhost_test
