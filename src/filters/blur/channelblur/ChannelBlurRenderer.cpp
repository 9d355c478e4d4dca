#include "filters/blur/channelblur/ChannelBlurRenderer.h"

#include <algorithm>
#include <new>

#include "filters/blur/common/BlurAmountCurve.h"
#include "params/BaseKeyFrame.h"
#include "pixelops/channel/ChannelBlur.h"
#include "pixelops/channel/UprightRows.h"
#include "pixelops/maputil/PixMapAlpha.h"
#include "shell/common/Host.h"

namespace ChannelBlurFilterNS {

namespace {

// A channel is blurred when either of its amounts is above this; the render is a copy when
// all eight are below it.
constexpr float kMinAmount = 0.01f;

constexpr float kBoxFactor = 0.74478185f;
constexpr float kFastFactor = 0.43f;
constexpr float kGaussianFactor = 0.7037037f;

// The sample of a channel number within a pixel stored alpha, red, green, blue.
constexpr long SampleOf(int channel) { return (channel + 1) & 3; }

using Channel = BuildChannel;

void CopyChannel(const PixWorld& input, const PixWorld& output, int channel) {
  switch (channel) {
    case kChannelRed: output.DuplicateRed(input); break;
    case kChannelGreen: output.DuplicateGreen(input); break;
    case kChannelBlue: output.DuplicateBlue(input); break;
    default: output.DuplicateAlpha(input); break;
  }
}

}  // namespace

ChannelBlurRenderer::ChannelBlurRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                         const PixWorld& dest, ChannelBlurParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDest(dest), mParams(params) {
  mParams.mBlurType = keyFrame.GetParamValue(kBlurTypeID).Int();
  const bool linked = keyFrame.GetParamValue(kLinkVerticalID).Int() != 0;
  for (int i = 0; i < kAmountCount; ++i) mParams.mAmount[i] = keyFrame.GetParamValue(kRedHorizontalID + i).Float();
  mParams.mPremultiply = keyFrame.GetParamValue(kPremultiplyAlphaID).Int() != 0;
  for (int i = 0; i < kAmountCount; i += 2) {
    if (linked) mParams.mAmount[i + 1] = mParams.mAmount[i];
    mParams.mAmount[i] *= mParams.mScaleX;
    mParams.mAmount[i + 1] *= mParams.mScaleY;
  }
}

void ChannelBlurRenderer::Render() {
  const float* amount = mParams.mAmount;
  if (std::all_of(amount, amount + kAmountCount, [](float a) { return a < kMinAmount; })) {
    mDest.Duplicate(mSource);
    return;
  }
  if (!mParams.mPremultiply) {
    RenderBlur(mSource, mDest);
    return;
  }
  auto premultiplied = [&](const PixWorld& target) {
    PreMultiply(mSource, target, false);
    RenderBlur(target, target);
    UnPreMultiplyBlack(target);
  };
  const int width = std::min(mSource.GetWidth(), mDest.GetWidth());
  const int height = std::min(mSource.GetHeight(), mDest.GetHeight());
  if (width == mDest.GetWidth() && height == mDest.GetHeight()) {
    premultiplied(mDest);
    return;
  }
  // A destination reaching past the source: the effect covers the overlap alone, and the
  // rest of the destination stays as it was.
  if (width <= 0 || height <= 0) return;
  PixWorld overlap(width, height);
  if (!overlap.GetBaseAddress()) throw std::bad_alloc();
  premultiplied(overlap);
  mDest.Duplicate(overlap);
}

void ChannelBlurRenderer::RenderBlur(const PixWorld& input, const PixWorld& output) {
  // The overlap of the two images (the road hands equal sizes).
  const int width = std::min(input.GetWidth(), output.GetWidth());
  const int height = std::min(input.GetHeight(), output.GetHeight());
  if (width <= 0 || height <= 0) return;
  Buffer buffer(width, height);
  for (int channel = kChannelRed; channel <= kChannelAlpha; ++channel) {
    const float horizontal = mParams.mAmount[2 * channel], vertical = mParams.mAmount[2 * channel + 1];
    if (horizontal > kMinAmount || vertical > kMinAmount) {
      ExtractChannel(input, buffer, channel);
      RenderBlurChannel(horizontal, vertical, buffer);
      RestoreChannel(output, buffer, channel);
    } else {
      CopyChannel(input, output, channel);
    }
  }
}

void ChannelBlurRenderer::RenderBlurChannel(float horizontal, float vertical, Buffer& buffer) {
  Host* host = GetHost();
  PassProgress* progress = mParams.Progress();
  // Each stage is a fresh blur object over the buffer in place.
  auto box = [&](float h, float v) { ChannelBoxBlur<Channel>(progress, buffer, buffer, host).blur(h, v); };
  auto triangle = [&](float h, float v) { ChannelTriangleBlur<Channel>(progress, buffer, buffer, host).blur(h, v); };
  // Between the stages: a stop skips this channel's second stage.
  auto stopped = [&] { return host != nullptr && host->ProgressReport(0, 0, true); };
  switch (mParams.mBlurType) {
    case kBlurBox:
      box(kBoxFactor * horizontal, kBoxFactor * vertical);
      break;
    case kBlurFast: {
      const float r = kFastFactor * horizontal, s = kFastFactor * vertical;
      box(r, s);
      if (stopped()) return;
      triangle(2.0f * r, 2.0f * s);
      break;
    }
    case kBlurGaussian: {
      const float r = kFastFactor * BlurAmountCurve(horizontal) * kGaussianFactor;
      const float s = kFastFactor * BlurAmountCurve(vertical) * kGaussianFactor;
      triangle(r, s);
      if (stopped()) return;
      triangle(r, s);
      break;
    }
    default:  // an unknown kind (a damaged project) leaves the channel as it is
      break;
  }
}

void ChannelBlurRenderer::ExtractChannel(const PixWorld& image, Buffer& buffer, int channel) {
  const ImageView view = UprightPixels(image);
  if (!view.HasPixels() || !buffer.data()) return;
  const long rows = std::min<long>(buffer.height(), view.height);
  const long columns = std::min<long>(buffer.width(), view.width);
  const long sample = SampleOf(channel);
  for (long y = 0; y < rows; ++y) {
    const Channel* in = view.PixelRow<Channel>(y) + sample;
    Channel* out = buffer.Row(y);
    for (long x = 0; x < columns; ++x) out[x] = in[4 * x];
  }
}

void ChannelBlurRenderer::RestoreChannel(const PixWorld& image, const Buffer& buffer, int channel) {
  const ImageView view = UprightPixels(image);
  if (!view.HasPixels() || !buffer.data()) return;
  const long rows = std::min<long>(buffer.height(), view.height);
  const long columns = std::min<long>(buffer.width(), view.width);
  const long sample = SampleOf(channel);
  for (long y = 0; y < rows; ++y) {
    const Channel* in = buffer.Row(y);
    Channel* out = view.PixelRow<Channel>(y) + sample;
    for (long x = 0; x < columns; ++x) out[4 * x] = in[x];
  }
}

}  // namespace ChannelBlurFilterNS
