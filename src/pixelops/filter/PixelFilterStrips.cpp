/*
 * Turns a strip type and the stored settings into work on pixel rows. DoProcessingForFloat
 * prepares the type's map, then walks the limit rectangle or starts a render process that comes
 * back through RenderStrip. Both paths meet in StripRows, which picks a row operation or hands a
 * table blend to BlendRows. Preparation writes members that concurrent strips read, so it must be
 * finished before the first strip starts. The row loops return true when finished, whereas
 * DoProcessingForFloat returns true when stopped.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "image/render/KRVRenderProcess.h"
#include "pixelops/filter/ChannelMixer.h"
#include "pixelops/filter/PixelFilter.h"

// The strip operations of the pixel filter: which row operation a type runs, over strips
// on the job queue or over the limit rectangle on the calling thread.

namespace {

// Replaces NaN and both infinities. NaN has to be caught here because std::clamp would pass it
// through.
float Finite(float v, float otherwise) { return std::isfinite(v) ? v : otherwise; }

// Settings on the build's channel scale as fractions of full.
float AsFraction(float v) { return v / float(BuildTraits::kWhiteLevel); }

}  // namespace

void PixelFilter::SetBrightnessContrast(float brightness, float contrast) {
  mBrightness = brightness;
  mContrast = contrast;
}

void PixelFilter::SetColours(const PixFloat& first, const PixFloat& second, const PixFloat& third) {
  mColours[0] = first;
  mColours[1] = second;
  mColours[2] = third;
}

void PixelFilter::SetColorBalance(float red, float green, float blue, int32_t toneRange) {
  mBalance[0] = red, mBalance[1] = green, mBalance[2] = blue;
  mToneRange = toneRange;
}

// An amount of 1.5 becomes 1 and -0.5 becomes 0, while NaN or an infinity of either sign gives 1.
// BlendRows relies on this range to keep its mixes inside the channel.
void PixelFilter::SetBlendAmount(float amount) { mBlendAmount = std::clamp(Finite(amount, 1.0f), 0.0f, 1.0f); }

// Only the three affine adjustments have something to build. Tint, tritone, levels and blends read
// their settings directly while rows run, so those must not change during a render.
void PixelFilter::Prepare(uint32_t type) {
  switch (type) {
    case kBrightnessContrastStrip:
      mBrightnessContrastRows.Prepare(BrightnessContrastAffine(mBrightness, mContrast));
      break;
    case kColorCorrectionStrip:
      // The output levels are stored on the channel scale, but the affine maps work in fractions
      // of full.
      mColorCorrectionRows.Prepare(
          ColourCorrectionAffine(mBrightness, mContrast, AsFraction(mOutBlack), AsFraction(mOutWhite)));
      break;
    case kColorBalanceStrip:
      mColorBalanceRows.Prepare(ColourBalanceAffine(mBalance, mToneRange));
      break;
    default:
      break;
  }
}

// Null means there is no row work, which StripRows reports as finished. Table blends also get
// null, because they need a line buffer and are sent to BlendRows before this is asked.
PixelFilter::RowOperation PixelFilter::RowOperationFor(uint32_t type) const {
  switch (type) {
    case kTableLookupStrip: return &PixelFilter::LookupRow;
#if !defined(KRV_BUILD_FLOAT)
    case kLookupStrip: return &PixelFilter::LevelRow;
#endif
    case kBrightnessContrastStrip: return &PixelFilter::BrightnessContrastRow;
    case kTritoneStrip: return &PixelFilter::TritoneRow;
    case kTintStrip: return &PixelFilter::TintRow;
    case kColorBalanceStrip: return &PixelFilter::ColorBalanceRow;
    case kLevelsStrip: return &PixelFilter::LevelRow;
    case kColorCorrectionStrip: return &PixelFilter::ColorCorrectionRow;
    default: return nullptr;
  }
}

void PixelFilter::BrightnessContrastRow(const Pix* s, Pix* d, long left, long right) const {
  mBrightnessContrastRows.Row(s, d, left, right);
}
void PixelFilter::ColorCorrectionRow(const Pix* s, Pix* d, long left, long right) const {
  mColorCorrectionRows.Row(s, d, left, right);
}
void PixelFilter::ColorBalanceRow(const Pix* s, Pix* d, long left, long right) const {
  mColorBalanceRows.Row(s, d, left, right);
}
// The leading :: reaches the free function; without it the member of the same name would hide it.
void PixelFilter::TintRow(const Pix* s, Pix* d, long left, long right) const {
  ::TintRow(mToneSource, mColours[0], mColours[1], s, d, left, right);
}
// The midpoint is converted from its stored scale for each row, so the initial 128 acts as 128 /
// 256 = 0.5.
void PixelFilter::TritoneRow(const Pix* s, Pix* d, long left, long right) const {
  ::TritoneRow(mToneSource, mColours, TritoneMidpoint(mMidpoint), s, d, left, right);
}

#if defined(KRV_BUILD_FLOAT)

void PixelFilter::LookupLine(const Pix*, Pix*, int) const {}
void PixelFilter::LookupLine(const Pix*, Pix*) const {}
void PixelFilter::MakeAlphaLine(const Pix*, Pix*, int) const {}

#else

// Starts at column 0 because LookupRow has already moved both pointers to the left edge.
void PixelFilter::LookupLine(const Pix* source, Pix* destination, int count) const {
  LevelRow(source, destination, 0, count);
}
void PixelFilter::LookupLine(const Pix* source, Pix* destination) const { LevelRow(source, destination, 0, 1); }
// Writes alpha alone and leaves the destination's colours as they are. The index is reduced
// exactly as in LevelRow, so both must follow the table's spacing.
void PixelFilter::MakeAlphaLine(const Pix* source, Pix* destination, int count) const {
  constexpr int kShift = sizeof(Entry) == 1 ? 0 : 3;
  for (int x = 0; x < count; ++x)
    destination[x].alpha = mCurve[std::min<unsigned>(source[x].alpha >> kShift, kCurveEntries - 1)];
}

#endif

void PixelFilter::DoMultiToneForFloatMpStrip(LongRect&) {}

// Fills the full filter width even when only some columns will be blended, so line must hold
// mWidth pixels. A kind that falls through to the plain copy makes the later blend return the
// source.
void PixelFilter::MakeFilteredLine(const Pix* source, Pix* line, ChannelMixer* mixer) const {
#if !defined(KRV_BUILD_FLOAT)
  if (mKind == kShiftChannelsKind && mixer) {
    mixer->ShiftChannels(source, line);
    return;
  }
#else
  (void)mixer;
#endif
  if (mKind == kLevelsKind) LevelRow(source, line, 0, mWidth);
  else std::copy(source, source + mWidth, line);
}

bool PixelFilter::BlendRows(long top, long bottom, long left, long right, Host* host) const {
  // Each strip filters into its own line: strips run at once.
  std::vector<Pix> line(size_t(std::max(mWidth, 1)));
  // Each call makes its own mixer, so strips running together do not share its selectors or table.
  std::unique_ptr<ChannelMixer> mixer;
#if !defined(KRV_BUILD_FLOAT)
  if (mKind == kShiftChannelsKind) {
    mixer = std::make_unique<ChannelMixer>(*mSource, *mDestination, *mThird, kOutputAllColours);
    for (int c = 0; c < 4; ++c) mixer->SetChannelFrom(c, ChannelMixer::ChannelFrom(mChannelFrom[c]));
    // The mixer reads its own table, so the curve has to be copied in before the first row is
    // shifted.
    std::copy(mCurve.begin(), mCurve.end(), mixer->LookupTable());
  }
#endif
  const float amount = mBlendAmount;
  for (long y = top; y < bottom; ++y) {
    // The test uses the image row, not the row within the strip: a strip covering rows 70 to 119
    // makes no check at all.
    if (y % kRowsPerProgress == 0 && HostSaysStop(host)) return false;
    const Pix* s = mSource->Line(int(y)).pixels;
    Pix* d = mDestination->Line(int(y)).pixels;
    MakeFilteredLine(s, line.data(), mixer.get());
    for (long x = left; x < right; ++x) {
      const Pix& f = line[size_t(x)];
      auto mix = [amount](auto from, auto to) {
        // Mixing 100 towards 201 by 0.5 gives 150.5, and the added half makes the integer cast
        // yield 151. An amount within 0 to 1 keeps the result between the two values, so the cast
        // cannot leave the channel range.
        const float v = float(from) + (float(to) - float(from)) * amount;
        if constexpr (BuildTraits::kIsInteger) return decltype(from)(v + 0.5f);
        else return v;
      };
      d[x].alpha = mix(s[x].alpha, f.alpha);
      d[x].red = mix(s[x].red, f.red);
      d[x].green = mix(s[x].green, f.green);
      d[x].blue = mix(s[x].blue, f.blue);
    }
  }
  return true;
}

bool PixelFilter::StripRows(uint32_t type, long top, long bottom, long left, long right, Host* host) const {
  if (type == kTableBlendStrip) return BlendRows(top, bottom, left, right, host);
  const RowOperation op = RowOperationFor(type);
  if (!op) return true;
  for (long y = top; y < bottom; ++y) {
    if (y % kRowsPerProgress == 0 && HostSaysStop(host)) return false;
    (this->*op)(mSource->Line(int(y)).pixels, mDestination->Line(int(y)).pixels, left, right);
  }
  return true;
}

// The caller must have checked that mLimit is not null. The rectangle is cut to the shared image
// size, so columns -5 to 40 on a width of 30 become 0 to 30. The result is a constant false,
// meaning not stopped, whatever StripRows returns.
bool PixelFilter::LimitRectangleRows(uint32_t type) const {
  const ShortRect& r = *mLimit;
  const long top = std::max<long>(r.top, 0), bottom = std::min<long>(r.bottom, mHeight);
  const long left = std::max<long>(r.left, 0), right = std::min<long>(r.right, mWidth);
  if (right > left) StripRows(type, top, bottom, left, right, nullptr);
  return false;
}

// Does its own Prepare, so it can be called directly after the setters. Called that way, it also
// runs when the rectangle covers the whole image.
void PixelFilter::DoBrightnessContrastBoundRectOnly() {
  if (!mLimit) return;
  Prepare(kBrightnessContrastStrip);
  LimitRectangleRows(kBrightnessContrastStrip);
}

bool PixelFilter::DoProcessingForFloat(Host* host, unsigned type) {
  // An image without pixels counts as done, not as stopped.
  if (!mSource->GetBaseAddress() || !mDestination->GetBaseAddress()) return false;
  if (type == kBrightnessContrastStrip && LimitedToRectangle()) {
    DoBrightnessContrastBoundRectOnly();
    return false;
  }
  Prepare(type);
  // Every other type runs its own rows over the rectangle, here.
  if (LimitedToRectangle()) return LimitRectangleRows(type);
  if (mHeight <= 0 || mWidth <= 0) return false;
  // Set before Process because strips take their host from this member.
  mHost = host;
  SimpleRenderProcess process(host, this);
  return process.Process(type, kStyleStrip);
}

void PixelFilter::RenderStrip(LongRect& strip, uint32_t type, SimpleRenderLineSequence* job) {
  if (type == kMultiToneStrip) {
    DoMultiToneForFloatMpStrip(strip);
    return;
  }
  // The strip is cut to the shared height, so a strip reaching past the smaller image touches no
  // missing rows.
  const long top = std::max<long>(strip.top, 0), bottom = std::min<long>(strip.bottom, mHeight);
  // This method returns nothing, so a stop is passed on through the job's flag; without a job the
  // strip simply ends early.
  if (!StripRows(type, top, bottom, 0, mWidth, mHost) && job) job->mAborted = true;
}
