/*
 * Gives each pixel of a source a weight by its colour, its place or a mask path. Construct()
 * settles the mode and ranges once, and a range that chooses nothing or everything is turned into
 * a constant mode there. MakePixelChooserMap() then renders the weights row by row, into the
 * chooser's own map or a caller's, and applies blur, choke and intensity in that order. The own
 * map is made on first need and kept, and the row readers and scaling calls work from it. The
 * constant modes make no map in that step, so their callers handle them separately.
 */
#include "chooser/PixelChooser.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "chooser/SplineMaskLines.h"
#include "image/render/KRVRenderProcess.h"
#include "params/KeyFrame.h"
#include "pixelops/alpha/AlphaProcess.h"
#include "platform/math/Saturate.h"
#include "shell/FilterShell.h"
#include "shell/host/AEHost.h"

namespace {

// Renderers read parameters through a key frame; a chooser outside a filter's render reads
// none, so it gets this one, which answers every value 0.
class NoValuesKeyFrame : public BaseKeyFrame {
 public:
  NoValuesKeyFrame() : BaseKeyFrame(ParamDescriptionRef{}) {}
  ParameterValue GetParamValue(uint32_t) override { return ParameterValue(); }
  void SetParamValue(uint32_t, ParameterValue) override {}
};

BaseKeyFrame& KeyFrameOf(Host* host) {
  if (host && host->IsAEHost()) {
    // The cast is valid only after IsAEHost() has answered true. Without a shell or key frame the
    // shared static object is returned, so the reference never dangles on a local.
    FilterShell* shell = static_cast<AEHost*>(host)->GetShell();
    if (KeyFrame* keyFrame = shell ? shell->GetKeyFrame() : nullptr) return *keyFrame;
  }
  static NoValuesKeyFrame none;
  return none;
}

constexpr float kByteFraction = 0.003921569f;  // 1/255 as the settings scale it

#if defined(KRV_BUILD_FLOAT)
// The scale F that takes a range on its settings scale to the values the float build weighs.
float RangeScale(PixelChoice mode) {
  if (IsByteScaledChoice(mode)) return kByteFraction;
  if (mode == kChooseHue) return 1.0f;
  // 1/256, so a setting of 256 reaches 1.0.
  return 0.00390625f;
}
#else
// The integer builds' threshold factors: channel values run 0..4080 (8-bit, x 16) or 0..4096
// (16-bit, 4096 / 255 per step), hues in whole degrees, everything else 0..1024.
double LevelScale(PixelChoice mode) {
  if (IsByteScaledChoice(mode)) {
#if defined(KRV_BUILD_8BIT)
    return 16.0;
#else
    return 16.062746;
#endif
  }
  if (mode == kChooseHue) return 1.0;
  return 4.0;
}
#endif

}  // namespace

PixelChooser::PixelChooser(uint8_t fieldRender, const PcParms& parms, const PixWorld& source, Host* host,
                           float intensity, SplineMaskLines* spline)
    : BaseKRVRenderer(host, KeyFrameOf(host), &source, &source, false),
      mFieldRender(fieldRender),
      mIntensity(intensity),
      mSpline(spline),
      mParms(parms) {
  // Runs last because it reads mParms and mSpline.
  Construct(source.Box());
}

PixelChooser::~PixelChooser() = default;

