#include "pixelops/composite/CompositePixMaps.h"
#include "pixelops/maputil/PixMapAlpha.h"

void CompositePixMapsBehind(const PixWorld& source, const PixWorld& destination, const PixWorld* mask,
                            float opacity, bool copy, Host* host) {
  if (!destination.GetBaseAddress()) return;
  // The scratch is freed on every way out; no storage throws the memory error.
  PixWorld faded;
  faded.Size(destination.Box(), true);
  CopyAndScaleAlpha(source, faded, opacity / 2.56f, host);
  CompositePixMaps(destination, faded, mask, 256.0f, copy, host, false);
  faded.CopyTo(destination);
}
