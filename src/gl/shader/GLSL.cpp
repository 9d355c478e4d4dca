// Takes shader source to a usable GL program in steps that start on demand. Attaching a shader
// creates the program, compiles the shader and marks the program for linking; Program::Apply does
// the pending link just before making it current. The compile and link checks share one routine
// that turns a false status into a thrown Error. Uniform locations are looked up by name
// afterwards and need a program that is already linked.
#define GL_GLEXT_PROTOTYPES 1
#include "gl/shader/GLSL.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "gl/runtime/Errors.h"

namespace OGL_KRV6_AE::GLSL {

// Program::Apply and Program::UseProgram do not write this, so it can differ from the program the
// driver reports.
std::uint32_t sCurrent = 0;

namespace {
// Returns when the status is true. Otherwise keeps the prefix and the driver's log as the last
// error (a previous text stays when the log is empty) and throws it.
template <class GetValue, class GetLog>
void CheckObject(unsigned int name, GLenum status, GetValue getValue, GetLog getLog, const char* prefix,
                 std::string& lastError) {
  // Starts at 0 so that a query which writes nothing, as for name 0, counts as a failure.
  GLint ok = 0;
  getValue(name, status, &ok);
  if (ok != 0) return;
  GLint length = 0;
  getValue(name, GL_INFO_LOG_LENGTH, &length);
  if (length > 0) {
    // The spare zero byte keeps the text terminated whatever the driver writes within length.
    std::vector<char> log(static_cast<std::size_t>(length) + 1, '\0');
    GLsizei written = 0;
    getLog(name, length, &written, log.data());
    lastError = std::string(prefix) + log.data();
  }
  throw Error(lastError.c_str());
}
}  // namespace

Shader::Shader(unsigned int type, const char* source) : mType(type), mSource(source != nullptr ? source : "") {}

Shader::~Shader() { Shader::Finalize(); }

void Shader::Initialize() const {
  if (mShader != 0) return;
  mShader = glCreateShader(mType);
  const char* text = mSource.c_str();
  // The length is passed along, so GL does not look for a terminator. GL copies the text during
  // the call.
  const GLint length = static_cast<GLint>(mSource.size());
  glShaderSource(mShader, 1, &text, &length);
  glCompileShader(mShader);
  CheckStatus();
}

// Unlike the same conversion on Program, which only reads the name, this one may compile and so
// may throw.
Shader::operator int() const {
  Initialize();
  return static_cast<int>(mShader);
}

void Shader::CheckStatus() const {
  CheckObject(mShader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, "GLSL Compile Error:\n", mLastError);
}

bool Shader::LoadFile(const char* path) {
  std::FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
  if (file == nullptr) return false;
  // Each call reads into its own text, so loads on two threads do not meet.
  std::string text;
  char block[65536];
  while (text.size() < kMaxShaderFileBytes) {
    const std::size_t want = std::min(sizeof block, kMaxShaderFileBytes - text.size());
    const std::size_t got = std::fread(block, 1, want, file);
    if (got == 0) break;
    const void* zero = std::memchr(block, 0, got);
    if (zero != nullptr) {
      text.append(block, static_cast<const char*>(zero) - block);
      // A file starting with a zero byte yields just this marker, so it counts as read and gives
      // an empty source; a file of no bytes yields nothing and returns false.
      text.push_back('\0');  // marks that bytes were read, taken off below
      break;
    }
    text.append(block, got);
  }
  std::fclose(file);
  const bool read = !text.empty();
  // Blocks appended whole hold no zero byte, so a zero at the end can only be the marker.
  if (!text.empty() && text.back() == '\0') text.pop_back();
  if (!read) return false;
  mSource = std::move(text);
  return true;
}

void Shader::Finalize() {
  if (mShader != 0) glDeleteShader(mShader);
  // With the name back at 0 a second call does nothing, and the next Initialize compiles mSource
  // afresh.
  mShader = 0;
}

void CurrentProgram::Retrieve() { mProgram = sCurrent; }

void CurrentProgram::Apply() const {
  glUseProgram(mProgram);
  sCurrent = mProgram;
}

Program::~Program() { Program::Finalize(); }

unsigned int Program::Initialize() const {
  if (mProgram == 0) {
    mProgram = glCreateProgram();
    mNeedsLink = mProgram != 0;
  }
  return mProgram;
}

void Program::Attach(const Shader& shader) {
  Initialize();
  shader.Initialize();
  glAttachShader(mProgram, shader.Name());
  mNeedsLink = mProgram != 0;
}

void Program::Detach(const Shader& shader) {
  shader.Initialize();
  glDetachShader(mProgram, shader.Name());
  mNeedsLink = mProgram != 0;
}

void Program::Link() const {
  if (!mNeedsLink || mProgram == 0) return;
  glLinkProgram(mProgram);
  // Cleared before the check, so a link that throws is not repeated by the next Apply; Attach or
  // Detach arms it again.
  mNeedsLink = false;
  CheckStatus();
}

void Program::Apply() const {
  if (mProgram == 0) {
    Initialize();
    if (mProgram == 0) {
      glUseProgram(0);
      return;
    }
  }
  if (mNeedsLink) Link();
  glUseProgram(mProgram);
}

void Program::CheckStatus() const {
  CheckObject(mProgram, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, "GLSL Link Error:\n", mLastError);
}

void Program::Retrieve() {
  GLint current = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &current);
  mProgram = static_cast<unsigned int>(current);
}

bool Program::IsCurrent() const {
  GLint current = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &current);
  // Name 0 is excluded, otherwise a Program without a GL object would count as current whenever no
  // program is in use.
  return current != 0 && static_cast<unsigned int>(current) == mProgram;
}

void Program::UseProgram(int program) { glUseProgram(static_cast<GLuint>(program)); }

void Program::Finalize() {
  if (mProgram != 0) glDeleteProgram(mProgram);
  mProgram = 0;
  mNeedsLink = false;
}

void Uniform::Attach(const Program& program) const {
  if (static_cast<int>(program) == 0) throw Error("No Program for Uniform Variable");
  // A location once found is kept, even if another program is passed later. A name GL does not
  // find stays at -1, so the next Attach asks again.
  if (location == -1) location = glGetUniformLocation(static_cast<GLuint>(static_cast<int>(program)), name.c_str());
}

bool Uniform::Validate() const {
  if (location == -1) throw Error("No Location for Uniform Variable");
  return true;
}

}  // namespace OGL_KRV6_AE::GLSL
