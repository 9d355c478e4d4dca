// The masks drawn on an effect's layer, as the path suites and the layer mask suite show them:
// each with its path identifier, a shape (open flag and vertices with absolute tangents) and an
// expansion that may vary over time, and the host errors a test makes its callbacks answer.
// Times are layer seconds; a value holds from its time on (the first one also before it).
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "aesdk/aegp.h"
#include "aesdk/pf_suites.h"
#include "testhost/TimedEntries.h"

namespace testhost {

struct MaskShape {
    bool mOpen = false;
    std::vector<PF_PathVertex> mVertices;
};

// Errors the host answers for one mask, per callback; 0 answers normally.
struct MaskErrors {
    A_Err mPathInfo = 0;
    A_Err mCheckout = 0;
    A_Err mCheckin = 0;
    A_Err mIsOpen = 0;
    A_Err mSegments = 0;
    A_Err mVertex = 0;
    int32_t mVertexErrorFrom = 0; // the first vertex index answered with mVertex
    A_Err mMaskRef = 0;           // AEGP_GetLayerMaskByIndex
    A_Err mStream = 0;            // AEGP_GetNewMaskStream
    A_Err mValue = 0;             // AEGP_GetNewStreamValue of its expansion
};

struct HostMask {
    PF_PathID mId = 0;
    TimedEntries<MaskShape> mShapes;
    TimedEntries<double> mExpansion; // pixels
    MaskErrors mErrors;
    // A broken host's segment count, answered instead of the shape's. Vertex indexes up to
    // the count answered are read round the shape's vertices.
    std::optional<int32_t> mReportedSegments;
    // A checkout answers a null path without an error.
    bool mNullCheckout = false;

    void SetShape(const MaskShape& shape, double seconds = 0.0);
    void SetExpansion(double pixels, double seconds = 0.0);
    // The shape in force at a time; an empty closed shape without any.
    MaskShape ShapeAt(double seconds) const;
    double ExpansionAt(double seconds) const;
    // Segments of a shape: one per vertex when closed (vertex n is vertex 0 again), one less
    // when open.
    int32_t SegmentsAt(double seconds) const;
};

// What the last requests asked for, so a test sees the times a module converted.
struct MaskRequests {
    int32_t mCheckoutTime = 0;
    int32_t mCheckoutStep = 0;
    uint32_t mCheckoutScale = 0;
    PF_PathID mCheckoutId = 0;
    A_Time mValueTime{0, 0};
    AEGP_LTimeMode mValueMode = -1;
};

class LayerMasks {
public:
    // Appends a mask (the layer's masks keep their order); the reference stays valid.
    HostMask& Add(PF_PathID id, const MaskShape& shape);
    int32_t Count() const;
    HostMask* At(int32_t index); // null outside 0...Count()-1
    HostMask* Find(PF_PathID id);
    void Clear();

    // Tests change masks between commands; callbacks only read them.
    MaskRequests& Requests() { return mRequests; }

private:
    mutable std::mutex mMutex;
    std::deque<HostMask> mMasks;
    MaskRequests mRequests;
};

// A closed shape through the points, tangents on the vertices (straight sides).
MaskShape PolygonShape(const std::vector<std::pair<double, double>>& points, bool open = false);

} // namespace testhost
