/*
 * Shifts colour channels through lookup tables, so the wrap, fold or sine arithmetic runs once per
 * table entry instead of once per pixel. The constructor reads the key frame, allocates one table
 * per channel in the caller's params and fills each with InitLUT. Render then builds a pass that
 * borrows those tables, so the params must outlive both renderer and pass.
 */
#include "filters/color/coloroffset/ColorOffsetRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "filters/color/common/ColorLookupRows.h"
#include "filters/color/common/ColorPixelPass.h"
#include "params/BaseKeyFrame.h"

namespace ColorOffsetFilterNS {

namespace {

using colorlut::Entry;
constexpr double kPi = std::numbers::pi;

// A damaged project or preset can hold any item: such a value reads as the default item.
int32_t KnownMode(int32_t mode) { return mode >= kWrap && mode <= kPolarize ? mode : kSolarize; }

#if defined(KRV_BUILD_8BIT)
constexpr float kDegreesPerLevel = 1.40625f;  // 360 degrees are 256 levels
#elif defined(KRV_BUILD_16BIT)
constexpr float kDegreesPerLevel = 0.010986328125f;  // 360 degrees are 32768 levels
#endif

}  // namespace

#if defined(KRV_BUILD_FLOAT)

void ColorOffsetRenderer::InitLUT(Entry* table, float offset, int mode) {
  for (size_t k = 0; k < colorlut::kTableLength; ++k) {
    const float v = float(k) * colorlut::kFloatStep;
    switch (KnownMode(mode)) {
      case kWrap: {
        const float c = v + offset;
        // A whole number of turns lands on 0 from above and on 1 from below: c = 1 gives 0, c = -1
        // gives 1, and c = -0.25 gives 0.75.
        table[k] = c >= 0.0f ? std::fmod(c, 1.0f) : 1.0f - std::fmod(-c, 1.0f);
        break;
      }
      case kSolarize: {
        // A triangle wave of period 2, mirrored below 0.
        const float c = float(double(v) + double(offset));
        // For c = 1.25 the remainder is 1.25, past the peak, and folds back to 0.75; c = -0.25
        // reads as 0.25.
        float r = std::fmod(std::fabs(c), 2.0f);
        if (r > 1.0f) r = 1.0f - std::fmod(r, 1.0f);
        table[k] = r;
        break;
      }
      default: {
        // The cap keeps asin inside its domain; an argument above 1 would give a NaN entry.
        const double x = std::min(2.0 * double(v) - 1.0, 1.0);
        // The value becomes a phase, is advanced by half a sine period per turn and is mapped back
        // to 0..1. Offset 0 returns v, offset 1 gives 1 - v, and only offset 2 restores v.
        table[k] = float((std::sin(std::asin(x) + double(offset) * kPi) + 1.0) * 0.5);
        break;
      }
    }
  }
}

#else

// The offset arrives in turns; the integer tables count it in levels.
void ColorOffsetRenderer::InitLUT(Entry* table, float offset, int mode) {
  // A quarter turn, 0.25, becomes 90 degrees: 64 levels in 8 bits or 8192 in 16 bits.
  const float levels = offset * 360.0f / kDegreesPerLevel;
  for (size_t i = 0; i < colorlut::kTableLength; ++i) {
    switch (KnownMode(mode)) {
#if defined(KRV_BUILD_8BIT)
      // The mask wraps negative sums too: level 10 shifted by -64 gives -54, which is stored as
      // 202.
      case kWrap: table[i] = Entry(uint32_t(int32_t(double(i) + double(levels))) & 0xFF); break;
      case kSolarize: {
        const int32_t e = int32_t(double(i) + double(levels));
        // Bit 0x100 marks the odd runs of 256 levels, which are read backwards: 300 has low byte
        // 44 and gives 211. A negative sum mirrors as well, -10 giving 9.
        table[i] = Entry((e & 0x100) == 0 ? e & 0xFF : ~e & 0xFF);
        break;
      }
      default: {
        const double x = std::min(double(i) * 0.00784313725 - 1.0, 1.0);
        // The factor is pi / 256, so 256 levels, one turn, invert the channel. Adding 0.5 before
        // the cast rounds to the nearest level.
        table[i] = Entry(int32_t((std::sin(std::asin(x) + double(levels) * 0.01227184630308513) + 1.0) * 127.5 + 0.5));
        break;
      }
#else
      case kWrap: {
        // The remainder keeps the sign of the sum, hence the correction below: -8092 becomes
        // 24676.
        int32_t r = int32_t(float(i) + levels) % 32768;
        while (r < 0) r += 32768;
        table[i] = Entry(r);  // white wraps to 0 at offset 0, as in the float build
        break;
      }
      case kSolarize: {
        const int32_t d = std::abs(int32_t(float(i) + levels)) % 65536;
        // Exactly 32768 passes through, so white survives offset 0. Above it the value falls
        // again: 40000 gives 32768 - 7232 = 25536.
        table[i] = Entry(d < 32769 ? d : 32768 - (d & 0x7FFF));
        break;
      }
      default: {
        const double x = std::min(double(i) / 16384.0 - 1.0, 1.0);
        table[i] = Entry(int32_t((std::sin(std::asin(x) + double(levels) * kPi / 32768.0) + 1.0) * 16384.0 + 0.5));
        break;
      }
#endif
    }
  }
}

#endif

ColorOffsetRenderer::ColorOffsetRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                         const PixWorld& dest, ColorOffsetParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDest(dest), mParams(params) {
  mParams.mRedOffset = keyFrame.GetParamValue(kRedOffsetID).Float() / 360.0f;
  mParams.mGreenOffset = keyFrame.GetParamValue(kGreenOffsetID).Float() / 360.0f;
  mParams.mBlueOffset = keyFrame.GetParamValue(kBlueOffsetID).Float() / 360.0f;
  // Cleaned here so that the snapshot holds a valid mode; InitLUT checks again because it is
  // public and can be called with any value.
  mParams.mOverflowMode = KnownMode(keyFrame.GetParamValue(kOverflowBehaviorID).Int());
  mParams.mRedTable = colorlut::AllocateTable();
  mParams.mGreenTable = colorlut::AllocateTable();
  mParams.mBlueTable = colorlut::AllocateTable();
  InitLUT(mParams.mRedTable.get(), mParams.mRedOffset, mParams.mOverflowMode);
  InitLUT(mParams.mGreenTable.get(), mParams.mGreenOffset, mParams.mOverflowMode);
  InitLUT(mParams.mBlueTable.get(), mParams.mBlueOffset, mParams.mOverflowMode);
  // Borrowed pointers: the tables stay owned by mParams.
  mRed.mTable = mParams.mRedTable.get();
  mGreen.mTable = mParams.mGreenTable.get();
  mBlue.mTable = mParams.mBlueTable.get();
}

void ColorOffsetRenderer::Render() { RunColorPixelPass(GetHost(), mSource, mDest, ColorOffsetPass(*this)); }

// Copies only the three table pointers, so the tables must be filled before a pass is made.
ColorOffsetPass::ColorOffsetPass(const ColorOffsetRenderer& renderer)
    : mRed(renderer.mRed.mTable), mGreen(renderer.mGreen.mTable), mBlue(renderer.mBlue.mTable) {}

#if defined(KRV_BUILD_FLOAT)
void ColorOffsetPass::Row(const Pix* in, Pix* out, long width) const {
  colorlut::ReadColoursRow(mRed, mGreen, mBlue, in, out, width);
}
#endif

void ColorOffsetPass::operator()(const Pix& in, Pix& out) const {
#if defined(KRV_BUILD_FLOAT)
  colorlut::ReadColours(mRed, mGreen, mBlue, in, out);
#else
  out.red = colorlut::Read(mRed, long(in.red));
  out.green = colorlut::Read(mGreen, long(in.green));
  out.blue = colorlut::Read(mBlue, long(in.blue));
#endif
}

}  // namespace ColorOffsetFilterNS