void PixelChooser::Construct(const ShortRect& rect) {
  mWidth = std::max(int32_t(rect.right) - int32_t(rect.left), 0);
  mHeight = std::max(int32_t(rect.bottom) - int32_t(rect.top), 0);
  mCenterV = mParms.centerV;
  mCenterH = mParms.centerH;
  // The centre in 1/256 pixel, measured from the middle of the first pixel: 10.5 becomes 10 x 256
  // = 2560.
  mCenterVFixed = TruncateToInt32((double(mCenterV) - 0.5) * 256.0);
  mCenterHFixed = TruncateToInt32((double(mCenterH) - 0.5) * 256.0);

  // A path renderer overrides the mode in the settings.
  mMode = mSpline ? kChooseMaskPath : mParms.mode;
  float low = mParms.low, high = mParms.high;
  if (mMode == kChooseRGBDiff) low *= 3.0f, high *= 3.0f;
  mLow = low, mHigh = high, mSoftness = mParms.softness;
  mInvert = mParms.invert != 0;

  const PcColor& c = mParms.color;
  mRefAlpha = c.alpha * kByteFraction;
  mReference.red = c.red * kByteFraction;
  mReference.green = c.green * kByteFraction;
  mReference.blue = c.blue * kByteFraction;
  mReference.hsl = ChooserColour::HslOf(mReference.red, mReference.green, mReference.blue);
  mReference.saturationChroma = double(mReference.hsl.saturation) * mReference.hsl.chroma;

  // Needs mMode, mLow, mHigh and mSoftness set. It runs before the mode can turn constant, so the
  // range is scaled for the mode the settings asked for.
  ConstructMatte();

  mAllPixels = false;
  mByLocation = false;
  const bool hasHost = GetHost() != nullptr;
  if (mMode == kChooseAll) {
    mAllPixels = true;
  } else if (IsMatteChoice(mMode)) {
    mPerPixel = true;
    // When the soft zone above low ends at or below 0, the lower edge is dropped and only the high
    // one counts. Low 0 with softness 0 does this; low 0 with softness 5 keeps both edges.
    const bool fromZero = mLow + mSoftness <= 0;
    mEdgeMode = fromZero ? (mInvert ? kEdgeAboveHigh : kEdgeUpToHigh) : (mInvert ? kEdgeOutside : kEdgeInside);
    // Blur and choke are switched off without a host.
    mBlur = hasHost ? mParms.blur : 0.0f;
    mChoke = hasHost ? mParms.choke : 0.0f;
    mChokeQuality = mParms.chokeQuality;
    mNeedsWholeMap = mBlur != 0 || mChoke != 0 || mIntensity != 100;
  } else if (IsPositionChoice(mMode)) {
    mByLocation = true;
    ConstructLocation();
  } else if (mMode == kChooseMaskPath) {
    mBlur = mParms.blur;
    mByLocation = true;
  }
  // Angles wrap round, so a range from 0 still has a lower edge next to 360. This replaces the
  // one-edge choice made above for hue.
  if (mMode == kChooseHue || mMode == kChooseClockWipe) mEdgeMode = mInvert ? kEdgeOutside : kEdgeInside;

  // Ranges that choose nothing or everything settle the mode.
  auto becomeNothing = [&] {
    // mByLocation is cleared so that later code takes the constant path and not the region
    // renderer.
    mMode = kChooseNothing;
    mByLocation = false;
    mPerPixel = true;
  };
  auto becomeAll = [&] {
    mMode = kChooseAll;
    mAllPixels = true;
  };
  const bool hueLike = mMode == kChooseHue || mMode == kChooseClockWipe;
  if (!mInvert) {
    // An empty range such as 50 to 50 chooses nothing. The gradient and the mask path are exempt.
    if (mLow >= mHigh && mMode != kChooseAll && mMode != kChooseGradient && mMode != kChooseMaskPath) becomeNothing();
    // A full turn chooses everything once both soft zones fit in as well: 0 to 360 passes with
    // softness 0, but softness 10 needs a span of 379.99. mMode is read again because the test
    // before may have changed it.
    if ((mMode == kChooseHue || mMode == kChooseClockWipe) &&
        double(mHigh) - double(mLow) >= 2.0 * double(mSoftness) + 359.99)
      becomeAll();
  } else {
    // The inverse of the whole value range is nothing: low 0 with high 256 or more.
    if (mLow == 0.0f && !hueLike && !IsPositionChoice(mMode) && mHigh >= 256.0f && mMode != kChooseAll &&
        mMode != kChooseMaskPath)
      becomeNothing();
    // Inverted, the gap closes when low passes high by both soft zones: low 100, high 90 and
    // softness 5 choose everything, while softness 10 still leaves a partly chosen band.
    if (mLow >= mHigh + 2.0f * mSoftness && mMode != kChooseNothing && mMode != kChooseGradient &&
        mMode != kChooseMaskPath)
      becomeAll();
    if ((mMode == kChooseHue || mMode == kChooseClockWipe) && mHigh - mLow > 360.0f) becomeNothing();
  }
  mValid = true;
  // Comes after the mode is settled, so a wipe that became constant skips it.
  if (mMode == kChooseClockWipe) MakeAngleLineRanges();
}

