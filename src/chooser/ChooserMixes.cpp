// The mixes of an effect back toward its source through the chooser's weights.
#include <algorithm>
#include <optional>

#include "chooser/ChooserMatteWide.h"
#include "chooser/PixelChooser.h"
#include "image/render/KRVRenderProcess.h"
#include "pixelops/mix/MixLine.h"
#include "pixelops/rgbmix/LayeredComposite.h"

namespace {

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
  return RoundChooserLevel(double(fraction) * 1024.0);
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

int PixelChooser::MapWidth() const { return mOwnMap ? std::min(mWidth, mOwnMap->Columns()) : mWidth; }

void PixelChooser::MixRow(const Pix* s, Pix* r, int line, int first, int width, MixAmount amount) const {
  const MixAmount keep = kMixAll - amount;
  const bool alpha = amount == 0 || (keep >= 0 && keep <= kMixAll);
  first = std::max(first, 0);
  if (width <= first) return;
  s += first, r += first, width -= first;
  if (mAllPixels) {
    MixPixels(s, r, width, alpha, [keep](int) { return keep; });
    return;
  }
  if (mMode == kChooseNothing) {
    MixPixels(s, r, width, alpha, [](int) { return MixAmount(0); });
    return;
  }
  if (!mOwnMap || line < 0 || line >= mOwnMap->Rows()) return;
  const MapCell* w = mOwnMap->Row(line) + first;
  width = std::min(width, mOwnMap->Columns() - first);
  if (width <= 0) return;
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
  MixRow(source, result, line, 0, MapWidth(), 0);
}

void PixelChooser::MixLineNormalize(const Pix* source, Pix* result, const Pix*, int line, MixAmount amount) {
  if (amount == 0) {
    MixLine(source, result, line);
    return;
  }
  if (!mAllPixels && mMode != kChooseNothing) EnsureOwnMap();
  MixRow(source, result, line, 0, MapWidth(), amount);
}

void PixelChooser::MixPixMapsNormalize(const PixWorld& source, const PixWorld& result, float amount) {
  const MixAmount a = ToMixAmount(amount);
  if (mAllPixels && a == 0) return;
  if (mMode == kChooseNothing || a == kMixAll) {
    source.CopyTo(result);
    return;
  }
  mMixRows = std::min({RowsOf(source), RowsOf(result), mHeight});
  mMixColumns = std::min({WidthOf(source), WidthOf(result), mWidth});
  // A map that is still to be made row by row is made in the mix's own strips: each row is
  // weighed and mixed while its source pixels are in the cache. The same map, the same mix.
  const bool makeWhileMixing =
      !mAllPixels && !mOwnMap && !mMakingMap && mMixRows > 0 && mMixColumns > 0 && MapMadeRowByRow();
  // Every cell of a map made while mixing is written in the strips.
  std::optional<UnwrittenOwnMap> own;
  if (makeWhileMixing) own.emplace(*this, mHeight, mWidth);
  else if (!mAllPixels) EnsureOwnMap();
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
  if (makeWhileMixing) {
    struct Making {
      bool& flag;
      ~Making() { flag = false; }
    } making{mMakingMap = true};
    process.Process(kStripMakeAndMix, false, kStyleStrip);
    own.reset();
    mMapMade = true;
  } else {
    process.Process(kStripMixMap, false, kStyleStrip);
  }
}

void PixelChooser::MixPixMaps(const PixWorld& source, const PixWorld& result, float amount) {
  MixPixMapsNormalize(source, result, amount);
}

void PixelChooser::MakeAndMixRow(int y) {
  const bool mixed = y < mMixRows;
  const Pix* s = mixed ? mMixSource->Line(y).pixels : nullptr;
  Pix* r = mixed ? mMixResult->Line(y).pixels : nullptr;
  MapCell* row = mOwnMap->Row(y);
  // The luma and channel mattes weigh and mix the pixels they share in one go, the vector
  // form as far as it reaches; the rest is weighed, then mixed, on its own.
  int done = 0;
  if (mixed && mSource && !mByLocation && y < mSrcHeight) {
    const int n = std::min({mMixColumns, mWidth, mOwnMap->Columns(), mSrcWidth});
    done = WeighAndMixRowWide(mMode, mEdgeMode, mSource->Line(y).pixels, s, r, row, n, Range(), mMixAmount);
  }
  MakeWholeMapRow(y, done);
  if (mixed) MixRow(s, r, y, done, mMixColumns, mMixAmount);
}

void PixelChooser::RenderStrip(ShortRect& strip, uint32_t kind, KRVRenderLineSequence*) {
  if (!mMixSource || !mMixResult) return;
  const int top = std::max<int>(strip.top, 0), bottom = std::min<int>(strip.bottom, mMixRows);
  if (kind == kStripMakeAndMix) {
    // Every row of the map is made, those beyond the images too.
    for (int y = top; y < std::min<int>(strip.bottom, mOwnMap->Rows()); ++y) {
      MakeAndMixRow(y);
      mRowsMade[size_t(y)] = 1;
    }
  } else if (kind == kStripMixMap) {
    for (int y = top; y < bottom; ++y)
      MixRow(mMixSource->Line(y).pixels, mMixResult->Line(y).pixels, y, 0, mMixColumns, mMixAmount);
  } else if (kind == kStripMixFade && mMixAmount != 0) {
    const float weight = 1.0f - float(mMixAmount) / float(kMixAll);
    for (int y = top; y < bottom; ++y)
      MixLineRGBANormalize(mMixSource->Line(y).pixels, mMixResult->Line(y).pixels, mMixColumns, weight);
  }
}
