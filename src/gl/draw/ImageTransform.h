#pragma once

#include <cstdint>

#include "gl/GLExport.h"
#include "gl/runtime/ApplyModeValues.h"
#include "gl/state/Matrices.h"
#include "gl/state/Vectors.h"

class XIImage;

namespace OGL_KRV6_AE {

// The filter of an enlarging (or unscaled) transform: 2 Catmull-Rom, 3 Mitchell, 4 B-spline,
// 5 Lanczos2, 6 Lanczos3; others none (0 also sets the texture's nearest sampling).
enum TransformInterpolationFilterType : std::int32_t {};
// The filter when a scale is below 1: 1 box, 2 triangle, 3 Pascal (sized 1 / scale),
// 4 Lanczos2, 5 Lanczos3; others none.
enum TransformDecimationFilterType : std::int32_t {};

struct TransformParams {
  PixelApplyMode mode;
  p3f translation;
  p3f scale;
  p3f rotation;  // degrees about x, y and z
  RotationOrder rotationOrder;
  TransformInterpolationFilterType interpolation;
  TransformDecimationFilterType decimation;
};

// The source (masked) centred on the origin, scaled, rotated and moved to the translation in
// destination pixels, combined with the second image through the mode. A scale that is not
// finite counts as 1; a translation or rotation that is not finite draws nothing.
KRV_GL_EXPORT void TransformThreaded(const XIImage* source, const XIImage* second, const XIImage* mask,
                                     XIImage* destination, const TransformParams& params);
KRV_GL_EXPORT void Transform(const XIImage* source, const XIImage* second, const XIImage* mask, XIImage* destination,
                             PixelApplyMode mode, const p3f& translation, const p3f& scale, const p3f& rotation,
                             RotationOrder order, TransformInterpolationFilterType interpolation,
                             TransformDecimationFilterType decimation);

}  // namespace OGL_KRV6_AE
