#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "gl/Color.h"
#include "gl/GLExport.h"
#include "gl/draw/Region.h"
#include "gl/runtime/Resource.h"
#include "gl/shader/GLSL.h"
#include "gl/state/Vectors.h"
#include "gl/texture/Texture.h"

namespace OGL_KRV6_AE {

// Plain values for integer-vector and matrix uniforms (matrices column-major, as GL takes them).
template <class T, int N>
struct vec {
  T v[N] = {};
};
template <class T, int R, int C>
struct mat {
  T m[R * C] = {};
};
using mat4f = mat<float, 4, 4>;
using mat3f = mat<float, 3, 3>;
using mat2f = mat<float, 2, 2>;
using vec4i = vec<int, 4>;
using vec3i = vec<int, 3>;
using vec2i = vec<int, 2>;

// The fragment shader of luma, saturation, rand and blur, linked into every effect program.
KRV_GL_EXPORT extern GLSL::Shader sSupportShader;
KRV_GL_EXPORT extern const char* const sSupportShaderSource;

// A GLSL program of up to 16 listed shaders and the support shader, with a table of its
// active uniforms by name. Runs on the GL worker.
class KRV_GL_EXPORT EffectProgram : public Resource {
 public:
  static constexpr int kMaxShaders = 16;
  using UniformTable = std::map<std::string, GLSL::Uniform*>;

  // Lists the non-null shaders in order.
  explicit EffectProgram(GLSL::Shader* a = nullptr, GLSL::Shader* b = nullptr, GLSL::Shader* c = nullptr,
                         GLSL::Shader* d = nullptr, GLSL::Shader* e = nullptr);
  ~EffectProgram() override;
  EffectProgram(const EffectProgram&) = delete;
  EffectProgram& operator=(const EffectProgram&) = delete;

  void AddShader(GLSL::Shader* shader);
  // Attaches (first time), links when needed, makes the program current, builds the table.
  void Apply() const;
  void InitializeUniforms() const;
  void FinalizeUniforms() const;
  void AttachUniforms() const;
  // Null without table or for a name the program lacks; looks the location up when missing.
  GLSL::Uniform* GetUniform(const char* name) const;
  bool HasUniform(const char* name) const;

  // Typed setters: the record's GL type picks the call; a null record, a missing name or a
  // type not listed for the value does nothing. The program must be current.
#define KRV_EFFECT_SETTER(T)                       \
  void SetUniform(const GLSL::Uniform* u, T value) const; \
  void SetUniform(const char* name, T value) const { SetUniform(GetUniform(name), value); }
  KRV_EFFECT_SETTER(const TextureUnit&)
  KRV_EFFECT_SETTER(const mat4f&)
  KRV_EFFECT_SETTER(const mat3f&)
  KRV_EFFECT_SETTER(const mat2f&)
  KRV_EFFECT_SETTER(const vec4i&)
  KRV_EFFECT_SETTER(const vec3i&)
  KRV_EFFECT_SETTER(const vec2i&)
  KRV_EFFECT_SETTER(const p4f&)
  KRV_EFFECT_SETTER(const p3f&)
  KRV_EFFECT_SETTER(const p2f&)
  KRV_EFFECT_SETTER(const Color&)
  KRV_EFFECT_SETTER(float)
  KRV_EFFECT_SETTER(double)
  KRV_EFFECT_SETTER(unsigned int)
  KRV_EFFECT_SETTER(int)
  KRV_EFFECT_SETTER(unsigned char)
#undef KRV_EFFECT_SETTER

  // Typed getters of the program's current values, under the same type rules.
#define KRV_EFFECT_GETTER(T)                     \
  void GetUniform(const GLSL::Uniform* u, T& value) const; \
  void GetUniform(const char* name, T& value) const { GetUniform(GetUniform(name), value); }
  KRV_EFFECT_GETTER(TextureUnit)
  KRV_EFFECT_GETTER(mat4f)
  KRV_EFFECT_GETTER(mat3f)
  KRV_EFFECT_GETTER(mat2f)
  KRV_EFFECT_GETTER(vec4i)
  KRV_EFFECT_GETTER(vec3i)
  KRV_EFFECT_GETTER(vec2i)
  KRV_EFFECT_GETTER(p4f)
  KRV_EFFECT_GETTER(p3f)
  KRV_EFFECT_GETTER(p2f)
  KRV_EFFECT_GETTER(Color)
  KRV_EFFECT_GETTER(float)
  KRV_EFFECT_GETTER(double)
  KRV_EFFECT_GETTER(unsigned int)
  KRV_EFFECT_GETTER(int)
  KRV_EFFECT_GETTER(unsigned char)
#undef KRV_EFFECT_GETTER

  // A triangle strip over the region with texture coordinates (0, 0) to (1, 1): the classic
  // coordinate, and for every unit from GL_TEXTURE0 to lastUnit when lastUnit is one.
  static void DrawRegion(const Region& region, unsigned int lastUnit);

  void Finalize() override;
  void Dump() override {}

  int ShaderCount() const { return mShaderCount; }
  GLSL::Shader* ShaderAt(int i) const { return i >= 0 && i < mShaderCount ? mShaders[i] : nullptr; }
  const GLSL::Program& Program() const { return mProgram; }
  const UniformTable* Uniforms() const { return mUniforms; }

  // Position only (ftransform).
  static GLSL::Shader sVertexShader;
  // Units 0 to 3: coordinate i = texture matrix i x multi-texture coordinate i.
  static GLSL::Shader sMultiTexture;
  static EffectProgram sThreshold, sHorizBlur, sVertBlur, sGlow;

 private:
  mutable GLSL::Program mProgram;
  std::int32_t mShaderCount = 0;
  GLSL::Shader* mShaders[kMaxShaders] = {};
  mutable UniformTable* mUniforms = nullptr;
  mutable bool mNeedsAttach = true;
};

// The ready programs' fragment shaders.
KRV_GL_EXPORT extern GLSL::Shader sThresholdShader, sHorizBlurShader, sVertBlurShader, sGlowShader;

}  // namespace OGL_KRV6_AE
