#include <utility>

#include "host/Host.h"
#include "pixelops/channel/ChannelSweep.h"
#include "pixelops/channel/UprightRows.h"
#include "pixelops/floatmap/Float32Map.h"
#include "pixelops/floatmap/Float32MapChannels.h"

// A channel map blurred as it is made: the blur's pass across takes each row's channel values
// straight from the image.
namespace {

#if defined(KRV_BUILD_FLOAT)
// Lane `lane` of every pixel from one image row, the channel fixed so that its arithmetic is
// chosen once per row.
template <int kChannel>
void LaneRow(const Pix* in, float* lanes, long width, Float32MapChannels::Form form) {
  float v = 0.0f;
  for (long x = 0; x < width; ++x) {
    Float32MapChannels::Value(in[x], kChannel, form, v);
    lanes[4 * x] = Float32MapChannels::Normalised(v);
  }
}

using LaneRowFunction = void (*)(const Pix*, float*, long, Float32MapChannels::Form);

template <int... kChannels>
LaneRowFunction LaneRowOf(int channel, std::integer_sequence<int, kChannels...>) {
  LaneRowFunction f = nullptr;
  ((channel == kChannels ? (f = &LaneRow<kChannels>, 0) : 0), ...);
  return f;
}
#endif

}  // namespace

Float32Map::Float32Map(const PixWorld& image, Float32MapChannel channel, int pad, bool normalised,
                       const Float32MapBlur& blur) {
  const bool filled = InitFor(image, channel, false, pad, normalised);
  if (filled && SweepBlurredChannelMap(image, channel, normalised, blur)) return;
  if (normalised)
    MakeChannelMapNormalized(image, channel);
  else
    MakeChannelMap(image, channel);
  BlurMapToMap(blur.horizontal, blur.vertical, blur.host, this, blur.fullScale, blur.box);
}

bool Float32Map::SweepBlurredChannelMap(const PixWorld& image, Float32MapChannel channel, bool normalised,
                                        const Float32MapBlur& blur) {
#if defined(KRV_BUILD_FLOAT)
  const ImageView view = UprightPixels(image);
  if (!view.HasPixels() || view.width != mColumns || view.height != mRows) return false;
  const LaneRowFunction laneRow = LaneRowOf(int(channel), std::make_integer_sequence<int, 14>{});
  if (laneRow == nullptr) return false;
  const auto form = normalised ? Float32MapChannels::kNormalised : Float32MapChannels::kPlain;
  float horizontal = blur.horizontal, vertical = blur.vertical;
  WidenRadii(horizontal, vertical, blur.host);
  const ChannelSweep::RowQuadMaker make = [&](const long (&rows)[4], Pix* lanes, long width) {
    for (size_t l = 0; l < 4; ++l) laneRow(view.PixelRow<Pix>(rows[l]), reinterpret_cast<float*>(lanes) + l, width, form);
  };
  ImageView map;
  map.base = reinterpret_cast<uint8_t*>(Row(0));
  map.rowBytes = long(sizeof(float)) * mColumns;
  map.width = mColumns;
  map.height = mRows;
  map.bitsPerPixel = 32;
  const bool useJobs = blur.host != nullptr && blur.host->GetBankQueue() != nullptr;
  const BlurShape shape = blur.box ? BlurShape::kBox : BlurShape::kTriangle;
  if (!ChannelSweep::BlurMadeRows(map, make, shape, horizontal, vertical, blur.host, useJobs)) return false;
  mHost = blur.host;
  return true;
#else
  (void)image, (void)channel, (void)normalised, (void)blur;
  return false;
#endif
}