void PixelChooser::ConstructMatte() {
#if defined(KRV_BUILD_FLOAT)
  const float f = RangeScale(mMode);
  MatteRange& r = mRange;
  r.lo = mLow * f, r.hi = mHigh * f, r.s = mSoftness * f;
  r.mid = (r.lo + r.hi) / 2;
  r.midMinusLo = r.mid - r.lo;
#else
  const double g = LevelScale(mMode);
  MatteRange& r = mRange;
  r.lo = RoundChooserLevel(mLow * g), r.hi = RoundChooserLevel(mHigh * g), r.s = RoundChooserLevel(mSoftness * g);
  // Integer builds keep twice the middle, and twice its distance from lo below, so no half is
  // lost: lo 3 and hi 6 give 9, standing for 4.5. Code that compares with these must double its
  // level too.
  r.mid = r.lo + r.hi;
  r.midMinusLo = r.hi - r.lo;
#endif
  r.hiPlusS = r.hi + r.s, r.hiMinusS = r.hi - r.s;
  r.loPlusS = r.lo + r.s, r.loMinusS = r.lo - r.s;
  r.span = r.hi - r.lo;
  r.hiMinusSMinusLo = r.hi - r.s - r.lo;
}

// ---- The map ------------------------------------------------------------------------------

void PixelChooser::RenderLine(uint32_t line) {
  // mRowsMade is filled only while the chooser's own uncleared map is being made. Each such row
  // must be written to its full width and marked; rows of other maps go to RenderMapRow(). A mark
  // is a whole byte, so two rows never share one.
  if (!mRowsMade.empty() && mCurrentMap == mOwnMap.get()) {
    if (line < mRowsMade.size()) {
      MakeWholeMapRow(int(line), 0);
      mRowsMade[line] = 1;
    }
    return;
  }
  RenderMapRow(line);
}

void PixelChooser::RenderMapRow(uint32_t line) {
  ChannelProcessMap* map = mCurrentMap;
  // The row count is raised to 0 before the cast, as a negative one would become a huge unsigned
  // limit.
  if (!map || line >= uint32_t(std::max(map->Rows(), 0))) return;
  MapCell* row = map->Row(int(line));
  const int width = std::min(mWidth, map->Columns());
  if (mMode == kChooseAll) {
    std::fill(row, row + width, kMapCellFull);
  } else if (mMode == kChooseNothing) {
    std::fill(row, row + width, MapCell(0));
  } else if (mByLocation && width == mWidth) {
    MPRenderLineByLocation(line, row);
  } else if (mByLocation) {
    // The region renderer writes mWidth weights: a narrower caller's map takes them through
    // a row of that width, keeping what the renderer leaves unwritten.
    std::vector<MapCell> whole(row, row + std::max(width, 0));
    whole.resize(size_t(std::max(mWidth, 0)));
    MPRenderLineByLocation(line, whole.data());
    std::copy_n(whole.begin(), std::max(width, 0), row);
  } else {
    RenderMatteRow(line, row, width);
  }
}

void PixelChooser::MakeWholeMapRow(int line, int first) {
  MapCell* row = mOwnMap->Row(line);
  const int columns = mOwnMap->Columns();
  int written = columns;
  // A matte row reports how far it wrote, and the rest is zeroed at the end. Other modes may leave
  // cells unwritten, so their row is cleared first.
  if (mMode != kChooseAll && mMode != kChooseNothing && !mByLocation) {
    written = std::max(RenderMatteRow(uint32_t(line), row, std::min(mWidth, columns), first), first);
  } else {
    std::fill(row, row + columns, MapCell(0));
    RenderMapRow(uint32_t(line));
  }
  std::fill(row + written, row + columns, MapCell(0));
}

// Opens the time in which rows go into an uncleared map. The non-empty mRowsMade is what sends
// RenderLine() to MakeWholeMapRow().
PixelChooser::UnwrittenOwnMap::UnwrittenOwnMap(PixelChooser& chooser, int rows, int columns) : c(chooser) {
  c.mOwnMap = std::make_unique<ChannelProcessMap>(rows, columns, c.mFieldRender != 0, true, CellStart::kUnwritten);
  c.mCurrentMap = c.mOwnMap.get();
  c.mRowsMade.assign(size_t(c.mOwnMap->Rows()), 0);
}

