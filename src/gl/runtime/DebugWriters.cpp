/*
 * Answers the dump requests with false without looking at their arguments, and reports an empty
 * extension text.
 */
#include "gl/runtime/DebugWriters.h"

namespace OGL_KRV6_AE {

bool WriteImageToFile(const char*, const XIImage*, Channel) { return false; }
bool WriteXImageToFile(const char*, const XIImage*, Channel) { return false; }
bool WriteBufferToFile(const char*, int, int, Channel) { return false; }
bool WriteBufferToFile(const char*, Channel) { return false; }
bool WriteTextureToFile(char*, const Texture&, Channel) { return false; }

const char* GetOGLExtensions() {
  // Static storage, so callers may keep the pointer.
  static const char kNone[1] = {0};
  return kNone;
}

}  // namespace OGL_KRV6_AE
