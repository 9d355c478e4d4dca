/*
 * Scales one world into another by the first way that applies: a plain copy, the integer builds'
 * aspect resampler, or the polygon resampler fetched from a table of function pointers. Zooming
 * uses the same table's DVE entry with a key frame filled here. The table starts with null
 * entries, so the renderers must be set before the first call that needs one. Loading the module
 * also registers ResizePixMap with the image core.
 */
#include "pixelops/maputil/ResizePixMap.h"

#include "image/PixWorldServices.h"
#include "params/KeyFrame.h"
#include "params/ParameterValue.h"
#include "pixelops/maputil/ResampleServices.h"
#include "platform/math/ProcessTimer.h"

#if !defined(KRV_BUILD_FLOAT)
#include "pixelops/maputil/HalvedSizeResample.h"
#endif

#if defined(KRV_BUILD_FLOAT)
const char* const kResizeTimerName = "Resize PixMaps float  ";
#elif defined(KRV_BUILD_8BIT)
const char* const kResizeTimerName = "Resize PixMaps 8 bit  ";
#else
const char* const kResizeTimerName = "Resize PixMaps 16 bit ";
#endif

// The table is made on the first call, so code running during static initialisation can already
// fill it, whatever the order of the translation units.
ResampleServices& GetResampleServices() {
  static ResampleServices services;
  return services;
}

void ResizePixMap(Host* host, const PixWorld& src, const PixWorld& dst, bool opaque, bool second) {
  ProcessTimer timer(kResizeTimerName);
  const ShortRect from = src.Box(), to = dst.Box();
  // Whole boxes are compared, so equal sizes at different origins still go on to resampling.
  if (from == to) {
    src.CopyTo(dst);
    return;
  }
#if !defined(KRV_BUILD_FLOAT)
  if (opaque || !second) {
    AspectResample fast(host, src, dst, opaque, false);
    if (fast.Applies()) {
      fast.Resample();
      return;
    }
  }
#endif
  auto resize = GetResampleServices().polygonResize;
  if (!resize) throw kImageServiceMissingErr;
  auto corners = [](const ShortRect& r, Vector2* out) {
    out[0] = Vector2{float(r.top), float(r.left)};
    out[1] = Vector2{float(r.top), float(r.right)};
    out[2] = Vector2{float(r.bottom), float(r.right)};
    out[3] = Vector2{float(r.bottom), float(r.left)};
  };
  ResizeQuad quad;
  corners(to, quad.destination);
  corners(from, quad.source);
  quad.layerTransparency = opaque ? 1 : (second ? 0 : 4);
  resize(host, src, dst, quad);
}

void ZoomPixMap(Host* host, const PixWorld& src, const PixWorld& dst, Vector2& centre, float percent) {
  // The service is looked up before the key frame is made, so a missing renderer throws without
  // touching the host.
  auto draw = GetResampleServices().dveDraw;
  if (!draw) throw kImageServiceMissingErr;
  KeyFrame frame(host);
  // Records made first, as the shell does: a host whose default interpolation is 0 would
  // otherwise keep none of the values and the zoom would draw the layer unscaled.
  const auto set = [&frame](uint32_t id, ParameterValue value) {
    frame.SetParameterInterpolation(id, 4);
    frame.SetParamValue(id, value);
  };
  set(1, ParameterValue::FromFloat(percent));
  set(2, ParameterValue::FromFloat(percent));
  set(10, ParameterValue::FromFloat(centre.x));
  set(9, ParameterValue::FromFloat(centre.y));
  set(0x8E00B0, ParameterValue::FromInt(1));
  draw(host, src, dst, frame);
}

void InstallResizeService() { GetPixWorldServices().resizePixMap = &ResizePixMap; }

namespace {
// Worlds of other sizes are copied into frames through this resize from start-up on.
const bool sResizeInstalled = (InstallResizeService(), true);
}  // namespace
