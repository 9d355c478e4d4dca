// The sphere's front surface for eight pixels of a row at once, in single precision with AVX2:
// the ray, where it enters the ball, the rim's fade, the texture position with its footprint
// and the light's level there. The renderer finishes each pixel (sampling, shading, the back)
// from these; processors without AVX2 take the renderer's scalar path.
#pragma once

#include <cstdint>

namespace KRVSphereFilterNS {

// The renderer's constants the kernel reads, all finite.
struct FrontKernelSetup {
  float invScaleX = 1, scaleX = 1, scaleY = 1;
  float centerX = 0, centerY = 0;
  float eye = 0, eyeSq = 0, twoEye = 0, radiusSq = 0;
  float rimInnerSq = 0, rimOuterSq = 0, invRimWidth = 0, invRadius = 0;
  float rotation[9] = {};
  float light[3] = {};
  float texMaxX = 0, texMaxY = 0, texScaleX = 0, texScaleY = 0;
  float specular = 0, diffuse = 0, ambient = 0, specPower = 0;
  bool withSpecular = false;  // the specular term (or the reflection) is wanted
};

// Eight lanes, structure of arrays. Lane i stands for column first + i; bit i of `hit` is set
// when its ray meets the ball inside the rim.
struct FrontLanes {
  uint32_t hit = 0;
  alignas(32) float e[8];
  alignas(32) float rayX[8], rayY[8], rayZ[8];
  alignas(32) float normalX[8], normalY[8], normalZ[8];
  alignas(32) float b[8], w[8];
  alignas(32) float texX[8], texY[8], texHalfWidth[8], texHalfHeight[8];
  alignas(32) float level[8], shine[8];
};

// Whether the running processor has the kernel.
bool FrontKernelAvailable();

// Columns first .. first + 7 of the row at layer height y.
void FrontKernel(const FrontKernelSetup& setup, int first, float y, FrontLanes& out);

}  // namespace KRVSphereFilterNS
