// Builds a GLSL program from a list of shaders and moves typed values in and out of its uniforms.
// Apply attaches the list once, makes the program current and then fills a table of the active
// uniforms, on which every access by name depends. Setters and getters compare the GL type in a
// uniform's record with the C++ value to choose the call or do nothing. Finalize drops the
// program, the list and the table together, so shaders must be added again before the next Apply.
// The macro must precede the first GL header, or glext.h declares no prototypes.
#define GL_GLEXT_PROTOTYPES 1
#include "gl/shader/EffectProgram.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace OGL_KRV6_AE {

// AddShader skips nulls, so the remaining shaders close up: (a, null, c) fills slots 0 and 1.
EffectProgram::EffectProgram(GLSL::Shader* a, GLSL::Shader* b, GLSL::Shader* c, GLSL::Shader* d, GLSL::Shader* e) {
  for (GLSL::Shader* s : {a, b, c, d, e}) AddShader(s);
}

// Only the uniform records are owned here; the listed shaders are borrowed and must outlive their
// use by the program.
EffectProgram::~EffectProgram() { FinalizeUniforms(); }

void EffectProgram::AddShader(GLSL::Shader* shader) {
  // A shader past the sixteenth is dropped silently; ShaderCount tells whether it was taken.
  if (shader == nullptr || mShaderCount >= kMaxShaders) return;
  mShaders[mShaderCount++] = shader;
}

// A shader added after the first Apply is listed but not attached until Finalize has set
// mNeedsAttach again.
void EffectProgram::Apply() const {
  if (mNeedsAttach) {
    for (int i = 0; i < mShaderCount; ++i) mProgram.Attach(*mShaders[i]);
    // The support shader takes no slot of the list, so sixteen own shaders still fit.
    mProgram.Attach(sSupportShader);
    mNeedsAttach = false;
  }
  mProgram.Apply();
  // The table comes after mProgram.Apply because GL reports active uniforms only for a linked
  // program.
  if (mUniforms == nullptr) InitializeUniforms();
}

void EffectProgram::InitializeUniforms() const {
  FinalizeUniforms();
  const GLuint program = static_cast<GLuint>(static_cast<int>(mProgram));
  GLint count = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  // A program without active uniforms keeps a null table, so lookups find nothing and each Apply
  // asks GL again.
  if (count <= 0) return;
  mUniforms = new UniformTable();
  for (GLint i = 0; i < count; ++i) {
    char name[128] = {};
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, &length, &size, &type, name);
    auto* uniform = new GLSL::Uniform(name, type);
    // The table takes ownership of the record. If the name is already present the first record
    // stays, and the new one is deleted because nothing else holds it.
    auto [it, added] = mUniforms->emplace(uniform->name, uniform);
    if (!added) delete uniform;
  }
}

// Every GLSL::Uniform pointer handed out by GetUniform dangles after this, so callers must not
// keep one across Finalize or InitializeUniforms.
void EffectProgram::FinalizeUniforms() const {
  if (mUniforms == nullptr) return;
  for (auto& entry : *mUniforms) delete entry.second;
  delete mUniforms;
  mUniforms = nullptr;
}

// Resolves all missing locations at once; otherwise GetUniform does it for one name at its first
// lookup.
void EffectProgram::AttachUniforms() const {
  if (mUniforms == nullptr) return;
  for (auto& entry : *mUniforms)
    if (entry.second->location == -1) entry.second->Attach(mProgram);
}

GLSL::Uniform* EffectProgram::GetUniform(const char* name) const {
  if (mUniforms == nullptr || name == nullptr) return nullptr;
  auto it = mUniforms->find(name);
  if (it == mUniforms->end()) return nullptr;
  if (it->second->location == -1) it->second->Attach(mProgram);
  return it->second;
}

bool EffectProgram::HasUniform(const char* name) const {
  return mUniforms != nullptr && name != nullptr && mUniforms->count(name) != 0;
}

// Resets to the state of a program built without shaders. Clearing the count is enough to empty
// the list, since slots at or above it are not read.
void EffectProgram::Finalize() {
  mProgram.Finalize();
  mShaderCount = 0;
  FinalizeUniforms();
  mNeedsAttach = true;
}

// Setters.

