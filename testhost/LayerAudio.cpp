/*
 * Renders a span of a layer's scripted sound into a record kept in a map, with the record's own
 * address as the handle. Checkout creates it, Data lends its samples and Checkin destroys it, so a
 * samples pointer must not be used after the check-in. One mutex guards the map and the request
 * log.
 */
#include "testhost/LayerAudio.h"

#include <cmath>

#include "testhost/LayerSource.h"

namespace testhost {

PF_LayerAudio LayerAudio::Checkout(const LayerSource& layer, const LayerAudioRequest& request)
{
    {
        // Logged before the span is checked, so refused requests show up in Requests too. The lock
        // ends with this block, and the layer's signal function runs without it.
        std::lock_guard<std::mutex> lock(mMutex);
        mRequests.push_back(request);
    }
    if (double(request.mDuration) / request.mTimeScale > kMaxSeconds) {
        return nullptr;
    }
    auto record = std::make_unique<PF_LayerAudioRecord>();
    record->mRate = request.mRate;
    record->mChannels = request.mChannels;
    const double rate = double(request.mRate) / 65536.0;
    const double start = double(request.mStart) / request.mTimeScale;
    const double seconds = double(request.mDuration) / request.mTimeScale;
    // The rate is 16.16: half a second at 48000 gives 24000 frames, and a negative duration gives
    // none.
    const int64_t frames = seconds > 0.0 ? int64_t(std::floor(seconds * rate)) : 0;
    if (layer.mAudio) {
        record->mSamples.resize(size_t(frames * request.mChannels), 0.0f);
        const int32_t own = layer.mAudioChannels == 2 ? 2 : 1;
        for (int64_t i = 0; i < frames; ++i) {
            const double t = start + double(i) / rate;
            if (t < 0.0) {
                // The samples were zeroed by resize, so skipping leaves silence.
                continue;
            }
            const float left = layer.mAudio(t, 0);
            const float right = own == 2 ? layer.mAudio(t, 1) : left;
            float* out = record->mSamples.data() + i * request.mChannels;
            if (request.mChannels == 2) {
                out[0] = left;
                out[1] = right;
            } else {
                out[0] = own == 2 ? (left + right) * 0.5f : left;
            }
        }
    }
    std::lock_guard<std::mutex> lock(mMutex);
    // The address is read before emplace moves the pointer away; the map then owns the record at
    // that same address.
    PF_LayerAudio handle = record.get();
    mLive.emplace(handle, std::move(record));
    return handle;
}

bool LayerAudio::Data(PF_LayerAudio audio, const float** samples, int32_t* count, PF_UFixed* rate,
                      int32_t* channels) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    const auto found = mLive.find(audio);
    if (found == mLive.end()) {
        return false;
    }
    const PF_LayerAudioRecord& record = *found->second;
    *samples = record.mSamples.empty() ? nullptr : record.mSamples.data();
    *count = int32_t(record.mSamples.size());
    *rate = record.mRate;
    *channels = record.mChannels;
    return true;
}

bool LayerAudio::Checkin(PF_LayerAudio audio)
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mLive.erase(audio) == 1;
}

std::vector<LayerAudioRequest> LayerAudio::Requests() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mRequests;
}

size_t LayerAudio::Outstanding() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mLive.size();
}

} // namespace testhost
