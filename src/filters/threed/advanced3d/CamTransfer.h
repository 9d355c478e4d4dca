// The camera record of the ray-traced perspective filters (the card and the cylinder): a
// rotation and a focal scale, filled from the rotation angles and the lens angle. Not the
// particle system's camera of draw/raster/DrawTypes.h, which has another layout.
#pragma once

#include <cmath>
#include <utility>

namespace Advanced3DFilterNS {

struct CamTransfer {
  double position[3] = {0.0, 0.0, 0.0};  // left zero
  // The rotation, row-major M0..M8: its columns are the card's x axis, y axis and normal.
  double m[9] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  double focalX = 0.0;  // the focal scale in layer widths; both fields hold the same value
  double focalY = 0.0;
  double spare[3] = {0.0, 0.0, 0.0};  // left zero
};
static_assert(sizeof(CamTransfer) == 17 * sizeof(double), "17 doubles, in the order above");

// The single-precision 0.0001 added to the half lens angle, so that a lens angle of 0 still
// gives a finite focal scale (about 5000).
inline constexpr double kLensAngleGuard = static_cast<double>(0.0001f);

// The rotation of the angles about X, Y and Z (degrees, as the controls give them; the turn
// is the opposite of each angle) and the focal scale of the lens angle (degrees). The position
// is left alone.
inline void FillCamera(CamTransfer& camera, double xDegrees, double yDegrees, double zDegrees, double lensDegrees) {
  constexpr double kRadians = 3.14159265358979323846 / 180.0;
  const double ax = -xDegrees * kRadians, ay = -yDegrees * kRadians, az = -zDegrees * kRadians;
  const double cx = std::cos(ax), sx = std::sin(ax);
  const double cy = std::cos(ay), sy = std::sin(ay);
  const double cz = std::cos(az), sz = std::sin(az);
  double* m = camera.m;
  m[0] = cz * cy + sx * sy * sz;
  m[1] = sx * sy * cz - cy * sz;
  m[2] = cx * sy;
  m[3] = cx * sz;
  m[4] = cx * cz;
  m[5] = -sx;
  m[6] = sx * cy * sz - sy * cz;
  m[7] = sy * sz + sx * cy * cz;
  m[8] = cx * cy;
  const double f = 1.0 / (2.0 * std::tan(lensDegrees * (3.14159265358979323846 / 360.0) + kLensAngleGuard));
  camera.focalX = f;
  camera.focalY = f;
}

// The inverse rotation: the three turns in reverse order and opposite sense.
inline void TransposeRotation(CamTransfer& camera) {
  double* m = camera.m;
  std::swap(m[1], m[3]);
  std::swap(m[2], m[6]);
  std::swap(m[5], m[7]);
}

}  // namespace Advanced3DFilterNS
