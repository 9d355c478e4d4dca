// ParticleWorldPass::DrawParticle: one particle of "KRV Vevazidi Radev" projected through the
// camera, culled, tinted by the depth cue and drawn in its kind into the block, over or under
// what the block holds by its side of the camera's pivot; and the two streak shapes that
// project their own corners.
#include <cmath>
#include <initializer_list>

#include "draw/raster/Drawing.h"
#include "draw/raster/TexSphereParams.h"
#include "draw/raster/WorldSurface.h"
#include "filters/particle/common/ParticleLensRows.h"
#include "filters/particle/vevazidiradev/ParticleWorldPass.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/PixWorldAccessor.h"
#include "pixelops/rgbmix/FloatPixel.h"
#include "platform/math/Saturate.h"
#include "resample/area/AreaResample.h"

namespace ParticleWorldFilterNS {

namespace {

// A point through one camera: the rotated x and y and the depth with the pivot's offset.
struct CameraPoint {
  double x = 0.0, y = 0.0, depth = 0.0;
};

CameraPoint Turned(const CamTransfer& k, const FX_D_Point& p) {
  return CameraPoint{k.c3 * p.x + k.c6 * p.y + k.c9 * p.z, k.c4 * p.x + k.c7 * p.y + k.c10 * p.z,
                     k.c5 * p.x + k.c8 * p.y + k.c11 * p.z + k.c12};
}

FX_D_2DPoint OnScreen(const CamTransfer& k, const CameraRec& cam, const CameraPoint& c) {
  const double f = k.c13 / c.depth;
  return FX_D_2DPoint{c.x * f * double(cam.width) + double(cam.centreX),
                      c.y * f * double(cam.width) + double(cam.centreY)};
}

// The colour with the alpha `alpha` (on the build's scale), truncated in the integer builds.
Pix WithAlpha(Pix colour, double alpha) { return FXDraw::WithAlpha(colour, float(alpha)); }

enum ObjectKind : int32_t {
  kPixel = 0,
  kAntialiasedPixel = 1,
  kStar = 2,
  kShadedSphere = 4,
  kFadedSphere = 5,
  kDarkenFadedSphere = 6,
  kBubble = 7,
  kMotionPolygon = 9,
  kMotionSquare = 10,
  kFirstTurning = 11,
  kLastTurning = 16,
  kLensConvex = 18,
  kLensBubble = 22,
};

// The two fading discs' pixel at squared distance d2 (d2 < R²): the faded sphere's colour with
// its alpha falling to the rim, the darkened one also darker toward it.
struct DiscPixel {
  bool darken;
  Pix colour;
  float alpha, r2, shade;
  DiscPixel(bool d, const Pix& c, float radius)
      : darken(d), colour(c), alpha(float(c.alpha)), r2(radius * radius), shade(256.0f / (radius * radius)) {}
  Pix operator()(float d2) const {
    if (!darken) return FXDraw::WithAlpha(colour, alpha * (1.0f - 1.25f * d2 / (d2 + 0.25f * r2)));
    const float a = float(double(alpha) * (1.0 - 2.0 * double(d2) / (double(d2) + double(r2))));
    return FXDraw::WithAlpha(FXDraw::FX_Darken(colour, int(FXDraw::TruncSat(shade * d2))), a);
  }
};

// A moving fading disc as one ellipse along the streak from (xn, yn) to (xp, yp): half-axes
// R + Q / 3 along it and R across, about the midpoint. The box is cut to the block before
// any pixel is visited, so far-off points cost nothing beyond the block.
void DrawStretchedDisc(bool darken, float R, double xn, double yn, double xp, double yp, const Pix& colour,
                       const PixWorld& destination, const ShortRect& tile, bool over) {
  const float Q = float(std::hypot(xp - xn, yp - yn));
  if (!(R >= 0.1f) || !(Q > 0.0f) || !std::isfinite(R) || !std::isfinite(Q)) return;
  const FXDraw::DrawSurface<Pix> s = FXDraw::SurfaceOf(destination, &tile);
  if (s.Empty()) return;
  const float cx = float((xn + xp) / 2.0), cy = float((yn + yp) / 2.0);
  const float ux = float((xp - xn) / double(Q)), uy = float((yp - yn) / double(Q));
  const float stretch = 1.0f / (1.0f + Q / (3.0f * R));
  const float m = std::trunc(R + Q / 2.0f + 1.0f);
  int64_t c0 = FXDraw::FloorSat(cx - m), c1 = FXDraw::FloorSat(cx + m) + 1;
  int64_t r0 = FXDraw::FloorSat(cy - m), r1 = FXDraw::FloorSat(cy + m) + 1;
  if (!FXDraw::IntersectSpan(c0, c1, s.left, s.right) || !FXDraw::IntersectSpan(r0, r1, s.top, s.bottom)) return;
  const DiscPixel disc(darken, colour, R);
  for (int64_t j = r0; j <= r1; ++j) {
    const float b = cy - float(j);
    Pix* row = &s.At(0, j);
    for (int64_t i = c0; i <= c1; ++i) {
      const float a = cx - float(i);
      const float along = (ux * a + uy * b) * stretch, across = -uy * a + ux * b;
      const float d2 = along * along + across * across;
      if (d2 < disc.r2) FXDraw::Put<FXDraw::Form::kPrecise>(row[i], disc(d2), over);
    }
  }
}

}  // namespace

namespace {

// The particle through both cameras: the screen points, the depth w and the projected size r;
// false when it lies behind either camera or is wider on screen than the layer's diagonal.
struct Projected {
  double xn, yn, xp, yp, w, r;
};
bool Project(const RasterParticle& p, Projected& out) {
  if (p.camera == nullptr || p.camera->now == nullptr || p.camera->before == nullptr) return false;
  const CameraRec& cam = *p.camera;
  const CamTransfer& now = *cam.now;
  const CamTransfer& before = *cam.before;
  // The earlier position first; either behind the camera culls.
  const CameraPoint cp = Turned(before, p.prevPos);
  if (!(cp.depth > 0.0)) return false;
  const CameraPoint cn = Turned(now, p.pos);
  const double w = cn.depth;
  if (!(w > 0.0)) return false;
  const double f = now.c13 / w, r = f * p.sizePixels;
  if (!(2.0 * r <= double(cam.diagonal))) return false;
  const FX_D_2DPoint n = OnScreen(now, cam, cn), e = OnScreen(before, cam, cp);
  out = Projected{n.x, n.y, e.x, e.y, w, r};
  return true;
}

}  // namespace

bool ParticleWorldPass::RowsReached(const RasterParticle& p, double& top, double& bottom) {
  Projected q;
  if (!Project(p, q)) return false;
  const double s = p.sizeFactor * q.r;
  double margin;
  switch (p.objectKind) {
    case kPixel:
    case kAntialiasedPixel: margin = 2.0; break;
    case kStar: margin = 4.0 * s + 2.0; break;
    case kShadedSphere:
    case kBubble: margin = s + 2.0; break;
    // The stretched ellipse passes its streak's ends by up to √2 · R.
    case kFadedSphere:
    case kDarkenFadedSphere: margin = 1.5 * s + 2.0; break;
    default:
      if (p.objectKind >= kMotionPolygon && p.objectKind <= kLensBubble && p.objectKind != 17) {
        // The streaks, turning shapes and lenses: any row.
        top = -HUGE_VAL;
        bottom = HUGE_VAL;
        return true;
      }
      return false;
  }
  top = std::min(q.yn, q.yp) - margin;
  bottom = std::max(q.yn, q.yp) + margin;
  return !std::isnan(top) && !std::isnan(bottom);
}

int ParticleWorldPass::DrawParticle(const ShortRect& rect, const RasterParticle& p) {
  Projected q;
  if (!Project(p, q)) return 0;
  const CameraRec& cam = *p.camera;
  const CamTransfer& now = *cam.now;
  const double w = q.w, r = q.r;

  PixFloat colour = p.color;
  if (cam.depthCue == 1 || cam.depthCue == 2) {
    const float q = float(w / cam.depth), q2 = q * q;
    if (cam.depthCue == 1) {
      if (!(float(w) < float(cam.depth)) || !std::isfinite(q2)) return 0;
      colour.alpha = float(double(colour.alpha) * (1.0 - double(q2)));
      if (colour.alpha == 0.0f) return 0;
    } else {
      const int32_t J = std::isfinite(q2) ? TruncateToInt32(double(q2 * 256.0f + 0.5f)) : INT32_MAX;
      const PixFloat fog = FloatPixel::From(mParams->mOptions->fogColor);
      if (J >= 256) {
        colour.red = fog.red;
        colour.green = fog.green;
        colour.blue = fog.blue;
      } else if (J > 0) {
        const float t = float(J) / 256.0f, k = 1.0f - t;
        colour.red = colour.red * k + fog.red * t;
        colour.green = colour.green * k + fog.green * t;
        colour.blue = colour.blue * k + fog.blue * t;
      }
    }
  }

  const double xn = q.xn, yn = q.yn, xp = q.xp, yp = q.yp;
  const bool near = w < now.c12;
  const int32_t S = TruncateToInt32(cam.motionSamples);
  const bool moving = S != 0 && (xn != xp || yn != yp);
  const double s = p.sizeFactor * r;

  const PixWorld& destination = *mDestination;
  ShortRect tile = rect;
  const Pix c = FloatPixel::To(colour);
  // The working alpha on the build's scale, its fraction kept for the fades and samples.
  const double alpha = double(colour.alpha) * double(BuildTraits::kWhite);

  // The samples along the streak: the kind's still drawing at each with its own alpha.
  auto sampled = [&](auto&& still) {
    if (!moving) {
      still(float(xn), float(yn), c);
      return;
    }
    const int32_t count = MotionSampleCount(std::hypot(xn - xp, yn - yp), S);
    for (int32_t k = 0; k < count; ++k) {
      const double g = double(k) / double(count);
      const Pix ck = WithAlpha(c, alpha * MotionSampleWeight(k, count));
      still(float((1.0 - g) * xn + g * xp), float((1.0 - g) * yn + g * yp), ck);
    }
  };

  const int32_t kind = p.objectKind;
  switch (kind) {
    case kPixel: {
      const FX_L_2DLine line{TruncateToInt32(xn), TruncateToInt32(yn), TruncateToInt32(xp), TruncateToInt32(yp)};
      FX_SComp_Line_Fade(line, destination, &tile, c, float(alpha), near);
      return 1;
    }
    case kAntialiasedPixel: {
      // A streak of 0.1 pixel or less leaves no mark, not even a point.
      const float dx = float(xn - xp), dy = float(yn - yp);
      if (double(std::sqrt(dx * dx + dy * dy)) <= 0.1) return 1;
      FX_SLineAAComp(FX_D_2DLine{xn, yn, xp, yp}, destination, &tile, c, float(alpha), near);
      return 1;
    }
    case kStar: {
      const float R = float(4.0 * s);
      sampled([&](float x, float y, const Pix& ck) { FX_DrawStar(x, y, R, ck, destination, tile, near); });
      return 1;
    }
    case kShadedSphere: {
      const float R = float(s);
      sampled([&](float x, float y, const Pix& ck) { SDrawSphere(R, x, y, ck, destination, tile, near); });
      return 1;
    }
    case kBubble: {
      const float R = float(s);
      sampled([&](float x, float y, const Pix& ck) { SDrawBubble(R, x, y, ck, destination, tile, near); });
      return 1;
    }
    case kFadedSphere:
    case kDarkenFadedSphere: {
      const float R = float(s);
      const bool darken = kind == kDarkenFadedSphere;
      if (moving) {
        DrawStretchedDisc(darken, R, xn, yn, xp, yp, c, destination, tile, near);
      } else if (darken) {
        SDrawSphereDarkenFade(R, float(xn), float(yn), c, destination, tile, near, true);
      } else {
        SDrawSphereFade(R, float(xn), float(yn), c, destination, tile, near, true);
      }
      return 1;
    }
    case kMotionPolygon:
      FX_DrawMotionPlgn(near, p.pos, p.prevPos, p.size, p.camera, colour, destination, tile);
      return 1;
    case kMotionSquare:
      FX_DrawMotionSqr3D(near, p.pos, p.prevPos, p.size, p.camera, colour, destination, tile);
      return 1;
    default:
      break;
  }
  if (kind >= kFirstTurning && kind <= kLastTurning) {
    PWShapeInput in;
    in.xn = xn, in.yn = yn, in.xp = xp, in.yp = yp;
    in.r = r;
    in.s = s;
    in.near = near;
    in.color = colour;
    if (p.rotates != 0) {
      in.light = mParams->mOptions->lightDirection;
      in.rotation = SetPolyRot(p, p.age * p.extraAngle / 90.0);
    }
    in.moving = moving;
    in.samples = S;
    DrawRotatingShape(rect, p, in);
    return 1;
  }
  if (kind >= kLensConvex && kind <= kLensBubble) {
    SDrawTexSphereParams b;
    if (LensBlock(tile, kind, xn, yn, s, near, colour.alpha, b)) SDrawTexSphere(b);
  }
  return 1;
}

bool ParticleWorldPass::LensBlock(ShortRect& tile, int32_t kind, double xn, double yn, double s, bool near,
                                  float opacity, SDrawTexSphereParams& b) const {
  if (kind < kLensConvex || kind > kLensBubble) return false;
  const ParticleLensRow& row = kParticleLensRows[kind - kLensConvex];
  const ParticleWorldParams& P = *mParams;
  b.clip = &tile;
  b.texture = const_cast<PixWorld*>(mSource);
  b.destination = const_cast<PixWorld*>(mDestination);
  b.resampler = mResample.get();
  b.accessor = mAccessor.get();
  b.over = near;
  b.radius = float(s * double(mResolutionScale));
  b.x = float(xn * double(P.mInverseScaleX));
  b.y = float(yn * double(P.mInverseScaleY));
  ApplyLensRow(row, b);
  b.opacity = opacity;
  b.smooth = P.mHighQuality != 0;
  b.scaleX = P.mScaleX, b.scaleY = P.mScaleY;
  b.unitX = P.mInverseScaleX, b.unitY = P.mInverseScaleY;
  b.lookBlend = 0.0f, b.lookX = 0.0f, b.lookY = 0.0f;
  b.light = nullptr;
  b.colour = FloatPixel::To(PixFloat{{1.0f, 0.0f, 0.0f, 0.0f}});
  return true;
}

namespace {

// The streak's corners: 0 the current point, 1 and 2 the current end widened either way, 3 and
// 4 the earlier end widened either way; the current end's through the camera now, the earlier
// end's through the camera before. The streak is widened sideways in the x–z plane by `size` /
// 50 (along depth when it has no x–z extent). False when one of the corners `used` lies at or
// behind its camera.
bool StreakCorners(const FX_D_Point& now, const FX_D_Point& earlier, double size, const CameraRec& cam,
                   std::initializer_list<int> used, FX_D_2DPoint (&corner)[5]) {
  if (cam.now == nullptr || cam.before == nullptr) return false;
  const double dx = now.x - earlier.x, dz = now.z - earlier.z, L2 = dx * dx + dz * dz;
  const double w = size / 50.0;
  FX_D_Point o{0.0, 0.0, w};
  if (L2 != 0.0) {
    const double L = std::sqrt(L2);
    o = FX_D_Point{w * dz / L, 0.0, -w * dx / L};
  }
  for (const int k : used) {
    const FX_D_Point& base = k < 3 ? now : earlier;
    const double side = k == 0 ? 0.0 : (k == 1 || k == 4) ? 1.0 : -1.0;
    const FX_D_Point at{base.x + side * o.x, base.y + side * o.y, base.z + side * o.z};
    const CamTransfer& camera = k < 3 ? *cam.now : *cam.before;
    const CameraPoint c = Turned(camera, at);
    if (!(c.depth > 0.0)) return false;
    corner[k] = OnScreen(camera, cam, c);
  }
  return true;
}

}  // namespace

void ParticleWorldPass::FX_DrawMotionSqr3D(bool over, const FX_D_Point& now, const FX_D_Point& earlier, double size,
                                           const CameraRec* camera, const PixFloat& colour,
                                           const PixWorld& destination, ShortRect& tile) {
  FX_D_2DPoint k[5];
  if (camera == nullptr || !StreakCorners(now, earlier, size, *camera, {1, 2, 3, 4}, k)) return;
  FX_FrPoly(k[1], k[2], k[3], k[4], FloatPixel::To(colour), destination, tile, over);
}

void ParticleWorldPass::FX_DrawMotionPlgn(bool over, const FX_D_Point& now, const FX_D_Point& earlier, double size,
                                          const CameraRec* camera, const PixFloat& colour,
                                          const PixWorld& destination, ShortRect& tile) {
  FX_D_2DPoint k[5];
  if (camera == nullptr || !StreakCorners(now, earlier, size, *camera, {0, 3, 4}, k)) return;
  FX_TriPoly(k[0], k[3], k[4], FloatPixel::To(colour), destination, tile, over);
}

}  // namespace ParticleWorldFilterNS
