#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "chooser/ChooserColour.h"
#include "chooser/ChooserRegion.h"
#include "chooser/PcParms.h"
#include "pixelops/processmap/ProcessMap.h"
#include "image/PixWorld.h"
#include "image/render/BaseKRVRenderer.h"
#include "pixelops/blend/BlendSeams.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "pixelops/rgbmix/MixChooser.h"
#include "resample/distort/DistortionChooser.h"

class SplineMaskLines;

// A matte value as the edge modes compare it: the float build weighs fractions (degrees for
// hues), the integer builds integers on the scales their thresholds are given on.
#if defined(KRV_BUILD_FLOAT)
using MatteValue = float;
using MixAmount = float;  // 1 = all the way to the source
#else
using MatteValue = int32_t;
using MixAmount = int32_t;  // 1024 = all the way to the source
#endif

#if !defined(KRV_BUILD_FLOAT)
// A threshold or amount on an integer scale: rounded half away from zero (NaN gives 0), kept
// far enough from the int32 ends that sums and differences of two of them cannot overflow.
inline int32_t RoundChooserLevel(double v) {
  if (std::isnan(v)) return 0;
  return int32_t(std::lround(std::clamp(v, -double(1 << 28), double(1 << 28))));
}
#endif

// The thresholds one chooser compares its values with, on the values' scale.
struct MatteRange {
  // mid is (lo + hi) / 2 in the float build and lo + hi in the integer builds, which
  // compare it with twice the value; likewise midMinusLo.
  MatteValue lo = 0, hi = 0, s = 0, mid = 0;
  MatteValue hiPlusS = 0, hiMinusS = 0, loPlusS = 0, loMinusS = 0;
  // Hue mode: hi - lo, mid - lo and hi - s - lo.
  MatteValue span = 0, midMinusLo = 0, hiMinusSMinusLo = 0;
};

