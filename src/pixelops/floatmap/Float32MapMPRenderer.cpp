/*
 * Runs float-map operations in strips on the host's job queue. Each Render method stores its
 * arguments in members, refuses unusable input and calls Run; the strips then come back through
 * RenderStrip, which picks the strip method by type. The strips share those members, so they must
 * be set before Run, and one renderer can carry only one operation at a time.
 */
#include "pixelops/floatmap/Float32MapMPRenderer.h"

#include <algorithm>
#include <cstring>

#include "pixelops/channel/UprightRows.h"

Float32MapMPRenderer::Float32MapMPRenderer(Host* host, Float32Map& first, Float32Map* second, int pad)
    : SimpleMPRenderer(first.Columns(), first.Rows(), host, false, nullptr, nullptr),
      mFirst(first),
      mSecond(second),
      mPad(pad) {}

Float32MapMPRenderer::~Float32MapMPRenderer() = default;

void Float32MapMPRenderer::RenderStrip(LongRect& strip, uint32_t type, SimpleRenderLineSequence*) {
  switch (type) {
    case kUpSampleH: FilterAndUpSampleH(strip); break;
    case kUpSampleV: FilterAndUpSampleV(strip); break;
    case kSubSampleH: FilterAndSubSampleHMpStrip(strip); break;
    case kSubSampleV: FilterAndSubSampleVMpStrip(strip); break;
    case kSpatialDerivatives: ComputeSpatialDerivativesMpStrip(strip); break;
    case kChannelMap: MakeChannelMapMpStrip(strip); break;
    case kConvertToProcessMap: ConvertToProcessMapMpStrip(strip); break;
    default: break;
  }
}

// The size checked is the first map's, handed to the base class on construction. Process answers
// nonzero on failure, hence the negation.
bool Float32MapMPRenderer::Run(StripType type, bool byColumns) {
  if (mWidth <= 0 || mHeight <= 0) return false;
  SimpleRenderProcess process(mHost, this, false, byColumns);
  return !process.Process(type, kStyleStrip);
}

bool Float32MapMPRenderer::PyramidMapsUsable() const {
  if (!mSecond || mSecond == &mFirst) return false;
  const Float32Map& a = mFirst;
  const Float32Map& b = *mSecond;
  if (a.Rows() <= 0 || a.Columns() <= 0 || b.Rows() <= 0 || b.Columns() <= 0) return false;
  // A margin wider than every side of both maps means nothing; refusing it also keeps the
  // index sums below within int.
  const int widest = std::max({a.Rows(), a.Columns(), b.Rows(), b.Columns()});
  // With maps of 100 × 80 and 50 × 40 a pad of 100 passes and 101 is refused. A pad that passes
  // can still exceed one map's columns, so the filters clamp their own indices.
  return mPad >= 0 && mPad <= widest;
}

// ---- channel map ----

bool Float32MapMPRenderer::RenderMakeChannelMap(const PixWorld& image, Float32MapChannel channel, bool normalised) {
  mSource = &image;
  mChannel = channel;
  mNormalised = normalised;
  mBinary = false;
  mView = UprightPixels(image);
  if (!mView.HasPixels()) return false;
  return Run(kChannelMap, false);
}

bool Float32MapMPRenderer::RenderMakeChannelMapBinary(const PixWorld& image, Float32MapChannel channel,
                                                      Float32MapThreshold threshold) {
  mSource = &image;
  mChannel = channel;
  mNormalised = false;
  mBinary = true;
  mThreshold = threshold;
  mView = UprightPixels(image);
  if (!mView.HasPixels()) return false;
  return Run(kChannelMap, false);
}

void Float32MapMPRenderer::MakeChannelMapMpStrip(const LongRect& strip) {
  if (mBinary)
    mFirst.MakeChannelMapBinaryRows(mView, mChannel, mThreshold, strip.top, strip.bottom);
  else if (mNormalised)
    mFirst.MakeChannelMapNormalizedRows(mView, mChannel, strip.top, strip.bottom);
  else
    mFirst.MakeChannelMapRows(mView, mChannel, strip.top, strip.bottom);
}

// ---- process map ----

MapCell ProcessMapCellFromFloat32(float value) {
#if defined(KRV_BUILD_FLOAT)
  return value;
#else
  // value × 65536 is exact in double; truncation toward zero, then the int32 limits.
  const double fixed = double(value) * 65536.0;
  // NaN fails both range tests below, and casting it to an integer is undefined, so it has to
  // leave here.
  if (fixed != fixed) return 0;
  // The limit is 32768.0 × 65536, one above INT32_MAX, so the cast below only sees values that
  // fit: 0.5 becomes 32768.
  if (fixed >= 2147483648.0) return INT32_MAX;
  if (fixed <= -2147483648.0) return INT32_MIN;
  return MapCell(fixed);
#endif
}

bool Float32MapMPRenderer::RenderConvertToProcessMap(ProcessMap& map) {
  mProcessMap = &map;
  if (map.Rows() <= 0 || map.Columns() <= 0) return false;
  return Run(kConvertToProcessMap, false);
}

void Float32MapMPRenderer::ConvertToProcessMapMpStrip(const LongRect& strip) {
  ProcessMap& map = *mProcessMap;
  const int end = std::min({strip.bottom, mFirst.Rows(), map.Rows()});
  const int columns = std::min(mFirst.Columns(), map.Columns());
  // With no shared column, out[columns - 1] below would lie before the row.
  if (columns <= 0) return;
  for (int y = std::max(strip.top, 0); y < end; ++y) {
    const float* in = mFirst.Row(y);
    MapCell* out = map.Row(y);
    for (int x = 0; x < columns; ++x) out[x] = ProcessMapCellFromFloat32(in[x]);
    // Marks the row active over the columns written.
    map.Set(y, 0, out[0]);
    map.Set(y, columns - 1, out[columns - 1]);
  }
}
