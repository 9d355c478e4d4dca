#pragma once

#include <array>

#include "image/ImageView.h"
#include "pixelops/blur/BlurShape.h"

class Host;
class PassProgress;

// The channel blurs' passes over all four channels of the build's images at once, each channel
// (pixel sample) with its own radius. Every channel comes out bit for bit as ChannelBoxBlur or
// ChannelTriangleBlur's transposing pass leaves it in a channel buffer of the build's depth:
// the same plan of each radius, the same sums in the same order and the same stores. A radius
// below 0.05 (or NaN) passes its channel through untouched, as the one-channel blur's
// transposing copy does.
//
// One pass reads each source row once for all four channels and writes whole pixels, where
// blurring channel by channel reads and rewrites the image once per channel.
namespace FourChannelBlur {

// Radii by pixel sample: alpha, red, green, blue.
using Radii = std::array<float, 4>;

// Filters the rows of src (the build's pixels, top row first) along x and writes them
// transposed: pixel x of source row y lands in dst row x, column y, over the part of the two
// that has somewhere to go. With useJobs the rows run as groups on the host's job queue
// (results do not depend on the groups); otherwise on the calling thread, telling progress
// (which may be null) row by row. Throws 517 when the render is stopped.
void Pass(const ImageView& dst, const ImageView& src, BlurShape shape, const Radii& radius, Host* host,
          bool useJobs, PassProgress* progress);

// A transposed scratch image of the build's pixels, its rows on 64-byte lines, not cleared
// (each pass writes all of it that the next one reads). Throws std::bad_alloc.
class WorkImage {
 public:
  WorkImage(long width, long height);
  ~WorkImage();
  WorkImage(const WorkImage&) = delete;
  WorkImage& operator=(const WorkImage&) = delete;
  const ImageView& View() const { return mView; }

 private:
  void* mData = nullptr;
  ImageView mView;
};

}  // namespace FourChannelBlur
