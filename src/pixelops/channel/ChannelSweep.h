#pragma once

#include <functional>

#include "image/BuildPixel.h"
#include "image/ImageView.h"
#include "pixelops/blur/BlurShape.h"

class Host;

// A float channel's two passes, horizontal then vertical, in one sweep through a ring of rows
// (as FourChannelBlur::Blur sweeps pixels): four rows go across together as the lanes of one
// vector, four neighbouring columns go down together. The same samples, bit for bit, as the
// transposing passes of ChannelBoxBlur<float> or ChannelTriangleBlur<float> (sums in double,
// samples sanitised on entry, the box's results limited to 0 .. 1), without their work buffer.
namespace ChannelSweep {

// src into dst (which may share storage), both of one size and of 32-bit samples. Applies in
// the float build on a processor with AVX2, for radii both at least 0.05 (finite); returns
// false, having written nothing, elsewhere. With useJobs the rows and columns run as groups on
// the host's job queue; results do not depend on the groups. Throws 517 when the render is
// stopped, std::bad_alloc for its scratch.
bool Blur(const ImageView& dst, const ImageView& src, BlurShape shape, float horizontal, float vertical, Host* host,
          bool useJobs);

// Writes the samples of four rows as the lanes of `width` pixels: lane l of pixel x is sample
// x of row rows[l]. Called from the jobs at once, each time with rows of its own.
using RowQuadMaker = std::function<void(const long (&rows)[4], Pix* lanes, long width)>;

// Blur with the source's samples made row by row as the sweep goes across, so they are never
// stored whole: dst receives what Blur would give from a source whose rows make writes. The
// same conditions apply (dst of 32-bit samples); returns false, having called make for no row,
// where they do not.
bool BlurMadeRows(const ImageView& dst, const RowQuadMaker& make, BlurShape shape, float horizontal, float vertical,
                  Host* host, bool useJobs);

}  // namespace ChannelSweep