// Clears each row nobody rendered, including the extra one of an extended map. Swapping with an
// empty vector frees the marks and ends the whole-row path.
PixelChooser::UnwrittenOwnMap::~UnwrittenOwnMap() {
  for (int y = 0; y < int(c.mRowsMade.size()); ++y)
    if (!c.mRowsMade[size_t(y)]) c.mOwnMap->ClearLine(y);
  std::vector<uint8_t>().swap(c.mRowsMade);
}

void PixelChooser::MakePixelChooserMap(bool extend, ChannelProcessMap* map) {
  // Leaves mOwnMap null and a passed map untouched, so callers must treat both constant modes
  // themselves.
  if (mMode == kChooseNothing || mMode == kChooseAll) return;
  // While the flag is set, MakeLineBlends() computes its line directly and EnsureOwnMap() does not
  // start a second map. The destructor resets it on every way out.
  struct Making {
    bool& flag;
    explicit Making(bool& f) : flag(f) { flag = true; }
    ~Making() { flag = false; }
  } making(mMakingMap);
  // The chooser's own map: the renderer's rows write every cell, so none is cleared first;
  // the mask path's lines hold what its renderer writes, over zeros.
  std::optional<UnwrittenOwnMap> own;
  if (!map) {
    const int grow = extend ? 1 : 0;
    if (mMode == kChooseMaskPath)
      mOwnMap = std::make_unique<ChannelProcessMap>(mHeight + grow, mWidth + grow, mFieldRender != 0, true);
    else
      own.emplace(*this, mHeight + grow, mWidth + grow);
    map = mOwnMap.get();
  }
  mCurrentMap = map;
  if (mMode == kChooseMaskPath) {
    const int rows = std::min(mHeight, map->Rows()), width = std::min(mWidth, map->Columns());
    for (int line = 0; line < rows; ++line) LineBlendsWhileMaking(line, map->Row(line), width);
  } else {
    KRVRenderProcess process(GetHost(), this);
    process.Process();
  }
  // Must come before ExtendMap(): the clean-up zeroes the unrendered extra row and would wipe the
  // copy placed there. The later steps also read the whole map.
  own.reset();
  if (extend) ExtendMap(*map);
  mMapMade = true;

  Host* host = GetHost();
  if (mBlur != 0 && host) {
    const ShortRect dest = host->GetDestRect();
    const float fullWidth = host->GetAspectX();
    // The blur is set in full-resolution pixels, so a 960 wide destination of a 1920 wide frame
    // halves it: 10 becomes 5.
    const float resolution = fullWidth > 0 ? float(dest.right - dest.left) / fullWidth : 1.0f;
    map->BlurMap(mBlur * resolution, host, false, 1024.0f);
  }
  if (mChoke != 0) ChokePixelChooserMap(map);
  // Intensity comes last, so the choke works on weights not yet scaled by it.
  map->Scale(mIntensity / 100.0f, true);
  mAllPixels = false;
}

// True when a rendered row is already final, with no blur, choke or intensity step that needs the
// finished map. The mask path is excluded because its lines are not made through RenderLine().
bool PixelChooser::MapMadeRowByRow() const {
  if (mMode == kChooseNothing || mMode == kChooseAll || mMode == kChooseMaskPath) return false;
  return !(mBlur != 0 && GetHost()) && mChoke == 0 && mIntensity / 100.0f == 1.0f;
}

void PixelChooser::ExtendMap(ChannelProcessMap& map) const {
  if (mWidth <= 0 || mHeight <= 0) return;
  // Columns go first, so that the row copied below already has its extra cell and the corner is
  // filled too. A 4 x 3 map becomes 5 x 4 by repeating its last column and row.
  if (map.Columns() > mWidth)
    for (int y = 0; y < std::min(mHeight, map.Rows()); ++y) map.Row(y)[mWidth] = map.Row(y)[mWidth - 1];
  if (map.Rows() > mHeight) {
    const int columns = std::min(mWidth + 1, map.Columns());
    std::copy(map.Row(mHeight - 1), map.Row(mHeight - 1) + columns, map.Row(mHeight));
  }
}