void EffectProgram::SetUniform(const GLSL::Uniform* u, const TextureUnit& value) const {
  if (u == nullptr) return;
  // The unit is applied before the type check, so this happens even when the uniform is not a
  // sampler and receives no value.
  value.Apply();
  // A sampler uniform holds the index of the texture unit (0, 1, ...), not a texture name or
  // GL_TEXTURE0 + n.
  if (u->type == GL_SAMPLER_2D || u->type == GL_SAMPLER_2D_RECT_ARB) glUniform1i(u->location, int(value));
}

void EffectProgram::SetUniform(const GLSL::Uniform* u, const mat<float, 4, 4>& value) const {
  // GL_FALSE means no transposition: the array is already column-major. The record's type is not
  // compared here, so the uniform has to be a matrix of this size.
  if (u != nullptr) glUniformMatrix4fv(u->location, 1, GL_FALSE, value.m);
}
void EffectProgram::SetUniform(const GLSL::Uniform* u, const mat<float, 3, 3>& value) const {
  if (u != nullptr) glUniformMatrix3fv(u->location, 1, GL_FALSE, value.m);
}
void EffectProgram::SetUniform(const GLSL::Uniform* u, const mat<float, 2, 2>& value) const {
  if (u != nullptr) glUniformMatrix2fv(u->location, 1, GL_FALSE, value.m);
}

void EffectProgram::SetUniform(const GLSL::Uniform* u, const vec<int, 4>& value) const {
  if (u != nullptr && u->type == GL_INT_VEC4) glUniform4iv(u->location, 1, value.v);
}
void EffectProgram::SetUniform(const GLSL::Uniform* u, const vec<int, 3>& value) const {
  if (u != nullptr && u->type == GL_INT_VEC3) glUniform3iv(u->location, 1, value.v);
}
void EffectProgram::SetUniform(const GLSL::Uniform* u, const vec<int, 2>& value) const {
  if (u != nullptr && u->type == GL_INT_VEC2) glUniform2iv(u->location, 1, value.v);
}

void EffectProgram::SetUniform(const GLSL::Uniform* u, const p4f& v) const {
  if (u == nullptr) return;
  switch (u->type) {
    // Shorter vectors cannot carry w, so the point is divided by it first: (2, 4, 6, 2) gives (1,
    // 2), or (1, 2, 3) for a vec3. This needs a w other than zero; the vec4 case passes all four
    // through undivided.
    case GL_FLOAT_VEC2: glUniform2f(u->location, v.x / v.w, v.y / v.w); break;
    case GL_FLOAT_VEC3: glUniform3f(u->location, v.x / v.w, v.y / v.w, v.z / v.w); break;
    case GL_FLOAT_VEC4: glUniform4f(u->location, v.x, v.y, v.z, v.w); break;
    default: break;
  }
}

void EffectProgram::SetUniform(const GLSL::Uniform* u, const p3f& v) const {
  if (u == nullptr) return;
  switch (u->type) {
    case GL_FLOAT_VEC2: glUniform2f(u->location, v.x, v.y); break;
    case GL_FLOAT_VEC3: glUniform3f(u->location, v.x, v.y, v.z); break;
    // A w of 1 makes it a homogeneous point, so translations in a matrix apply to it.
    case GL_FLOAT_VEC4: glUniform4f(u->location, v.x, v.y, v.z, 1.0f); break;
    default: break;
  }
}

void EffectProgram::SetUniform(const GLSL::Uniform* u, const p2f& v) const {
  if (u == nullptr) return;
  switch (u->type) {
    case GL_FLOAT_VEC2: glUniform2f(u->location, v.x, v.y); break;
    case GL_FLOAT_VEC3: glUniform3f(u->location, v.x, v.y, 0.0f); break;
    case GL_FLOAT_VEC4: glUniform4f(u->location, v.x, v.y, 0.0f, 1.0f); break;
    default: break;
  }
}

void EffectProgram::SetUniform(const GLSL::Uniform* u, const Color& c) const {
  if (u == nullptr) return;
  // A vec3 uniform drops the alpha; the colour channels are not multiplied by it.
  if (u->type == GL_FLOAT_VEC3) glUniform3f(u->location, c.r, c.g, c.b);
  if (u->type == GL_FLOAT_VEC4) glUniform4f(u->location, c.r, c.g, c.b, c.a);
}

