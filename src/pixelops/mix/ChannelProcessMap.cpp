/*
 * Runs a weight map's work on worlds as strips of rows, with the map itself as the renderer. A
 * public call stores its worlds, amount or channel in members and starts RunStrips with a type
 * code; RenderStrip then sends each strip to the matching row method, which reads those members.
 * The worlds are kept as pointers, so they must outlive the run, and one map cannot serve two such
 * calls at the same time. Loading the module also registers the service that prepares a map's
 * float table.
 */
#include "pixelops/mix/ChannelProcessMap.h"

#include <algorithm>
#include <cmath>

#include "image/PixelTraits.h"
#include "image/render/RenderServices.h"
#include "pixelops/mix/MixLine.h"

namespace {

constexpr int64_t kFull = BuildTraits::kWhiteLevel;

#if !defined(KRV_BUILD_FLOAT)
// The integer mixes take their amount in steps of 1/1024, so a fraction of 0.5 becomes 512.
int32_t AmountLevels(float fraction) { return int32_t(std::lround(double(fraction) * 1024.0)); }
#endif

}  // namespace

ChannelProcessMap::ChannelProcessMap(int height, int width, bool halfVertical, bool allRows, CellStart cells)
    : ProcessMap(height, width, halfVertical, allRows, kProcessMapValues, cells), mLevelTable(kLevels) {
  for (int i = 0; i < kLevels; ++i) {
#if defined(KRV_BUILD_16BIT)
    // Level 1024 becomes 32768 here and 1.0 in the other builds.
    mLevelTable[size_t(i)] = float(i * 32);
#else
    mLevelTable[size_t(i)] = float(i) / 1024.0f;
#endif
  }
#if defined(KRV_BUILD_8BIT)
  // Byte 128 becomes level 514 and level 514 becomes byte 128 again; a level is about a quarter of
  // a byte step, so each byte survives the round trip.
  for (int i = 0; i < 256; ++i) mByteToLevel[size_t(i)] = int32_t(std::lround(i * 1024.0 / 255.0));
  for (int i = 0; i < kLevels; ++i) mLevelToByte[size_t(i)] = int32_t(std::lround(i * 255.0 / 1024.0));
#endif
}

int ChannelProcessMap::SharedWidth(const PixWorld& a, const PixWorld& b) const {
  return std::max(0, std::min({mColumns, int(a.GetWidth()), int(b.GetWidth())}));
}

int ChannelProcessMap::SharedRows(const PixWorld& a, const PixWorld& b) const {
  return std::max(0, std::min({mRows, int(a.GetHeight()), int(b.GetHeight())}));
}

void ChannelProcessMap::RunStrips(uint32_t type) {
  if (mRows <= 0) return;
  SimpleRenderProcess process(nullptr, this);
  process.Process(type, kStyleStrip);
}

// ---- the final mix ----

void ChannelProcessMap::MixPixMaps(const PixWorld& source, const PixWorld& result, float amount) {
  MixPixMapsNormalize(source, result, amount / 256.0f);
}

void ChannelProcessMap::MixPixMapsNormalize(const PixWorld& source, const PixWorld& result, float amount) {
  if (!source.GetBaseAddress() || !result.GetBaseAddress()) return;
  mFirst = &source;
  mSecond = &result;
  mAmount = amount;
  mMixRows = SharedRows(source, result);
  mMixWidth = SharedWidth(source, result);
  if (mMixRows > 0 && mMixWidth > 0) RunStrips(kMixStrip);
}

void ChannelProcessMap::MixRows(int top, int bottom) {
  // The map can have more rows than the worlds, so a strip is cut to the shared rows before Line
  // is called.
  bottom = std::min(bottom, mMixRows);
  for (int y = std::max(top, 0); y < bottom; ++y) {
    const Pix* s = mFirst->Line(y).pixels;
    Pix* r = mSecond->Line(y).pixels;
#if defined(KRV_BUILD_FLOAT)
    MixLine::Normalize(s, r, Row(y), mMixWidth, mAmount);
#else
    MixLine::NormalizeLevels<Pix, kFull>(s, r, Row(y), mMixWidth, AmountLevels(mAmount));
#endif
  }
}

void ChannelProcessMap::MixPixMapsAlphaAware(const PixWorld& source, const PixWorld& result, float amount) {
  MixPixMapsNormalizeAlphaAware(source, result, amount / 256.0f);
}

void ChannelProcessMap::MixPixMapsNormalizeAlphaAware(const PixWorld& source, const PixWorld& result,
                                                      float amount) {
  if (!source.GetBaseAddress() || !result.GetBaseAddress()) return;
  mFirst = &source;
  mSecond = &result;
  mAmount = amount;
  mMixRows = SharedRows(source, result);
  mMixWidth = SharedWidth(source, result);
  if (mMixRows > 0 && mMixWidth > 0) RunStrips(kAlphaAwareMixStrip);
}

void ChannelProcessMap::MixRowsAlphaAware(int top, int bottom) {
  bottom = std::min(bottom, mMixRows);
  for (int y = std::max(top, 0); y < bottom; ++y)
    MixLineNormalizeAlphaAware(mFirst->Line(y).pixels, mSecond->Line(y).pixels, y, mMixWidth, mAmount);
}

