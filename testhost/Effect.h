// One effect instance on a layer: its filter identifier, parameters, sequence data and the
// settings the host puts into PF_InData for it. Its address is the effect_ref the module
// passes back to every callback.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "aesdk/pf_callbacks.h"
#include "aesdk/aegp.h"
#include "testhost/LayerAudio.h"
#include "testhost/LayerMasks.h"
#include "testhost/ParamStore.h"

namespace testhost {

class Host;

// What the host tells the module about the layer and the composition. Times are in units
// of mTimeScale per second.
struct EffectSettings {
    int32_t mCurrentTime = 0;
    int32_t mTimeStep = 100;
    int32_t mLocalTimeStep = 100;
    int32_t mTotalTime = 100 * 48;
    uint32_t mTimeScale = 2400; // 24 frames per second
    PF_Quality mQuality = PF_Quality_HI;
    PF_Field mField = PF_Field_FRAME;
    // A fraction of a frame in 16.16, as hosts report it: half a frame is a 180-degree
    // shutter. 0, as for a layer without the host's motion blur, unless a test sets one.
    PF_Fixed mShutterAngle = 0;
    PF_RationalScale mDownsampleX{1, 1};
    PF_RationalScale mDownsampleY{1, 1};
    PF_RationalScale mPixelAspect{1, 1};
    // Size of the layer when no input layer is bound.
    int32_t mWidth = 64;
    int32_t mHeight = 48;
    // Where the layer starts in the composition: effect time plus this is composition time.
    int32_t mLayerOffset = 0;
    AEGP_LayerFlags mLayerFlags = AEGP_LayerFlag_VIDEO_ACTIVE;
    std::string mLayerName = "Layer 1";
};

class Effect {
public:
    Effect(Host& host, uint32_t filterId, int32_t layerId);
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    Host& GetHost() const { return mHost; }
    uint32_t FilterId() const { return mFilterId; }
    int32_t LayerId() const { return mLayerId; }
    PF_ProgPtr Ref() { return reinterpret_cast<PF_ProgPtr>(this); }
    ParamStore& Params() { return mParams; }
    const ParamStore& Params() const { return mParams; }

    // Settings are read when a command starts; change them between commands.
    EffectSettings& Settings() { return mSettings; }
    const EffectSettings& Settings() const { return mSettings; }
    // The layer size the host reports: the bound input layer's, else the settings'.
    void LayerSize(int32_t* width, int32_t* height) const;
    // The masks drawn on the effect's layer.
    LayerMasks& Masks() { return mMasks; }
    // The layer sound checked out by the module, and what it asked for.
    LayerAudio& Audio() { return mAudio; }
    const LayerAudio& Audio() const { return mAudio; }

    // What the module answered; kept under a lock because commands may run concurrently.
    PF_Handle SequenceData() const;
    void SetSequenceData(PF_Handle handle);
    PF_Handle FrameData() const;
    void SetFrameData(PF_Handle handle);
    void SetDeclaredCount(int32_t numParams);
    int32_t DeclaredCount() const;
    void SetCustomUI(const PF_CustomUIInfo& info);
    bool HasCustomUI(PF_CustomUIInfo* info) const;

private:
    Host& mHost;
    const uint32_t mFilterId;
    const int32_t mLayerId;
    ParamStore mParams;
    LayerMasks mMasks;
    LayerAudio mAudio;
    EffectSettings mSettings;
    mutable std::mutex mMutex;
    PF_Handle mSequenceData = nullptr;
    PF_Handle mFrameData = nullptr;
    int32_t mDeclaredCount = 0;
    bool mHasCustomUI = false;
    PF_CustomUIInfo mCustomUI{};
};

} // namespace testhost
