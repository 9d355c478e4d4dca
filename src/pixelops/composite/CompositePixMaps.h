#pragma once

#include <cstdint>

#include "image/PixWorld.h"
#include "image/render/SimpleMPRenderer.h"
#include "pixelops/composite/AlphaLookupTable.h"

class Host;

// The weight a top pixel gets, from the opacity (0..256), the copy flag (the top's own
// alpha ignored) and whether a mask's alpha takes part.
enum CompositeType : int32_t {
  kCompositeNothing = 0,
  kCompositeCopy = 1,
  kCompositeMask = 2,
  kCompositeOpacity = 3,
  kCompositeMaskOpacity = 4,
  kCompositeAlphaMask = 5,
  kCompositeAlpha = 6,
  kCompositeAlphaMaskOpacity = 7,
  kCompositeAlphaOpacity = 8,
};

CompositeType CompositeTypeFor(float opacity, bool copy, bool hasMask);

// count pixels of a top row over a bottom row by the top's alpha into out (which may be
// either row): the rows of kCompositeAlpha.
void CompositeRowByAlpha(const Pix* top, const Pix* bottom, Pix* out, int count);
#if defined(KRV_BUILD_FLOAT)
// The same with every top alpha first times scale, as a copy of the top row faded by
// CopyAndScaleAlpha would hold it, in one pass.
void CompositeRowByScaledAlpha(const Pix* top, float scale, const Pix* bottom, Pix* out, int count);
#endif

// Where a composite lands, in the images' own pixel coordinates: destination rows
// [top, bottom) and columns [left, right); the top image's pixel for (top, left) is at
// (sourceRow, sourceColumn). Clipped to the bottom, the destination rectangle, the part of
// the source rectangle inside the top image, and the mask.
struct CompositeArea {
  int top = 0, left = 0, bottom = 0, right = 0;
  int sourceRow = 0, sourceColumn = 0;
  bool Empty() const { return bottom <= top || right <= left; }
};

CompositeArea ComputeCompositeArea(const PixWorld& top, const PixWorld& bottom, const PixWorld* mask,
                                   const ShortRect& sourceRect, const ShortRect& destRect);

// Composites the area's rows, as strips on the job queue or on the calling thread.
class CompositeAreaRenderer : public SimpleMPRenderer {
 public:
  CompositeAreaRenderer(const PixWorld& top, const PixWorld& bottom, const PixWorld* mask, const CompositeArea& area,
                        CompositeType type, float opacity);
  // Without a queue (or a null host when asked for one) the rows run as one group here.
  void Render(bool useQueue, Host* host);
  void RenderStrip(LongRect& strip, uint32_t type, SimpleRenderLineSequence* job) override;
  void RenderRows(int first, int end);

 private:
  const PixWorld& mTop;
  const PixWorld& mBottom;
  const PixWorld* mMask;
  CompositeArea mArea;
  CompositeType mType;
  float mOpacity;
  AlphaLookupTable mTable;
};

// Top over bottom with the boxes as rectangles.
void CompositePixMaps(const PixWorld& top, const PixWorld& bottom, const PixWorld* mask, float opacity, bool copy);
void CompositePixMaps(const PixWorld& top, const PixWorld& bottom, const PixWorld* mask, float opacity, bool copy,
                      Host* host, bool frameBlend);
// The rectangle form; a null host runs one group on the calling thread.
void CompositePixMaps(const PixWorld& top, const PixWorld& bottom, const PixWorld* mask, const ShortRect& sourceRect,
                      const ShortRect& destRect, float opacity, bool copy, Host* host, bool frameBlend);
// Images that line up run on the queue; offsets run on the calling thread.
void CompositeOffsetPixMaps(const PixWorld& top, const PixWorld& bottom, const PixWorld* mask,
                            const ShortRect& sourceRect, const ShortRect& destRect, float opacity, bool copy);
// The source copied into the destination, the effect laid over it by its alpha.
void CompositeSourceUnderDest(const PixWorld& source, const PixWorld& destination, const PixWorld& effect, Host* host);
// The destination laid in front of a copy of the source faded to opacity (0..256): the
// destination composited (with the copy flag and mask) over the faded source, the result
// written back into the destination. Throws the memory error when no scratch image can be had.
void CompositePixMapsBehind(const PixWorld& source, const PixWorld& destination, const PixWorld* mask,
                            float opacity, bool copy, Host* host);

// Installs these composites as the image core's compositing services.
void InstallCompositeServices();
