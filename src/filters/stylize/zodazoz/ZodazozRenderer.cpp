/*
 * Maps each destination pixel to a source position through one or two folded tile geometries and
 * samples the source there. The constructor settles the flips and the chooser map's role; Render
 * reads the other parameters, resolves the output mode, prepares the geometries and only then
 * starts the process that works through the rows. RenderLine handles a row in runs of columns: it
 * folds, blends, displaces, flips and undistorts the positions, then samples them. In the preview
 * modes the rows also mark the source cells they hit in a shared coverage map, from which
 * ComposePreview draws the picture after the process.
 */
#include "filters/stylize/zodazoz/ZodazozRenderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "filters/common/ChooserWeight.h"
#include "filters/stylize/zodazoz/ZodazozParams.h"
#include "image/BuildPixel.h"
#include "image/render/KRVRenderProcess.h"
#include "params/BaseKeyFrame.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "platform/math/MathConstants.h"
#include "platform/math/Saturate.h"
#include "resample/area/AreaResample.h"

namespace ZodazozFilterNS {

namespace {

// A cell of the preview maps: the marks are whole numbers in every build.
constexpr MapCell kSampled = MapCell(1);
// Has to differ from kSampled and from the 0 the maps are filled with, since ComposePreview tells
// three kinds of cell apart by value.
constexpr MapCell kRing = MapCell(-1);

// A fraction blended toward 1 by weight w, in double: w = 1 gives 1, w = 0 leaves m.
float TowardOne(float m, double w) { return float(double(m) + (1.0 - double(m)) * w); }

// The nearest whole number of a star count, halves away from zero, limited to what the fold
// can use (a count that is not a number gives none).
int32_t SegmentsOf(float count) {
  // The bound holds for both signs and does not clamp: a count of 1000000 or more gives 0. Below
  // it the rounded value fits int32_t.
  if (!(std::fabs(count) < 1.0e6f)) return 0;
  return int32_t(std::lround(count));
}

// c moved 5/32 of the way towards r.
#if defined(KRV_BUILD_FLOAT)
float Tint(float c, float r) { return c + (r - c) * 0.15625f; }
#else
template <class C>
C Tint(C c, C r) {
  // Working in int32_t lets the difference go negative, and the shift rounds down: c = 200, r = 0
  // gives -1000 >> 5 = -32, so 168; c = 0, r = 255 gives 1275 >> 5 = 39.
  return C(int32_t(c) + ((int32_t(r) - int32_t(c)) * 5 >> 5));
}
#endif

// Alpha moves by the same share as the colours, so a pixel's transparency can change along with
// its hue.
Pix Tinted(const Pix& s) {
  const Pix& red = Pix::Red;
  Pix out;
  out.alpha = Tint(s.alpha, red.alpha);
  out.red = Tint(s.red, red.red);
  out.green = Tint(s.green, red.green);
  out.blue = Tint(s.blue, red.blue);
  return out;
}

}  // namespace

ZodazozRenderer::ZodazozRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                 const PixWorld& destination, ChannelProcessMap* chooserMap)
    : BaseKRVRenderer(host, keyFrame, &source, &destination, false) {
  const int32_t flip = keyFrame.GetParamValue(kFlipSourceID).Int();
  mFlipH = flip == kFlipHorizontal || flip == kFlipBoth;
  mFlipV = flip == kFlipVertical || flip == kFlipBoth;
  // The flips above hold with or without a map; the displacement vector below stays 0 unless a map
  // takes that role.
  if (chooserMap == nullptr) return;
  switch (keyFrame.GetParamValue(kApplyPixelChooserID).Int()) {
    case kChooserUndistortion:
      mUndistortMap = chooserMap;
      break;
    case kChooserTileMix:
      mTileMixMap = chooserMap;
      break;
    case kChooserDisplacement: {
      mDisplaceMap = chooserMap;
      const float amount =
          float(mDstWidth) * keyFrame.GetParamValue(kDisplacementID).Float() * mPixelAspect / 200.0f;
      const float a = keyFrame.GetParamValue(kDispAngleID).Float() * kPi180;
      // RenderLine adds the vector after x has gone back to source pixels, so x loses the aspect
      // factor again while y keeps it. For a width of 1000, a displacement of 20 and an aspect of
      // 1, the amount is 1000 * 20 / 200 = 100 pixels at full weight.
      mDisplaceX = std::cos(a) * amount / mPixelAspect;
      mDisplaceY = std::sin(a) * amount;
      break;
    }
    default:
      break;
  }
}

ZodazozRenderer::~ZodazozRenderer() = default;

