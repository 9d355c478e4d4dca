/*
 * Runs one of four row-block passes, chosen by the mode the object was built with. The passes hand
 * work on through the shared record and the destination, so their order matters. The texture pass
 * changes the burn map in place, and the burn pass then turns map and source into whole
 * destination pixels. The smoothed-alpha and conform passes alter only the alpha the burn left
 * there, so they must follow it.
 */
#include "filters/edges/burnedges/BurnEdgesPass.h"

#include <algorithm>
#include <cmath>

#include "filters/edges/burnedges/BurnPixel.h"
#include "filters/image/common/TileSeededRandom.h"
#include "filters/edges/common/EdgePassRows.h"
#include "host/Host.h"
#include "image/BuildPixel.h"
#include "image/ImageView.h"

namespace BurnEdgesFilterNS {

using EdgeMap::HoldsBuildPixels;
using EdgeMap::PassRows;
using EdgeMap::PassRowsOf;

namespace {

constexpr int32_t kRowsPerPoll = 32;
// The texture's seed; the tile index is its stream.
constexpr uint32_t kTextureSeed = 0;

}  // namespace

BurnEdgesPass::BurnEdgesPass(Host* host, const PixWorld* source, const PixWorld* dest, BurnEdgesParams& params,
                             int32_t mode)
    : BaseGenericXYPass(source, dest, host), mParams(params), mMode(mode) {}

BurnEdgesPass::~BurnEdgesPass() = default;

// The row test comes first, so the host is called only on rows 0, 32, 64 and so on. A stopped pass
// just returns and leaves its remaining rows as they were.
bool BurnEdgesPass::StopAt(int32_t row) const {
  return mHost != nullptr && row % kRowsPerPoll == 0 && mHost->ProgressReport(0, 0, true);
}

void BurnEdgesPass::RenderBlock(ShortRect& block, int32_t group) {
  if (mMode == kTexturePass) {
    AddNoise(block, group);
  } else if (mMode == kSmoothedAlphaPass) {
    KeepSmoothedAlpha(block);
  } else if (mMode == kBurnPass) {
    MainBurn(block);
  } else if (mMode >= kConformPass) {
    // The conform multiplies in place, so running it twice would apply the source's alpha twice.
    ModulateDestAlpha(block);
  }
}

void BurnEdgesPass::AddNoise(const ShortRect& block, int32_t) {
  Float32Map* map = mParams.mBurnMap.get();
  if (map == nullptr) return;
  const int32_t top = std::max<int32_t>(block.top, 0);
  const int32_t bottom = std::min<int32_t>(block.bottom, map->Rows());
  const int32_t width = map->Columns();
  if (width <= 0) return;
  const float grain = 1.5f * mParams.mGrain + 0.5f;
  // Amplitude grows with the square of the grain, because the later grain blur averages the noise
  // down. With the defaults, grain is 1.5 x 0.15 + 0.5 = 0.725 and texture is 1, giving about 1.05
  // of full level.
  const float amplitude = 2.0f * grain * grain * mParams.mTexture * kBurnLevel;
  const float progression = mParams.mProgression;
  TileSeededRandom draws(kTextureSeed, top, uint64_t(width));
  for (int32_t y = top; y < bottom; ++y) {
    if (StopAt(y)) return;
    // The constructor was already given the row top, so only later rows are started here.
    if (y != top) draws.StartRow(y);
    float* row = map->Row(y);
    for (int32_t x = 0; x < width; ++x) {
      const float level = MapLevel(row[x]);
      // The same zone position BurnShading::Burn computes, so the noise fades along the zones that
      // get painted. At the default progression of -0.3, a map value of 0.35 gives 0, the burn
      // line, and 0.85 gives 4, the innermost end.
      const float f = 4.0f * (2.0f * (level * kBurnUnit) - 1.0f - progression);
      const float u = draws.Unit();
      // Subtracting 0.5 lets the noise both raise and lower a level. The clamp keeps the map
      // within 0 to full for the blur and burn that follow.
      row[x] = std::clamp(level + NoiseWeight(f) * (u - 0.5f) * amplitude, 0.0f, kBurnLevel);
    }
  }
}

void BurnEdgesPass::MainBurn(const ShortRect& block) {
  const Float32Map* map = mParams.mBurnMap.get();
  if (map == nullptr || !HoldsBuildPixels(mSource)) return;
  const PassRows s = PassRowsOf(block, mDestination, map);
  // Built once per block, so the settings are copied and the blend's reciprocal is worked out
  // outside the pixel loop.
  const BurnShading shading(mParams);
  for (int32_t y = s.top; y < s.bottom; ++y) {
    if (StopAt(y)) return;
    const float* values = map->Row(y);
    const Pix* in = mSource->Line(y).pixels;
    Pix* out = mDestination->Line(y).pixels;
    for (int32_t x = 0; x < s.width; ++x) out[x] = shading.Burn(MapLevel(values[x]) * kBurnUnit, in[x]);
  }
}

void BurnEdgesPass::ModulateDestAlpha(const ShortRect& block) {
  if (!HoldsBuildPixels(mSource)) return;
  const PassRows s = PassRowsOf(block, mDestination, nullptr);
  const int32_t width = std::min<int32_t>(s.width, int32_t(mSource->GetWidth()));
  const int32_t bottom = std::min<int32_t>(s.bottom, int32_t(mSource->GetHeight()));
  for (int32_t y = s.top; y < bottom; ++y) {
    if (StopAt(y)) return;
    const Pix* in = mSource->Line(y).pixels;
    Pix* out = mDestination->Line(y).pixels;
    // Full alpha has to survive the product: in 8 bits, 255 x 255 comes back as 255.
    for (int32_t x = 0; x < width; ++x) out[x].alpha = AlphaProduct(out[x].alpha, in[x].alpha);
  }
}

void BurnEdgesPass::KeepSmoothedAlpha(const ShortRect& block) {
  const Float32Map* map = mParams.mSmoothedAlpha.get();
  if (map == nullptr) return;
  const PassRows s = PassRowsOf(block, mDestination, map);
  for (int32_t y = s.top; y < s.bottom; ++y) {
    if (StopAt(y)) return;
    const float* alpha = map->Row(y);
    Pix* out = mDestination->Line(y).pixels;
    for (int32_t x = 0; x < s.width; ++x) {
      // Integer builds round and clamp the blurred value to a channel, while the float build
      // stores it as it is.
      if constexpr (BuildTraits::kIsInteger) {
        out[x].alpha = RoundedLevel(alpha[x]);
      } else {
        out[x].alpha = alpha[x];
      }
    }
  }
}

}  // namespace BurnEdgesFilterNS
