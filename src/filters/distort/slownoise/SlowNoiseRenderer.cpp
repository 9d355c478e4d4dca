#include "filters/distort/slownoise/SlowNoiseRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "filters/common/BlurAmountCurve.h"
#include "filters/distort/slownoise/SlowNoiseStreams.h"
#include "host/Host.h"
#include "image/BuildPixel.h"
#include "image/ImageView.h"
#include "params/BaseKeyFrame.h"
#include "pixelops/blur/PixWorldBlur.h"

namespace {

constexpr int kOutOfMemory = -108;
constexpr long kStopCheckRows = 16;

// Nobody is told the blurs' progress: the callers report around the whole render.
class SilentPassProgress : public PassProgress {
 public:
  void progress(long, long, double, double) override {}
};

// Only the integer passes tell opaque sources apart; finding out scans the whole image.
constexpr SourceAlpha kBlurSourceAlpha = BuildTraits::kIsInteger ? kSourceAlphaDecide : kSourceAlphaTransparent;

using Channel = BuildTraits::Channel;
constexpr long kWhiteLevel = kBuildWhiteLevel;

// alpha as a fraction of white times the amount.
inline float Strength(Channel alpha, float amount) {
  if constexpr (BuildTraits::kIsInteger) {
    return float(alpha) / float(kWhiteLevel) * amount;
  } else {
    return alpha * amount;
  }
}

// The channel with q x u added: exact in float; the integer builds round the increment
// (+ 0.5, floor) and limit the sum to their levels, in floating point so that no amount
// reaches an integer conversion out of range.
inline Channel Add(Channel c, float q, float u) {
  if constexpr (BuildTraits::kIsInteger) {
    const float v = float(c) + std::floor(q * u + 0.5f);
    if (!(v > 0.0f)) return 0;
    return Channel(std::min(v, float(kWhiteLevel)));
  } else {
    return c + q * u;
  }
}

template <int32_t kChannel>
void NoiseRow(const Pix* in, Pix* out, long width, slownoise::Streams& streams, float amount) {
  for (long x = 0; x < width; ++x) {
    Pix p = in[x];
    const float u = Strength(p.alpha, amount);
    const float q1 = streams.Draw<kWhiteLevel>();
    if constexpr (kChannel == kSlowNoiseRGBA || kChannel == kSlowNoiseRGB) {
      const float q2 = streams.Draw<kWhiteLevel>();
      const float q3 = streams.Draw<kWhiteLevel>();
      p.red = Add(p.red, q1, u);
      p.green = Add(p.green, q2, u);
      p.blue = Add(p.blue, q3, u);
      if constexpr (kChannel == kSlowNoiseRGBA) p.alpha = Add(p.alpha, streams.Draw<kWhiteLevel>(), u);
    } else {
      if constexpr (kChannel == kSlowNoiseRGBAMono || kChannel == kSlowNoiseAlpha) p.alpha = Add(p.alpha, q1, u);
      if constexpr (kChannel == kSlowNoiseRGBAMono || kChannel == kSlowNoiseRGBMono || kChannel == kSlowNoiseRed)
        p.red = Add(p.red, q1, u);
      if constexpr (kChannel == kSlowNoiseRGBAMono || kChannel == kSlowNoiseRGBMono || kChannel == kSlowNoiseGreen)
        p.green = Add(p.green, q1, u);
      if constexpr (kChannel == kSlowNoiseRGBAMono || kChannel == kSlowNoiseRGBMono || kChannel == kSlowNoiseBlue)
        p.blue = Add(p.blue, q1, u);
    }
    out[x] = p;
  }
}

using RowFunction = void (*)(const Pix*, Pix*, long, slownoise::Streams&, float);

RowFunction RowFor(int32_t channel) {
  switch (channel) {
    case kSlowNoiseRGBA: return NoiseRow<kSlowNoiseRGBA>;
    case kSlowNoiseRGB: return NoiseRow<kSlowNoiseRGB>;
    case kSlowNoiseRGBAMono: return NoiseRow<kSlowNoiseRGBAMono>;
    case kSlowNoiseRGBMono: return NoiseRow<kSlowNoiseRGBMono>;
    case kSlowNoiseAlpha: return NoiseRow<kSlowNoiseAlpha>;
    case kSlowNoiseRed: return NoiseRow<kSlowNoiseRed>;
    case kSlowNoiseGreen: return NoiseRow<kSlowNoiseGreen>;
    case kSlowNoiseBlue: return NoiseRow<kSlowNoiseBlue>;
    default: return nullptr;
  }
}

void CopyRows(const ImageView& s, const ImageView& d, long first, long end, long width) {
  if (s.base == d.base) return;
  for (long y = first; y < end; ++y) std::memmove(d.Row(y), s.Row(y), size_t(width) * sizeof(Pix));
}

}  // namespace