// Works in a space where x is multiplied by the pixel aspect, so one tile size serves both
// directions. It reads mSingleTile, so Render has to resolve the output mode before calling it.
ZodazozInfo ZodazozRenderer::MakeInfo(uint32_t centerID, uint32_t sizeID, uint32_t rotationID, uint32_t styleID,
                                      uint32_t floatingID, uint32_t starCountID) const {
  BaseKeyFrame& key = GetKeyFrame();
  ZodazozInfo info;
  info.mStyle = key.GetParamValue(styleID).Int();
  info.mWidth = TruncateToInt32(double(float(mDstWidth) * mPixelAspect));
  info.mHeight = mDstHeight;
  info.mSegments = SegmentsOf(key.GetParamValue(starCountID).Float());
  info.mCenterX = float(mDstWidth) * key.GetParamValue(centerID).Float() * mPixelAspect;
  // The centre's y is read from the ID directly after its x, which is why callers pass a single
  // centre ID.
  info.mCenterY = float(mDstHeight) * key.GetParamValue(centerID + 1).Float();
  // Fixed stars turn into variable stars with a set segment count that replaces the star count
  // parameter. The table is indexed by the distance from kFivePointStar, so these style values
  // must stay consecutive; a five-point star gets 10 segments, a ten-point star 20.
  if (info.mStyle >= kFivePointStar && info.mStyle <= kTenPointStar) {
    constexpr int32_t kFixedSegments[] = {10, 12, 14, 18, 20};
    info.mSegments = kFixedSegments[info.mStyle - kFivePointStar];
    info.mStyle = kVariableStar;
  }
  info.mTileSize = float(info.mWidth) * key.GetParamValue(sizeID).Float() / 100.0f;
  info.mHalfTile = info.mTileSize * 0.5f;
  const bool floating = !mSingleTile && key.GetParamValue(floatingID).Int() != 0;
  // A floating tile sits around the chosen centre, any other in the middle of the frame.
  // Single-tile outputs take the second way even with the floating option on.
  if (floating) {
    info.mOriginX = info.mCenterX - info.mHalfTile;
    info.mOriginY = info.mCenterY - info.mHalfTile;
  } else {
    info.mOriginX = float(info.mWidth) * 0.5f - info.mHalfTile;
    info.mOriginY = float(info.mHeight) * 0.5f - info.mHalfTile;
  }
  // The half turn is part of the convention: a rotation of 0 gives a = -180 degrees, so mRot00 is
  // about -1, not 1.
  const float a = -(180.0f + key.GetParamValue(rotationID).Float()) * kPi180;
  const float b = a - kPi2;
  info.mRot00 = std::cos(double(a));
  info.mRot01 = std::cos(double(b));
  info.mRot10 = -std::sin(double(a));
  info.mRot11 = -std::sin(double(b));
  return info;
}

void ZodazozRenderer::Render() {
  if (mSource == nullptr || mDestination == nullptr || mDstWidth <= 0 || mDstHeight <= 0) return;
  BaseKeyFrame& key = GetKeyFrame();
  mFootprint = key.GetParamValue(kFootprintID).Float();
  mMix = key.GetParamValue(kUndistortID).Float() / 100.0f;
  mTileMix = key.GetParamValue(kTileMixID).Float() / 100.0f;
  mOutputMode = key.GetParamValue(kOutputID).Int();

  // With the undistort mix this close to 1 every pixel comes from its own place, and chooser
  // weights could only push the mix further towards 1. The copy comes before the output mode is
  // looked at, so previews and single tiles end here too.
  if (std::fabs(double(mMix) - 1.0) < 0.002) {
    mSource->CopyTo(*mDestination);
    return;
  }
  // These outputs show the tile itself, so undistortion and displacement are dropped while the
  // flips stay. The range tests rely on the order of the output values, with the single tiles
  // after the previews.
  if (mOutputMode >= kTile1OverSource && mOutputMode <= kSingleTile2) {
    mMix = 0.0f;
    mUndistortMap = nullptr;
    mDisplaceMap = nullptr;
    mSingleTile = mOutputMode >= kSingleTile1;
    if (!mSingleTile) {
      mShowTileRegion = true;
      mOverOutput = mOutputMode >= kTile1OverOutput;
      mOverSource = !mOverOutput;
      mCoverageMap = std::make_unique<ProcessMap>(mDstHeight, mDstWidth, mFieldRendering, false, kProcessMapValues);
      mBorderMap = std::make_unique<ProcessMap>(mDstHeight, mDstWidth, mFieldRendering, false, kProcessMapValues);
      mCoverageMap->Fill(0);
      mBorderMap->Fill(0);
      // Sends RenderLine down the nearest-pixel path, which reads the very cell that MarkCoverage
      // marks.
      mHighQuality = false;
    }
  }
  if (mOutputMode == kTileMix) {
    // Near 0 the second tile can be skipped only without a map, because weights can raise the mix.
    // Near 1 they have nothing left to raise, so the map does not matter.
    if (std::fabs(mTileMix) < 0.002f && mTileMixMap == nullptr) {
      mOutputMode = kTile1;
    } else if (std::fabs(mTileMix - 1.0f) < 0.002f) {
      mOutputMode = kTile2;
    } else {
      mBlendTiles = true;
    }
  }
  mInfo1 = MakeInfo(kCenterID, kSizeID, kRotationID, kStyleID, kFloatingCenterID, kStarCountID);
  mGeometry1.SetInfo(mInfo1);
  mInfo2 = MakeInfo(kCenter2ID, kSize2ID, kRotation2ID, kStyle2ID, kFloatingCenter2ID, kStarCount2ID);
  mGeometry2.SetInfo(mInfo2);
  // Unless tiles are blended, RenderLine takes its positions from mGeometry1 alone, so tile 2 is
  // shown by loading its set-up there.
  if (mOutputMode == kTile2 || mOutputMode == kTile2OverSource || mOutputMode == kTile2OverOutput ||
      mOutputMode == kSingleTile2)
    mGeometry1.SetInfo(mInfo2);
  mGeometry1.PrepareColumns(mDstWidth, mPixelAspect);
  if (mBlendTiles) mGeometry2.PrepareColumns(mDstWidth, mPixelAspect);

  KRVRenderProcess process(GetHost(), this, false);
  process.Process();

  if (mShowTileRegion) ComposePreview();
}

