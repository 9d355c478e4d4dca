#pragma once

#include "gl/GLExport.h"
#include "gl/state/Vectors.h"

namespace OGL_KRV6_AE {

// A grid of columns x rows points over [-1, 1]^2, drawn as one triangle strip per row. The
// vertex records (two per point, four floats each, x and y first) are built on the first draw
// and kept until resized or finalized. The last row lies at y = 1, so R rows draw R - 1
// visible bands.
class KRV_GL_EXPORT Grid {
 public:
  constexpr Grid(int columns, int rows) : mColumns(columns), mRows(rows) {}
  ~Grid();
  Grid(const Grid&) = delete;
  Grid& operator=(const Grid&) = delete;

  // Builds the records when missing; answers whether they exist.
  bool Initialize();
  // A different size frees the records; the next draw rebuilds them.
  void Resize(int columns, int rows);
  void Finalize();
  void Draw();
  // With texture coordinates equal to the positions in [0, 1]^2.
  void DrawTexture();

  int Columns() const { return mColumns; }
  int Rows() const { return mRows; }
  const float* Records() const { return mRecords; }

 private:
  void DrawRows(bool texture);

  int mColumns;
  int mRows;
  float* mRecords = nullptr;
};

KRV_GL_EXPORT extern Grid sGrid;     // 121 x 121
KRV_GL_EXPORT extern Grid sBigGrid;  // 241 x 241

// A textured grid over the parallelogram p0, p1, p2, p3: texture (0, 0) at p0, (1, 0) at p1,
// (1, 1) at p2, (0, 1) at p3. Draws through a grid of its own; not re-entrant.
KRV_GL_EXPORT void DrawPlane(const p3f& p0, const p3f& p1, const p3f& p2, const p3f& p3, int columns, int rows);

}  // namespace OGL_KRV6_AE
