/*
 * Scopes the client vertex-array state: the constructor pushes it before changing anything, and
 * the destructor pops it.
 */
#include "gl/draw/PushArrays.h"

#include <GL/gl.h>


namespace OGL_KRV6_AE {

namespace {
void SetArray(GLenum array, bool on) {
  if (on)
    glEnableClientState(array);
  else
    glDisableClientState(array);
}
}  // namespace

PushArrays::PushArrays(unsigned char texCoords, unsigned char normals, unsigned char colors) {
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  SetArray(GL_TEXTURE_COORD_ARRAY, texCoords != 0);
  SetArray(GL_NORMAL_ARRAY, normals != 0);
  SetArray(GL_COLOR_ARRAY, colors != 0);
}

// The colour member was built before the push and is destroyed after this pop, so the two scopes
// nest.
PushArrays::~PushArrays() { glPopClientAttrib(); }

}  // namespace OGL_KRV6_AE