void ChannelProcessMap::MixLineNormalizeAlphaAware(const Pix* source, Pix* result, int row, int width,
                                                   float amount) {
  if (row < 0 || row >= mRows) return;
  width = std::min(width, mColumns);
#if defined(KRV_BUILD_FLOAT)
  MixLine::AlphaAware(source, result, Row(row), width, amount);
#else
  MixLine::AlphaAwareLevels<Pix, kFull>(source, result, Row(row), width, AmountLevels(amount));
#endif
}

// ---- channel maps ----

void ChannelProcessMap::MakeChannelMap(const PixWorld& source, ProcessMapChannel channel, bool turned) {
  MakeChannelMap(source, channel, ShortRect{}, turned);
}

void ChannelProcessMap::MakeChannelMap(const PixWorld& source, ProcessMapChannel channel, const ShortRect& inset,
                                       bool turned) {
  // The members are set before the check for pixels, so channel and inset are recorded even when
  // the source has none and no cell changes.
  mChannel = channel;
  mInset = inset;
  mChannelSource = &source;
  if (!source.GetBaseAddress()) return;
  RunStrips(turned ? kTurnedChannelStrip : kChannelStrip);
}

MapCell ChannelProcessMap::CellOf(const Pix& p) const {
  // Channels are divided by full before one value is drawn from them; the integer builds then
  // limit the cell to 0 .. 1024, while the float build returns the value as it comes.
  const float v = ChannelValue::Of(mChannel, float(p.alpha) / float(kFull), float(p.red) / float(kFull),
                                   float(p.green) / float(kFull), float(p.blue) / float(kFull));
#if defined(KRV_BUILD_FLOAT)
  return v;
#else
  return MapCell(std::clamp<long>(std::lround(double(v) * 1024.0), 0, 1024));
#endif
}

void ChannelProcessMap::ChannelRows(int top, int bottom, bool turned) {
  // Compared as unsigned, a negative channel also lies above the last one and is refused.
  if (uint32_t(mChannel) > uint32_t(kMapChannelInverseAlpha)) return;
  const bool hasInset = mInset.top || mInset.left || mInset.bottom || mInset.right;
  const int imageW = mChannelSource->GetWidth(), imageH = mChannelSource->GetHeight();
  const int insetTop = std::max<int>(mInset.top, 0), insetLeft = std::max<int>(mInset.left, 0);
  for (int y = std::max(top, 0); y < std::min(bottom, mRows); ++y) {
    // Without an inset, inactive rows keep their cells; with one, rows are visited whether active
    // or not, because their margins have to be cleared.
    if (!hasInset && !RowActive(y)) continue;
    MapCell* cells = Row(y);
    if (y < insetTop || y >= mRows - std::max<int>(mInset.bottom, 0)) {
      std::fill(cells, cells + mColumns, MapCell(0));
      continue;
    }
    // Turned reads the source rotated by 180 degrees: with an image 100 rows high, map row 0 takes
    // row 99, and the columns run backwards in the same way.
    const int imageRow = turned ? imageH - 1 - (y - insetTop) : y - insetTop;
    int first = hasInset ? insetLeft : RowFirst(y);
    int end = hasInset ? insetLeft + imageW : RowEnd(y);
    end = std::min({end, mColumns, insetLeft + imageW});
    first = std::max(first, 0);
    if (hasInset) {
      // With 20 columns, insetLeft 4 and an image 10 wide, cells 0 to 3 and 14 to 19 become 0 and
      // cells 4 to 13 take pixels. The inner limits keep both fills inside the row when the image
      // starts past its end.
      std::fill(cells, cells + std::min(first, mColumns), MapCell(0));
      std::fill(cells + std::max(end, std::min(first, mColumns)), cells + mColumns, MapCell(0));
    }
    if (imageRow < 0 || imageRow >= imageH) continue;
    const Pix* pixels = mChannelSource->Line(imageRow).pixels;
    for (int x = first; x < end; ++x) {
      const int column = turned ? imageW - 1 - (x - insetLeft) : x - insetLeft;
      if (column >= 0 && column < imageW) cells[x] = CellOf(pixels[column]);
    }
  }
}

void ChannelProcessMap::RenderStrip(LongRect& strip, uint32_t type, SimpleRenderLineSequence* job) {
  switch (type) {
    case kMixStrip: MixRows(strip.top, strip.bottom); break;
    case kAlphaAwareMixStrip: MixRowsAlphaAware(strip.top, strip.bottom); break;
    case kChannelStrip: ChannelRows(strip.top, strip.bottom, false); break;
    case kTurnedChannelStrip: ChannelRows(strip.top, strip.bottom, true); break;
    // Other types go to the base class, so the type codes of the two classes must not collide.
    default: ProcessMap::RenderStrip(strip, type, job); break;
  }
}

void InstallMapToFloatTableService() {
  GetRenderResamplingServices().makeMapToFloatTable = [](ChannelProcessMap* map, float from, float to) {
    map->MakeMapToFloatTable(from, to);
  };
}

namespace {
// Renderers given a map prepare its table through the service from the moment the module is loaded.
const bool sMapToFloatTableInstalledAtLoad = (InstallMapToFloatTableService(), true);
}  // namespace
