#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "image/PixWorld.h"
#include "image/render/SimpleMPRenderer.h"
#include "pixelops/filter/ChannelChoices.h"

// A levels-and-gamma curve evaluated through a table, source to destination, in strips on
// the job queue (or over a limit rectangle on the calling thread).
//
// Float build: a 4097-entry table over -0.5 .. 1.5 (0 .. 1 for the alpha choice), entries
// interpolated, values outside the table evaluated exactly. Integer builds: a table by
// channel value (8-bit, 256 entries) or by value >> 3 (16-bit, 4097 entries).
class PixelFilter : public SimpleMPRenderer {
 public:
#if defined(KRV_BUILD_FLOAT)
  using Entry = float;
  static constexpr int kCurveEntries = 4097;
  static constexpr uint32_t kLevelsStrip = 7;
#else
  using Entry = PixelTraits<Pix>::Channel;
  static constexpr int kCurveEntries = sizeof(Entry) == 1 ? 256 : 4097;
  static constexpr uint32_t kLookupStrip = 1;
#endif
  static constexpr short kLevelsKind = 14;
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
  void SetLevels(float inBlack, float inWhite, float gamma, float outBlack, float outWhite, LevelsClipping low,
                 LevelsClipping high);

#if defined(KRV_BUILD_FLOAT)
  // The curve at one value (colour choices, 0 .. 1 scale).
  float CalculateLevelsGammaDirect(float value) const;
  // A strip operation over the image on the job queue, or over the limit rectangle here.
  // Returns true when the host stopped it.
  bool DoProcessingForFloat(Host* host, unsigned type);
#else
  // The table applied to red, green and blue. Returns true when the host stopped it.
  bool DoRGBLookup(Host* host);
#endif
  // The alpha curve over every destination row on the calling thread; colours untouched.
  // Returns true when the host stopped it.
  bool DoAlphaLookup(Host* host);

  void RenderStrip(LongRect& strip, uint32_t type, SimpleRenderLineSequence* job) override;

  const Entry* Curve() const { return mCurve.data(); }
  // True when the limit rectangle covers only part of the destination.
  bool LimitedToRectangle() const;

 private:
  // One row's columns [left, right) through the curve (colours), alpha copied.
  void LevelRow(const Pix* source, Pix* destination, long left, long right) const;
  // The limit rectangle's rows on the calling thread, without progress; never stopped.
  bool LevelLimitRectangle() const;
  // Rows top .. bottom - 1 with a stop check every 64th row; false when stopped.
  bool LevelRows(long top, long bottom, long left, long right, Host* host) const;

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
};