// The pixel chooser: limits an effect to chosen pixels through a weight map (full where a
// pixel is chosen, 0 where it is not, ramps between) built from the source's colours, a
// region or a mask path, then mixes the effect back toward its source through it:
// out = source + (effect - source) x weight.
//
// The map rows are filled on the worker tasks; everything else runs on the calling thread.
// A chooser lives for one frame's render.
class PixelChooser : public BaseKRVRenderer,
                     public ChooserWeightSource,
                     public MixChooser,
                     public DistortionChooser {
 public:
  // Edge modes: how a value's place in the range becomes a weight.
  static constexpr int32_t kEdgeAboveHigh = 0;   // inverted, range from 0: above high
  static constexpr int32_t kEdgeUpToHigh = 1;    // range from 0: up to high
  static constexpr int32_t kEdgeInside = 2;      // between low and high
  static constexpr int32_t kEdgeOutside = 3;     // outside low .. high
  // Strip kinds of RenderStrip.
  static constexpr uint32_t kStripMixFade = 0;   // fade toward the source, no weights
  static constexpr uint32_t kStripMixMap = 1;    // MixLineNormalize through the map
  static constexpr uint32_t kStripMakeAndMix = 2;  // each map row made, then mixed through

  // The key frame comes from the host's filter when the host is an effect host with one.
  // host may be null: no blur, no choke and no worker tasks then. spline (mode 23) is not
  // owned and must outlive the chooser.
  PixelChooser(uint8_t fieldRender, const PcParms& parms, const PixWorld& source, Host* host, float intensity,
               SplineMaskLines* spline);
  ~PixelChooser() override;
  PixelChooser(const PixelChooser&) = delete;
  PixelChooser& operator=(const PixelChooser&) = delete;

  // Derives every working value from the settings for a source of rect's size.
  void Construct(const ShortRect& rect);

  // Fills the weight map: into map when given, else into a map the chooser makes and owns
  // (with extend one repeated column and row more). Modes 0 and 99 make none.
  void MakePixelChooserMap(bool extend, ChannelProcessMap* map);
  // Mode 0 fills map with full weight; any other mode fills it as MakePixelChooserMap.
  void MakeProcessMap(bool unused, ChannelProcessMap* map);
  // Multiplies map cell by cell by this chooser's weights (mode 0 leaves it).
  void ScaleProcessMap(bool unused, ChannelProcessMap* map);
  // One line of weights, mWidth of them (and one more repeating the last with extend).
  void MakeLineBlends(int line, MapCell* weights, bool extend) override;

  // One line of mWidth pixels mixed in place in result.
  void MixLine(const Pix* source, Pix* result, int line);
  // The same with a further fade toward the source by amount; outside 0..1 (0..1024) only
  // the colours fade and the effect's alpha stays. The third line is not read.
  void MixLineNormalize(const Pix* source, Pix* result, const Pix* unused, int line, MixAmount amount);
  // Whole images on the worker tasks; amount is a fraction in every build (the integer
  // builds take it in 1024ths). Works on the rows and columns the chooser, its map and both
  // images share.
  void MixPixMapsNormalize(const PixWorld& source, const PixWorld& result, float amount);
  void MixPixMaps(const PixWorld& source, const PixWorld& result, float amount) override;
  void ChokePixelChooserMap(ChannelProcessMap* map);

  // This chooser's part of the "View Chosen Pixels" image: the first chooser writes its
  // weights as opaque greys, later ones multiply the colours (alpha kept) by theirs.
  void MakeOutputMask(const PixWorld& out);
  void MultiplyOutputMask(const PixWorld& out);

  void RenderLine(uint32_t line) override;
  void RenderStrip(ShortRect& strip, uint32_t kind, KRVRenderLineSequence* job) override;

  // One row of matte weights (mWidth values) for the matte modes.
  void MPRenderLineByPixel(uint32_t line, MapCell* weights);
  // The colour distances of one pixel to the reference colour (the last three in the form
  // the mode selects): fractions in the float build; in the integer builds RGBdiff on the
  // channel scale, the others with 1024 for a distance of 1.
  MatteValue RGBdiff(const Pix& pixel) const;
  MatteValue HSLdiff(const Pix& pixel) const;
  MatteValue HueDiff(const Pix& pixel) const;
  MatteValue ChromaDiff(const Pix& pixel) const;

  // The clock wipe: where its rays cross every edge line (made by Construct), one line cut
  // into runs (at most kMaxChooserRegions), and the 0-or-1 edge factor of a pixel a ray
  // crosses, for the start ray (true) or the end ray (false).
  void MakeAngleLineRanges();
  void MakePixelChooserRegions(int line, PixelChooserRegion* runs, int& count) const;
  int AngleAntiAliasFactor(int line, int x, bool startRay) const;

  // The weight map interfaces of the image apply, the RGB mixer and the distortions.
  bool SelectsEveryPixel() const override { return mAllPixels; }
  const ProcessMap* MakePixelChooserMap() override;
  const ChooserWeight* WeightRow(long y) const override;
  bool OptedOut() const override { return mAllPixels; }
  void ScaleProcessMap(ChannelProcessMap* map) override { ScaleProcessMap(false, map); }
  bool IsSwitchedOff() const override { return mAllPixels; }
  bool WorksFromMap() const override { return mNeedsWholeMap && mMode != kChooseNothing; }
  int LineWidth() const override { return mWidth; }

  const PcParms& Parms() const { return mParms; }
  const MatteRange& Range() const { return mRange; }
  // Whether the own map's rows can be made one at a time, each complete when made: no blur,
  // choke or intensity to apply to the whole map, and not the mask path's calling-thread lines.
  bool MapMadeRowByRow() const;
  const ChannelProcessMap* OwnMap() const { return mOwnMap.get(); }

  // Inputs.
  uint8_t mFieldRender;
  float mIntensity;
  SplineMaskLines* mSpline;
  PcParms mParms;

  // Geometry and mode state.
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  PixelChoice mMode = kChooseAll;
  int32_t mEdgeMode = kEdgeUpToHigh;
  bool mValid = false;
  bool mAllPixels = false;
  bool mPerPixel = false;
  bool mByLocation = false;
  bool mNeedsWholeMap = false;
  bool mInvert = false;

  // Working range before scaling (mode 9 tripled).
  float mLow = 0, mHigh = 0, mSoftness = 0;
  float mCenterV = 0, mCenterH = 0;
  int32_t mCenterVFixed = 0, mCenterHFixed = 0;  // 24.8
  ChooserRegion mRegion;  // the position modes' geometry

  // Reference colour as fractions, with its hue (degrees), saturation, lightness, chroma
  // weight and saturation x chroma weight.
  float mRefAlpha = 1;
  ChooserColour::Reference mReference;

  // Maps and their post-processing.
  std::unique_ptr<ChannelProcessMap> mOwnMap;
  ChannelProcessMap* mCurrentMap = nullptr;
  bool mMapMade = false;
  bool mMakingMap = false;
  float mBlur = 0;
  float mChoke = 0;
  int32_t mChokeQuality = 5;

 private:
  void ConstructMatte();
  // Position modes (regions) set up and render through these.
  void ConstructLocation();
  void MPRenderLineByLocation(uint32_t line, MapCell* weights);
  // A line of weights while the map is being made (mode 23's path), width values.
  void LineBlendsWhileMaking(int line, MapCell* weights, int width);
  // Weights first .. of the line's width, those before first already written. Returns the
  // end of the weights written (none beyond the source's rows, for mode 10 or unknown modes).
  int RenderMatteRow(uint32_t line, MapCell* weights, int width, int first = 0);
  // The current map's row as far as the mode's renderer writes it.
  void RenderMapRow(uint32_t line);
  // Every cell of the own map's row past first, those before it already written: what the
  // renderer leaves unwritten becomes 0, as in a zeroed map.
  void MakeWholeMapRow(int line, int first);
  // While it lives, the own map (new, its cells unwritten, and the current map) is made whole
  // row by row, each row's making recorded; at its end the rows not made (beyond the renderer's
  // lines, or of a stopped render) are cleared, as in a zeroed map.
  struct UnwrittenOwnMap {
    UnwrittenOwnMap(PixelChooser& chooser, int rows, int columns);
    ~UnwrittenOwnMap();
    UnwrittenOwnMap(const UnwrittenOwnMap&) = delete;
    UnwrittenOwnMap& operator=(const UnwrittenOwnMap&) = delete;
    PixelChooser& c;
  };
  // One row of the map made while mixing, and the row mixed through it.
  void MakeAndMixRow(int line);
  // Builds the chooser's own map when it has none and one can be made.
  void EnsureOwnMap();
  // The own map to multiply by: mode 99's is all 0 (scaled by the intensity).
  void EnsureScalingMap();
  void ExtendMap(ChannelProcessMap& map) const;
  // MixLineNormalize over pixels first .. width of a line whose map (when one is needed) is
  // made.
  void MixRow(const Pix* source, Pix* result, int line, int first, int width, MixAmount amount) const;
  // The columns a line mix may touch: the chooser's width within its map.
  int MapWidth() const;

  MatteRange mRange;
  const PixWorld* mMixSource = nullptr;
  const PixWorld* mMixResult = nullptr;
  MixAmount mMixAmount = 0;
  int mMixRows = 0;
  int mMixColumns = 0;
  std::vector<uint8_t> mRowsMade;  // per own-map row while an UnwrittenOwnMap lives
  std::vector<MapCell> mZeroRow;  // the weights of mode 99 for readers of rows
};
