#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "gl/Color.h"
#include "gl/GLExport.h"
#include "gl/runtime/Resource.h"
#include "gl/state/Vectors.h"

namespace OGL_KRV6_AE {

// A vertex array of a fixed capacity with optional texture coordinates, normals and colours,
// drawn once per filling: by Draw, or by the destructor while must draw is set.
class KRV_GL_EXPORT ObjectArray : public Resource {
 public:
  ObjectArray(std::uint32_t mode, GLsizei capacity);
  ~ObjectArray() override;
  ObjectArray(const ObjectArray&) = delete;
  ObjectArray& operator=(const ObjectArray&) = delete;

  // Allocates the arrays for the capacity; count 0, must draw off.
  void Initialize();
  void Finalize() override;
  void Dump() override {}
  void Draw();
  void MustDraw(bool on) { mMustDraw = on; }

  // The attributes the next vertices take; each turns its array on.
  void SetTexCoord(const p2f& t);
  void SetNormal(const p3f& n);
  void SetColor(const Color& c);
  // Stores the vertex with the current attributes. A full array refuses it and answers false.
  bool AddVertex(const p3f& v);

  int Count() const { return mCount; }
  GLsizei Capacity() const { return mCapacity; }

 private:
  void Allocate();
  void Free();

  std::uint32_t mMode;
  bool mMustDraw = true;
  std::int32_t mCount = 0;
  GLsizei mCapacity;
  p3f* mVertices = nullptr;
  bool mHasTexCoords = false;
  p2f mTexCoord{0.0f, 0.0f};
  p2f* mTexCoords = nullptr;
  bool mHasNormals = false;
  p3f mNormal{0.0f, 0.0f, 1.0f};
  p3f* mNormals = nullptr;
  bool mHasColors = false;
  Color mColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color* mColors = nullptr;
};

// Draws indices[start .. start + count - 1] of the vertices, with the normal and texture
// coordinate of the same index, as one primitive of the mode. Indices outside a vector, and
// the part of the range outside the index vector, are skipped.
KRV_GL_EXPORT void IndexVertices(unsigned int mode, std::vector<p3f>& vertices, std::vector<p3f>& normals,
                                 std::vector<p3f>& texcoords, std::vector<int>& indices, int start, int count);

}  // namespace OGL_KRV6_AE
