#include "pixelops/threshold/ColorConversion.h"

#include <algorithm>

#include "image/BuildPixel.h"
#include "image/ImageView.h"

namespace ColorConversionTables {
const float RGBtoYIV[3][3] = {{0.299f, 0.587f, 0.114f}, {0.596f, -0.275f, -0.321f}, {0.212f, -0.523f, 0.311f}};
const float YIVtoRGB[3][3] = {{1.0f, 0.956f, 0.621f}, {1.0f, -0.272f, -0.647f}, {1.0f, -1.105f, 1.702f}};
const float YIVtoRGB_Obsolete[3][3] = {{1.0f, 0.955f, 0.618f}, {1.08f, -0.271f, 0.644f}, {1.0f, -1.11f, 1.70f}};
}  // namespace ColorConversionTables

namespace {

using namespace ColorConversionTables;
using Channel = BuildTraits::Channel;

constexpr float kWhite = float(kBuildWhiteLevel);
constexpr float kIScale = 0.83892614f;  // 1 / (2 x 0.596): I of -0.596 .. 0.596 onto 0 .. 1
constexpr float kQScale = 0.9560229f;   // 1 / (2 x 0.523)

float Dot(const float row[3], float a, float b, float c) { return row[0] * a + row[1] * b + row[2] * c; }

#if defined(KRV_BUILD_FLOAT)
float Limited(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Forward(float v) { return v; }   // forward results: Y unlimited, chroma limited above
float Inverse(float v) { return v; }   // inverse results are not limited
#else
// Forward results go to the nearest integer, inverse results are truncated; both limited.
Channel Limited(float v) { return Channel(std::clamp(long(v + 0.5f), 0L, long(kBuildWhiteLevel))); }
Channel Forward(float v) { return Limited(v); }
Channel Inverse(float v) { return Channel(std::clamp(long(v), 0L, long(kBuildWhiteLevel))); }
#endif

void ConvertPixel(int32_t mode, const Pix& in, Pix& out) {
  const float r = float(in.red), g = float(in.green), b = float(in.blue);
  out.alpha = in.alpha;
  switch (mode) {
    case kRGBtoYIQ:
      out.red = Forward(Dot(RGBtoYIV[0], r, g, b));
      out.green = Limited((Dot(RGBtoYIV[1], r, g, b) + 0.596f * kWhite) * kIScale);
      out.blue = Limited((Dot(RGBtoYIV[2], r, g, b) + 0.523f * kWhite) * kQScale);
      break;
    case kRGBtoYIQObsolete:
      out.red = Forward(Dot(RGBtoYIV[0], r, g, b));
      out.green = Limited(Dot(RGBtoYIV[1], r, g, b) + 0.5f * kWhite);
      out.blue = Limited(Dot(RGBtoYIV[2], r, g, b) + 0.5f * kWhite);
      break;
    case kYIQtoRGB:
    case kYIQtoRGBObsolete: {
      const bool current = mode == kYIQtoRGB;
      const float i = current ? 1.192f * g - 0.596f * kWhite : g - 0.5f * kWhite;
      const float q = current ? 1.046f * b - 0.523f * kWhite : b - 0.5f * kWhite;
      out.red = Inverse(Dot(YIVtoRGB[0], r, i, q));
      out.green = Inverse(Dot(YIVtoRGB[1], r, i, q));
      out.blue = Inverse(Dot(YIVtoRGB[2], r, i, q));
      break;
    }
    default: break;
  }
}

void Run(Host* host, const PixWorld& source, const PixWorld& destination, int32_t mode) {
  GenericXYProcess process(host, &source, &destination, false, 0);
  ColorConversionPass pass(host, source, destination, mode);
  process.Process(pass, kModeRowBlocks);
}

}  // namespace

ColorConversionPass::~ColorConversionPass() = default;

void ColorConversionPass::RenderBlock(ShortRect& block, int32_t) {
  if (mMode < kRGBtoYIQ || mMode > kYIQtoRGBObsolete) return;
  const ImageView s = ViewOf(mSource->GetImage()), d = ViewOf(mDestination->GetImage());
  if (!s.Holds(kBuildBitsPerPixel) || !d.Holds(kBuildBitsPerPixel)) return;
  const long top = std::max<long>(block.top, 0);
  const long bottom = std::min({long(block.bottom), s.height, d.height});
  const long width = std::min(s.width, d.width);
  for (long y = top; y < bottom; ++y) {
    const Pix* in = s.PixelRow<const Pix>(y);
    Pix* out = d.PixelRow<Pix>(y);
    for (long x = 0; x < width; ++x) {
      const Pix p = in[x];  // source and destination may be one image
      ConvertPixel(mMode, p, out[x]);
    }
  }
}

void ConvertRGBtoYIQ(Host* host, const PixWorld& source, const PixWorld& destination) {
  Run(host, source, destination, kRGBtoYIQ);
}
void ConvertYIQtoRGB(Host* host, const PixWorld& source, const PixWorld& destination) {
  Run(host, source, destination, kYIQtoRGB);
}
void ConvertRGBtoYIQObsolete(Host* host, const PixWorld& source, const PixWorld& destination) {
  Run(host, source, destination, kRGBtoYIQObsolete);
}
void ConvertYIQtoRGBObsolete(Host* host, const PixWorld& source, const PixWorld& destination) {
  Run(host, source, destination, kYIQtoRGBObsolete);
}
