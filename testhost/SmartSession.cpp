/*
 * Tracks the layers of one smart render from checkout to release. CheckoutLayer records the
 * parameter, the time and the rectangles under the module's identifier without rendering;
 * LayerPixels later renders from that record on first request. ReleasePixels gives one world back
 * early, and Finish gives back the rest and frees the pre-render data. The mHasPixels flag of a
 * checkout says whether its world is still held, and every release depends on it.
 */
#include "testhost/SmartSession.h"

#include <algorithm>

#include "testhost/Host.h"

namespace testhost {

namespace {

bool IsEmpty(const PF_LRect& rect)
{
    // Right and bottom are exclusive, so equal edges already mean an empty rectangle, as do
    // reversed ones.
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

PF_LRect Intersect(const PF_LRect& a, const PF_LRect& b)
{
    // Left, top, right, bottom: 0,0,100,100 with 50,50,200,200 gives 50,50,100,100. Rectangles
    // that do not meet come out reversed, such as left 20 and right 10, and are turned into all
    // zeros.
    PF_LRect result{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom)};
    return IsEmpty(result) ? PF_LRect{0, 0, 0, 0} : result;
}

// A layer world back to the host: to its kept renders, or released.
void GiveBack(Host& host, PF_LayerDef* world)
{
    // A false answer means the world is not one of the kept renders, so it goes back to the world
    // store instead.
    if (!host.LayerRenders().Checkin(world)) {
        host.Worlds().Release(world);
    }
}

} // namespace

SmartSession::SmartSession(Effect& effect, int32_t time) : mEffect(effect), mTime(time) {}

SmartSession::~SmartSession()
{
    Finish();
}

PF_Err SmartSession::CheckoutLayer(PF_ParamIndex index, int32_t checkoutId,
                                   const PF_RenderRequest& request, int32_t time,
                                   PF_CheckoutResult* result)
{
    if (result == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *result = {};
    const PF_ParamDef declared = mEffect.Params().ValueAt(index, time);
    if (declared.param_type != PF_Param_LAYER) {
        return PF_Err_INVALID_INDEX;
    }
    Checkout& checkout = mCheckouts[checkoutId];
    // An identifier used again replaces its earlier checkout. The old world has to go back first,
    // because the reset below overwrites the only record of it.
    if (checkout.mHasPixels) {
        GiveBack(mEffect.GetHost(), &checkout.mPixels);
    }
    checkout = Checkout{};
    checkout.mIndex = index;
    checkout.mTime = time;
    // A layer parameter with no layer chosen is still a successful checkout: the record stays with
    // mHasLayer false and a zero result, and LayerPixels later answers null pixels without an
    // error.
    if (auto layer = mEffect.Params().Layer(index)) {
        // A layer without an extent of its own counts as filled to its full width and height.
        const PF_LRect full =
            IsEmpty(layer->mExtent) ? PF_LRect{0, 0, layer->mWidth, layer->mHeight} : layer->mExtent;
        checkout.mHasLayer = true;
        checkout.mResult.max_result_rect = full;
        checkout.mResult.result_rect = Intersect(request.rect, full);
        checkout.mResult.ref_width = layer->mWidth;
        checkout.mResult.ref_height = layer->mHeight;
    }
    *result = checkout.mResult;
    return PF_Err_NONE;
}

PF_Err SmartSession::LayerPixels(int32_t checkoutId, PF_LayerDef** pixels)
{
    if (pixels == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *pixels = nullptr;
    auto found = mCheckouts.find(checkoutId);
    if (found == mCheckouts.end()) {
        mEffect.GetHost().Problems().Report(Problem::BadCallbackArgument,
                                            "checkout_layer_pixels of an identifier never checked out");
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    Checkout& checkout = found->second;
    if (!checkout.mHasLayer) {
        return PF_Err_NONE;
    }
    // Rendered once per checkout: a second request gets the same world. Map entries do not move
    // when others are added, so the pointer handed out stays good until the pixels are released or
    // the identifier is checked out again.
    if (!checkout.mHasPixels) {
        // Only the index was recorded, so the layer is fetched again; if it is gone by now, the
        // answer is null pixels and no error.
        auto layer = mEffect.Params().Layer(checkout.mIndex);
        if (!layer) {
            return PF_Err_NONE;
        }
        Host& host = mEffect.GetHost();
        const PF_Err err = host.LayerRenders().Checkout(host.Profile().mWorldFormat, layer, checkout.mTime,
                                                        checkout.mResult.result_rect, &checkout.mPixels);
        // The flag is still false here, so a failed render is not given back later and another
        // request tries again.
        if (err != PF_Err_NONE) {
            return err;
        }
        checkout.mHasPixels = true;
    }
    *pixels = &checkout.mPixels;
    return PF_Err_NONE;
}

PF_Err SmartSession::ReleasePixels(int32_t checkoutId)
{
    auto found = mCheckouts.find(checkoutId);
    if (found == mCheckouts.end()) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    if (found->second.mHasPixels) {
        GiveBack(mEffect.GetHost(), &found->second.mPixels);
        // The checkout itself stays, so its pixels can be requested again, and a second release
        // does nothing and succeeds.
        found->second.mHasPixels = false;
    }
    return PF_Err_NONE;
}

PF_Err SmartSession::Output(PF_LayerDef** output)
{
    if (output == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *output = mOutput;
    // There is no output until SetOutput has been called. The session only passes the world on and
    // does not release it.
    return mOutput == nullptr ? PF_Err_BAD_CALLBACK_PARAM : PF_Err_NONE;
}

void SmartSession::KeepPreRenderData(const PF_PreRenderOutput& output)
{
    mPreRenderData = output.pre_render_data;
    mDeletePreRenderData = output.delete_pre_render_data_func;
}

void SmartSession::Finish()
{
    for (auto& [id, checkout] : mCheckouts) {
        if (checkout.mHasPixels) {
            GiveBack(mEffect.GetHost(), &checkout.mPixels);
        }
    }
    mCheckouts.clear();
    // Both are needed: data without a delete function is left alone, and the function is not
    // called for null data.
    if (mPreRenderData != nullptr && mDeletePreRenderData != nullptr) {
        mDeletePreRenderData(mPreRenderData);
    }
    // With the pointers and the map cleared, another Finish does nothing. The destructor relies on
    // this when the host has already finished the session.
    mPreRenderData = nullptr;
    mDeletePreRenderData = nullptr;
}

} // namespace testhost
