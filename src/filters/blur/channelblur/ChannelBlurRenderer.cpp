#include "filters/blur/channelblur/ChannelBlurRenderer.h"

#include <algorithm>
#include <new>

#include "params/BaseKeyFrame.h"
#include "pixelops/channel/ChannelBlur.h"
#include "pixelops/channel/FourChannelBlur.h"
#include "pixelops/channel/UprightRows.h"
#include "pixelops/maputil/PixMapAlpha.h"
#include "host/Host.h"

namespace ChannelBlurFilterNS {

namespace {

// A channel is blurred when either of its amounts is above this; the render is a copy when
// all eight are below it.
constexpr float kMinAmount = 0.01f;

// The sample of a channel number within a pixel stored alpha, red, green, blue.
constexpr long SampleOf(int channel) { return (channel + 1) & 3; }

using Channel = BuildChannel;

// move(sample of the channel, buffer value) for each pixel of the overlap of image and buffer,
// the image's rows top first.
template <typename Move>
void EachSample(const PixWorld& image, const ChannelBuffer<Channel>& buffer, int channel, Move move) {
  const ImageView view = UprightPixels(image);
  if (!view.HasPixels() || !buffer.data()) return;
  const long rows = std::min<long>(buffer.height(), view.height);
  const long columns = std::min<long>(buffer.width(), view.width);
  const long sample = SampleOf(channel);
  for (long y = 0; y < rows; ++y) {
    Channel* pixels = view.PixelRow<Channel>(y) + sample;
    Channel* values = buffer.Row(y);
    for (long x = 0; x < columns; ++x) move(pixels[4 * x], values[x]);
  }
}

using blurfamily::BlurPassPlan;
using blurfamily::PlanBlurPasses;

// An image's build pixels, top row first, limited to width x height.
ImageView Overlap(const PixWorld& image, int width, int height) {
  ImageView view = UprightPixels(image);
  view.width = std::min<long>(view.width, width);
  view.height = std::min<long>(view.height, height);
  return view;
}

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
  const int width = std::min(input.GetWidth(), output.GetWidth());
  const int height = std::min(input.GetHeight(), output.GetHeight());
  const ImageView in = Overlap(input, width, height), out = Overlap(output, width, height);
  if (!in.HasPixels() || !out.HasPixels()) return;
  bool blurred[4];
  BlurPassPlan stages[4];
  for (int c = kChannelRed; c <= kChannelAlpha; ++c) {
    const float h = mParams.mAmount[2 * c], v = mParams.mAmount[2 * c + 1];
    blurred[c] = h > kMinAmount || v > kMinAmount;
    stages[c] = PlanBlurPasses(mParams.mBlurType, h, v);
  }
  const int count = stages[kChannelRed].count;  // the same for every channel
  if (count == 0 || std::none_of(blurred, blurred + 4, [](bool b) { return b; })) {
    if (&input != &output) output.Duplicate(input);
    return;
  }
  Host* host = GetHost();
  const bool useJobs = host != nullptr && host->GetBankQueue() != nullptr;
  // One stage over the channels that run it; the others pass through both directions.
  auto stage = [&](const PixWorld& from, int i, const bool runs[4]) {
    FourChannelBlur::Radii horizontal{}, vertical{};
    for (int c = kChannelRed; c <= kChannelAlpha; ++c) {
      if (!runs[c]) continue;
      horizontal[size_t(SampleOf(c))] = stages[c].horizontal[i];
      vertical[size_t(SampleOf(c))] = stages[c].vertical[i];
    }
    FourChannelBlur::Blur(out, Overlap(from, width, height), stages[kChannelRed].shape[i], horizontal, vertical,
                          host, useJobs, mParams.Progress());
  };
  stage(input, 0, blurred);
  if (count < 2) return;
  // The host is asked once per blurred channel, in channel order, as if each channel were
  // blurred whole before the next; the channels asked before the first stop get their second
  // stage.
  bool second[4] = {};
  bool stopped = false;
  for (int c = kChannelRed; c <= kChannelAlpha; ++c) {
    if (!blurred[c]) continue;
    stopped = StopRequested() || stopped;
    second[c] = !stopped;
  }
  if (std::any_of(second, second + 4, [](bool b) { return b; })) stage(output, 1, second);
}

void ChannelBlurRenderer::RenderBlurByChannel(const PixWorld& input, const PixWorld& output) {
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
  const BlurPassPlan stages = PlanBlurPasses(mParams.mBlurType, horizontal, vertical);
  for (int i = 0; i < stages.count; ++i) {
    // Between the stages: a stop skips this channel's second stage.
    if (i > 0 && StopRequested()) return;
    // Each stage is a fresh blur object over the buffer in place.
    if (stages.shape[i] == BlurShape::kBox)
      ChannelBoxBlur<Channel>(mParams.Progress(), buffer, buffer, host).blur(stages.horizontal[i], stages.vertical[i]);
    else
      ChannelTriangleBlur<Channel>(mParams.Progress(), buffer, buffer, host)
          .blur(stages.horizontal[i], stages.vertical[i]);
  }
}

bool ChannelBlurRenderer::StopRequested() {
  Host* host = GetHost();
  return host != nullptr && host->ProgressReport(0, 0, true);
}

void ChannelBlurRenderer::ExtractChannel(const PixWorld& image, Buffer& buffer, int channel) {
  EachSample(image, buffer, channel, [](const Channel& pixel, Channel& value) { value = pixel; });
}

void ChannelBlurRenderer::RestoreChannel(const PixWorld& image, const Buffer& buffer, int channel) {
  EachSample(image, buffer, channel, [](Channel& pixel, const Channel& value) { pixel = value; });
}

}  // namespace ChannelBlurFilterNS
