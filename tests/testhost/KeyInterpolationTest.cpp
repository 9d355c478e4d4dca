// Key frames evaluated as a host does: linear, hold and Bezier segments from the keys' ease,
// colours and points eased along their path, kinds and flags that hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "ScriptedModule.h"
#include "testhost/ParamStore.h"

namespace testhost_test {
namespace {

using testhost::FromFixed;
using testhost::KeyframeAttributes;
using testhost::ParamStore;

// Puts keys straight into a ParamStore, without a host or module, and compares ValueAt with
// results worked out separately. Linear and hold segments are compared exactly in 16.16, Bezier
// segments with a cubic solved here by bisection. Each test adds its parameters first, which are
// then numbered from 1, sets keys at integer times, and only then gives them attributes, because
// attributes attach to a key that exists at that exact time. A segment is shaped by the outgoing
// side of its first key and the incoming side of its second.
constexpr PF_SpecVersion kVersion{13, 2};

// Builds a bare parameter of a given kind. Everything but type, flags and name is zero, including
// the value and the ranges, so tests set their own keys.
PF_ParamDef Kind(PF_ParamType type, PF_ParamFlags flags = 0)
{
    PF_ParamDef def{};
    def.param_type = type;
    def.flags = flags;
    std::strcpy(def.name, "P");
    return def;
}

// Makes both sides of a key Bezier. Speeds are in units per second and influences are fractions of
// the segment's length. The side facing away from the tested segment still needs values, but they
// do not affect it.
KeyframeAttributes Bezier(double inSpeed, double inInfluence, double outSpeed, double outInfluence)
{
    KeyframeAttributes key;
    key.mInInterp = key.mOutInterp = AEGP_KeyInterp_BEZIER;
    key.mInEase = {inSpeed, inInfluence};
    key.mOutEase = {outSpeed, outInfluence};
    return key;
}

// The cubic through (t0, v0), the handles and (t1, v1), evaluated independently: the curve
// parameter of t by bisection of the time cubic, then the value cubic.
double ReferenceBezier(double t0, double v0, double x1, double y1, double x2, double y2, double t1, double v1,
                       double t)
{
    // The cubic in Bernstein form: a and d are the end points, b and c the handles, and u runs
    // from 0 to 1.
    auto cubic = [](double a, double b, double c, double d, double u) {
        return a * std::pow(1 - u, 3) + 3 * b * u * std::pow(1 - u, 2) + 3 * c * u * u * (1 - u) + d * u * u * u;
    };
    double low = 0, high = 1;
    // Bisection needs a time cubic that never runs backwards, which holds while x1 and x2 lie
    // between t0 and t1. 200 halvings are far more than a double can resolve.
    for (int i = 0; i < 200; ++i) {
        const double mid = (low + high) / 2;
        if (cubic(t0, x1, x2, t1, mid) < t) {
            low = mid;
        } else {
            high = mid;
        }
    }
    return cubic(v0, y1, y2, v1, (low + high) / 2);
}

TEST(KeyInterpolation, LinearKeysAreTheStraightLineIn1616)
{
    ParamStore store;
    store.Add(-1, FixedSlider("Size", -1000, 1000, 0), kVersion, nullptr);
    // The ends are rounded to 16.16 first and the expected line is drawn between those integers,
    // so the rounding of -10.3 and 733.77 does not enter the comparison.
    const PF_Fixed a = testhost::ToFixed(-10.3), b = testhost::ToFixed(733.77);
    // The raw record is written from a copy of the declaration, which puts the exact integer in
    // the key and keeps the other fields as declared.
    store.SetRecord(1, [&] { PF_ParamDef d = store.Declared(1); d.u.fd.value = a; return d; }(), 240);
    store.SetRecord(1, [&] { PF_ParamDef d = store.Declared(1); d.u.fd.value = b; return d; }(), 2640);
    for (int32_t t : {240, 241, 600, 1000, 1440, 2000, 2639, 2640}) {
        // The keys are 2400 ticks apart, so t = 1440 is exactly half-way. The subtraction is done
        // in double, and the result must match to the last bit of the fixed value.
        const double expected = std::round(a + (double(b) - a) * (t - 240) / 2400.0);
        EXPECT_EQ(store.ValueAt(1, t).u.fd.value, static_cast<PF_Fixed>(expected)) << t;
    }
}

TEST(KeyInterpolation, HoldStepsAtTheNextKey)
{
    ParamStore store;
    store.Add(-1, FixedSlider("Size", -100, 100, 0), kVersion, nullptr);
    store.SetFixed(1, 10.0, 0);
    store.SetFixed(1, 50.0, 100);
    store.SetFixed(1, 90.0, 200);
    KeyframeAttributes hold;
    // Only the outgoing side is set, so the hold governs ticks 0 to 99 and leaves the segment
    // after tick 100 alone, where tick 150 gives 70, the mean of 50 and 90.
    hold.mOutInterp = AEGP_KeyInterp_HOLD;
    ASSERT_TRUE(store.SetKeyAttributes(1, 0, hold));
    EXPECT_FALSE(store.SetKeyAttributes(1, 50, hold)); // no key there
    for (int32_t t : {0, 1, 50, 99}) {
        EXPECT_EQ(store.ValueAt(1, t).u.fd.value, 10 * PF_FIXED_ONE) << t;
    }
    EXPECT_EQ(store.ValueAt(1, 100).u.fd.value, 50 * PF_FIXED_ONE);
    EXPECT_EQ(store.ValueAt(1, 150).u.fd.value, 70 * PF_FIXED_ONE); // the next segment is linear
}

TEST(KeyInterpolation, BezierFollowsTheCubicOfTheEaseInSecondsOfTheTimeScale)
{
    // The store is given the address of this variable, which is declared first and so outlives it.
    uint32_t timeScale = 1000;
    ParamStore store(&timeScale);
    store.Add(-1, FixedSlider("Size", -1000, 1000, 0), kVersion, nullptr);
    store.Add(-1, Kind(PF_Param_FLOAT_SLIDER), kVersion, nullptr);
    // Keys 2 s apart: out of the first at 30 units/s for 60 % of the segment, into the
    // second at -12 units/s for 25 %.
    const int32_t t0 = 1000, t1 = 3000;
    // Both parameters get the same keys. The first stores 16.16 values and is compared to one
    // fixed step; the second stores doubles and is held to 1e-9.
    for (int index : {1, 2}) {
        store.SetFixed(index, 10.0, t0);
        store.SetFixed(index, 50.0, t1);
        store.SetKeyAttributes(index, t0, Bezier(0, 0.5, 30.0, 0.6));
        store.SetKeyAttributes(index, t1, Bezier(-12.0, 0.25, 0, 0.5));
    }
    for (int32_t t : {1001, 1100, 1500, 1999, 2000, 2400, 2900, 2999}) {
        const double s = t / 1000.0;
        // The handles in numbers: the first is at 2.2 s with value 10 + 36 = 46, the second at 2.5
        // s with value 50 + 6 = 56. The incoming handle lies before its key, so speed times
        // distance is subtracted there.
        const double expected = ReferenceBezier(1, 10, 1 + 0.6 * 2, 10 + 30 * 0.6 * 2, 3 - 0.25 * 2,
                                                50 - (-12) * 0.25 * 2, 3, 50, s);
        EXPECT_NEAR(FromFixed(store.ValueAt(1, t).u.fd.value), expected, 1.0 / 65536) << t;
        EXPECT_NEAR(store.ValueAt(2, t).u.fs_d.value, expected, 1e-9) << t;
    }
    // Leaving the first key at its speed: 30 units a second of the store's time scale.
    EXPECT_NEAR(store.ValueAt(2, t0 + 1).u.fs_d.value - 10.0, 30.0 / 1000, 1e-4);
}

TEST(KeyInterpolation, EasyEaseIsSymmetricAboutTheSegmentMiddle)
{
    ParamStore store;
    store.Add(-1, FixedSlider("Size", -1000, 1000, 0), kVersion, nullptr);
    store.SetFixed(1, -20.0, 0);
    store.SetFixed(1, 80.0, 4800);
    store.SetKeyAttributes(1, 0, Bezier(0, 1.0 / 3, 0, 1.0 / 3));
    store.SetKeyAttributes(1, 4800, Bezier(0, 1.0 / 3, 0, 1.0 / 3));
    // The middle of -20 and 80 is 30.
    EXPECT_NEAR(FromFixed(store.ValueAt(1, 2400).u.fd.value), 30.0, 1.0 / 65536);
    for (int32_t d : {1, 100, 600, 1200, 2000, 2399}) {
        const double early = FromFixed(store.ValueAt(1, d).u.fd.value);
        const double late = FromFixed(store.ValueAt(1, 4800 - d).u.fd.value);
        // The distance covered after d ticks must equal the distance left d ticks before the end.
        // Both values are rounded, hence a tolerance of two fixed steps.
        EXPECT_NEAR(early - -20.0, 80.0 - late, 2.0 / 65536) << d;
        // At d = 1200, for example, a straight line has covered 25 units and the eased curve about
        // 15.6.
        EXPECT_LT(early - -20.0, 100.0 * d / 4800) << d; // slower than linear at the start
    }
}

TEST(KeyInterpolation, ChoicesLayersAndCannotInterpolateHold)
{
    ParamStore store;
    store.Add(-1, Popup("Mode", "a|b|c", 3, 1), kVersion, nullptr);
    store.Add(-1, Checkbox("On", false), kVersion, nullptr);
    // A numeric kind that would normally interpolate, so here the flag alone makes it hold.
    store.Add(-1, Kind(PF_Param_FIX_SLIDER, PF_ParamFlag_CANNOT_INTERP), kVersion, nullptr);
    store.SetPopup(1, 1, 0);
    store.SetPopup(1, 3, 100);
    store.SetCheckbox(2, false, 0);
    store.SetCheckbox(2, true, 100);
    store.SetFixed(3, 0.0, 0);
    store.SetFixed(3, 10.0, 100);
    // All three get full Bezier ease, which shows that the hold comes from the kind or the flag
    // and not from the key's own settings.
    for (int index : {1, 2, 3}) {
        store.SetKeyAttributes(index, 0, Bezier(5, 0.5, 5, 0.5));
        store.SetKeyAttributes(index, 100, Bezier(5, 0.5, 5, 0.5));
    }
    for (int32_t t : {0, 50, 99}) {
        EXPECT_EQ(store.ValueAt(1, t).u.pd.value, 1) << t;
        EXPECT_EQ(store.ValueAt(2, t).u.bd.value, 0) << t;
        EXPECT_EQ(store.ValueAt(3, t).u.fd.value, 0) << t;
    }
    EXPECT_EQ(store.ValueAt(1, 100).u.pd.value, 3);
    EXPECT_EQ(store.ValueAt(2, 100).u.bd.value, 1);
    EXPECT_EQ(store.ValueAt(3, 100).u.fd.value, 10 * PF_FIXED_ONE);
}

TEST(KeyInterpolation, ColoursAndPointsEaseTheirWayAlongTheStraightPath)
{
    ParamStore store;
    store.Add(-1, Kind(PF_Param_COLOR), kVersion, nullptr);
    store.Add(-1, Kind(PF_Param_POINT), kVersion, nullptr);
    store.SetColor(1, {255, 0, 0, 0}, 0);
    store.SetColor(1, {255, 200, 100, 0}, 2400);
    store.SetPoint(2, 0, 0, 0);
    store.SetPoint(2, 30, 40, 2400);
    for (int index : {1, 2}) {
        store.SetKeyAttributes(index, 0, Bezier(0, 1.0 / 3, 0, 1.0 / 3));
        store.SetKeyAttributes(index, 2400, Bezier(0, 1.0 / 3, 0, 1.0 / 3));
    }
    for (int32_t t : {240, 1200, 1800}) {
        // Speed 0 at both ends: the fraction is the easy-ease curve from 0 to 1.
        const double f = ReferenceBezier(0, 0, 1.0 / 3, 0, 2.0 / 3, 1, 1, 1, t / 2400.0);
        const PF_Pixel c = store.ValueAt(1, t).u.cd.value;
        EXPECT_EQ(c.alpha, 255) << t;
        EXPECT_NEAR(c.red, 200 * f, 0.5) << t;
        EXPECT_NEAR(c.green, 100 * f, 0.5) << t;
        EXPECT_EQ(c.blue, 0) << t;
        const PF_ParamDef p = store.ValueAt(2, t);
        EXPECT_NEAR(FromFixed(p.u.td.x_value), 30 * f, 1.0 / 65536) << t;
        EXPECT_NEAR(FromFixed(p.u.td.y_value), 40 * f, 1.0 / 65536) << t;
    }
}

TEST(KeyInterpolation, PointsWithSpatialTangentsFollowTheCubicThroughThem)
{
    ParamStore store;
    store.Add(-1, Kind(PF_Param_POINT), kVersion, nullptr);
    store.SetPoint(1, 0, 0, 0);
    store.SetPoint(1, 100, 0, 2400);
    KeyframeAttributes first, second;
    // Tangents are offsets from their key's point, so the handles lie at (0, 60) and (100, 60).
    first.mOutTangent = {0, 60};
    second.mInTangent = {0, 60};
    store.SetKeyAttributes(1, 0, first);
    store.SetKeyAttributes(1, 2400, second);
    // The same path written out with its zero terms dropped. At u = 0.5 it passes through (50,
    // 45).
    auto bezier = [](double u) {
        const double x = 3 * u * u * (1 - u) * 100 + u * u * u * 100;
        const double y = 3 * u * (1 - u) * (1 - u) * 60 + 3 * u * u * (1 - u) * 60;
        return std::pair{x, y};
    };
    // Arc length along the curve by fine chords, as the reference for linear timing.
    std::vector<double> length{0};
    // Entry i becomes the length from the start to u = i / 20000, and the last entry is the whole
    // length.
    for (int i = 1; i <= 20000; ++i) {
        const auto [x0, y0] = bezier((i - 1) / 20000.0);
        const auto [x1, y1] = bezier(i / 20000.0);
        length.push_back(length.back() + std::hypot(x1 - x0, y1 - y0));
    }
    for (int32_t t : {600, 1200, 1800}) {
        const PF_ParamDef p = store.ValueAt(1, t);
        const double x = FromFixed(p.u.td.x_value), y = FromFixed(p.u.td.y_value);
        double nearest = 1e9, along = 0;
        // The store does not tell which u it used, so the closest sample recovers how far along
        // the curve the point lies. Samples are less than 0.01 apart, within the 0.02 allowed
        // below.
        for (int i = 0; i <= 20000; ++i) {
            const auto [bx, by] = bezier(i / 20000.0);
            if (std::hypot(bx - x, by - y) < nearest) {
                nearest = std::hypot(bx - x, by - y);
                along = length[static_cast<size_t>(i)];
            }
        }
        EXPECT_LT(nearest, 0.02) << t;                            // on the curve
        // A quarter of the time must cover a quarter of the length. Stepping u evenly would not do
        // that, as the curve's speed in u varies.
        EXPECT_NEAR(along / length.back(), t / 2400.0, 0.002) << t; // at linear speed along it
        EXPECT_GT(y, 30.0) << t;                                  // far off the straight line y = 0
    }
}

TEST(KeyInterpolation, EaseFromOutsideIsKeptInRange)
{
    ParamStore store;
    store.Add(-1, FixedSlider("Size", -100, 100, 0), kVersion, nullptr);
    store.SetFixed(1, 0.0, 0);
    store.SetFixed(1, 1.0, 100);
    // The NaN speed and the influence of 7 are on the outgoing side, and the next line's huge
    // speed and negative influence on the incoming side, so both ends of the tested segment
    // receive them.
    store.SetKeyAttributes(1, 0, Bezier(0, 0.5, std::nan(""), 7.0));
    store.SetKeyAttributes(1, 100, Bezier(1e300, -3.0, 0, 0.5));
    for (int32_t t : {1, 50, 99}) {
        const double v = FromFixed(store.ValueAt(1, t).u.fd.value);
        EXPECT_TRUE(std::isfinite(v)) << t;
    }
}

} // namespace
} // namespace testhost_test
