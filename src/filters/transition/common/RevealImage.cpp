/*
 * Picks the image to dissolve into. The returned reference points into either the layer or the
 * caller's blank, so both must outlive its use.
 */
#include "filters/transition/common/RevealImage.h"

#include "compat/MemoryHandles.h"

namespace transitionreveal {

const PixWorld &RevealOrBlank(const ShellLayer &layer, const PixWorld &source,
                              PixWorld &blank) {
  if (layer.IsValid() && layer.World().GetBaseAddress() != nullptr)
    return layer.World();
  blank.Size(source.Box(), true, true);
  // A source without pixels is let through: a blank without pixels is then no failed allocation.
  if (blank.GetBaseAddress() == nullptr && source.GetBaseAddress() != nullptr) {
    const int error = MemError();
    throw int(error != 0 ? error : -108);
  }
  return blank;
}

} // namespace transitionreveal
