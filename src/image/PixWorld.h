#pragma once

#include <cstdint>

#include "image/BuildPixel.h"
#include "image/ImageGeometry.h"
#include "image/XGWorld.h"

class EffectOptions;  // the per-world option set of the plug-in shell
class FlatLight;      // a light laid over composites
class Host;

// One image row: its first pixel, the row bytes and the width in pixels.
struct PixLine {
  Pix* pixels;
  int32_t rowBytes;
  int32_t width;
};

// The image every renderer reads and writes: an XGWorld (shared, counted storage) with the
// whole-image pixel operations and an option set carrying the use-alpha option.
//
// Pixel operations work on the wrapped storage and do nothing without it. Operations that
// take or write pixel values of the build's type (FillRGB, SetAlpha, Composite,
// CompositeMask, the channel copies) do nothing on an image of another depth; Fill,
// Duplicate, FlipImage, ScaleAlpha, EraseAlpha and the conversions work at the image's own
// depth. Channel copies and composites work on the overlap of the images.
class PixWorld : public XGWorld {
 public:
  static constexpr uint32_t kUseAlphaOptionID = 0x3E50001;  // group 997, index 1

  PixWorld();
  PixWorld(const PixWorld& other);  // shares the pixels, starts a fresh option set
  explicit PixWorld(XIImageAlloc* alloc);
  explicit PixWorld(const XIImage* image);
  // Native storage of r's size, cleared to transparent when it was obtained (use-alpha then
  // reads true). Never throws for missing storage: callers test GetBaseAddress.
  explicit PixWorld(const ShortRect& r);
  explicit PixWorld(const Rect& r);
  PixWorld(int width, int height);
  ~PixWorld() override;

  // Shares the other world's pixels and keeps this world's own options.
  PixWorld& operator=(const PixWorld& other);

  // By value: workers of one render ask the same world at once.
  ShortRect Box() const;
  PixLine Line(int y) const;

  // Gives the world storage of r's size (reusing it when the size is unchanged) and clears it
  // to transparent. Without storage afterwards: throws the memory error when throwOnFailure
  // is set, else returns false.
  bool Size(const ShortRect& r, bool throwOnFailure, bool unused = false);
  bool Size(unsigned width, unsigned height, bool throwOnFailure, bool unused = false);
  bool Size(const PixWorld& other, bool throwOnFailure, bool unused = false);

  void SetUseAlpha(bool useAlpha) const;
  bool GetUseAlpha() const;
  EffectOptions* GetEffectOptions() const { return mEffectOptions; }

  // Writes c into r clipped to the image, converting it to the image's depth; then sets
  // use-alpha to (c's alpha is not full), also when the clipped rectangle is empty.
  void Fill(const ShortRect& r, Pix c) const;
#if defined(KRV_BUILD_FLOAT)
  void FillRGB(float red, float green, float blue) const;
#else
  void FillRGB(int red, int green, int blue) const;
#endif
  void SetAlpha(PixelTraits<Pix>::Channel alpha) const;
  void ScaleAlpha(float percent) const;
  void EraseAlpha(ShortRect r, unsigned char keep, unsigned char invert) const;
  void FlipImage(short code) const;

  void CopyTo(const PixWorld& dst, const Rect* area = nullptr) const;
  // Destination rows [first, end) of CopyTo(dst, area): bands of one copy may run at once.
  void CopyRowsTo(const PixWorld& dst, long first, long end, const Rect* area = nullptr) const;
  void Duplicate(const PixWorld& src) const;
  void DuplicateAlpha(const PixWorld& src) const;
  void DuplicateRed(const PixWorld& src) const;
  void DuplicateGreen(const PixWorld& src) const;
  void DuplicateBlue(const PixWorld& src) const;
  void DuplicateRedGreen(const PixWorld& src) const;
  void DuplicateRedBlue(const PixWorld& src) const;
  void DuplicateGreenBlue(const PixWorld& src) const;
  void DuplicateColor(const PixWorld& src) const;

  void Copy8toFloat(const PixWorld& src) const;
  void Copy16ToFloat(PixFloat* out, int width, int height, int rowBytes) const;
#if defined(KRV_BUILD_16BIT)
  void CopyFloatTo16(const PixFloat* in, int width, int height, int rowBytes) const;
  void Copy8to16(const PixWorld& src) const;
  void Copy16to8(const PixWorld& src) const;
#endif

  // src copied (equal sizes) or resampled to fill this world.
  void CopyFrame(Host* host, const PixWorld& src) const;
  // An anti-aliased line of colour c; the end points go in as 16.16 fixed point.
  void DrawLine(float fromX, float fromY, float toX, float toY, Pix c) const;
  // This world composited onto dst (opacity 0 .. 256), with an optional matte and light.
  void Composite(const PixWorld& dst, PixWorld* matte, ShortRect srcRect, ShortRect dstRect, float opacity,
                 FlatLight* light) const;
  // Colour c laid over dst through this world's alpha, centred on dst.
  void CompositeMask(const PixWorld& dst, PixWorld* other, Pix c) const;
  void RenderMessage(char* title, char* message) const;
  void InitDebuggingData() const {}

 private:
  void CopyChannels(const PixWorld& src, unsigned mask) const;

  EffectOptions* mEffectOptions = nullptr;
  mutable bool mUseAlpha = false;  // kept here while no option set is bound
};