SlowNoiseRenderer::SlowNoiseRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                     const PixWorld& dest, SlowNoiseParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDest(dest), mParams(params) {
  mParams.mNoiseAmount = keyFrame.GetParamValue(kSlowNoiseAmountID).Float() / 50.0f;
  mParams.mNoiseBlur = keyFrame.GetParamValue(kSlowNoiseBlurID).Float();
  mParams.mNoiseSpeed = keyFrame.GetParamValue(kSlowNoiseFrequencyID).Float() / 15000.0f;
  mParams.mNoiseChannel = keyFrame.GetParamValue(kSlowNoiseChannelID).Int();
  mParams.mNoiseAmount *= mParams.mDownsampleX;
}

SlowNoiseRenderer::~SlowNoiseRenderer() = default;

float SlowNoiseRenderer::BlurRadius(float size, float scale) {
  const float bent = BlurAmountCurve(size * scale);
  const float lift = size >= 2.0f ? 0.5f : size * 0.25f;
  const float radius = (0.43f * bent + lift) * 0.7037037f;
  // A NaN size blurs nothing rather than reaching the passes.
  return radius >= 0.0f ? radius : 0.0f;
}

void SlowNoiseRenderer::Render() {
  Host* host = GetHost();
  {
    GenericXYProcess process(host, &mSource, &mDest, false, 0);
    SlowNoisePass pass(host, &mSource, &mDest, mParams);
    process.Process(pass, kModeRowBlocks);
  }
  const long width = mDest.GetWidth(), height = mDest.GetHeight();
  if (width <= 0 || height <= 0) return;
  const float horizontal = BlurRadius(mParams.mNoiseBlur, mParams.mScaleX);
  const float vertical = BlurRadius(mParams.mNoiseBlur, mParams.mScaleY);
  // Below the blur's smallest radius both passes only copy.
  if (horizontal < PixWorldBlur::kMinRadius && vertical < PixWorldBlur::kMinRadius) return;
  SilentPassProgress progress;
  // Through a scratch image and back, so that neither blur works in place and each runs both
  // its passes at once over tiles; the pixels are those of blurring the destination within
  // itself twice. The blur writes every pixel of the scratch image, so it is not cleared.
  PixWorld once;
  const Rect bounds = ToToolboxRect(ShortRect{0, 0, int16_t(height), int16_t(width)});
  if (!once.ReSize(&bounds) || once.GetBaseAddress() == nullptr) throw kOutOfMemory;
  PixWorldTriangleBlur first(progress, once, mDest, host, kBlurSourceAlpha);
  first.blur(horizontal, vertical, true, false);
  if (host != nullptr && host->ProgressReport(0, 0, true)) {
    mDest.Duplicate(once);
    return;
  }
  PixWorldTriangleBlur second(progress, mDest, once, host, kBlurSourceAlpha);
  second.blur(horizontal, vertical, true, false);
}

SlowNoisePass::~SlowNoisePass() = default;

void SlowNoisePass::RenderBlock(ShortRect& block, int32_t) {
  const ImageView s = ViewOf(mSource->GetImage()), d = ViewOf(mDestination->GetImage());
  if (!s.Holds(kBuildBitsPerPixel) || !d.Holds(kBuildBitsPerPixel)) return;
  const long top = std::max<long>(block.top, 0);
  const long bottom = std::min({long(block.bottom), s.height, d.height});
  const long width = std::min(s.width, d.width);
  if (top >= bottom) return;
  const RowFunction row = RowFor(mParams->mNoiseChannel);
  if (row == nullptr) {
    CopyRows(s, d, top, bottom, width);
    return;
  }
  const uint64_t drawsPerRow = uint64_t(width) * uint64_t(slownoise::DrawsPerPixel(mParams->mNoiseChannel));
  const float b = slownoise::Phase(mParams->mNoiseTime, mParams->mNoiseSpeed);
  const float amount = mParams->mNoiseAmount;
  slownoise::Streams streams(b, top / slownoise::kTileRows);
  // A block starting inside a tile continues the tile's streams where its earlier rows left them.
  streams.Skip(uint64_t(top % slownoise::kTileRows) * drawsPerRow);
  for (long y = top; y < bottom; ++y) {
    if (y % kStopCheckRows == 0 && mHost != nullptr && mHost->ProgressReport(0, 0, true)) {
      // The rows left keep the source's pixels.
      CopyRows(s, d, y, bottom, width);
      return;
    }
    if (y != top && y % slownoise::kTileRows == 0) streams = slownoise::Streams(b, y / slownoise::kTileRows);
    row(s.PixelRow<const Pix>(y), d.PixelRow<Pix>(y), width, streams, amount);
  }
}
