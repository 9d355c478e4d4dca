#include "chooser/PixelChooser.h"

#include <algorithm>
#include <cmath>

#include "chooser/SplineMaskLines.h"
#include "image/render/KRVRenderProcess.h"
#include "params/KeyFrame.h"
#include "pixelops/alpha/AlphaProcess.h"
#include "pixelops/mix/MixLine.h"
#include "pixelops/rgbmix/LayeredComposite.h"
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
    FilterShell* shell = static_cast<AEHost*>(host)->GetShell();
    if (KeyFrame* keyFrame = shell ? shell->GetKeyFrame() : nullptr) return *keyFrame;
  }
  static NoValuesKeyFrame none;
  return none;
}

constexpr float kByteFraction = 0.003921569f;  // 1/255 as the settings scale it

// The scale F that takes a range on its settings scale to the values the float build weighs.
float RangeScale(PixelChoice mode) {
  if ((mode >= kChooseLuma && mode <= kChooseAlpha) || mode == kChooseRGBDiff) return kByteFraction;
  if (mode == kChooseHue) return 1.0f;
  return 0.00390625f;
}

#if !defined(KRV_BUILD_FLOAT)
// The integer builds' threshold factors: channel values run 0..4080 (8-bit, x 16) or 0..4096
// (16-bit, 4096 / 255 per step), hues in whole degrees, everything else 0..1024.
double LevelScale(PixelChoice mode) {
  if ((mode >= kChooseLuma && mode <= kChooseAlpha) || mode == kChooseRGBDiff) {
#if defined(KRV_BUILD_8BIT)
    return 16.0;
#else
    return 16.062746;
#endif
  }
  if (mode == kChooseHue) return 1.0;
  return 4.0;
}

// Rounded half away from zero, kept far enough from the int32 ends that sums of two
// thresholds and a value cannot overflow.
int32_t RoundLevel(double v) {
  if (std::isnan(v)) return 0;
  return int32_t(std::lround(std::clamp(v, -double(1 << 28), double(1 << 28))));
}
#endif

constexpr MixAmount kMixAll =
#if defined(KRV_BUILD_FLOAT)
    1.0f;
#else
    1024;
#endif

MixAmount ToMixAmount(float fraction) {
#if defined(KRV_BUILD_FLOAT)
  return fraction;
#else
  return RoundLevel(double(fraction) * 1024.0);
#endif
}

// r = s + (r - s) x w(x) over n pixels, alpha only when asked. The integer builds shift
// right arithmetically (w on 0..1024) and keep channels within 0..white.
template <typename WeightAt>
void MixPixels(const Pix* s, Pix* r, int n, bool alpha, WeightAt weight) {
#if defined(KRV_BUILD_FLOAT)
  for (int x = 0; x < n; ++x) {
    const float w = weight(x);
    if (alpha) r[x].alpha = s[x].alpha + (r[x].alpha - s[x].alpha) * w;
    r[x].red = s[x].red + (r[x].red - s[x].red) * w;
    r[x].green = s[x].green + (r[x].green - s[x].green) * w;
    r[x].blue = s[x].blue + (r[x].blue - s[x].blue) * w;
  }
#else
  using C = decltype(Pix{}.alpha);
  auto mix = [](int64_t sv, int64_t rv, int64_t w) {
    return C(std::clamp<int64_t>(sv + (((rv - sv) * w) >> 10), 0, kBuildWhiteLevel));
  };
  for (int x = 0; x < n; ++x) {
    const int64_t w = weight(x);
    if (alpha) r[x].alpha = mix(s[x].alpha, r[x].alpha, w);
    r[x].red = mix(s[x].red, r[x].red, w);
    r[x].green = mix(s[x].green, r[x].green, w);
    r[x].blue = mix(s[x].blue, r[x].blue, w);
  }
#endif
}

int RowsOf(const PixWorld& w) { return w.GetBaseAddress() ? int(std::max(w.GetHeight(), 0L)) : 0; }
int WidthOf(const PixWorld& w) { return w.GetBaseAddress() ? int(std::max(w.GetWidth(), 0L)) : 0; }

}  // namespace

PixelChooser::PixelChooser(uint8_t fieldRender, const PcParms& parms, const PixWorld& source, Host* host,
                           float intensity, SplineMaskLines* spline)
    : BaseKRVRenderer(host, KeyFrameOf(host), &source, &source, false),
      mFieldRender(fieldRender),
      mIntensity(intensity),
      mSpline(spline),
      mParms(parms) {
  Construct(source.Box());
}

PixelChooser::~PixelChooser() = default;

