#pragma once

#include "gl/GLExport.h"
#include "gl/state/Scopes.h"

namespace OGL_KRV6_AE {

// A client-array scope: saves the current colour and the client vertex-array state, enables
// the vertex array and sets the other three arrays by the flags. Both come back at scope end.
class KRV_GL_EXPORT PushArrays {
 public:
  PushArrays(unsigned char texCoords, unsigned char normals, unsigned char colors);
  ~PushArrays();
  PushArrays(const PushArrays&) = delete;
  PushArrays& operator=(const PushArrays&) = delete;

 private:
  PushColor mColor;
};

}  // namespace OGL_KRV6_AE
