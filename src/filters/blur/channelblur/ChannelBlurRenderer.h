#pragma once

#include "filters/blur/channelblur/ChannelBlurParams.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/render/BaseRenderer.h"
#include "pixelops/channel/ChannelBuffer.h"

namespace ChannelBlurFilterNS {

// Channel numbers of ExtractChannel and RestoreChannel.
enum ChannelNumber : int { kChannelRed = 0, kChannelGreen = 1, kChannelBlue = 2, kChannelAlpha = 3 };

// Blurs red, green, blue and alpha each by its own horizontal and vertical amount with the
// channel passes at the build's depth, optionally between premultiplying colour by alpha and
// dividing it out again. Works on the overlap of source and destination.
class ChannelBlurRenderer : public BaseRenderer {
 public:
  using Buffer = ChannelBuffer<BuildChannel>;

  // Reads the key frame into params: blur type, amounts (the horizontal ones standing for the
  // vertical ones under "Link Vertical") scaled to the render, "Premultiply Alpha".
  ChannelBlurRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                      ChannelBlurParams& params);

  // Source to destination. Throws 517 when a pass sees the user stop, and out-of-memory
  // failures for the buffers.
  void Render();
  // All four channels from input to output (which may be the same image), each stage as one
  // pass per direction over the four channels together.
  void RenderBlur(const PixWorld& input, const PixWorld& output);
  // The same, channel by channel through one channel buffer: the same pixels, bit for bit.
  void RenderBlurByChannel(const PixWorld& input, const PixWorld& output);
  // One channel's blur stages, in place.
  void RenderBlurChannel(float horizontal, float vertical, Buffer& buffer);

  // One channel between an image (top row first) and the buffer, over the overlap of the two.
  static void ExtractChannel(const PixWorld& image, Buffer& buffer, int channel);
  static void RestoreChannel(const PixWorld& image, const Buffer& buffer, int channel);

 private:
  // The host's answer between two stages: true asks to skip the second one.
  bool StopRequested();

  const PixWorld& mSource;
  const PixWorld& mDest;
  ChannelBlurParams& mParams;
};

}  // namespace ChannelBlurFilterNS