namespace {
// For float and double. An int uniform gets the value cut toward zero (2.7 gives 2), and a bool
// uniform is left alone, unlike in SetInteger.
template <class Real>
void SetReal(const GLSL::Uniform* u, Real value) {
  if (u == nullptr) return;
  if (u->type == GL_INT) glUniform1i(u->location, static_cast<GLint>(value));
  if (u->type == GL_FLOAT) glUniform1f(u->location, static_cast<float>(value));
}

// A bool uniform takes any nonzero value as true.
template <class Integer>
void SetInteger(const GLSL::Uniform* u, Integer value) {
  if (u == nullptr) return;
  if (u->type == GL_INT || u->type == GL_BOOL) glUniform1i(u->location, static_cast<GLint>(value));
  if (u->type == GL_FLOAT) glUniform1f(u->location, static_cast<float>(value));
}

bool IsSampler(unsigned type) { return type == GL_SAMPLER_2D || type == GL_SAMPLER_2D_RECT_ARB; }

GLuint ProgramOf(const GLSL::Program& program) { return static_cast<GLuint>(static_cast<int>(program)); }
}  // namespace

void EffectProgram::SetUniform(const GLSL::Uniform* u, float value) const { SetReal(u, value); }
void EffectProgram::SetUniform(const GLSL::Uniform* u, double value) const { SetReal(u, value); }
void EffectProgram::SetUniform(const GLSL::Uniform* u, unsigned int value) const { SetInteger(u, value); }
void EffectProgram::SetUniform(const GLSL::Uniform* u, int value) const { SetInteger(u, value); }
void EffectProgram::SetUniform(const GLSL::Uniform* u, unsigned char value) const { SetInteger(u, value); }

// Getters.

void EffectProgram::GetUniform(const GLSL::Uniform* u, TextureUnit& value) const {
  if (u == nullptr || !IsSampler(u->type)) return;
  GLint unit = 0;
  glGetUniformiv(ProgramOf(mProgram), u->location, &unit);
  // Rebuilt from the unit index alone, so the result does not name the texture that was set.
  value = TextureUnit(unit);
}

void EffectProgram::GetUniform(const GLSL::Uniform* u, mat<float, 4, 4>& value) const {
  if (u != nullptr) glGetUniformfv(ProgramOf(mProgram), u->location, value.m);
}
void EffectProgram::GetUniform(const GLSL::Uniform* u, mat<float, 3, 3>& value) const {
  if (u != nullptr) glGetUniformfv(ProgramOf(mProgram), u->location, value.m);
}
void EffectProgram::GetUniform(const GLSL::Uniform* u, mat<float, 2, 2>& value) const {
  if (u != nullptr) glGetUniformfv(ProgramOf(mProgram), u->location, value.m);
}

void EffectProgram::GetUniform(const GLSL::Uniform* u, vec<int, 4>& value) const {
  if (u != nullptr && u->type == GL_INT_VEC4) glGetUniformiv(ProgramOf(mProgram), u->location, value.v);
}
void EffectProgram::GetUniform(const GLSL::Uniform* u, vec<int, 3>& value) const {
  if (u != nullptr && u->type == GL_INT_VEC3) glGetUniformiv(ProgramOf(mProgram), u->location, value.v);
}
void EffectProgram::GetUniform(const GLSL::Uniform* u, vec<int, 2>& value) const {
  if (u != nullptr && u->type == GL_INT_VEC2) glGetUniformiv(ProgramOf(mProgram), u->location, value.v);
}

namespace {
// Up to four floats of a float-vector uniform; answers the component count (0 for others).
int ReadFloats(GLuint program, const GLSL::Uniform* u, float (&f)[4]) {
  // The count also guards the caller: at 0 nothing is read and its value stays unchanged, so
  // callers should preset a default.
  const int n = u->type == GL_FLOAT_VEC2 ? 2 : u->type == GL_FLOAT_VEC3 ? 3 : u->type == GL_FLOAT_VEC4 ? 4 : 0;
  if (n != 0) glGetUniformfv(program, u->location, f);
  return n;
}
}  // namespace

void EffectProgram::GetUniform(const GLSL::Uniform* u, p4f& value) const {
  if (u == nullptr) return;
  float f[4] = {0, 0, 0, 1};
  const int n = ReadFloats(ProgramOf(mProgram), u, f);
  if (n == 2) value = p4f(f[0], f[1], 0.0f, 1.0f);
  if (n == 3) value = p4f(f[0], f[1], f[2], 1.0f);
  if (n == 4) value = p4f(f[0], f[1], f[2], f[3]);
}

