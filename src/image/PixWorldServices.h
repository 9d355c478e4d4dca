#pragma once

#include <cstdint>

#include "image/BuildPixel.h"
#include "image/ImageGeometry.h"

class EffectOptions;
class FlatLight;
class Host;
class PixWorld;

// What PixWorld uses of other subsystems, installed by those subsystems when they start up.
// A missing service falls back where the image core can do the work itself (compositing,
// a use-alpha flag kept in the world); otherwise the operation fails with
// kImageServiceMissingErr, except text, which then draws nothing.
inline constexpr int kImageServiceMissingErr = 512;

struct PixWorldServices {
  // The per-world option set: created by every PixWorld constructor, deleted with the world.
  EffectOptions* (*createEffectOptions)() = nullptr;
  void (*deleteEffectOptions)(EffectOptions* options) = nullptr;
  bool (*getBoolOption)(const EffectOptions* options, uint32_t id) = nullptr;
  void (*setBoolOption)(EffectOptions* options, uint32_t id, bool value) = nullptr;

  // Compositing of the pixel operations; without them Composite uses its own "over".
  void (*compositePixMaps)(const PixWorld& src, const PixWorld& dst, const PixWorld* matte, float opacity,
                           bool replace) = nullptr;
  void (*compositeOffsetPixMaps)(const PixWorld& src, const PixWorld& dst, const PixWorld* matte,
                                 const ShortRect& srcRect, const ShortRect& dstRect, float opacity,
                                 bool replace) = nullptr;

  // Resizes src to fill dst (CopyFrame of worlds of different sizes).
  void (*resizePixMap)(Host* host, const PixWorld& src, const PixWorld& dst, bool opaque, bool second) = nullptr;

  // Anti-aliased line between two points in 16.16 fixed point (x, y), alpha mode 1.
  void (*drawLine)(const PixWorld& world, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY,
                   Pix colour) = nullptr;

  // Two text lines drawn into the world.
  void (*renderMessage)(const PixWorld& world, const char* title, const char* message) = nullptr;

  // The light of a lit composite: whether any of its lighting switches is set, and lighting
  // one pixel copy in place for an image position, in the build's own units.
  bool (*lightIsOn)(const FlatLight* light) = nullptr;
  void (*lightPixel)(const FlatLight* light, Pix& pixel, float row, float column) = nullptr;

  // Raises the memory error of a failed allocation (an exception carrying the code).
  [[noreturn]] static void ThrowMemoryError(int code);
};

// The services of this build's module (one set per module).
PixWorldServices& GetPixWorldServices();
