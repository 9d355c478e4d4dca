#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "image/PixWorld.h"
#include "image/render/SimpleMPRenderer.h"
#include "pixelops/filter/ChannelChoices.h"
#include "pixelops/filter/ColourStrips.h"

// A levels-and-gamma curve evaluated through a table, source to destination, in strips on
// the job queue (or over a limit rectangle on the calling thread), and the strips of further
// colour adjustments: brightness and contrast, colour correction, colour balance, tint,
// tritone and table blends.
//
// Float build: a 4097-entry table over -0.5 .. 1.5 (0 .. 1 for the alpha choice), entries
// interpolated, values outside the table evaluated exactly. Integer builds: a table by
// channel value (8-bit, 256 entries) or by value >> 3 (16-bit, 4097 entries).
class ChannelMixer;

class PixelFilter : public SimpleMPRenderer {
 public:
  // Strip types of RenderStrip.
  enum StripType : uint32_t {
    kTableLookupStrip = 0,  // LookupLine (nothing in the float build)
    kLookupStrip = 1,       // the channel table (integer builds)
    kTableBlendStrip = 2,   // MakeFilteredLine by kind, blended over the source
    kBrightnessContrastStrip = 3,
    kTritoneStrip = 4,
    kTintStrip = 5,
    kColorBalanceStrip = 6,
    kLevelsStrip = 7,
    kColorCorrectionStrip = 8,
    kMultiToneStrip = 9,  // nothing
  };
#if defined(KRV_BUILD_FLOAT)
  using Entry = float;
  static constexpr int kCurveEntries = 4097;
#else
  using Entry = PixelTraits<Pix>::Channel;
  static constexpr int kCurveEntries = sizeof(Entry) == 1 ? 256 : 4097;
#endif
  static constexpr short kLevelsKind = 14;
  static constexpr short kShiftChannelsKind = 16;  // integer builds: ChannelMixer::ShiftChannels
  static constexpr int kAlphaSteps = 4096;  // the alpha curve's table steps (float build)

  // The row buffer's allocation: null when memory could not be had (replaceable for tests).
  using RowAllocator = Pix* (*)(size_t count);
  static RowAllocator sRowAllocator;

  // Keeps the images (not owned) and the limit rectangle (may be null). Raises the memory
  // error when its row buffer cannot be had.
  PixelFilter(const PixWorld& source, const PixWorld& destination, const PixWorld& third, float unused,
              short kind, bool flag, unsigned char alphaMode, const ShortRect* limit);
  ~PixelFilter() override;

  void MakeLGLookup(float inBlack, float inWhite, float gamma, float outBlack, float outWhite,
                    OutputChannelChoice choice, LevelsClipping low, LevelsClipping high);
  // The levels the exact curve reads; colour correction spreads its result over the output
  // black and white (the build's channel scale).
  void SetLevels(float inBlack, float inWhite, float gamma, float outBlack, float outWhite, LevelsClipping low,
                 LevelsClipping high);

#if defined(KRV_BUILD_FLOAT)
  // The curve at one value (colour choices, 0 .. 1 scale).
  float CalculateLevelsGammaDirect(float value) const;
#else
  // The table applied to red, green and blue. Returns true when the host stopped it.
  bool DoRGBLookup(Host* host);
#endif
  // A strip operation (StripType) over the image on the job queue, or, with a limit
  // rectangle that is not the whole destination, over the rectangle on the calling thread
  // without progress. The settings below take effect here. Returns true when the host
  // stopped it.
  bool DoProcessingForFloat(Host* host, unsigned type);
  // Brightness and contrast over the limit rectangle only (nothing without one).
  void DoBrightnessContrastBoundRectOnly();

  // Brightness and contrast, each -100 .. 100 (limited).
  void SetBrightnessContrast(float brightness, float contrast);
  // Tint: the first two; tritone: dark, middle, light. Fractions of full; opaque black
  // until set.
  void SetColours(const PixFloat& first, const PixFloat& second, const PixFloat& third);
  // The tritone's midpoint on 0 .. 256.
  void SetMidpoint(float stored) { mMidpoint = stored; }
  void SetToneSource(const ToneSource& source) { mToneSource = source; }
  // Per-channel colour balance values (-255 .. 255 as a rule) and the tone range 1 .. 3.
  void SetColorBalance(float red, float green, float blue, int32_t toneRange);
  // How much of a table blend's filtered line replaces the source (0 .. 1, 1 at first).
  void SetBlendAmount(float amount);
#if !defined(KRV_BUILD_FLOAT)
  // The selectors of the channel-shifting kind (ChannelMixer::ChannelFrom), per output
  // channel red, green, blue, alpha.
  void SetChannelFrom(int output, int32_t from) { mChannelFrom[output & 3] = from; }
#endif

