/*
 * Stores a layer's masks and answers what each looks like at a given time. HostMask keeps shapes
 * and expansions as timed entries and falls back to an empty closed shape and 0 pixels when there
 * are none. LayerMasks holds its mutex only while it adds, finds, counts or clears masks, so a
 * mask it has handed out is read and changed without that lock.
 */
#include "testhost/LayerMasks.h"

#include <algorithm>
#include <limits>

namespace testhost {

void HostMask::SetShape(const MaskShape& shape, double seconds)
{
    PlaceEntry(mShapes, seconds, shape);
}

void HostMask::SetExpansion(double pixels, double seconds)
{
    PlaceEntry(mExpansion, seconds, pixels);
}

MaskShape HostMask::ShapeAt(double seconds) const
{
    const MaskShape* found = EntryAt(mShapes, seconds);
    return found != nullptr ? *found : MaskShape{};
}

double HostMask::ExpansionAt(double seconds) const
{
    const double* found = EntryAt(mExpansion, seconds);
    return found != nullptr ? *found : 0.0;
}

int32_t HostMask::SegmentsAt(double seconds) const
{
    if (mReportedSegments) {
        return *mReportedSegments;
    }
    const MaskShape shape = ShapeAt(seconds);
    const auto count = static_cast<int32_t>(
        std::min<size_t>(shape.mVertices.size(), std::numeric_limits<int32_t>::max()));
    // Four vertices make four segments when closed, since the last joins the first, and three when
    // open.
    return shape.mOpen ? count - 1 : count;
}

HostMask& LayerMasks::Add(PF_PathID id, const MaskShape& shape)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Appending to a deque leaves references to its existing elements valid; Clear ends them.
    HostMask& mask = mMasks.emplace_back();
    mask.mId = id;
    mask.SetShape(shape);
    return mask;
}

int32_t LayerMasks::Count() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return static_cast<int32_t>(mMasks.size());
}

HostMask* LayerMasks::At(int32_t index)
{
    std::lock_guard<std::mutex> lock(mMutex);
    return index >= 0 && index < static_cast<int32_t>(mMasks.size()) ? &mMasks[index] : nullptr;
}

HostMask* LayerMasks::Find(PF_PathID id)
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (HostMask& mask : mMasks) {
        if (mask.mId == id) {
            return &mask;
        }
    }
    return nullptr;
}

void LayerMasks::Clear()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mMasks.clear();
}

MaskShape PolygonShape(const std::vector<std::pair<double, double>>& points, bool open)
{
    MaskShape shape;
    shape.mOpen = open;
    for (const auto& [x, y] : points) {
        // Tangents are absolute, so repeating the vertex's own coordinates makes the sides
        // straight.
        shape.mVertices.push_back(PF_PathVertex{x, y, x, y, x, y});
    }
    return shape;
}

} // namespace testhost
