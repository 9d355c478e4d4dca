/*
 * Holds the layers around the effects and answers their values, their order and their transforms
 * to world space. Each layer enters itself in a process-wide set of live layers while it exists,
 * which lets a raw handle be checked before use. Two kinds of lock are involved: one global mutex
 * for that set and one mutex per Scene for its list and camera. A layer's own fields and timed
 * values are under neither, so tests should set them before other threads read them.
 */
#include "testhost/Scene.h"

#include <algorithm>
#include <set>

#include "testhost/Host.h"
#include "testhost/TimedEntries.h"

namespace testhost {

namespace {

std::mutex& LayersMutex()
{
    static std::mutex sMutex;
    return sMutex;
}

std::set<const SceneLayer*>& LiveLayers()
{
    static auto* sLayers = new std::set<const SceneLayer*>; // outlives every host
    return *sLayers;
}

} // namespace

SceneLayer::SceneLayer(Host& host, AEGP_ObjectType type, std::string name)
    : mObjectType(type), mName(std::move(name)), mHost(host)
{
    std::lock_guard<std::mutex> lock(LayersMutex());
    LiveLayers().insert(this);
}

SceneLayer::~SceneLayer()
{
    std::lock_guard<std::mutex> lock(LayersMutex());
    LiveLayers().erase(this);
}

// The handle is only compared as an address and never dereferenced, so a pointer to something
// else, or to a destroyed layer, is looked up without touching its memory. The lock ends with the
// call and does not keep the layer alive afterwards.
SceneLayer* SceneLayer::Find(const void* handle)
{
    std::lock_guard<std::mutex> lock(LayersMutex());
    auto found = LiveLayers().find(static_cast<const SceneLayer*>(handle));
    return found == LiveLayers().end() ? nullptr : const_cast<SceneLayer*>(*found);
}

void SceneLayer::SetLocal(const A_Matrix4& matrix, double seconds)
{
    PlaceEntry(mLocal, seconds, matrix);
}

A_Matrix4 SceneLayer::LocalAt(double seconds) const
{
    const A_Matrix4* found = EntryAt(mLocal, seconds);
    // A layer whose transform was never set sits exactly in its parent's space.
    return found != nullptr ? *found : IdentityMatrix();
}

void SceneLayer::SetStream(AEGP_LayerStream which, const AEGP_StreamVal& value, double seconds)
{
    // The index operator creates the stream on its first value. The const readers use find
    // instead, so asking for a stream does not create it.
    PlaceEntry(mStreams[which], seconds, value);
}

void SceneLayer::SetNumber(AEGP_LayerStream which, double value, double seconds)
{
    AEGP_StreamVal val{};
    val.one_d = value;
    SetStream(which, val, seconds);
}

void SceneLayer::SetPoint(AEGP_LayerStream which, double x, double y, double z, double seconds)
{
    AEGP_StreamVal val{};
    val.three_d = {x, y, z};
    SetStream(which, val, seconds);
}

AEGP_StreamVal SceneLayer::StreamAt(AEGP_LayerStream which, double seconds) const
{
    auto stream = mStreams.find(which);
    const AEGP_StreamVal* found = stream == mStreams.end() ? nullptr : EntryAt(stream->second, seconds);
    return found != nullptr ? *found : AEGP_StreamVal{};
}

bool SceneLayer::StreamVaries(AEGP_LayerStream which) const
{
    auto stream = mStreams.find(which);
    // Counts entries and does not compare them: two entries with the same value still count as
    // varying.
    return stream != mStreams.end() && stream->second.size() > 1;
}

A_Matrix4 IdentityMatrix()
{
    A_Matrix4 m{};
    for (int i = 0; i < 4; ++i) {
        m.mat[i][i] = 1.0;
    }
    return m;
}

A_Matrix4 Multiply(const A_Matrix4& a, const A_Matrix4& b)
{
    A_Matrix4 m{};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) {
                // Row of a times column of b. With a moving by 1 in x (mat[3][0] = 1) and b
                // scaling by 2, m.mat[3][0] is 1 * 2 = 2: the point is moved first and the move is
                // then scaled.
                sum += a.mat[r][k] * b.mat[k][c];
            }
            m.mat[r][c] = sum;
        }
    }
    return m;
}

SceneLayer& Scene::AddLayer(AEGP_ObjectType type, std::string name)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // The list holds pointers, so the returned reference stays valid when later layers make the
    // vector grow. The layer's constructor takes the global layer mutex while this scene's mutex
    // is held; code needing both must lock in that order.
    return *mLayers.emplace_back(std::make_unique<SceneLayer>(mHost, type, std::move(name)));
}

int32_t Scene::Count() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return static_cast<int32_t>(mLayers.size());
}

SceneLayer* Scene::At(int32_t index) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return index >= 0 && index < static_cast<int32_t>(mLayers.size()) ? mLayers[index].get() : nullptr;
}

int32_t Scene::IndexOf(const SceneLayer* layer) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (size_t i = 0; i < mLayers.size(); ++i) {
        if (mLayers[i].get() == layer) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

void Scene::SetCamera(SceneLayer* camera)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // The scene does not own the camera through this pointer, so it must outlive its use here or
    // be reset to null.
    mCamera = camera;
}

SceneLayer* Scene::Camera() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mCamera;
}

A_Err Scene::LayerToWorld(const SceneLayer& layer, double seconds, A_Matrix4& matrix) const
{
    // Count and At each take the scene's mutex for themselves, so this method must not hold it
    // while walking.
    const int32_t steps = Count() + mHost.EffectCount();
    A_Matrix4 world = IdentityMatrix();
    const SceneLayer* current = &layer;
    for (int32_t step = 0; current != nullptr; ++step) {
        // With 2 scene layers and 1 effect, steps is 3: a layer that is its own parent is
        // multiplied at steps 0 to 3 and stopped at step 4.
        if (step > steps) {
            return PF_Err_INTERNAL_STRUCT_DAMAGED; // a parent cycle
        }
        // An error set on a parent also fails every layer below it in the chain.
        if (current->mTransformError != 0) {
            return current->mTransformError;
        }
        // The child's transform is on the left because it applies first; swapping the operands
        // would apply the parents before the layer itself.
        world = Multiply(world, current->LocalAt(seconds));
        current = At(current->mParent); // effects' layers have identity transforms
    }
    // Written only on success; after an error the caller's matrix is unchanged.
    matrix = world;
    return PF_Err_NONE;
}

} // namespace testhost
