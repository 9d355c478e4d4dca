// The job's start and its shading: the starting heights, the drops, then every line of the
// job lit through the refraction shader from its heights (or coded in colour).
#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/particle/mrmercury/MrMercuryRenderer.h"
#include "image/BuildPixel.h"
#include "lighting/BlobRIP.h"
#include "lighting/KRVLight.h"
#include "pixelops/floatmap/Float32Map.h"
#include "platform/math/Saturate.h"

namespace MrMercuryFilterNS {

namespace {

constexpr float kClipLevel = 0.1f;

// A view-blob channel: trunc(h × 100 × W / divisor), limited to 0..W.
BuildTraits::Channel ViewChannel(float h, float divisor) {
  // With the divisors Shade passes, red is full at height 1.28, blue at 5.12 and green at 20.48,
  // so the colour still tells heights apart after red has saturated.
  const double w = double(kBuildWhiteLevel);
  const int32_t v = TruncateToInt32(double(h * 100.0f * float(w) / divisor));
  return BuildTraits::Channel(std::clamp<double>(double(v), 0.0, w));
}

}  // namespace

// A weight of 1 leaves the pixel unmodified, and it is the answer without a map or for a column
// outside it. Lines outside the map take its nearest edge row instead.
float MrMercuryLineSequence::ChooserWeight(int32_t x, int32_t line) const {
  const Float32Map* map = mInfo.chooserMap;
  if (map == nullptr || map->Rows() <= 0) return 1.0f;
  const int32_t row = std::clamp(line, 0, map->Rows() - 1);
  if (x < 0 || x >= map->Columns()) return 1.0f;
  return map->At(row, x);
}

void MrMercuryLineSequence::Process() {
  mAborted = false;
  if (mWidth <= 0 || mHeight <= 0 || mLastLine < mFirstLine || !mBuffer) return;
  if (mInfo.chooserMap != nullptr && mInfo.baseBlobHeight) {
    // Starts one line above the job because shading line y also reads the heights of y - 1. A
    // weight of 0 gives height 0.75, well over the clip level, and a weight of 1 gives 0. This
    // must come before CreateBmpMap, which adds the drops on top.
    for (int32_t line = mFirstLine - 1; line <= mLastLine; ++line) {
      float* row = HeightRow(line);
      for (int32_t x = 0; x < mWidth; ++x) row[x] = (1.0f - ChooserWeight(x, std::max(line, 0))) * 0.75f;
    }
  }
  // False means the render was stopped, so the incomplete heights are not shaded.
  if (!mInfo.skipBlobs && !CreateBmpMap()) return;
  Shade();
}

void MrMercuryLineSequence::Shade() {
  const PixWorld* source = mSnapshot.mSource;
  const PixWorld* destination = mSnapshot.mDestination;
  if (source == nullptr || destination == nullptr || source->GetBaseAddress() == nullptr) return;
  const int32_t width = std::min(mWidth, int32_t(source->GetWidth()));
  KRVLight light(mInfo.light);
  BlobRIP shader(source, destination, &light, mSnapshot.mResampler, mInfo.highQuality != 0, mInfo.refraction, true,
                 kClipLevel, mInfo.scaleX, mInfo.scaleY, mHostLights);
  const bool chooser = mInfo.chooserMap != nullptr;
  const double lightingGain = chooser && mInfo.modifyLighting ? 1.0 : 0.0;
  const float displacementGain = chooser && mInfo.modifyDisplacement ? 1.0f : 0.0f;
  std::vector<float> depths(size_t(std::max(width, 1)));
  for (int32_t y = mFirstLine; y <= mLastLine; ++y) {
    if (y >= source->GetHeight()) break;
    const float* row = HeightRow(y);
    const float* above = HeightRow(y - 1);
    Pix* out = destination->Line(y).pixels;
    const Pix* in = source->Line(y).pixels;
    if (mInfo.viewBlobMap) {
      for (int32_t x = 0; x < mWidth; ++x) {
        const float h = row[x];
        out[x].alpha = BuildTraits::Channel(kBuildWhiteLevel);
        out[x].red = ViewChannel(h, 128.0f);
        out[x].green = ViewChannel(h, 2048.0f);
        out[x].blue = ViewChannel(h, 512.0f);
      }
      continue;
    }
    // The noise is seeded again for each line from its number, so a line looks the same whichever
    // job draws it.
    light.SeedForRow(y, kLightRowSeedStep);
    // With no weights every pixel has the same gains, so a whole line can go to the shader at
    // once. The depth formula must stay equal to zN below.
    if (!chooser && !mInfo.compatibilityShading) {
      for (int32_t x = 0; x < width; ++x) depths[size_t(x)] = (row[x] - kClipLevel) * 0.25f;
      shader.BlobRIPRenderRowDepths(row, above, depths.data(), y, 0, width, in, out, 1.0f, 1.0f, 0.0f, 1.0f, false);
      continue;
    }
    for (int32_t x = 0; x < width; ++x) {
      const float l = ChooserWeight(x, y);
      // With a weight of 0.25, m is 0.75 if lighting is modified and kD is 0.25 if displacement
      // is. A switch that is off gives the neutral 0 or 1.
      const float m = float((1.0 - double(l)) * lightingGain);
      const float kD = 1.0f - (1.0f - l) * displacementGain;
      const float* h = &row[x];
      // The first column is its own left neighbour, which avoids a read before the row and gives
      // no horizontal height difference there.
      const float* left = &row[x > 0 ? x - 1 : 0];
      const float zN = (*h - kClipLevel) * 0.25f;
      if (mInfo.compatibilityShading)
        shader.BlobRIPRenderCompatibility(h, left, &above[x], x, y, &in[x], &out[x], zN, 1.0f, 1.0f, m, kD, false,
                                          mInfo.scaleX, mInfo.scaleY, false);
      else
        shader.BlobRIPRender(h, left, &above[x], x, y, &in[x], &out[x], zN, 1.0f, 1.0f, m, kD, false);
    }
  }
}

}  // namespace MrMercuryFilterNS