void PixelChooser::Construct(const ShortRect& rect) {
  mWidth = std::max(int32_t(rect.right) - int32_t(rect.left), 0);
  mHeight = std::max(int32_t(rect.bottom) - int32_t(rect.top), 0);
  mCenterV = mParms.centerV;
  mCenterH = mParms.centerH;
  mCenterVFixed = TruncateToInt32((double(mCenterV) - 0.5) * 256.0);
  mCenterHFixed = TruncateToInt32((double(mCenterH) - 0.5) * 256.0);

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

  ConstructMatte();

  mAllPixels = false;
  mByLocation = false;
  const bool hasHost = GetHost() != nullptr;
  if (mMode == kChooseAll) {
    mAllPixels = true;
  } else if (IsMatteChoice(mMode)) {
    mPerPixel = true;
    mEdgeMode = mLow + mSoftness <= 0 ? (mInvert ? kEdgeAboveHigh : kEdgeUpToHigh) : (mInvert ? kEdgeOutside : kEdgeInside);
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
  if (mMode == kChooseHue || mMode == kChooseClockWipe) mEdgeMode = mInvert ? kEdgeOutside : kEdgeInside;

  // Ranges that choose nothing or everything settle the mode.
  auto becomeNothing = [&] {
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
    if (mLow >= mHigh && mMode != kChooseAll && mMode != kChooseGradient && mMode != kChooseMaskPath) becomeNothing();
    if ((mMode == kChooseHue || mMode == kChooseClockWipe) &&
        double(mHigh) - double(mLow) >= 2.0 * double(mSoftness) + 359.99)
      becomeAll();
  } else {
    if (mLow == 0.0f && !hueLike && !IsPositionChoice(mMode) && mHigh >= 256.0f && mMode != kChooseAll &&
        mMode != kChooseMaskPath)
      becomeNothing();
    if (mLow >= mHigh + 2.0f * mSoftness && mMode != kChooseNothing && mMode != kChooseGradient &&
        mMode != kChooseMaskPath)
      becomeAll();
    if ((mMode == kChooseHue || mMode == kChooseClockWipe) && mHigh - mLow > 360.0f) becomeNothing();
  }
  mValid = true;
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
  r.lo = RoundLevel(mLow * g), r.hi = RoundLevel(mHigh * g), r.s = RoundLevel(mSoftness * g);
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
  ChannelProcessMap* map = mCurrentMap;
  if (!map || line >= uint32_t(std::max(map->Rows(), 0))) return;
  MapCell* row = map->Row(int(line));
  const int width = std::min(mWidth, map->Columns());
  if (mMode == kChooseAll) {
    std::fill(row, row + width, kMapCellFull);
  } else if (mMode == kChooseNothing) {
    std::fill(row, row + width, MapCell(0));
  } else if (mByLocation) {
    MPRenderLineByLocation(line, row);
  } else {
    RenderMatteRow(line, row, width);
  }
}

void PixelChooser::MakePixelChooserMap(bool extend, ChannelProcessMap* map) {
  if (mMode == kChooseNothing || mMode == kChooseAll) return;
  struct Making {
    bool& flag;
    explicit Making(bool& f) : flag(f) { flag = true; }
    ~Making() { flag = false; }
  } making(mMakingMap);
  if (!map) {
    const int grow = extend ? 1 : 0;
    mOwnMap = std::make_unique<ChannelProcessMap>(mHeight + grow, mWidth + grow, mFieldRender != 0, true);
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
  if (extend) ExtendMap(*map);
  mMapMade = true;

  Host* host = GetHost();
  if (mBlur != 0 && host) {
    const ShortRect dest = host->GetDestRect();
    const float fullWidth = host->GetAspectX();
    const float resolution = fullWidth > 0 ? float(dest.right - dest.left) / fullWidth : 1.0f;
    map->BlurMap(mBlur * resolution, host, false, 1024.0f);
  }
  if (mChoke != 0) ChokePixelChooserMap(map);
  map->Scale(mIntensity / 100.0f, true);
  mAllPixels = false;
}

void PixelChooser::ExtendMap(ChannelProcessMap& map) const {
  if (mWidth <= 0 || mHeight <= 0) return;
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
    map->Fill(kMapCellFull);
    mMapMade = true;
    return;
  }
  MakePixelChooserMap(false, map);
}

void PixelChooser::ScaleProcessMap(bool, ChannelProcessMap* map) {
  if (mMode == kChooseAll) return;
  EnsureOwnMap();
  if (mMode == kChooseNothing && !mOwnMap) {
    mOwnMap = std::make_unique<ChannelProcessMap>(mHeight, mWidth, mFieldRender != 0, true);
    mOwnMap->Set(MapCell(0));
    mOwnMap->Scale(mIntensity / 100.0f, true);
  }
  if (mOwnMap && map) mOwnMap->ScaleProcessMap(map);
  mMapMade = true;
}

void PixelChooser::EnsureOwnMap() {
  if (!mOwnMap && !mMakingMap) MakePixelChooserMap(false, nullptr);
}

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
  if (mMode == kChooseNothing) mZeroRow.assign(size_t(mWidth), MapCell(0));
  return mOwnMap.get();
}

