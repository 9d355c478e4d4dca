#include "testhost/LayerMasks.h"

#include <algorithm>
#include <limits>

namespace testhost {

namespace {

// The entry in force at a time: the last at or before it, else the first.
template <typename T>
const T* At(const std::vector<std::pair<double, T>>& entries, double seconds)
{
    if (entries.empty()) {
        return nullptr;
    }
    const T* found = &entries.front().second;
    for (const auto& [time, value] : entries) {
        if (time <= seconds) {
            found = &value;
        }
    }
    return found;
}

template <typename T>
void Place(std::vector<std::pair<double, T>>& entries, double seconds, const T& value)
{
    auto at = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first >= seconds; });
    if (at != entries.end() && at->first == seconds) {
        at->second = value;
    } else {
        entries.insert(at, {seconds, value});
    }
}

} // namespace

void HostMask::SetShape(const MaskShape& shape, double seconds)
{
    Place(mShapes, seconds, shape);
}

void HostMask::SetExpansion(double pixels, double seconds)
{
    Place(mExpansion, seconds, pixels);
}

MaskShape HostMask::ShapeAt(double seconds) const
{
    const MaskShape* found = At(mShapes, seconds);
    return found != nullptr ? *found : MaskShape{};
}

double HostMask::ExpansionAt(double seconds) const
{
    const double* found = At(mExpansion, seconds);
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
    return shape.mOpen ? count - 1 : count;
}

HostMask& LayerMasks::Add(PF_PathID id, const MaskShape& shape)
{
    std::lock_guard<std::mutex> lock(mMutex);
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
        shape.mVertices.push_back(PF_PathVertex{x, y, x, y, x, y});
    }
    return shape;
}

} // namespace testhost
