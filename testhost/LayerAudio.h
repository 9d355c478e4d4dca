// The layers' sound as the host hands it out: a checkout renders a span of a layer's scripted
// signal into float samples, kept alive under its handle until the module checks it in.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "aesdk/pf_callbacks.h"

// What a layer-audio handle points to: the rendered samples of one checkout.
struct PF_LayerAudioRecord {
    std::vector<float> mSamples;
    PF_UFixed mRate = 0;
    int32_t mChannels = 1;
};

namespace testhost {

struct LayerSource;

// One checkout as the module asked for it.
struct LayerAudioRequest {
    PF_ParamIndex mIndex = 0;
    int32_t mStart = 0;
    int32_t mDuration = 0;
    uint32_t mTimeScale = 0;
    PF_UFixed mRate = 0;
    int32_t mBytesPerSample = 0;
    int32_t mChannels = 0;
    int32_t mFormat = 0;
};

class LayerAudio {
public:
    // The longest span one checkout renders, in seconds; longer requests fail as out of memory.
    static constexpr double kMaxSeconds = 600.0;

    // Records the request and renders the span of the layer's sound: interleaved float values,
    // channels x frames of them (one channel of a two-channel layer is their mean), silent
    // before the layer's time 0, none for a layer without sound. Null for a span longer than
    // kMaxSeconds.
    PF_LayerAudio Checkout(const LayerSource& layer, const LayerAudioRequest& request);
    // The handle's samples and their number (values, not frames); false for an unknown handle.
    bool Data(PF_LayerAudio audio, const float** samples, int32_t* count, PF_UFixed* rate,
              int32_t* channels) const;
    // False for a handle this host did not hand out or already took back.
    bool Checkin(PF_LayerAudio audio);

    std::vector<LayerAudioRequest> Requests() const;
    size_t Outstanding() const;

private:
    mutable std::mutex mMutex;
    std::map<PF_LayerAudio, std::unique_ptr<PF_LayerAudioRecord>> mLive;
    std::vector<LayerAudioRequest> mRequests;
};

} // namespace testhost
