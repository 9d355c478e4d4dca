#pragma once

#include "gl/GLExport.h"
#include "gl/shader/EffectProgram.h"
#include "gl/shader/GLSL.h"

namespace OGL_KRV6_AE {

class Texture;

// A program of one conversion shader (channel order and white-level scale) and one processing
// shader (premultiplication, alpha or luma extraction...). Changing a shader relinks on the
// next Apply. Runs on the GL worker.
class KRV_GL_EXPORT Conversion {
 public:
  Conversion() = default;

  // Null means sNoSwizzle.
  void SetConversion(GLSL::Shader* shader);
  // Null means sNoProcess.
  void SetProcessing(GLSL::Shader* shader);
  // The source of the next Apply, which forgets it.
  void SetTexture(const Texture* texture) { mTexture = texture; }
  void SetScale(float scale) { mScale = scale; }
  void Apply() const;

  const EffectProgram& Program() const { return mProgram; }

  // Conversion shaders: uniforms "texture" (rectangle sampler) and "scale".
  static GLSL::Shader sFromARGB, sFromBGRA, sToARGB, sToBGRA, sNoSwizzle;
  // Processing shaders: vec4 process(vec4 fragment).
  static GLSL::Shader sNoProcess, sPremultiply, sUnpremultiply, sInvertColor, sCopyAlpha, sCopyLuma, sCopyInvAlpha,
      sCopyInvLuma, sCopyLumaSaveColor, sCopyAlphaPremult, sCopyLumaPremult, sCopyInvLumaPremult,
      sCopyLumaSaveColorPremult, sAdditiveColor;

 private:
  mutable EffectProgram mProgram;
  GLSL::Shader* mConversion = nullptr;
  GLSL::Shader* mProcessing = nullptr;
  mutable const Texture* mTexture = nullptr;
  float mScale = 1.0f;
  mutable bool mDirty = true;
};

}  // namespace OGL_KRV6_AE
