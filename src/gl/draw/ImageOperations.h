#pragma once

#include "gl/Color.h"
#include "gl/GLExport.h"
#include "gl/runtime/ApplyModeValues.h"

class XIImage;

// The toolkit's whole-image operations. Each may be called from any thread: off the GL
// worker it runs there and returns when done. When the work fails on the worker the
// destination is cleared to transparent, and Shared::LastRequestSucceeded() is false.
namespace OGL_KRV6_AE {

// The source drawn over the destination, converting between pixel formats; images of
// identical description are copied byte for byte on the calling thread.
KRV_GL_EXPORT void Copy(const XIImage* source, XIImage* destination);

// The colour over every pixel. Transparent clears zero the bytes on the calling thread.
KRV_GL_EXPORT void Clear(XIImage* image, Color color);

// Front (masked by the mask's alpha when the mask is valid) combined with back through the
// mode's program at the given mix, tile by tile. A mode above 48 draws the tile with no
// program. The front is not checked: an invalid one draws nothing.
KRV_GL_EXPORT void ApplyModeTheaded(const XIImage* front, const XIImage* back, const XIImage* mask,
                                    XIImage* destination, PixelApplyMode mode, float opacity);

namespace imageops {
// Test seam: called on the worker after every drawn tile with the tile's index; what it
// throws ends the operation as a failure of the worker.
KRV_GL_EXPORT extern void (*sTileHook)(int tile);
}  // namespace imageops

}  // namespace OGL_KRV6_AE
