#pragma once

#include <cstdint>
#include <vector>

#include "image/PixWorld.h"
#include "pixelops/filter/ChannelChoices.h"

// Restores chosen channels of a processed image (the destination) from its source, over the
// rows and columns the two share.
class ChannelMixer {
 public:
  ChannelMixer(const PixWorld& source, const PixWorld& destination, const PixWorld& third,
               OutputChannelChoice choice);
  virtual ~ChannelMixer() = default;

  // By the output choice: the unchosen colours restored, or (choice 7) each colour made
  // abs(source - processed).
  void CopySource();
  // By the processed channels to keep.
  void CopySource(BlurChannels channels);

#if !defined(KRV_BUILD_FLOAT)
  using Channel = PixelTraits<Pix>::Channel;
  // What one output channel of ShiftChannels takes from the source pixel.
  enum ChannelFrom : int32_t {
    kFromLuma = 0, kFromRed = 1, kFromGreen = 2, kFromBlue = 3, kFromAlpha = 4, kFromFull = 5, kFromZero = 6,
    kFromInvertedLuma = 7, kFromInvertedRed = 8, kFromInvertedGreen = 9, kFromInvertedBlue = 10,
    kFromLumaTable = 11, kFromRedTable = 12, kFromGreenTable = 13, kFromBlueTable = 14,
  };
  static constexpr int kTableEntries = sizeof(Channel) == 1 ? 256 : 4097;

  // One value per pixel of a line (the mixer's width) taken by the selector; an unknown
  // selector leaves the buffer as it is.
  void MakeChannelBuffer(Channel* buffer, const Pix* sourceLine, ChannelFrom from) const;
  // The four buffers filled by the four selectors, then written as red, green, blue, alpha.
  void ShiftChannels(const Pix* sourceLine, Pix* destinationLine);

  void SetChannelFrom(int output, ChannelFrom from) { mChannelFrom[output & 3] = from; }
  // Indexed by the channel value (8-bit) or the value >> 3 (16-bit).
  Channel* LookupTable() { return mTable.data(); }
#endif

 private:
  const PixWorld* mSource;
  const PixWorld* mDestination;
  const PixWorld* mThird;
  OutputChannelChoice mChoice;
  int mWidth;
#if !defined(KRV_BUILD_FLOAT)
  std::vector<Channel> mBuffers[4];
  ChannelFrom mChannelFrom[4] = {kFromRed, kFromGreen, kFromBlue, kFromAlpha};
  std::vector<Channel> mTable;
#endif
};
