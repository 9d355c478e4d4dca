// The plain records the drawing functions and their callers pass around: points, lines, a
// rotation and the camera of the particle system, with the rotation builder and the camera
// projection. Depth-independent.
#pragma once

#include <cmath>
#include <cstdint>

class PixWorld;

// A point of the 3-D particle space (also a screen offset in pixels, of which x and y count).
struct FX_D_Point {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// A point in image pixel coordinates: x to the right, y downward, pixel (j, i) sampled at (j, i).
struct FX_D_2DPoint {
  double x = 0.0;
  double y = 0.0;
};

// A whole-pixel point.
struct FX_L_2DPoint {
  int32_t x = 0;
  int32_t y = 0;
};

struct FX_D_2DLine {
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

// Start and end pixel of a line.
struct FX_L_2DLine {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// A rotation, row by row: (x, y, z) maps to x' = m0 x + m3 y + m6 z, y' = m1 x + m4 y + m7 z,
// z' = m2 x + m5 y + m8 z; z' is the depth component.
struct FX_3D_Matrix {
  double m0 = 0.0, m1 = 0.0, m2 = 0.0, m3 = 0.0, m4 = 0.0, m5 = 0.0, m6 = 0.0, m7 = 0.0, m8 = 0.0;
};

// The particle system's camera at one time. c3..c11 are the rotation rows (screen x: c3, c6,
// c9; screen y: c4, c7, c10; depth: c5, c8, c11), c12 the depth offset of the origin and c13
// the focal length in image widths. c0..c2 are not used by the drawing code.
struct CamTransfer {
  double c0 = 0.0, c1 = 0.0, c2 = 0.0, c3 = 0.0, c4 = 0.0, c5 = 0.0, c6 = 0.0, c7 = 0.0, c8 = 0.0,
         c9 = 0.0, c10 = 0.0, c11 = 0.0, c12 = 0.0, c13 = 0.0;
};

// Filled once per render by the particle system; the drawing code only reads it.
struct CameraRec {
  PixWorld* world = nullptr;          // the image drawn into (not read here)
  CamTransfer* now = nullptr;         // the camera at the current time
  CamTransfer* before = nullptr;      // the camera at an earlier time, for motion streaks
  float width = 0.0f;                 // image width: the projection scale
  float height = 0.0f;
  float centreX = 0.0f;               // width / 2
  float centreY = 0.0f;               // height / 2
  // Read by the particle drawing, not by the guides.
  float diagonal = 0.0f;              // sqrt(width² + height²)
  double depth = 0.0;                 // the depth cue's depth
  int32_t depthCue = 0;               // 0 none, 1 fade, 2 fog
  FX_D_Point upHint;                  // the up direction the axis basis is built against
  double motionSamples = 0.0;         // motion-blur samples of a particle, 0 for none
};

// Rotation from three angles in degrees (about x, then y, then z).
inline FX_3D_Matrix JE_Set_Rot(double aboutX, double aboutY, double aboutZ) {
  constexpr double kRadians = 0.017453292519943295;
  const double a = aboutX * kRadians, b = aboutY * kRadians, c = aboutZ * kRadians;
  const double cx = std::cos(a), sx = std::sin(a), cy = std::cos(b), sy = std::sin(b);
  const double cz = std::cos(c), sz = std::sin(c);
  FX_3D_Matrix m;
  m.m0 = cy * cz;
  m.m1 = cy * sz;
  m.m2 = -sy;
  m.m3 = sx * sy * cz - cx * sz;
  m.m4 = sx * sy * sz + cx * cz;
  m.m5 = sx * cy;
  m.m6 = cx * sy * cz + sx * sz;
  m.m7 = cx * sy * sz - sx * cz;
  m.m8 = cx * cy;
  return m;
}

// Screen position of a 3-D point through the camera now. False, with `screen` untouched, for
// a point at or behind the camera (depth 0 or less, or not a number).
inline bool ProjectThroughCamera(const CameraRec& camera, const FX_D_Point& p, FX_D_2DPoint& screen) {
  const CamTransfer& c = *camera.now;
  const double depth = c.c5 * p.x + c.c8 * p.y + c.c11 * p.z + c.c12;
  if (!(depth > 0.0)) return false;
  const double s = c.c13 / depth;
  screen.x = (c.c3 * p.x + c.c6 * p.y + c.c9 * p.z) * s * camera.width + camera.centreX;
  screen.y = (c.c4 * p.x + c.c7 * p.y + c.c10 * p.z) * s * camera.width + camera.centreY;
  return true;
}


// The plane of the guide grid, named by the axis that looks straight at it (the order of the
// particle system's "View Axis" items); other values draw no grid.
enum PWGridViewAxis : int { kGridViewAlongX = 0, kGridViewAlongY = 1, kGridViewAlongZ = 2 };