void EffectProgram::GetUniform(const GLSL::Uniform* u, p3f& value) const {
  if (u == nullptr) return;
  float f[4] = {0, 0, 0, 1};
  const int n = ReadFloats(ProgramOf(mProgram), u, f);
  if (n == 2) value = p3f(f[0], f[1], 0.0f);
  if (n >= 3) value = p3f(f[0], f[1], f[2]);
}

void EffectProgram::GetUniform(const GLSL::Uniform* u, p2f& value) const {
  if (u == nullptr) return;
  float f[4] = {0, 0, 0, 1};
  const int n = ReadFloats(ProgramOf(mProgram), u, f);
  if (n == 2 || n == 3) value = p2f(f[0], f[1]);
  // A vec4 is read as a homogeneous point: (4, 6, 0, 2) gives (2, 3).
  if (n == 4) value = p2f(f[0] / f[3], f[1] / f[3]);
}

void EffectProgram::GetUniform(const GLSL::Uniform* u, Color& value) const {
  if (u == nullptr) return;
  float f[4] = {0, 0, 0, 1};
  if (u->type == GL_FLOAT_VEC3) {
    glGetUniformfv(ProgramOf(mProgram), u->location, f);
    // A vec3 has no alpha to return, so the colour comes back opaque.
    value = Color(f[0], f[1], f[2], 1.0f);
  }
  if (u->type == GL_FLOAT_VEC4) {
    glGetUniformfv(ProgramOf(mProgram), u->location, f);
    value = Color(f[0], f[1], f[2], f[3]);
  }
}

namespace {
template <class Real>
void GetReal(GLuint program, const GLSL::Uniform* u, Real& value) {
  if (u == nullptr || (u->type != GL_INT && u->type != GL_FLOAT)) return;
  float f = 0.0f;
  // Both types are read as float, so an int beyond 2^24 may lose its low digits, and a double gets
  // only float precision.
  glGetUniformfv(program, u->location, &f);
  value = static_cast<Real>(f);
}

template <class Integer>
void GetInteger(GLuint program, const GLSL::Uniform* u, Integer& value) {
  if (u == nullptr || (u->type != GL_INT && u->type != GL_FLOAT && u->type != GL_BOOL)) return;
  GLint i = 0;
  glGetUniformiv(program, u->location, &i);
  // The cast narrows for unsigned char: a uniform of 300 comes back as 44.
  value = static_cast<Integer>(i);
}
}  // namespace

void EffectProgram::GetUniform(const GLSL::Uniform* u, float& value) const { GetReal(ProgramOf(mProgram), u, value); }
void EffectProgram::GetUniform(const GLSL::Uniform* u, double& value) const { GetReal(ProgramOf(mProgram), u, value); }
void EffectProgram::GetUniform(const GLSL::Uniform* u, unsigned int& value) const {
  GetInteger(ProgramOf(mProgram), u, value);
}
void EffectProgram::GetUniform(const GLSL::Uniform* u, int& value) const { GetInteger(ProgramOf(mProgram), u, value); }
void EffectProgram::GetUniform(const GLSL::Uniform* u, unsigned char& value) const {
  GetInteger(ProgramOf(mProgram), u, value);
}

// Uses immediate mode under the current matrices and program. Region (10, 20, 100, 50) gives the
// corners (10, 20), (110, 20), (10, 70), (110, 70); this zigzag order is what makes the strip's
// two triangles fill the rectangle.
void EffectProgram::DrawRegion(const Region& r, unsigned int lastUnit) {
  const float x0 = static_cast<float>(r.x), y0 = static_cast<float>(r.y);
  const float x1 = x0 + static_cast<float>(r.width), y1 = y0 + static_cast<float>(r.height);
  const float corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
  const float coords[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  glBegin(GL_TRIANGLE_STRIP);
  glNormal3f(0.0f, 0.0f, 1.0f);
  for (int i = 0; i < 4; ++i) {
    glTexCoord2fv(coords[i]);
    // A value below GL_TEXTURE0, such as 0, sets just the classic coordinate; GL_TEXTURE1 sets
    // units 0 and 1.
    if (lastUnit >= GL_TEXTURE0)
      for (unsigned unit = GL_TEXTURE0; unit <= lastUnit; ++unit) glMultiTexCoord2fv(unit, coords[i]);
    // The vertex must come last, because glVertex takes the coordinates and the normal current at
    // that moment.
    glVertex2fv(corners[i]);
  }
  glEnd();
}

}  // namespace OGL_KRV6_AE
