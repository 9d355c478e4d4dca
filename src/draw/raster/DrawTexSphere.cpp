/*
 * Draws a textured, shaded ball by copying the caller's parameters into the depth-independent
 * settings and handing the drawer two callbacks, one that reads the texture and one that lights a
 * colour. Both callbacks refer to data owned by the caller and are used only while the call runs.
 */
#include "draw/raster/TexSphere.h"
#include "draw/raster/TexSphereLighting.h"
#include "draw/raster/TexSphereParams.h"
#include "draw/raster/WorldSurface.h"
#include "image/PixWorldAccessor.h"
#include "resample/area/AreaResample.h"

namespace {

// The source reads of the ball: point reads straight from the texture's storage, bilinear
// reads through the accessor and filtered reads through the resampler (point reads where
// either is missing).
struct TextureReads {
  ImageView view;
  const PixWorldAccessor* accessor;
  const AreaResample* resampler;

  Pix point(float u, float v) const {
    // Adding a half and then truncating picks the nearest pixel: u = 2.6 gives 3.1, so column 3.
    const float pu = u + 0.5f, pv = v + 0.5f;
    // The negated comparisons also reject NaN, which must not reach the conversion to long. In a
    // 100-pixel row, u = 99.4 reads column 99 and u = 99.5 is already outside, giving an empty
    // pixel.
    if (!view.Holds(BuildTraits::kBitsPerPixel) || !(pu >= 0.0f) || !(pv >= 0.0f) || pu >= float(view.width) ||
        pv >= float(view.height))
      return Pix{};
    return view.PixelRow<Pix>(long(pv))[long(pu)];
  }
  Pix bilinear(float u, float v) const { return accessor ? accessor->Pixel(u, v) : point(u, v); }
  Pix area(float u, float v, float fx, float fy) const {
    if (!resampler) return point(u, v);
    Pix out;
    // Whole numbers are pixel centres in u and v; the half moves those centres to .5 for the
    // resampler, a shift the bilinear read does not make.
    resampler->ResamplePix(u + 0.5f, v + 0.5f, fx, fy, out);
    return out;
  }
};

}  // namespace

void SDrawTexSphere(SDrawTexSphereParams& p) {
  if (!p.destination || !p.clip) return;
  FXDraw::TexSphereSettings b;
  b.over = p.over;
  b.radius = p.radius;
  b.x = p.x;
  b.y = p.y;
  b.textureMode = p.textureMode;
  b.bulge = p.bulge;
  b.upright = p.upright;
  b.shadingMode = p.shadingMode;
  b.shadingAmount = p.shadingAmount;
  b.alphaProfile = p.alphaProfile;
  b.opacity = p.opacity;
  b.smooth = p.smooth;
  b.scaleX = p.scaleX;
  b.scaleY = p.scaleY;
  b.unitX = p.unitX;
  b.unitY = p.unitY;
  b.lookBlend = p.lookBlend;
  b.lookX = p.lookX;
  b.lookY = p.lookY;
  TextureReads reads{ImageView{}, p.accessor, p.resampler};
  if (p.texture) {
    reads.view = FXDraw::ViewOfWorld(*p.texture);
    b.textureWidth = float(p.texture->GetWidth());
    b.textureHeight = float(p.texture->GetHeight());
  }
  const float gain = 2.0f * p.shadingAmount;
  auto shade = [&](const Pix& colour, float nx, float ny, float nz, bool twoSided, int64_t i, int64_t j) {
    const Vector3 n{nx, ny, nz};
    if (b.shadingMode == FXDraw::kShadeBuiltInLight) {
      // The drawer visits only rows inside the clip rectangle.
      KRVLight* light = p.rowLights ? p.rowLights[i - int64_t(p.clip->top)] : p.light;
      return light ? FXDraw::ShadeWithBuiltInLight(*light, colour, n, twoSided, i, j, b.unitX, b.unitY, gain) : colour;
    }
    return p.hostLights ? FXDraw::ShadeWithHostLights(*p.hostLights, colour, n, twoSided, i, j) : colour;
  };
  FXDraw::DrawTexSphere(b, p.colour, FXDraw::SurfaceOf(*p.destination, p.clip), reads, shade);
}
