// The renderer and pass "KRV Invert" and its obsolete twin share: one channel or a group of
// channels inverted directly, in an HLS view or in a YIQ view, chosen by the current filter's
// "Channel" value.
#pragma once

#include <cstdint>

#include "image/render/BaseRenderer.h"
#include "image/render/GenericXYProcess.h"

class PixWorld;

namespace KRVInvertFilterNS {

inline constexpr uint32_t kChannelID = 0x7C000D;

// The current filter's "Channel" values.
enum InvertChannel : int32_t {
  kInvertRGB = 0,
  kInvertRGBA = 1,
  kInvertRed = 2,
  kInvertGreen = 3,
  kInvertBlue = 4,
  kInvertAlpha = 5,
  kInvertHLS = 7,
  kInvertHue = 8,
  kInvertLightness = 9,
  kInvertSaturation = 10,
  kInvertYIQ = 12,
  kInvertLuminance = 13,
  kInvertInPhase = 14,
  kInvertQuadrature = 15,
  // 6, 11 and anything else copy the pixel.
};

// Inverts each row by the channel value *channel; the mode is chosen once per row.
class InvertPass : public BaseGenericXYPass {
 public:
  InvertPass(Host* host, const PixWorld& source, const PixWorld& dest, const int32_t* channel)
      : BaseGenericXYPass(&source, &dest, host), mChannel(channel) {}
  void RenderLine(uint32_t line, int32_t group) override;

 private:
  const int32_t* mChannel;
};

class KRVInvertRenderer : public BaseRenderer {
 public:
  KRVInvertRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest)
      : BaseRenderer(host, keyFrame), mSource(source), mDest(dest) {}
  // Reads "Channel" from the key frame and runs the pass by rows.
  void Render();

 private:
  const PixWorld& mSource;
  const PixWorld& mDest;
};

}  // namespace KRVInvertFilterNS