const ChooserWeight* PixelChooser::WeightRow(long y) const {
  if (mMode == kChooseNothing && !mZeroRow.empty()) return mZeroRow.data();
  if (!mOwnMap || y < 0 || y >= mOwnMap->Rows() || mOwnMap->Columns() < mWidth) return nullptr;
  return mOwnMap->Row(int(y));
}

// ---- Mixes ----------------------------------------------------------------------------------

int PixelChooser::MapWidth() const { return mOwnMap ? std::min(mWidth, mOwnMap->Columns()) : mWidth; }

void PixelChooser::MixRow(const Pix* s, Pix* r, int line, int width, MixAmount amount) const {
  const MixAmount keep = kMixAll - amount;
  const bool alpha = amount == 0 || (keep >= 0 && keep <= kMixAll);
  if (mAllPixels) {
    MixPixels(s, r, width, alpha, [keep](int) { return keep; });
    return;
  }
  if (mMode == kChooseNothing) {
    MixPixels(s, r, width, alpha, [](int) { return MixAmount(0); });
    return;
  }
  if (!mOwnMap || line < 0 || line >= mOwnMap->Rows()) return;
  const MapCell* w = mOwnMap->Row(line);
  width = std::min(width, mOwnMap->Columns());
#if defined(KRV_BUILD_FLOAT)
  MixLine::Normalize(s, r, w, width, amount);
#else
  if (amount == 0) MixPixels(s, r, width, true, [w](int x) { return int64_t(w[x]); });
  else MixPixels(s, r, width, alpha, [w, keep](int x) { return (int64_t(keep) * w[x]) >> 10; });
#endif
}

void PixelChooser::MixLine(const Pix* source, Pix* result, int line) {
  if (mAllPixels) return;
  if (mMode != kChooseNothing) EnsureOwnMap();
  MixRow(source, result, line, MapWidth(), 0);
}

void PixelChooser::MixLineNormalize(const Pix* source, Pix* result, const Pix*, int line, MixAmount amount) {
  if (amount == 0) {
    MixLine(source, result, line);
    return;
  }
  if (!mAllPixels && mMode != kChooseNothing) EnsureOwnMap();
  MixRow(source, result, line, MapWidth(), amount);
}

void PixelChooser::MixPixMapsNormalize(const PixWorld& source, const PixWorld& result, float amount) {
  const MixAmount a = ToMixAmount(amount);
  if (mAllPixels && a == 0) return;
  if (mMode == kChooseNothing || a == kMixAll) {
    source.CopyTo(result);
    return;
  }
  if (!mAllPixels) EnsureOwnMap();
  mMixRows = std::min({RowsOf(source), RowsOf(result), mHeight});
  mMixColumns = std::min({WidthOf(source), WidthOf(result), mWidth});
  if (!mAllPixels) {
    if (!mOwnMap) return;
    mMixRows = std::min(mMixRows, mOwnMap->Rows());
    mMixColumns = std::min(mMixColumns, mOwnMap->Columns());
  }
  if (mMixRows <= 0 || mMixColumns <= 0) return;
  mMixSource = &source;
  mMixResult = &result;
  mMixAmount = a;
  struct Clear {
    PixelChooser& c;
    ~Clear() { c.mMixSource = c.mMixResult = nullptr; }
  } clear{*this};
  KRVRenderProcess process(GetHost(), this);
  process.Process(kStripMixMap, false, kStyleStrip);
}

void PixelChooser::MixPixMaps(const PixWorld& source, const PixWorld& result, float amount) {
  MixPixMapsNormalize(source, result, amount);
}

void PixelChooser::RenderStrip(ShortRect& strip, uint32_t kind, KRVRenderLineSequence*) {
  if (!mMixSource || !mMixResult) return;
  const int top = std::max<int>(strip.top, 0), bottom = std::min<int>(strip.bottom, mMixRows);
  if (kind == kStripMixMap) {
    for (int y = top; y < bottom; ++y)
      MixRow(mMixSource->Line(y).pixels, mMixResult->Line(y).pixels, y, mMixColumns, mMixAmount);
  } else if (kind == kStripMixFade && mMixAmount != 0) {
    const float weight = 1.0f - float(mMixAmount) / float(kMixAll);
    for (int y = top; y < bottom; ++y)
      MixLineRGBANormalize(mMixSource->Line(y).pixels, mMixResult->Line(y).pixels, mMixColumns, weight);
  }
}