void ZodazozRenderer::MarkCoverage(float x, float y) {
  // Positions off the map (or not numbers) mark nothing; several jobs may mark one cell.
  if (!(x >= 0.0f && x < float(mDstWidth) && y >= 0.0f && y < float(mDstHeight))) return;
  MapCell& cell = mCoverageMap->Row(int(y))[int(x)];
  // All writers store the same value, so their order is irrelevant and relaxed stores are enough;
  // the atomic access keeps simultaneous marks from being a data race.
  std::atomic_ref<MapCell>(cell).store(kSampled, std::memory_order_relaxed);
}

void ZodazozRenderer::RenderLine(uint32_t line) {
  const int row = int(line);
  Pix* out = mDestination->Line(row).pixels;
  const familychooser::ChooserWeightRow tileMixWeights(mTileMixMap, row);
  const familychooser::ChooserWeightRow displaceWeights(mDisplaceMap, row);
  const familychooser::ChooserWeightRow undistortWeights(mUndistortMap, row);
  // The over-source previews leave the destination alone here; ComposePreview later fills it from
  // the source, and only the marks count.
  const bool writes = mOutputMode != kTile1OverSource && mOutputMode != kTile2OverSource;
  const float y = float(row);
  const ZodazozGeometry::Row row1 = mGeometry1.RowAt(y), row2 = mGeometry2.RowAt(y);
  // The tile positions of a run of columns at once, each geometry's fold chosen once per run,
  // then the source positions, then the run's pixels.
  constexpr int kRun = 256;
  float x1s[kRun], y1s[kRun], x2s[kRun], y2s[kRun];
  bool primaries[kRun];
  // One-pixel boxes (no footprint, a NaN as none) are sampled a run at a time, centred on the
  // pixel centres; without blending, displacement, flips or undistortion their centres are
  // the tile positions in source pixels.
  const bool unitBoxes = writes && mHighQuality && mResampler != nullptr && !mSingleTile && !(mFootprint > 0.0f);
  const bool plainBoxes = unitBoxes && !mBlendTiles && mDisplaceMap == nullptr && !mFlipH && !mFlipV &&
                          mMix == 0.0f && mUndistortMap == nullptr && !mShowTileRegion;
  for (int first = 0; first < mDstWidth; first += kRun) {
    const int count = std::min(kRun, mDstWidth - first);
    mGeometry1.RemapColumns(row1, first, count, mPixelAspect, x1s, y1s, primaries);
    if (plainBoxes) {
      for (int at = 0; at < count; ++at) {
        // Half a pixel turns a pixel index into that pixel's centre: 3 becomes 3.5.
        x1s[at] = x1s[at] * mInverseAspect + 0.5f;
        y1s[at] += 0.5f;
      }
      mResampler->ResampleUnitBoxes(x1s, y1s, count, out + first);
      continue;
    }
    if (mBlendTiles) mGeometry2.RemapColumns(row2, first, count, mPixelAspect, x2s, y2s, nullptr);
    for (int at = 0; at < count; ++at) {
      const int column = first + at;
      const float xs = float(column) * mPixelAspect;
      float px = x1s[at], py = y1s[at];
      if (mBlendTiles) {
        const float x1 = px, y1 = py, x2 = x2s[at], y2 = y2s[at];
        float m = mTileMix;
        if (mTileMixMap != nullptr) {
          const float w = tileMixWeights.At(column);
          if (w == 1.0f) {
            m = 1.0f;
          } else if (w != 0.0f) {
            // The weight lifts the mix from its set value towards 1: a mix of 0.3 at weight 0.5
            // becomes 0.3 + 0.7 * 0.5 = 0.65.
            m = TowardOne(m, double(w));
          }
        }
        px = x1 + (x2 - x1) * m;
        py = y1 + (y2 - y1) * m;
      }
      // From here on x counts source pixels, the unit that the displacement, the flips and the
      // bounds tests expect.
      px *= mInverseAspect;
      if (mDisplaceMap != nullptr) {
        const float w = displaceWeights.At(column);
        if (w == 1.0f) {
          px += mDisplaceX;
          py += mDisplaceY;
        } else if (w != 0.0f) {
          px += w * mDisplaceX;
          py += w * mDisplaceY;
        }
      }
      // The extra 1 mirrors indices onto indices: in a width of 100, column 0 becomes 99 and 99
      // becomes 0.
      if (mFlipH) px = float(mDstWidth) - px - 1.0f;
      if (mFlipV) py = float(mDstHeight) - py - 1.0f;
      float m = mMix;
      if (mUndistortMap != nullptr) {
        const float w = undistortWeights.At(column);
        // Here a low weight means more undistortion: weight 1 keeps the set mix, weight 0 puts the
        // pixel in its own place, and a mix of 0 at weight 0.25 becomes 0.75.
        if (w == 0.0f) {
          m = 1.0f;
        } else if (w != 1.0f) {
          m = TowardOne(m, 1.0 - double(w));
        }
      }
      // Coming after the flips, this pulls towards the unflipped place, so m = 1 gives the plain
      // source pixel.
      if (m != 0.0f) {
        px += (xs * mInverseAspect - px) * m;
        py += (y - py) * m;
      }
      x1s[at] = px;
      y1s[at] = py;
    }
    if (mShowTileRegion)
      for (int at = 0; at < count; ++at) MarkCoverage(x1s[at], y1s[at]);
    if (!writes) continue;
    Pix* pixels = out + first;
    if (unitBoxes) {
      for (int at = 0; at < count; ++at) {
        x1s[at] += 0.5f;
        y1s[at] += 0.5f;
      }
      mResampler->ResampleUnitBoxes(x1s, y1s, count, pixels);
      continue;
    }
    for (int at = 0; at < count; ++at) {
      const float px = x1s[at], py = y1s[at];
      // Only mGeometry1 fills the primaries, which is enough because single-tile outputs never
      // blend.
      if (mSingleTile && !primaries[at]) {
        pixels[at] = Pix::Transparent;
      } else if (mHighQuality && mResampler != nullptr) {
        mResampler->ResamplePix(px + 0.5f, py + 0.5f, mFootprint, mFootprint, pixels[at]);
      } else if (px >= 0.0f && px < float(mDstWidth) && py >= 0.0f && py < float(mDstHeight)) {
        const auto* sourceRow = reinterpret_cast<const Pix*>(mSrcFirstRow + intptr_t(int(py)) * mSrcRowStep);
        pixels[at] = sourceRow[int(px)];
      } else {
        pixels[at] = Pix::Transparent;
      }
    }
  }
}

void ZodazozRenderer::ComposePreview() {
  mCoverageMap->FillInBinary();
  mCoverageMap->CreateBorder(mBorderMap.get(), int(kRing));
  for (int row = 0; row < mDstHeight; ++row) {
    Pix* out = mDestination->Line(row).pixels;
    const auto* sourceRow = reinterpret_cast<const Pix*>(mSrcFirstRow + intptr_t(row) * mSrcRowStep);
    const MapCell* border = mBorderMap->Row(row);
    for (int column = 0; column < mDstWidth; ++column) {
      // Over the output, the picture is what RenderLine left in this same row, so the pixel is
      // copied before it is overwritten.
      const Pix s = mOverSource ? sourceRow[column] : out[column];
      if (border[column] == kSampled) {
        out[column] = s;
      } else if (border[column] == kRing) {
        out[column] = Pix::Red;
      } else {
        out[column] = Tinted(s);
      }
    }
  }
}

}  // namespace ZodazozFilterNS
