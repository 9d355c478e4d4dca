/*
 * Turns a key frame into one lookup table per colour channel and sends the picture through them.
 * The renderer's constructor copies the settings into the params object, limits the gammas,
 * allocates the tables there and fills them in parallel; Render then hands a pass to the shared
 * pixel loop. The tables belong to the params object while the renderer's holders and the pass
 * only point at them, so params must outlive the renderer and the renderer must outlive the pass.
 * In float, values outside 0..1 are computed from the formula instead of being read.
 */
#include "filters/color/gammapedestalgain/GammaPedestalGainRenderer.h"

#include <algorithm>
#include <cmath>

#include "filters/color/common/ColorLookupRows.h"
#include "filters/color/common/ColorPixelPass.h"
#include "filters/color/common/ColorTableFill.h"
#include "params/BaseKeyFrame.h"

namespace GammaPedestalGainFilterNS {

namespace {

// NaN (a damaged record) is read as the smallest gamma.
float LimitGamma(float gamma) { return gamma >= kMinGamma ? std::min(gamma, kMaxGamma) : kMinGamma; }

#if defined(KRV_BUILD_FLOAT)

// Entries first .. end-1 of the curve's table.
void FillEntries(const FloatGPG& c, colorlut::Entry* table, size_t first, size_t end) {
  // The table's last entry is not a point on the curve, so a range that reaches it stops after
  // entry 32768.
  for (size_t i = first; i < std::min<size_t>(end, 32769); ++i)
    table[i] = GammaPedestalGainCurve(float(i) * colorlut::kFloatStep, c.mGamma, c.mPedestal, c.mGain, c.mBlackStretch);
  if (end == colorlut::kTableLength) table[32769] = 0.0f;  // only ever the zero-weight neighbour of entry 32768
}

float Apply(const FloatGPG& c, float v) {
  if (v >= 0.0f && v <= 1.0f) return colorlut::Read(c.mTable, colorlut::PositionInside(v));
  // Super-whites, negatives and NaN: the formula itself.
  return GammaPedestalGainCurve(v, c.mGamma, c.mPedestal, c.mGain, c.mBlackStretch);
}

#else

#if defined(KRV_BUILD_8BIT)
constexpr float kLevelStep = 0.003921569f;  // 1/255
constexpr float kHalf = 128.0f;
#else
constexpr float kLevelStep = colorlut::kFloatStep;
constexpr float kHalf = 16384.0f;
#endif

// Entries first .. end-1 of the integer curve in levels, rounded half up and limited to the
// channel; the clamp comes before the conversion, so extreme settings convert no out-of-range
// float.
void FillEntries(const FloatGPG& c, colorlut::Entry* table, size_t first, size_t end) {
  const float white = float(kBuildWhiteLevel);
  const float exponent = 1.0f / c.mGamma;
  // In 8 bits with gamma 1, pedestal 0, gain 1 and black stretch 2, entry 64 gives w = 64 and a =
  // 64; that is below 128, so d = 0.5 and a becomes 64 + 64 * 0.25 = 80.
  for (size_t i = first; i < end; ++i) {
    const float w = std::pow(float(i) * kLevelStep, exponent) * white;
    float a = (white - w) * c.mPedestal + w * c.mGain;
    // The stretch adds nothing at a = 0, nor at half level where d reaches 0, so the curve has no
    // step there.
    if (a < kHalf) {
      const float d = 1.0f - a / kHalf;
      a = a + (c.mBlackStretch - 1.0f) * a * (d * d);
    }
    table[i] = colorlut::Entry(std::clamp(a + 0.5f, 0.0f, white));
  }
}

BuildTraits::Channel Apply(const FloatGPG& c, BuildTraits::Channel v) { return colorlut::Read(c.mTable, long(v)); }

#endif

}  // namespace

float GammaPedestalGainCurve(float v, float gamma, float pedestal, float gain, float blackStretch) {
  const float exponent = 1.0f / gamma;
  // pow of a negative base with a fractional exponent is NaN, so the sign is taken off first and
  // put back: with gamma 2, -0.25 gives -0.5.
  const float u = v < 0.0f ? -std::pow(-v, exponent) : std::pow(v, exponent);
  float h = float(double(1.0f - u) * double(pedestal) + double(u * gain));
  if (h < 0.5f) {
    const float d = 1.0f - 2.0f * h;
    h = h + (blackStretch - 1.0f) * h * (d * d);
  }
  return h;
}

GammaPedestalGainRenderer::GammaPedestalGainRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                                     const PixWorld& dest, GammaPedestalGainParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDest(dest), mParams(params) {
  auto value = [&](uint32_t id) { return keyFrame.GetParamValue(id).Float(); };
  mParams.mAllFollowRed = keyFrame.GetParamValue(kAllFollowRedID).Int() != 0;
  mParams.mBlackStretch = value(kBlackStretchID);
  mParams.mRedGamma = LimitGamma(value(kRedGammaID));
  mParams.mRedPedestal = value(kRedPedestalID);
  mParams.mRedGain = value(kRedGainID);
  mParams.mGreenGamma = LimitGamma(value(kGreenGammaID));
  mParams.mGreenPedestal = value(kGreenPedestalID);
  mParams.mGreenGain = value(kGreenGainID);
  mParams.mBlueGamma = LimitGamma(value(kBlueGammaID));
  mParams.mBluePedestal = value(kBluePedestalID);
  mParams.mBlueGain = value(kBlueGainID);

  auto allocate = [&](FloatGPG& holder, colorlut::Table& table, float gamma, float pedestal, float gain) {
    table = colorlut::AllocateTable();
    // The braces follow FloatGPG's field order, gain before pedestal, unlike the lambda's
    // arguments; two swapped floats would still compile.
    holder = FloatGPG{gamma, gain, pedestal, mParams.mBlackStretch, table.get()};
  };
  allocate(mRed, mParams.mRedTable, mParams.mRedGamma, mParams.mRedPedestal, mParams.mRedGain);
  // When red serves all three, the green and blue holders keep a null table and must not be read,
  // which is why Render gives the pass the same flag.
  const bool own = mParams.mAllFollowRed == 0;
  if (own) {
    allocate(mGreen, mParams.mGreenTable, mParams.mGreenGamma, mParams.mGreenPedestal, mParams.mGreenGain);
    allocate(mBlue, mParams.mBlueTable, mParams.mBlueGamma, mParams.mBluePedestal, mParams.mBlueGain);
  }
  const FloatGPG* curves[] = {&mRed, &mGreen, &mBlue};
  colorlut::Entry* tables[] = {mParams.mRedTable.get(), mParams.mGreenTable.get(), mParams.mBlueTable.get()};
  // A call writes only entries first .. end-1 of the tables in use, so separate ranges share no
  // entry.
  colorlut::FillInParallel(host, colorlut::kTableLength, [&](size_t first, size_t end) {
    for (int c = 0; c < (own ? 3 : 1); ++c) FillEntries(*curves[c], tables[c], first, end);
  });
}

void GammaPedestalGainRenderer::Render() {
  RunColorPixelPass(GetHost(), mSource, mDest, GammaPedestalGainPass(*this, mParams.mAllFollowRed != 0));
}

// Binding green and blue to the red holder here spares the pixel code a test of the flag.
GammaPedestalGainPass::GammaPedestalGainPass(const GammaPedestalGainRenderer& renderer, bool allFollowRed)
    : mRed(renderer.mRed),
      mGreen(allFollowRed ? renderer.mRed : renderer.mGreen),
      mBlue(allFollowRed ? renderer.mRed : renderer.mBlue) {}

#if defined(KRV_BUILD_FLOAT)
void GammaPedestalGainPass::Row(const Pix* in, Pix* out, long width) const {
  auto outside = [](const void* pass, const Pix& p, Pix& o) {
    o.alpha = p.alpha;
    (*static_cast<const GammaPedestalGainPass*>(pass))(p, o);
  };
  colorlut::ReadColoursRow(mRed.mTable, mGreen.mTable, mBlue.mTable, in, out, width, outside, this);
}
#endif

// Alpha is not written here; the caller has to copy it, as the lambda in Row does. One channel
// outside 0..1 sends all three through Apply, which still reads the table for those inside.
void GammaPedestalGainPass::operator()(const Pix& in, Pix& out) const {
#if defined(KRV_BUILD_FLOAT)
  // Colours inside 0..1, nearly all of them, read the three tables at once.
  if (colorlut::ColoursInside(in)) {
    colorlut::ReadColours(mRed.mTable, mGreen.mTable, mBlue.mTable, in, out);
    return;
  }
#endif
  out.red = Apply(mRed, in.red);
  out.green = Apply(mGreen, in.green);
  out.blue = Apply(mBlue, in.blue);
}

}  // namespace GammaPedestalGainFilterNS
