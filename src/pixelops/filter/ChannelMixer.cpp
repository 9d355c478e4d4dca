/*
 * Puts source channels back into a processed image, or replaces the processed colours by their
 * distance from the source, writing over the destination in place. The integer builds can also
 * compose a line's four channels from source channels, luma, constants and a lookup table; each
 * output is gathered in its own buffer before the pixels are written. The mixer holds only the
 * addresses of its images, so they must outlive it.
 */
#include "pixelops/filter/ChannelMixer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <type_traits>

namespace {

// A negative extent counts as 0, so the loops over it do not run.
int SharedWidth(const PixWorld& a, const PixWorld& b) { return int(std::max(0L, std::min(a.GetWidth(), b.GetWidth()))); }
int SharedRows(const PixWorld& a, const PixWorld& b) { return int(std::max(0L, std::min(a.GetHeight(), b.GetHeight()))); }

// The smaller value is taken from the larger, so an integer result is never negative and fits the
// channel: 10 and 250 give 240 in either order.
template <typename C>
C Difference(C a, C b) {
  if constexpr (std::is_floating_point_v<C>) return std::fabs(a - b);
  else return C(a > b ? a - b : b - a);
}

void Restore(const PixWorld& source, const PixWorld& destination, RestoredChannels r) {
  if (!source.GetBaseAddress() || !destination.GetBaseAddress()) return;
  const int rows = SharedRows(source, destination), width = SharedWidth(source, destination);
  for (int y = 0; y < rows; ++y) {
    const Pix* s = source.Line(y).pixels;
    Pix* d = destination.Line(y).pixels;
    for (int x = 0; x < width; ++x) {
      if (r.alpha) d[x].alpha = s[x].alpha;
      if (r.red) d[x].red = s[x].red;
      if (r.green) d[x].green = s[x].green;
      if (r.blue) d[x].blue = s[x].blue;
    }
  }
}

}  // namespace

ChannelMixer::ChannelMixer(const PixWorld& source, const PixWorld& destination, const PixWorld& third,
                           OutputChannelChoice choice)
    : mSource(&source), mDestination(&destination), mThird(&third), mChoice(choice),
      mWidth(SharedWidth(source, destination)) {
#if !defined(KRV_BUILD_FLOAT)
  for (auto& b : mBuffers) b.assign(size_t(mWidth), Channel(0));
  mTable.resize(kTableEntries);
  // The table starts as an identity. In 16 bits one entry serves eight neighbouring values: 1003
  // reads entry 125 and gives 1000.
  for (int i = 0; i < kTableEntries; ++i) mTable[size_t(i)] = Channel(sizeof(Channel) == 1 ? i : std::min(i * 8, 32768));
#endif
}

void ChannelMixer::CopySource() {
  if (mChoice != kOutputDifference) {
    Restore(*mSource, *mDestination, RestoredFor(mChoice));
    return;
  }
  if (!mSource->GetBaseAddress() || !mDestination->GetBaseAddress()) return;
  const int rows = SharedRows(*mSource, *mDestination);
  // The difference overwrites the processed colour, so a second call would start from it: source
  // 100 and processed 130 give 30, then 70. Alpha stays as processed.
  for (int y = 0; y < rows; ++y) {
    const Pix* s = mSource->Line(y).pixels;
    Pix* d = mDestination->Line(y).pixels;
    for (int x = 0; x < mWidth; ++x) {
      d[x].red = Difference(s[x].red, d[x].red);
      d[x].green = Difference(s[x].green, d[x].green);
      d[x].blue = Difference(s[x].blue, d[x].blue);
    }
  }
}

void ChannelMixer::CopySource(BlurChannels channels) { Restore(*mSource, *mDestination, RestoredFor(channels)); }

#if !defined(KRV_BUILD_FLOAT)

void ChannelMixer::MakeChannelBuffer(Channel* buffer, const Pix* line, ChannelFrom from) const {
  constexpr uint32_t kFull = uint32_t(BuildTraits::kWhiteLevel);
  constexpr int kShift = sizeof(Channel) == 1 ? 0 : 3;
  // The weights add up to 256, so the shift by 8 gives a grey back unchanged: 200 × 256 >> 8 is
  // 200.
  auto luma = [](const Pix& p) { return uint32_t((77u * p.red + 150u * p.green + 29u * p.blue) >> 8); };
  // The index is capped because a 16-bit channel can hold more than the table covers: 40000 >> 3
  // is 5000 and reads entry 4096.
  auto table = [this](uint32_t v) { return mTable[size_t(std::min<uint32_t>(v >> kShift, kTableEntries - 1))]; };
  for (int x = 0; x < mWidth; ++x) {
    const Pix& p = line[x];
    uint32_t v;
    switch (from) {
      case kFromLuma: v = luma(p); break;
      case kFromRed: v = p.red; break;
      case kFromGreen: v = p.green; break;
      case kFromBlue: v = p.blue; break;
      case kFromAlpha: v = p.alpha; break;
      case kFromFull: v = kFull; break;
      case kFromZero: v = 0; break;
      // Limited before the subtraction, which is unsigned: a value above full would wrap to a huge
      // number.
      case kFromInvertedLuma: v = kFull - std::min(luma(p), kFull); break;
      case kFromInvertedRed: v = kFull - std::min<uint32_t>(p.red, kFull); break;
      case kFromInvertedGreen: v = kFull - std::min<uint32_t>(p.green, kFull); break;
      case kFromInvertedBlue: v = kFull - std::min<uint32_t>(p.blue, kFull); break;
      case kFromLumaTable: v = table(luma(p)); break;
      case kFromRedTable: v = table(p.red); break;
      case kFromGreenTable: v = table(p.green); break;
      case kFromBlueTable: v = table(p.blue); break;
      default: return;
    }
    buffer[x] = Channel(v);
  }
}

// All four buffers are filled before the first pixel is written, so both pointers may name the
// same line, for instance to swap red and blue in place. Both lines need at least the mixer's
// width in pixels.
void ChannelMixer::ShiftChannels(const Pix* sourceLine, Pix* destinationLine) {
  for (int c = 0; c < 4; ++c) MakeChannelBuffer(mBuffers[c].data(), sourceLine, mChannelFrom[c]);
  for (int x = 0; x < mWidth; ++x) {
    Pix& d = destinationLine[x];
    d.red = mBuffers[0][size_t(x)];
    d.green = mBuffers[1][size_t(x)];
    d.blue = mBuffers[2][size_t(x)];
    d.alpha = mBuffers[3][size_t(x)];
  }
}

#endif
