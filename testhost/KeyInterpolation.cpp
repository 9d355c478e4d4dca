/*
 * Evaluates a parameter between two key frames. InterpolateKeys starts from the first key's record
 * and replaces only the value, working in seconds so that key speeds mean units per second.
 * Straight segments are blended directly, while eased ones go through EaseValue, which solves a
 * cubic Bezier in time and value. Scalars ease the value itself; colours and points ease a
 * distance and turn it into a fraction of the way.
 */
#include "testhost/KeyInterpolation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "testhost/ParamStore.h"

namespace testhost {

namespace {

// Values read from key frames (presets, projects) may be anything; a speed beyond this moves
// every kind past its range already, and keeps the arithmetic finite.
constexpr double kSpeedLimit = 1e12;

double Cubic(double p0, double p1, double p2, double p3, double u)
{
    const double v = 1.0 - u;
    return v * v * v * p0 + 3.0 * v * v * u * p1 + 3.0 * v * u * u * p2 + u * u * u * p3;
}

EaseSide Side(AEGP_KeyframeInterpolationType interpolation, const AEGP_KeyframeEase& ease)
{
    EaseSide side;
    // Hold counts as linear here, which shapes the segment when the second key's incoming side
    // holds. InterpolateKeys returns early when the first key's outgoing side does.
    side.mLinear = interpolation != AEGP_KeyInterp_BEZIER;
    // NaN is replaced first because clamp would let it through.
    side.mSpeed = std::isnan(ease.speed) ? 0.0 : std::clamp(ease.speed, -kSpeedLimit, kSpeedLimit);
    side.mInfluence = std::isnan(ease.influence) ? 1.0 / 3.0 : std::clamp(ease.influence, 0.0, 1.0);
    return side;
}

int32_t RoundSaturated(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    // Halves round away from zero. The limits are tested before the cast because converting a
    // double outside the range of int32_t is undefined.
    value = std::round(value);
    if (value <= double(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    if (value >= double(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}

int32_t Lerp(int32_t a, int32_t b, double f)
{
    // The difference is taken in double since b - a could overflow int32_t. From 0 to 255 at 0.5
    // gives 127.5, stored as 128.
    return RoundSaturated(a + (double(b) - a) * f);
}

uint8_t LerpChannel(uint8_t a, uint8_t b, double f)
{
    // An eased fraction can overshoot: from 0 to 255 at 1.2 gives 306, held at 255.
    return static_cast<uint8_t>(std::clamp(Lerp(a, b, f), 0, 255));
}

struct Vec2 {
    double x;
    double y;
};

Vec2 CubicPoint(const std::array<Vec2, 4>& p, double u)
{
    return {Cubic(p[0].x, p[1].x, p[2].x, p[3].x, u), Cubic(p[0].y, p[1].y, p[2].y, p[3].y, u)};
}

// The spatial path of a point segment, walked by arc length through a table of chords.
class SpatialPath {
public:
    // Entry i holds the summed chord length from the start to parameter i / 128, so the table does
    // not decrease and At can search it.
    explicit SpatialPath(const std::array<Vec2, 4>& points) : mPoints(points)
    {
        Vec2 previous = points[0];
        mLength[0] = 0.0;
        for (int i = 1; i <= kSteps; ++i) {
            const Vec2 p = CubicPoint(points, double(i) / kSteps);
            mLength[i] = mLength[i - 1] + std::hypot(p.x - previous.x, p.y - previous.y);
            previous = p;
        }
    }
    double Length() const { return mLength[kSteps]; }
    Vec2 At(double distance) const
    {
        if (!(Length() > 0.0)) {
            return mPoints[0];
        }
        distance = std::clamp(distance, 0.0, Length());
        // upper_bound gives the first entry beyond the distance, which is the end of the chord
        // being walked. At the full length it runs past the table and is pulled back to the last
        // chord. With entries 0, 1, 3 and distance 2, step is 2, within is 0.5 and the parameter
        // is 1.5 / 128.
        const int i = int(std::upper_bound(mLength.begin(), mLength.end(), distance) - mLength.begin());
        const int step = std::clamp(i, 1, kSteps);
        const double chord = mLength[step] - mLength[step - 1];
        const double within = chord > 0.0 ? (distance - mLength[step - 1]) / chord : 0.0;
        return CubicPoint(mPoints, (step - 1 + within) / kSteps);
    }

private:
    static constexpr int kSteps = 128;
    std::array<Vec2, 4> mPoints;
    std::array<double, kSteps + 1> mLength{};
};

bool BothLinear(const KeySegment& segment)
{
    return OutgoingSide(segment.mKey0).mLinear && IncomingSide(segment.mKey1).mLinear;
}

bool HasTangents(const KeySegment& segment)
{
    const AEGP_TwoDVal& out = segment.mKey0.mOutTangent;
    const AEGP_TwoDVal& in = segment.mKey1.mInTangent;
    return out.x != 0.0 || out.y != 0.0 || in.x != 0.0 || in.y != 0.0;
}

double Finite(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

} // namespace

double EaseValue(double t0, double v0, double t1, double v1, const EaseSide& out, const EaseSide& in,
                 double t)
{
    // Written as negations so that a NaN time also ends here with v0. Past both tests dt is
    // positive.
    if (!(t > t0)) {
        return v0;
    }
    if (!(t < t1)) {
        return v1;
    }
    const double dt = t1 - t0;
    const double dv = v1 - v0;
    // A handle reaches influence * dt into the segment and rises by the speed times that reach.
    // With t0 = 0, v0 = 0, dt = 2, speed 5 and influence 0.5 it sits at time 1, value 5. The
    // incoming handle is measured back from the second key, hence its minus signs.
    const double x1 = out.mLinear ? t0 + dt / 3.0 : t0 + out.mInfluence * dt;
    const double y1 = out.mLinear ? v0 + dv / 3.0 : v0 + out.mSpeed * out.mInfluence * dt;
    const double x2 = in.mLinear ? t1 - dt / 3.0 : t1 - in.mInfluence * dt;
    const double y2 = in.mLinear ? v1 - dv / 3.0 : v1 - in.mSpeed * in.mInfluence * dt;
    // The handles' times lie within the segment, so time grows with the curve parameter:
    // bisection finds the parameter of t.
    double low = 0.0;
    double high = 1.0;
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (low + high);
        (Cubic(t0, x1, x2, t1, mid) < t ? low : high) = mid;
    }
    return Cubic(v0, y1, y2, v1, 0.5 * (low + high));
}

EaseSide OutgoingSide(const KeyframeAttributes& key)
{
    return Side(key.mOutInterp, key.mOutEase);
}

EaseSide IncomingSide(const KeyframeAttributes& key)
{
    return Side(key.mInInterp, key.mInEase);
}

bool Blends(const PF_ParamDef& declared)
{
    if ((declared.flags & PF_ParamFlag_CANNOT_INTERP) != 0) {
        return false;
    }
    switch (declared.param_type) {
    case PF_Param_FIX_SLIDER:
    case PF_Param_ANGLE:
    case PF_Param_FLOAT_SLIDER:
    case PF_Param_COLOR:
    case PF_Param_POINT:
    // Counts as blending so that its segments are not taken as held, though InterpolateKeys itself
    // returns the first key's record for it.
    case PF_Param_ARBITRARY_DATA: return true;
    default: return false;
    }
}

bool SegmentHolds(const PF_ParamDef& declared, const KeySegment& segment)
{
    // Only the first key's outgoing side decides; a hold on the second key's incoming side leaves
    // the segment moving.
    return !Blends(declared) || segment.mKey0.mOutInterp == AEGP_KeyInterp_HOLD;
}

double SegmentFraction(const KeySegment& segment, int32_t time, uint32_t timeScale)
{
    const double scale = timeScale > 0 ? double(timeScale) : 1.0;
    const double t0 = segment.mTime0 / scale;
    const double t1 = segment.mTime1 / scale;
    const double t = time / scale;
    // The straight fraction divides by the difference of the key times, so they must differ. Keys
    // at 0 and 600 give 0.25 at time 150. The eased fraction is not clamped and may leave 0...1
    // between the keys.
    if (BothLinear(segment)) {
        return std::clamp((t - t0) / (t1 - t0), 0.0, 1.0);
    }
    return EaseValue(t0, 0.0, t1, 1.0, OutgoingSide(segment.mKey0), IncomingSide(segment.mKey1), t);
}

PF_ParamDef InterpolateKeys(const PF_ParamDef& declared, const KeySegment& segment, int32_t time,
                            uint32_t timeScale)
{
    const PF_ParamDef& a = *segment.mValue0;
    const PF_ParamDef& b = *segment.mValue1;
    PF_ParamDef result = a;
    if (SegmentHolds(declared, segment) || declared.param_type == PF_Param_ARBITRARY_DATA) {
        return result;
    }
    const double scale = timeScale > 0 ? double(timeScale) : 1.0;
    const double t0 = segment.mTime0 / scale;
    const double t1 = segment.mTime1 / scale;
    const double t = time / scale;
    const EaseSide out = OutgoingSide(segment.mKey0);
    const EaseSide in = IncomingSide(segment.mKey1);
    const bool linear = BothLinear(segment);
    const double straight = (t - t0) / (t1 - t0);
    // A scalar in its stream units (16.16 read as a number); linear keys stay on the
    // straight line of the stored 16.16 values.
    auto scalar = [&](int32_t va, int32_t vb) {
        // Blending the stored integers rounds only once: 65536 to 196608 (1.0 to 3.0) at 0.25
        // gives 98304, which is 1.5.
        if (linear) {
            return Lerp(va, vb, straight);
        }
        const double value = EaseValue(t0, FromFixed(va), t1, FromFixed(vb), out, in, t);
        return RoundSaturated(value * PF_FIXED_ONE);
    };
    // The fraction of the way along a path of this length, its speed measured along it.
    auto fraction = [&](double length) {
        if (linear) {
            return straight;
        }
        // Without a distance there is nothing to divide by, and the ends coincide anyway.
        if (!(length > 0.0)) {
            return 0.0;
        }
        return EaseValue(t0, 0.0, t1, length, out, in, t) / length;
    };
    switch (declared.param_type) {
    case PF_Param_FIX_SLIDER: result.u.fd.value = scalar(a.u.fd.value, b.u.fd.value); break;
    case PF_Param_ANGLE: result.u.ad.value = scalar(a.u.ad.value, b.u.ad.value); break;
    case PF_Param_FLOAT_SLIDER: {
        const double va = Finite(a.u.fs_d.value);
        const double vb = Finite(b.u.fs_d.value);
        result.u.fs_d.value = linear ? va + (vb - va) * straight : EaseValue(t0, va, t1, vb, out, in, t);
        break;
    }
    case PF_Param_COLOR: {
        const PF_Pixel& ca = a.u.cd.value;
        const PF_Pixel& cb = b.u.cd.value;
        // Each channel counts as 0...1, so opaque black to opaque white is the square root of 3,
        // about 1.73, and key speeds are measured in that unit per second.
        const double d[4] = {(cb.alpha - ca.alpha) / 255.0, (cb.red - ca.red) / 255.0,
                             (cb.green - ca.green) / 255.0, (cb.blue - ca.blue) / 255.0};
        const double f = fraction(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2] + d[3] * d[3]));
        result.u.cd.value = {LerpChannel(ca.alpha, cb.alpha, f), LerpChannel(ca.red, cb.red, f),
                             LerpChannel(ca.green, cb.green, f), LerpChannel(ca.blue, cb.blue, f)};
        break;
    }
    case PF_Param_POINT: {
        const Vec2 pa{FromFixed(a.u.td.x_value), FromFixed(a.u.td.y_value)};
        const Vec2 pb{FromFixed(b.u.td.x_value), FromFixed(b.u.td.y_value)};
        if (!HasTangents(segment)) {
            const double f = fraction(std::hypot(pb.x - pa.x, pb.y - pa.y));
            result.u.td.x_value = Lerp(a.u.td.x_value, b.u.td.x_value, f);
            result.u.td.y_value = Lerp(a.u.td.y_value, b.u.td.y_value, f);
            break;
        }
        const AEGP_TwoDVal& to = segment.mKey0.mOutTangent;
        const AEGP_TwoDVal& ti = segment.mKey1.mInTangent;
        // Tangents are offsets from their own key, so each is added to that key's point to get a
        // control point.
        const SpatialPath path({pa, Vec2{pa.x + Finite(to.x), pa.y + Finite(to.y)},
                                Vec2{pb.x + Finite(ti.x), pb.y + Finite(ti.y)}, pb});
        // At clamps the distance, so an eased overshoot stops at the path's end. On the straight
        // path above, it runs on past the key.
        const Vec2 p = path.At(fraction(path.Length()) * path.Length());
        result.u.td.x_value = RoundSaturated(p.x * PF_FIXED_ONE);
        result.u.td.y_value = RoundSaturated(p.y * PF_FIXED_ONE);
        break;
    }
    default: break;
    }
    return result;
}

} // namespace testhost
