// How the host evaluates a parameter between two key frames: hold, or a cubic Bezier in
// (time, value) whose handles come from the keys' temporal ease; colours and points ease the
// fraction of their way along the straight path (or, for points with spatial tangents, along
// the cubic through the tangents).
#pragma once

#include <cstdint>

#include "aesdk/pf_param.h"
#include "testhost/KeyframeAttributes.h"

namespace testhost {

// One side of a segment. A linear side puts its handle on the straight line at a third of
// the segment, so a segment linear on both sides is exactly the straight line.
struct EaseSide {
    bool mLinear = true;
    double mSpeed = 0.0;             // value units per second
    double mInfluence = 1.0 / 3.0;   // fraction of the segment's duration, 0...1
};

// The value at time t on the segment from (t0, v0) to (t1, v1), times in seconds, t0 < t1.
// Outside the segment the nearer key's value.
double EaseValue(double t0, double v0, double t1, double v1, const EaseSide& out, const EaseSide& in,
                 double t);

// The side a key's attributes give the segment leaving it (outgoing) or entering it.
EaseSide OutgoingSide(const KeyframeAttributes& key);
EaseSide IncomingSide(const KeyframeAttributes& key);

// Two keys of one parameter and their attributes (times in effect units).
struct KeySegment {
    int32_t mTime0 = 0;
    const PF_ParamDef* mValue0 = nullptr;
    KeyframeAttributes mKey0;
    int32_t mTime1 = 0;
    const PF_ParamDef* mValue1 = nullptr;
    KeyframeAttributes mKey1;
};

// Whether a parameter of this record's kind and flags blends between keys at all; kinds
// without a meaningful blend (popups, checkboxes, layers...) and CANNOT_INTERP hold.
bool Blends(const PF_ParamDef& declared);
// Whether the segment holds its first key's value (hold out-interpolation or a kind that
// does not blend).
bool SegmentHolds(const PF_ParamDef& declared, const KeySegment& segment);

// The eased fraction (0 at the first key, 1 at the second) of a value without a distance of
// its own (arbitrary data): the segment's speeds count in fractions per second.
double SegmentFraction(const KeySegment& segment, int32_t time, uint32_t timeScale);

// The record's value fields at time (strictly between the keys; a non-blending segment
// gives the first key) for a time scale in units per second.
PF_ParamDef InterpolateKeys(const PF_ParamDef& declared, const KeySegment& segment, int32_t time,
                            uint32_t timeScale);

} // namespace testhost
