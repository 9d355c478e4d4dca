#pragma once

#include "gl/GLExport.h"
#include "gl/draw/Region.h"
#include "gl/state/Vectors.h"

// Immediate-mode drawing tools. They draw into the context current on the calling thread
// (the GL worker) and marshal nothing.
namespace OGL_KRV6_AE {

// The normal (0, 0, 1) that the plane and the grids draw with.
KRV_GL_EXPORT extern const p3f sNormal;

// One textured quad from (x0, y0) to (x1, y1) at z = 0, the texture inset by e on each side.
class KRV_GL_EXPORT SimplePlane {
 public:
  void Draw(float x0, float y0, float x1, float y1, float e) const;
};
KRV_GL_EXPORT extern const SimplePlane sPlane;

// One textured triangle: (-0.5, 1), (0, -1), (0.5, 1).
class KRV_GL_EXPORT Triangle {
 public:
  void Draw();
};
KRV_GL_EXPORT extern Triangle sTriangle;

// A strip p0, p1, p3, p2 with texture (0, 0), (1, 0), (0, 1), (1, 1).
KRV_GL_EXPORT void DrawQuad(const p3f& p0, const p3f& p1, const p3f& p2, const p3f& p3);
// The same quad; the radius has no effect.
KRV_GL_EXPORT void DrawRoundedQuad(const p3f& p0, const p3f& p1, const p3f& p2, const p3f& p3, float radius);
// rows - 1 bands of strips from the edge p0-p3 to the edge p1-p2, texture (s, t) over the
// quad; the normal turned over with flip. Nothing with fewer than 2 rows.
KRV_GL_EXPORT void DrawQuad(const p3f& p0, const p3f& p1, const p3f& p2, const p3f& p3, int columns, int rows,
                            bool flip);
// The same with each corner's texture coordinate interpolated.
KRV_GL_EXPORT void DrawQuad(const p3f& p0, const p2f& t0, const p3f& p1, const p2f& t1, const p3f& p2,
                            const p2f& t2, const p3f& p3, const p2f& t3, int columns, int rows);
// The region's rectangle at z = 0, texture (0, 0) to (1, 1).
KRV_GL_EXPORT void DrawTexturedRegion(const Region& r);
// The region's rectangle in four bands, untextured; the valid flag is not consulted.
KRV_GL_EXPORT void DrawRegion(const Region& r);

}  // namespace OGL_KRV6_AE