  // The alpha curve over every destination row on the calling thread; colours untouched.
  // Returns true when the host stopped it.
  bool DoAlphaLookup(Host* host);

  void RenderStrip(LongRect& strip, uint32_t type, SimpleRenderLineSequence* job) override;

  // Table lookups of count pixels and of one pixel: the colours through the channel table,
  // alpha copied. The float build's do nothing.
  virtual void LookupLine(const Pix* source, Pix* destination, int count) const;
  virtual void LookupLine(const Pix* source, Pix* destination) const;
  // Alpha through the channel table over count pixels (the float build's does nothing).
  virtual void MakeAlphaLine(const Pix* source, Pix* destination, int count) const;
  // Multi-tone: nothing.
  virtual void DoMultiToneForFloatMpStrip(LongRect& strip);

  const Entry* Curve() const { return mCurve.data(); }
  // True when the limit rectangle covers only part of the destination.
  bool LimitedToRectangle() const;

 private:
  static constexpr long kRowsPerProgress = 64;
  using RowOperation = void (PixelFilter::*)(const Pix*, Pix*, long, long) const;
  // The row operation of a strip type; null for the types that do nothing.
  RowOperation RowOperationFor(uint32_t type) const;
  // The settings of a type made ready for rows (tables of the integer builds).
  void Prepare(uint32_t type);

  // One row's columns [left, right) through the curve (colours), alpha copied.
  void LevelRow(const Pix* source, Pix* destination, long left, long right) const;
  void BrightnessContrastRow(const Pix* source, Pix* destination, long left, long right) const;
  void ColorCorrectionRow(const Pix* source, Pix* destination, long left, long right) const;
  void ColorBalanceRow(const Pix* source, Pix* destination, long left, long right) const;
  void TintRow(const Pix* source, Pix* destination, long left, long right) const;
  void TritoneRow(const Pix* source, Pix* destination, long left, long right) const;
  void LookupRow(const Pix* source, Pix* destination, long left, long right) const {
    LookupLine(source + left, destination + left, int(right - left));
  }
  // The row filtered by kind into line (the filter's width): 14 the levels curve, 16 the
  // channel shift of the integer builds, any other kind the source itself.
  void MakeFilteredLine(const Pix* source, Pix* line, ChannelMixer* mixer) const;
  // Table blends of rows top .. bottom - 1; false when stopped.
  bool BlendRows(long top, long bottom, long left, long right, Host* host) const;

  // The limit rectangle's rows on the calling thread, without progress; never stopped.
  bool LimitRectangleRows(uint32_t type) const;
  // Rows top .. bottom - 1 of a strip type with a stop check every 64th row; false when
  // stopped.
  bool StripRows(uint32_t type, long top, long bottom, long left, long right, Host* host) const;
  bool LevelRows(long top, long bottom, long left, long right, Host* host) const {
    return StripRows(kLevelsStrip, top, bottom, left, right, host);
  }

  const PixWorld* mThird;
  const ShortRect* mLimit;
  short mKind;
  bool mFlag;
  unsigned char mAlphaMode;
  bool mDifference = false;
  float mInBlack = 0, mInWhite = 1, mGamma = 1, mOutBlack = 0, mOutWhite = 1;
  LevelsClipping mLowClipping = 0, mHighClipping = 0;
  std::vector<Entry> mCurve;
  std::unique_ptr<Pix[]> mRowBuffer;

  float mBrightness = 0, mContrast = 0;
  PixFloat mColours[3];
  float mMidpoint = 128;
  ToneSource mToneSource;
  float mBalance[3] = {0, 0, 0};
  int32_t mToneRange = 0;
  float mBlendAmount = 1;
  ChannelAffineRows mBrightnessContrastRows, mColorCorrectionRows, mColorBalanceRows;
#if !defined(KRV_BUILD_FLOAT)
  int32_t mChannelFrom[4] = {1, 2, 3, 4};
#endif
};
