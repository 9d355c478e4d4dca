// The composition around the host's effects: layers that are not effects (lights, cameras,
// other layers) with names, the video switch, parents, transforms and layer streams that vary
// over time, and the effect's camera. The composition's layers are the scene's, top first,
// then the effects' layers. Times are in seconds; a value holds from its time on (the first
// one also before it).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "aesdk/aegp.h"

namespace testhost {

class Host;

class SceneLayer {
public:
    SceneLayer(Host& host, AEGP_ObjectType type, std::string name);
    ~SceneLayer();
    SceneLayer(const SceneLayer&) = delete;
    SceneLayer& operator=(const SceneLayer&) = delete;

    Host& GetHost() const { return mHost; }

    AEGP_ObjectType mObjectType;
    std::string mName; // raw bytes; the host cuts them to its name size
    AEGP_LayerFlags mFlags = AEGP_LayerFlag_VIDEO_ACTIVE;
    int32_t mParent = -1; // composition index of the parent layer, -1 for none
    AEGP_CameraType mCameraType = AEGP_CameraType_PERSPECTIVE;
    AEGP_LightType mLightType = AEGP_LightType_POINT;
    // Errors the host answers: for one stream's values, for the transforms, for the type.
    std::map<AEGP_LayerStream, A_Err> mStreamErrors;
    A_Err mTransformError = 0;
    A_Err mTypeError = 0;

    // The transform from the layer to its parent's space (to the world without a parent).
    void SetLocal(const A_Matrix4& matrix, double seconds = 0.0);
    A_Matrix4 LocalAt(double seconds) const;
    void SetStream(AEGP_LayerStream which, const AEGP_StreamVal& value, double seconds = 0.0);
    void SetNumber(AEGP_LayerStream which, double value, double seconds = 0.0);
    void SetPoint(AEGP_LayerStream which, double x, double y, double z, double seconds = 0.0);
    // A zero value for a stream never set.
    AEGP_StreamVal StreamAt(AEGP_LayerStream which, double seconds) const;
    bool StreamVaries(AEGP_LayerStream which) const;

    // The live layer behind a handle, or null.
    static SceneLayer* Find(const void* handle);

private:
    Host& mHost;
    std::vector<std::pair<double, A_Matrix4>> mLocal;
    std::map<AEGP_LayerStream, std::vector<std::pair<double, AEGP_StreamVal>>> mStreams;
};

A_Matrix4 IdentityMatrix();
// a applied first, then b (row vectors).
A_Matrix4 Multiply(const A_Matrix4& a, const A_Matrix4& b);

class Scene {
public:
    explicit Scene(Host& host) : mHost(host) {}

    // Adds a layer below the scene's others (above every effect's layer).
    SceneLayer& AddLayer(AEGP_ObjectType type, std::string name);
    int32_t Count() const;
    SceneLayer* At(int32_t index) const; // null outside 0...Count()-1
    int32_t IndexOf(const SceneLayer* layer) const; // -1 when it is not the scene's

    // The effect's camera; null (the default) for none.
    void SetCamera(SceneLayer* camera);
    SceneLayer* Camera() const;

    // Layer to world at a time: the layer's transform, then its parents' up the chain. The
    // walk takes at most as many steps as the composition has layers; a longer chain is a
    // parent cycle, answered with an error. A parent index outside the scene ends the chain.
    A_Err LayerToWorld(const SceneLayer& layer, double seconds, A_Matrix4& matrix) const;

private:
    Host& mHost;
    mutable std::mutex mMutex;
    std::vector<std::unique_ptr<SceneLayer>> mLayers;
    SceneLayer* mCamera = nullptr;
};

} // namespace testhost
