#include <algorithm>

#include "pixelops/channel/ChannelBuffer.h"
#include "pixelops/channel/UprightRows.h"

// Moving a channel in and out of the build's images (the glow renderer's matte).
namespace {

using Channel = BuildChannel;
constexpr long kFull = BuildTraits::kWhiteLevel;

// A buffer value limited to 0 .. full, in the channel's units.
Channel Limited(Channel v) {
  if constexpr (BuildTraits::kIsInteger) {
    return std::min<Channel>(v, Channel(kFull));
  } else {
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;  // NaN counts as 0
  }
}

// colour × value for a value on the channel's full scale.
Channel Scaled(Channel colour, Channel value) {
  if constexpr (kFull == 255) {
    const int32_t p = int32_t(value) * int32_t(colour) + 128;
    return Channel((p + (p >> 8)) >> 8);
  } else if constexpr (kFull == 32768) {
    return Channel((int32_t(colour) * int32_t(value)) >> 15);
  } else {
    return colour * value;
  }
}

}  // namespace

template <>
void ChannelBuffer<Channel>::storeColor(const PixWorld& image, const Pix& colour) const {
  const ImageView view = UprightPixels(image);
  if (!view.HasPixels() || !this->mData) return;
  const long rows = std::min<long>(this->mHeight, view.height), columns = std::min<long>(this->mWidth, view.width);
  for (long i = 0; i < rows; ++i) {
    const Channel* values = this->Row(i);
    Pix* out = view.PixelRow<Pix>(i);
    for (long j = 0; j < columns; ++j) {
      const Channel v = Limited(values[j]);
      out[j].alpha = Channel(kFull);
      out[j].red = Scaled(colour.red, v);
      out[j].green = Scaled(colour.green, v);
      out[j].blue = Scaled(colour.blue, v);
    }
  }
}

template <>
void ChannelBuffer<Channel>::storeAlpha(const PixWorld& image) const {
  const ImageView view = UprightPixels(image);
  if (!view.HasPixels()) return;
  // Truncating halves: a smaller buffer sits centred, a larger one is cut to its centre.
  const long rowShift = (view.height - this->mHeight) / -2, columnShift = (view.width - this->mWidth) / -2;
  for (long y = 0; y < view.height; ++y) {
    Pix* out = view.PixelRow<Pix>(y);
    const long i = y + rowShift;
    const bool rowInside = this->mData && i >= 0 && i < this->mHeight;
    const Channel* values = rowInside ? this->Row(i) : nullptr;
    for (long x = 0; x < view.width; ++x) {
      const long k = x + columnShift;
      out[x].alpha = values && k >= 0 && k < this->mWidth ? Limited(values[k]) : Channel(0);
    }
  }
}

template <>
void ChannelBuffer<Channel>::copyAlpha(const PixWorld& image) {
  const ImageView view = UprightPixels(image);
  if (!view.HasPixels() || !this->mData) return;
  const long rows = std::min<long>(this->mHeight, view.height), columns = std::min<long>(this->mWidth, view.width);
  for (long i = 0; i < rows; ++i) {
    Channel* values = this->Row(i);
    const Pix* in = view.PixelRow<Pix>(i);
    for (long j = 0; j < columns; ++j) values[j] = in[j].alpha;
  }
}
