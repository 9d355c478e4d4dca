#pragma once

#include <array>
#include <cstddef>

#include "image/ImageView.h"
#include "pixelops/blur/BlurShape.h"

class Host;
class PassProgress;

// The channel blurs' passes over all four channels of the build's images at once, each channel
// (pixel sample) with its own radius. Every channel comes out bit for bit as ChannelBoxBlur or
// ChannelTriangleBlur leave it in a channel buffer of the build's depth: the same plan of each
// radius, the same running sums started at the same end of each line, the same stores. A
// radius below 0.05 (or NaN) passes its channel through untouched, as the one-channel blur's
// copy does.
//
// The one-channel blurs write each pass transposed so that both directions run along rows;
// here the vertical pass walks down blocks of columns instead (each column's sums on their
// own, as along a transposed row), so both passes read and write whole pixels along rows and
// nothing is transposed. One pass reads each pixel once for all four channels, where blurring
// channel by channel reads and rewrites the image once per channel.
namespace FourChannelBlur {

// Radii by pixel sample: alpha, red, green, blue.
using Radii = std::array<float, 4>;

enum class Direction { kHorizontal, kVertical };

// Filters src (the build's pixels, top row first) along its rows or its columns into dst, over
// the overlap of the two (dst and src do not share pixels). With useJobs the lines run as groups on the host's
// job queue (results do not depend on the groups); otherwise on the calling thread, telling
// progress (which may be null) line by line. Throws 517 when the render is stopped.
void Pass(const ImageView& dst, const ImageView& src, BlurShape shape, const Radii& radius, Direction direction,
          Host* host, bool useJobs, PassProgress* progress);

// Both directions in one sweep down the image: horizontal radii, then vertical ones, src into
// dst over the overlap of the two (which may be one image), edges clamped at the overlap's
// edges. The same pixels, bit for bit, as the horizontal pass into a scratch image of the
// overlap's size followed by the vertical pass into dst.
//
// Where every blurred channel of each direction shares one window (float build, AVX2), the
// rows blurred across go into a ring of rows instead of a scratch image: bands of rows go
// across ahead of the bands going down out of the ring, each column carrying its sums from
// band to band, all of it one round of jobs that take the next task as they come free. The
// image crosses memory once each way instead of twice. Elsewhere the two passes run.
// Threads, progress and the stop as for Pass; on one thread progress is told step by step.
void Blur(const ImageView& dst, const ImageView& src, BlurShape shape, const Radii& horizontal, const Radii& vertical,
          Host* host, bool useJobs, PassProgress* progress);

// A scratch image of the build's pixels, its rows on 64-byte lines, not cleared (each pass
// writes all of it that the next one reads). Its storage is kept for the next one when it goes
// (one block for the process). Throws std::bad_alloc.
class WorkImage {
 public:
  WorkImage(long width, long height);
  ~WorkImage();
  WorkImage(const WorkImage&) = delete;
  WorkImage& operator=(const WorkImage&) = delete;
  const ImageView& View() const { return mView; }

 private:
  void* mData = nullptr;
  size_t mBytes = 0;
  ImageView mView;
};

}  // namespace FourChannelBlur
