/*
 * Links one conversion and one processing shader on demand: the setters empty the program and mark
 * it dirty, and the next Apply lists the pair again before it sets the uniforms.
 */
#include "gl/shader/Conversion.h"

#include "gl/texture/Texture.h"

namespace OGL_KRV6_AE {

void Conversion::SetConversion(GLSL::Shader* shader) {
  if (shader == mConversion) return;
  mProgram.Finalize();
  mConversion = shader;
  mDirty = true;
}

void Conversion::SetProcessing(GLSL::Shader* shader) {
  if (shader == mProcessing) return;
  mProgram.Finalize();
  mProcessing = shader;
  mDirty = true;
}

void Conversion::Apply() const {
  if (mDirty) {
    mProgram.AddShader(mConversion != nullptr ? mConversion : &sNoSwizzle);
    mProgram.AddShader(mProcessing != nullptr ? mProcessing : &sNoProcess);
    mDirty = false;
  }
  mProgram.Apply();
  mProgram.SetUniform("scale", mScale);
  if (mTexture != nullptr) {
    mProgram.SetUniform("texture", TextureUnit(0, *mTexture));
    // Without a new SetTexture, a later Apply leaves the sampler uniform as it was.
    mTexture = nullptr;
  }
}

}  // namespace OGL_KRV6_AE
