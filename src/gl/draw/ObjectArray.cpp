/*
 * Gathers vertices in four parallel arrays and draws them with one glDrawArrays call. Setters
 * change the current attributes, and AddVertex copies those into the next slot. Drawing can be
 * left to the destructor, which is how IndexVertices draws, so an array must end its life with the
 * GL context current.
 */
#include "gl/draw/ObjectArray.h"

#include <algorithm>
#include <new>

#include "gl/draw/PushArrays.h"

namespace OGL_KRV6_AE {

ObjectArray::ObjectArray(std::uint32_t mode, GLsizei capacity) : mMode(mode), mCapacity(std::max<GLsizei>(capacity, 0)) {
  Allocate();
}

ObjectArray::~ObjectArray() {
  // Draws before Free because GL reads the arrays during the call. Draw clears the flag, so an
  // array already drawn is not drawn again here.
  if (mMustDraw) Draw();
  Free();
}

void ObjectArray::Allocate() {
  if (mCapacity == 0) return;
  mVertices = new (Memory::operator new[](sizeof(p3f) * std::size_t(mCapacity))) p3f[std::size_t(mCapacity)];
  mTexCoords = new (Memory::operator new[](sizeof(p2f) * std::size_t(mCapacity))) p2f[std::size_t(mCapacity)];
  mNormals = new (Memory::operator new[](sizeof(p3f) * std::size_t(mCapacity))) p3f[std::size_t(mCapacity)];
  mColors = new (Memory::operator new[](sizeof(Color) * std::size_t(mCapacity))) Color[std::size_t(mCapacity)];
}

void ObjectArray::Free() {
  // Releases raw memory without running element destructors, so the element types must not need
  // any.
  Memory::operator delete[](mVertices);
  Memory::operator delete[](mTexCoords);
  Memory::operator delete[](mNormals);
  Memory::operator delete[](mColors);
  mVertices = nullptr;
  mTexCoords = nullptr;
  mNormals = nullptr;
  mColors = nullptr;
}

void ObjectArray::Initialize() {
  Free();
  Allocate();
  mCount = 0;
  mMustDraw = false;
}

void ObjectArray::Finalize() {
  Free();
  mCount = 0;
  // With the capacity at 0, a later Initialize allocates nothing and AddVertex refuses each
  // vertex.
  mCapacity = 0;
  mMustDraw = false;
}

void ObjectArray::SetTexCoord(const p2f& t) {
  mTexCoord = t;
  mHasTexCoords = true;
}

void ObjectArray::SetNormal(const p3f& n) {
  mNormal = n;
  mHasNormals = true;
}

void ObjectArray::SetColor(const Color& c) {
  mColor = c;
  mHasColors = true;
}

bool ObjectArray::AddVertex(const p3f& v) {
  if (mVertices == nullptr || mCount >= mCapacity) return false;
  mVertices[mCount] = v;
  // All four arrays are filled whatever the flags say, so an attribute first set midway leaves its
  // default in the earlier vertices.
  mTexCoords[mCount] = mTexCoord;
  mNormals[mCount] = mNormal;
  mColors[mCount] = mColor;
  ++mCount;
  return true;
}

void ObjectArray::Draw() {
  mMustDraw = false;
  if (mCount == 0) return;
  // Without a normal array the whole primitive takes this current normal, (0, 0, 1) by default.
  glNormal3f(mNormal.x, mNormal.y, mNormal.z);
  PushArrays arrays(mHasTexCoords ? 1 : 0, mHasNormals ? 1 : 0, mHasColors ? 1 : 0);
  glVertexPointer(3, GL_FLOAT, sizeof(p3f), mVertices);
  if (mHasTexCoords) glTexCoordPointer(2, GL_FLOAT, sizeof(p2f), mTexCoords);
  if (mHasNormals) glNormalPointer(GL_FLOAT, sizeof(p3f), mNormals);
  if (mHasColors) glColorPointer(4, GL_FLOAT, sizeof(Color), mColors);
  glDrawArrays(mMode, 0, mCount);
}

void IndexVertices(unsigned int mode, std::vector<p3f>& vertices, std::vector<p3f>& normals,
                   std::vector<p3f>& texcoords, std::vector<int>& indices, int start, int count) {
  const std::int64_t first = std::max<std::int64_t>(start, 0);
  // 64-bit sums keep start + count from overflowing. Start -2 with count 5 covers positions 0 to
  // 2.
  const std::int64_t last = std::min<std::int64_t>(std::int64_t(start) + std::max(count, 0), std::int64_t(indices.size()));
  if (first >= last) return;
  ObjectArray array(mode, GLsizei(last - first));
  for (std::int64_t j = first; j < last; ++j) {
    const int k = indices[std::size_t(j)];
    if (k < 0 || std::size_t(k) >= vertices.size()) continue;
    // A vertex without a normal or texture coordinate of its own keeps the one set before it.
    if (std::size_t(k) < normals.size()) array.SetNormal(normals[std::size_t(k)]);
    if (std::size_t(k) < texcoords.size()) array.SetTexCoord(p2f(texcoords[std::size_t(k)].x, texcoords[std::size_t(k)].y));
    array.AddVertex(vertices[std::size_t(k)]);
  }
}

}  // namespace OGL_KRV6_AE