void PixelChooser::ChokePixelChooserMap(ChannelProcessMap* map) {
  if (!map || !mSource) return;
  AlphaProcess choke(GetHost(), *mSource, map, mChoke, mChokeQuality, false, 0.0f, 100.0f);
  choke.RenderMapToMap(map);
}

void PixelChooser::MakeProcessMap(bool, ChannelProcessMap* map) {
  if (!map) return;
  if (mMode == kChooseAll) {
    // Filled here because MakePixelChooserMap() returns without writing for this mode.
    map->Fill(kMapCellFull);
    mMapMade = true;
    return;
  }
  MakePixelChooserMap(false, map);
}

void PixelChooser::ScaleProcessMap(bool, ChannelProcessMap* map) {
  // Full weights would change nothing, so the caller's map stays as it is.
  if (mMode == kChooseAll) return;
  EnsureScalingMap();
  if (mOwnMap && map) mOwnMap->ScaleProcessMap(map);
  mMapMade = true;
}

void PixelChooser::EnsureScalingMap() {
  EnsureOwnMap();
  // Scaling by a chooser of nothing must give zeros, so that mode gets a real map here, unlike in
  // EnsureOwnMap().
  if (mMode == kChooseNothing && !mOwnMap) {
    mOwnMap = std::make_unique<ChannelProcessMap>(mHeight, mWidth, mFieldRender != 0, true);
    mOwnMap->Set(MapCell(0));
    mOwnMap->Scale(mIntensity / 100.0f, true);
  }
}

void PixelChooser::EnsureOwnMap() {
  if (!mOwnMap && !mMakingMap) MakePixelChooserMap(false, nullptr);
}

// weights must hold mWidth cells, and one more with extend.
void PixelChooser::MakeLineBlends(int line, MapCell* weights, bool extend) {
  if (!weights || mWidth <= 0) return;
  if (mMakingMap) {
    LineBlendsWhileMaking(line, weights, mWidth);
  } else {
    EnsureOwnMap();
    const MapCell fill = mMode == kChooseAll ? kMapCellFull : MapCell(0);
    if (mOwnMap && line >= 0 && line < mOwnMap->Rows()) {
      const int n = std::min(mWidth, mOwnMap->Columns());
      std::copy(mOwnMap->Row(line), mOwnMap->Row(line) + n, weights);
      // A map narrower than the chooser repeats its last weight to the right edge.
      std::fill(weights + n, weights + mWidth, n > 0 ? weights[n - 1] : fill);
    } else {
      // No map: mode 99 chooses nothing; a chooser of every pixel weighs each fully.
      std::fill(weights, weights + mWidth, fill);
    }
  }
  if (extend) weights[mWidth] = mMode == kChooseNothing ? MapCell(0) : weights[mWidth - 1];
}

void PixelChooser::LineBlendsWhileMaking(int line, MapCell* weights, int width) {
  if (mMode == kChooseNothing) {
    std::fill(weights, weights + width, MapCell(0));
  } else if (mMode == kChooseMaskPath && mSpline) {
    mSpline->RenderSplineMaskLine(mFieldRender ? 2 * line : line, width, weights, mParms);
  }
}

// ---- The interfaces of the image apply and the distortions -----------------------------------

const ProcessMap* PixelChooser::MakePixelChooserMap() {
  EnsureOwnMap();
  // This mode has no map of its own, so WeightRow() serves this row of zeros for any y.
  if (mMode == kChooseNothing) mZeroRow.assign(size_t(mWidth), MapCell(0));
  return mOwnMap.get();
}

// Being const, it cannot make the map, so MakePixelChooserMap() must run first. Null means no
// weights for that line: no map, as when every pixel is chosen, a line outside it, or a map too
// narrow.
const ChooserWeight* PixelChooser::WeightRow(long y) const {
  if (mMode == kChooseNothing && !mZeroRow.empty()) return mZeroRow.data();
  if (!mOwnMap || y < 0 || y >= mOwnMap->Rows() || mOwnMap->Columns() < mWidth) return nullptr;
  return mOwnMap->Row(int(y));
}
