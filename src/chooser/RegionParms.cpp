/*
 * Turns region settings into the PcParms of a pixel chooser. The corner overload builds a
 * rectangle or oval from two points; the key-frame overload scales stored fractions by the width
 * and height, picks a mode from the kind, and calls the corner overload for the box kinds. A
 * Vector2 holds the vertical coordinate in x and the horizontal one in y throughout. The field
 * shift is added last in the key-frame overload, whatever the kind.
 */
#include "chooser/RegionParms.h"

#include <cmath>

#include "params/BaseKeyFrame.h"
#include "host/Host.h"

PcParms MakeRegionParms(RegionOfInterest region, Vector2 corner1, Vector2 corner2, float feather) {
  PcParms p;
  const float top = corner1.x - 0.5f, left = corner1.y - 0.5f;
  const float bottom = corner2.x + 0.5f, right = corner2.y + 0.5f;
  const float height = bottom - top, width = right - left;
  if (region == kRegionEverything) return p;

  const bool inside = region == kRegionInsideRectangle || region == kRegionInsideOval;
  // Equal corners measure exactly 1 after the growth and crossed ones less, so both count as an
  // empty box. Without a feather, the outside kinds then return the same defaults as
  // kRegionEverything.
  if (height <= 1 || width <= 1) {
    if (inside) {
      p.mode = kChooseNothing;
      return p;
    }
    if (feather == 0) return p;
  }
  const bool rectangle = region == kRegionInsideRectangle || region == kRegionOutsideRectangle;
  p.mode = rectangle ? kChooseRectangle : kChooseOval;
  p.centerV = (top + bottom) / 2;
  p.centerH = (left + right) / 2;
  // A box with no extent either way (reachable outside with a feather) is as wide as high.
  p.stretch = height == 0 && width == 0 ? 1.0f : std::fabs(height) / std::fabs(width);
  p.stretchIsAmount = 0;
  // Half the shorter side: height 30 and width 10 give stretch 3 and high 5.
  p.high = (p.stretch > 1 ? std::fabs(width) : std::fabs(height)) / 2;
  p.softness = feather;
  p.low = -feather;
  p.invert = inside ? 0 : 1;
  return p;
}

namespace {

float FloatAt(BaseKeyFrame& kf, uint32_t id) { return kf.GetParamValue(id).Float(); }

}  // namespace

PcParms MakeRegionParms(Host* host, BaseKeyFrame& kf, const PixWorld& world) {
  return MakeRegionParms(host, kf, int(world.GetWidth()), int(world.GetHeight()));
}

PcParms MakeRegionParms(Host* host, BaseKeyFrame& kf, int width, int height) {
  const float w = float(width), h = float(height);
  const bool fields = host && host->GetFieldRendering();
  const float aspect = host ? host->GetPixelAspect() : 1.0f;

  PcParms p;
  p.stretch = FloatAt(kf, kRegionStretchEntry);
  p.centerH = w * FloatAt(kf, kRegionCenterXEntry);
  p.centerV = h * FloatAt(kf, kRegionCenterYEntry);
  p.low = w * FloatAt(kf, kRegionLowEntry);
  p.high = w * FloatAt(kf, kRegionHighEntry);
  p.softness = w * FloatAt(kf, kRegionSoftnessEntry);
  p.invert = kf.GetParamValue(kRegionReverseEntry).Int() != 0 ? 1 : 0;
  int32_t kind = kf.GetParamValue(kRegionKindEntry).Int();
  p.pixelAspect = aspect;

  bool shaped = false;  // the kinds that take their shape from the two points
  if (p.invert && kind >= 1 && kind <= 4) {
    // Reversing a box or an oval chooses its complement.
    static constexpr int32_t kSwapped[] = {0, 2, 1, 4, 3};
    // The complement is expressed through the kind because the box builder sets invert from the
    // region alone.
    kind = kSwapped[kind];
    shaped = true;
  } else if (kind == 5 || kind == 6) {
    p.mode = kind == 5 ? kChooseOval : kChooseFrameEdge;
    p.low /= aspect;
    p.high /= aspect;
  } else if (kind == 7) {
    // Angles replace the width-scaled low, high and softness read above.
    p.mode = kChooseClockWipe;
    p.low = FloatAt(kf, kRegionStartAngleEntry);
    p.high = FloatAt(kf, kRegionEndAngleEntry);
    p.softness = FloatAt(kf, kRegionAngleSoftnessEntry);
  } else if (kind == 0) {
    p.mode = kChooseAll;
  } else {
    shaped = true;
  }

  if (shaped) {
    p.point1 = Vector2{h * FloatAt(kf, kRegionPoint1YEntry), w * FloatAt(kf, kRegionPoint1XEntry)};
    p.point2 = Vector2{h * FloatAt(kf, kRegionPoint2YEntry), w * FloatAt(kf, kRegionPoint2XEntry)};
    float feather = FloatAt(kf, kRegionFeatherEntry);
    int xNum = 0, yNum = 0;
    unsigned xDen = 0, yDen = 0;
    // The feather is given at full resolution; the lines may be downsampled.
    if (host && host->GetDownsampleRatios(&xNum, &xDen, &yNum, &yDen) && yNum != 0 && yDen != 0)
      feather = feather * float(yNum) / float(yDen);

    if (kind == 9) {
      p.mode = kChooseLineDistance;
    } else if (kind == 11) {
      p.mode = kChooseMaskPath;
    } else if (kind == 8) {
      p.mode = kChooseGradient;
    } else {
      // Kind 1 and kinds not named anywhere here end up as the inside rectangle.
      const RegionOfInterest region = kind == 2   ? kRegionOutsideRectangle
                                      : kind == 3 ? kRegionInsideOval
                                      : kind == 4 ? kRegionOutsideOval
                                                  : kRegionInsideRectangle;
      // The box is built in frame lines; its centre goes back to field lines below.
      Vector2 c1 = p.point1, c2 = p.point2;
      if (fields) c1.x *= 2, c2.x *= 2;
      // Copied first, because the next statement replaces p as a whole, its points included.
      const Vector2 first = p.point1, second = p.point2;
      p = MakeRegionParms(region, c1, c2, feather);
      // A box that covers the frame by its feather on every side chooses every pixel. The
      // corners are compared in the world's own lines.
      if (region == kRegionInsideRectangle &&
          std::fmin(first.y, second.y) <= -feather && std::fmin(first.x, second.x) <= -feather &&
          std::fmax(first.y, second.y) >= w + feather && std::fmax(first.x, second.x) >= h + feather)
        p.mode = kChooseAll;
    }
    if (fields) {
      p.centerV /= 2;
      // Box kinds keep the feather they were built with; kind 9 keeps its softness too.
      if (!((kind >= 1 && kind <= 4) || kind == 9)) p.softness /= 2;
    }
  }

  const int fieldMode = host ? host->GetFieldRenderMode() : 0;
  // Mode 1 moves the vertical positions down half a line, mode 2 up half a line, and other modes
  // leave them.
  const float shift = fieldMode == 1 ? 0.5f : fieldMode == 2 ? -0.5f : 0.0f;
  p.centerV += shift;
  p.point1.x += shift;
  p.point2.x += shift;
  return p;
}
